// HeadlessMoves.cpp: scripted swaps through the pointer, and what became of each.
#include "app/HeadlessMoves.h"

#include "app/BotPolicy.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Input.h"

using namespace pv;

namespace plumvale
{

namespace
{

// The half cell the pointer travels, in four steps: the first already passes the 0.1 units at
// which the board picks a direction.
constexpr int kDragSteps = 4;
constexpr float kDragLength = 0.48f;

Vector3 Towards(SWAP_DIRECTION d)
{
    switch (d)
    {
        case SWAP_DIRECTION::TOP:
            return {0, 1, 0};
        case SWAP_DIRECTION::RIGHT:
            return {1, 0, 0};
        case SWAP_DIRECTION::BOTTOM:
            return {0, -1, 0};
        case SWAP_DIRECTION::LEFT:
            return {-1, 0, 0};
        default:
            return {};
    }
}

Node* Neighbor(const Node& cell, SWAP_DIRECTION d)
{
    switch (d)
    {
        case SWAP_DIRECTION::TOP:
            return cell.TopNeighbor();
        case SWAP_DIRECTION::RIGHT:
            return cell.RightNeighbor();
        case SWAP_DIRECTION::BOTTOM:
            return cell.BottomNeighbor();
        case SWAP_DIRECTION::LEFT:
            return cell.LeftNeighbor();
        default:
            return nullptr;
    }
}

Node* CellOf(const Board& board, int order)
{
    return order >= 0 && order < static_cast<int>(board.nodes.size())
               ? board.nodes[static_cast<size_t>(order)].Get()
               : nullptr;
}

Vector3 PositionOf(Board& board, const Node& cell)
{
    return cell.gameObject->TransformPoint(board.NodeLocalPosition(cell.i, cell.j));
}

// Why the board will not swap this move; empty when it will start the swap.
std::string Refusal(const Board& board, const Node* cell, SWAP_DIRECTION d)
{
    if (board.moveLeft < 1) return "no moves left";
    const Item* piece = cell ? cell->item.Get() : nullptr;
    if (!piece) return "no piece";
    if (!piece->Movable()) return "not movable";
    const Node* other = Neighbor(*cell, d);
    if (!other || !other->item || !other->item->Movable()) return "neighbour cannot move";
    if (!piece->CheckHelpSwapable(d)) return "not the tutorial's swap";
    return {};
}

// The kind of a special piece as the level tools name it; null for other pieces.
const char* SpecialKind(ITEM_TYPE t)
{
    if (t == ITEM_TYPE::COOKIE_RAINBOW) return "rainbow";
    if (Item::IsColumnBreaker(t)) return "column_breaker";
    if (Item::IsRowBreaker(t)) return "row_breaker";
    if (Item::IsBombBreaker(t)) return "bomb_breaker";
    if (Item::IsXBreaker(t)) return "x_breaker";
    return nullptr;
}

// The combination two special pieces swapped together make, named by their kinds.
std::string CombinationName(const Item& dragged, const Item& partner)
{
    const std::string a = SpecialKind(dragged.type) ? SpecialKind(dragged.type) : "plain";
    const std::string b = SpecialKind(partner.type) ? SpecialKind(partner.type) : "plain";
    if (a == "rainbow" || b == "rainbow")
    {
        const std::string& other = a == "rainbow" ? b : a;
        return "rainbow_" + other;
    }
    auto stripe = [](const std::string& k) { return k == "column_breaker" || k == "row_breaker"; };
    if (stripe(a) && stripe(b)) return "cross";
    if (a == b) return a == "bomb_breaker" ? "two_bombs" : "two_x";
    if (stripe(a) || stripe(b))
    {
        const std::string& s = stripe(a) ? a : b;
        const std::string& other = stripe(a) ? b : a;
        if (other == "bomb_breaker") return s == "column_breaker" ? "big_column" : "big_row";
        return "cross_x";
    }
    return "bomb_x";
}

} // namespace

HeadlessMoves::HeadlessMoves(std::vector<Move> moves_) : moves(std::move(moves_)) {}

std::string HeadlessMoves::CheckCells() const
{
    const LevelLoader* level = LevelLoader::instance;
    const int cells = level ? level->column * level->row : 0;
    for (const Move& m : moves)
        if (m.order < 0 || m.order >= cells)
            return "move " + std::to_string(m.order) + ":" + m.direction + " names cell " +
                   std::to_string(m.order) + ", outside the " + std::to_string(level ? level->column : 0) +
                   " x " + std::to_string(level ? level->row : 0) + " board";
    return {};
}

// Most frames of a script watch a board that a move's release left: they only ask whether it is
// still (and, through the first wave, what it made), the rest is kept out of their way.
// A move under way is one not yet made: only a move waited for needs the count of moves.
[[gnu::noinline]] void HeadlessMoves::BeforeWatching(Board& board)
{
    if (phase == Phase::Dragging)
        Drag();
    else if (current < moves.size())
        Begin(board);
}

[[gnu::noinline]] void HeadlessMoves::Begin(Board& board)
{
    if (!board.IsStill()) return;
    const Move& m = moves[current];
    const SWAP_DIRECTION d = SwapDirectionFromName(m.direction.c_str());
    Node* cell = CellOf(board, m.order);
    if (!cell) return;
    const Vector3 at = PositionOf(board, *cell), towards = Towards(d);
    refusal = Refusal(board, cell, d);
    movesBefore = board.moveLeft;
    wave = Wave();
    if (refusal.empty())
    {
        wave.lines = LinesOfSwap(board, {cell->i, cell->j, d}, swappedBoard.Get() == &board);
        if (IsSpecialCombination(*cell->item, *Neighbor(*cell, d)->item))
            wave.combo = CombinationName(*cell->item, *Neighbor(*cell, d)->item);
    }
    swapStarted = false;
    lookedWhole = false;
    board.noteClearings = true;
    board.clearingsBegun.clear();
    // Cages are made with the board and only ever broken: a board once found without one stays
    // without.
    if (cagelessBoard.Get() != &board)
    {
        caged = std::any_of(board.nodes.begin(), board.nodes.end(),
                            [](const Handle<Node>& n) { return n && n->cage; });
        if (!caged) cagelessBoard = Handle<Board>(&board);
    }
    // A still, calm board has no piece marked or clearing: the wave's first look starts from that.
    clearing.clear();
    lookedWhole = Calm(board) && board.destroyingItems == 0;
    dragFrame = 0;
    dragFrom = at;
    dragTowards = towards;
    Input::PushWorld(PointerEvent::Type::Down, at);
    phase = Phase::Dragging;
}

void HeadlessMoves::Drag()
{
    ++dragFrame;
    const float along = kDragLength * static_cast<float>(dragFrame) / kDragSteps;
    if (dragFrame <= kDragSteps)
        Input::PushWorld(PointerEvent::Type::Move, dragFrom + dragTowards * along);
    else
    {
        Input::PushWorld(PointerEvent::Type::Up, dragFrom + dragTowards * kDragLength);
        phase = Phase::Watching;
    }
}

void HeadlessMoves::AfterFrame(Board* board)
{
    if (phase == Phase::Waiting || !board) return;
    if (board->lockSwap) swapStarted = true;
    // The first wave lasts while the cascade counter is at 1. Through most of it (the swap before
    // its lines clear, the falls after) nothing clears, and the last look stands as it is.
    if (swapStarted && board->dropTime == 1 &&
        !(lookedWhole && clearing.empty() && board->destroyingItems == 0 && Calm(*board)))
        Watch(*board);
    if (!board->clearingsBegun.empty()) board->clearingsBegun.clear();
    if (phase == Phase::Watching && board->IsStill()) End(*board);
}

[[gnu::noinline]] void HeadlessMoves::End(Board& board)
{
    if (swapStarted)
        outcomes.push_back(board.moveLeft < movesBefore ? "swapped" : "moved back");
    else
        outcomes.push_back(refusal.empty() ? "refused" : refusal);
    const bool swapped = outcomes.back() == "swapped";
    waves.push_back(swapped ? std::move(wave) : Wave());
    // The swap's clearing looked over the whole board and cleared every line on it, any a level
    // placed with it as well; each clearing since does the same.
    if (swapped) swappedBoard = Handle<Board>(&board);
    board.noteClearings = false;
    board.clearingsBegun.clear();
    ++current;
    phase = Phase::Waiting;
}

bool HeadlessMoves::Calm(const Board& board) const
{
    return !caged && board.sweeping == 0 &&
           (board.state == GAME_STATE::WAITING_USER_SWAP || board.state == GAME_STATE::DESTROYING_ITEMS);
}

// The first wave lasts while the cascade counter is at 1: the special pieces its lines mark,
// and those it sets off.
//
// On a board without cages, outside the bonus phase and the timed clears, a piece is marked or
// clearing at the end of a frame only while it shrinks away: a clearing starts its shrinking
// (held in destroyingItems, one each) and the piece is gone once that ends; the pieces a line
// marks are cleared in the same call, and lines never take a piece already clearing. (A caged
// piece hit stays, "clearing" for a while with nothing held, and keeps its mark; the bonus phase
// marks pieces well before it clears them; a timed clear turns pieces into others.) So when the
// last look found every clearing held by a piece in its cell, a frame that ends with each of
// those pieces still in its cell or gone from it, and the board's count of clearings that of the
// pieces still there, has the board the last look saw less the pieces whose clearing ended: none
// began (it would be counted), and what took the place of a piece gone is neither marked nor
// clearing.
bool HeadlessMoves::LastLookStands(const Board& board)
{
    if (!lookedWhole) return false;
    const Handle<Node>* const cells = board.nodes.data();
    const size_t count = board.nodes.size();
    const auto inPlace = [cells, count](const std::pair<size_t, Handle<Item>>& c)
    {
        const Item* p = c.second.Get();
        const Node* cell = p && c.first < count ? cells[c.first].Get() : nullptr;
        return cell && cell->item.Get() == p;
    };
    // The pieces gone were seen at their last look: only those left are kept (when the look does
    // not stand, Watch looks again from scratch).
    std::erase_if(clearing, [&inPlace](const std::pair<size_t, Handle<Item>>& c) { return !inPlace(c); });
    return board.destroyingItems == static_cast<int>(clearing.size());
}

// When the last look stood but for clearings begun since (on a calm board a piece is marked only
// while it clears, and the board notes each clearing as it begins), the board is that look with
// the pieces noted that are still clearing in their cells: they are looked at, not the whole
// board. Should the count of clearings not agree, Watch looks at the whole board after all (what
// was noted is what that look notes as well).
bool HeadlessMoves::LookWithBegun(const Board& board)
{
    const Handle<Node>* const cells = board.nodes.data();
    const size_t count = board.nodes.size();
    for (const Handle<Item>& begun : board.clearingsBegun)
    {
        const Item* piece = begun.Get();
        const Node* cell = piece && piece->destroying ? piece->node.Get() : nullptr;
        if (!cell || cell->item.Get() != piece) continue;
        const int order = cell->OrderOnBoard();
        const size_t index = static_cast<size_t>(order);
        if (order < 0 || index >= count || cells[index].Get() != cell) return false;
        if (std::any_of(clearing.begin(), clearing.end(),
                        [index](const auto& c) { return c.first == index; }))
            continue;
        clearing.emplace_back(index, begun);
        Note(*piece, order);
    }
    return board.destroyingItems == static_cast<int>(clearing.size());
}

void HeadlessMoves::Note(const Item& piece, int order)
{
    if (const char* kind = SpecialKind(piece.next)) wave.made.emplace(order, kind);
    if (const char* kind = piece.destroying ? SpecialKind(piece.type) : nullptr)
        wave.fired.emplace(order, kind);
}

[[gnu::noinline]] void HeadlessMoves::Watch(const Board& board)
{
    const bool calm = Calm(board);
    if (calm && LastLookStands(board)) return;
    if (calm && lookedWhole && LookWithBegun(board)) return;
    // The cheap questions first, as most pieces are neither marked nor being cleared.
    clearing.clear();
    bool markedOnly = false; // a marked piece not clearing
    // The cells are read through a pointer held apart: what the loop writes cannot move them.
    const Handle<Node>* const cells = board.nodes.data();
    const size_t count = board.nodes.size();
    for (size_t index = 0; index < count; ++index)
    {
        const Node* cell = cells[index].Get();
        if (!cell) continue;
        Item* piece = cell->item.Get();
        if (!piece || (!piece->destroying && piece->next == ITEM_TYPE::NONE)) continue;
        if (piece->destroying)
            clearing.emplace_back(index, Handle<Item>(piece));
        else
            markedOnly = true;
        Note(*piece, cell->OrderOnBoard());
    }
    lookedWhole = calm && !markedOnly && board.destroyingItems == static_cast<int>(clearing.size());
}

namespace
{

// The report is written as text in the shape nlohmann's dump with an indent of one space gives
// (keys in order, one space a level), the way the run's document prints it: over a long script
// it is most of the document, and a tree of it cost more than the moves' own watching.
void Indent(std::string& out, int depth)
{
    out += '\n';
    out.append(static_cast<size_t>(depth), ' ');
}

void Quoted(std::string& out, const std::string& text)
{
    const bool plain = std::all_of(text.begin(), text.end(),
                                   [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (plain)
        out.append(1, '"').append(text).append(1, '"');
    else
        out += nlohmann::json(text).dump(); // escaped as the document escapes
}

// A key as the entries write it, from the comma before it to the space after its colon: made
// once a report, as every entry writes the same few.
class Key
{
  public:
    Key(int depth, const char* key)
    {
        text = ",";
        Indent(text, depth);
        text.append(1, '"').append(key).append("\": ");
    }
    void Put(std::string& out, bool first) const
    {
        const size_t skip = first ? 1 : 0; // no comma before the first
        out.append(text.data() + skip, text.size() - skip);
    }

  private:
    std::string text;
};

template <class List, class Put> void Array(std::string& out, int depth, const List& list, Put put)
{
    if (list.empty())
    {
        out += "[]";
        return;
    }
    out += '[';
    bool first = true;
    for (const auto& value : list)
    {
        if (!first) out += ',';
        first = false;
        Indent(out, depth + 1);
        put(value);
    }
    Indent(out, depth);
    out += ']';
}

// The kinds of special pieces, by cell, as a sorted list.
void Kinds(std::string& out, int depth, const std::map<int, std::string>& byCell)
{
    std::vector<const std::string*> list;
    list.reserve(byCell.size());
    for (const auto& [order, kind] : byCell) list.push_back(&kind);
    std::sort(list.begin(), list.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    Array(out, depth, list, [&out](const std::string* kind) { Quoted(out, *kind); });
}

} // namespace

void HeadlessMoves::WriteReport(std::string& out, int depth) const
{
    std::vector<size_t> entries(moves.size());
    for (size_t k = 0; k < entries.size(); ++k) entries[k] = k;
    const int in = depth + 2; // the entry's keys
    const Key combo(in, "combo"), direction(in, "direction"), fired(in, "fired"), lines(in, "lines"),
        made(in, "made"), order(in, "order"), outcome(in, "outcome");
    Array(out, depth, entries,
          [&](size_t k)
          {
              const bool swapped = k < outcomes.size() && outcomes[k] == "swapped";
              out += '{';
              bool first = true;
              if (swapped && !waves[k].combo.empty())
              {
                  combo.Put(out, true);
                  Quoted(out, waves[k].combo);
                  first = false;
              }
              direction.Put(out, first);
              Quoted(out, moves[k].direction);
              if (swapped)
              {
                  fired.Put(out, false);
                  Kinds(out, in, waves[k].fired);
                  lines.Put(out, false);
                  Array(out, in, waves[k].lines, [&out](int n) { out += std::to_string(n); });
                  made.Put(out, false);
                  Kinds(out, in, waves[k].made);
              }
              order.Put(out, false);
              out += std::to_string(moves[k].order);
              outcome.Put(out, false);
              Quoted(out, k < outcomes.size() ? outcomes[k] : std::string("not made"));
              Indent(out, depth + 1);
              out += '}';
          });
}

nlohmann::json HeadlessMoves::Report() const
{
    std::string text;
    WriteReport(text, 0);
    return nlohmann::json::parse(text);
}

} // namespace plumvale
