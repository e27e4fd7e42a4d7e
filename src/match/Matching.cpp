// Matching.cpp: lines of three or more pieces of one colour and the special pieces they make.
// A line is found by a flood from a cell (left before right, up before down), the board is
// scanned row by row so that a line of n pieces is listed n times, and the marking rules set the
// `next` of the piece that becomes a special piece when its clearing ends. Also the in-place
// special pieces and the removal of chance lines from a new board. Nothing is cached: every
// decision rescans the board. Look next: Cascade.cpp, where each pass applies these.
#include <algorithm>
#include <set>

#include "board/Board.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "match/Item.h"
#include "platform/Engine.h"

using namespace pv;

namespace
{

bool Counted(const Node::CountedNodes& counted, int order)
{
    for (const auto& entry : counted)
        if (entry.first == order) return true;
    return false;
}

bool Holds(const std::vector<Item*>& line, const Node* cell)
{
    const Item* piece = cell ? cell->item.Get() : nullptr;
    return piece && std::find(line.begin(), line.end(), piece) != line.end();
}

bool HasMark(const std::vector<Item*>& line)
{
    for (const Item* piece : line)
        if (piece && piece->next != ITEM_TYPE::NONE) return true;
    return false;
}

// The piece with the smallest cell order: the left end of a row, the top end of a column.
Item* FirstByOrder(const std::vector<Item*>& line)
{
    Item* first = nullptr;
    int best = 0;
    for (Item* piece : line)
        if (piece && piece->node)
        {
            const int order = piece->node->OrderOnBoard();
            if (!first || order < best) first = piece, best = order;
        }
    return first;
}

} // namespace

// ---- lines ----------------------------------------------------------------------------------

Node::CountedNodes& Node::FindMoreMatches(int color, CountedNodes& countedNodes, FIND_DIRECTION direction)
{
    Item* piece = item.Get();
    if (!piece || piece->destroying || piece->color != color) return countedNodes;
    const int order = OrderOnBoard();
    if (Counted(countedNodes, order) || !piece->Matchable() || !piece->node) return countedNodes;
    countedNodes.emplace_back(order, piece);
    if (direction == FIND_DIRECTION::ROW)
    {
        if (Node* left = LeftNeighbor()) left->FindMoreMatches(color, countedNodes, direction);
        if (Node* right = RightNeighbor()) right->FindMoreMatches(color, countedNodes, direction);
    }
    else if (direction == FIND_DIRECTION::COLUMN)
    {
        if (Node* top = TopNeighbor()) top->FindMoreMatches(color, countedNodes, direction);
        if (Node* bottom = BottomNeighbor()) bottom->FindMoreMatches(color, countedNodes, direction);
    }
    return countedNodes;
}

std::optional<std::vector<Item*>> Node::FindMatches(FIND_DIRECTION direction, int matches)
{
    const Item* piece = item.Get();
    if (!piece || !piece->Matchable()) return std::nullopt;
    // The flood's map is scratch: most cells hold no line, and then nothing is allocated.
    thread_local CountedNodes counted;
    counted.clear();
    if (direction != FIND_DIRECTION::COLUMN)
    {
        FindMoreMatches(piece->color, counted, FIND_DIRECTION::ROW);
        if (static_cast<int>(counted.size()) < matches) counted.clear();
    }
    if (direction != FIND_DIRECTION::ROW)
    {
        FindMoreMatches(piece->color, counted, FIND_DIRECTION::COLUMN);
        if (static_cast<int>(counted.size()) < matches) counted.clear();
    }
    std::vector<Item*> line;
    if (counted.empty()) return line;
    line.reserve(counted.size());
    for (const auto& entry : counted) line.push_back(entry.second);
    return line;
}

std::vector<Board::Line> Board::GetMatches(FIND_DIRECTION direction, int matches) const
{
    std::vector<Line> lists;
    for (const Handle<Node>& cell : nodes)
        if (Node* n = cell.Get())
            if (auto line = n->FindMatches(direction, matches);
                line && static_cast<int>(line->size()) >= matches)
                lists.push_back(std::move(*line));
    return lists;
}

// ---- marking rules --------------------------------------------------------------------------

void Board::SetBombBreakerOrXBreakerCombine(const std::vector<Line>& lists)
{
    for (const Line& row : lists)
        for (Item* piece : row)
        {
            Node* cell = piece ? piece->node.Get() : nullptr;
            if (!cell) continue;
            const auto column = cell->FindMatches(FIND_DIRECTION::COLUMN, 3);
            if (!column || column->size() < 3 || piece->next != ITEM_TYPE::NONE) continue;
            const std::vector<Item*>& vertical = *column;

            Node* up = cell->TopNeighbor();
            Node* down = cell->BottomNeighbor();
            if (!up || !down)
            {
                piece->next = Item::GetBombBreaker(piece->type); // an edge of the board
                continue;
            }
            if (Holds(vertical, up) && Holds(vertical, down))
            {
                piece->next = Item::GetXBreaker(piece->type); // inside the vertical line
                return;
            }
            Node* up2 = up->TopNeighbor();
            Node* down2 = down->BottomNeighbor();
            const bool insideRow = Holds(row, cell->LeftNeighbor()) && Holds(row, cell->RightNeighbor());
            if (insideRow && ((up2 && Holds(vertical, up) && Holds(vertical, up2)) ||
                              (down2 && Holds(vertical, down) && Holds(vertical, down2))))
            {
                piece->next =
                    Item::GetXBreaker(piece->type); // an end of the vertical line in the row's middle
                return;
            }
            piece->next = Item::GetBombBreaker(piece->type); // the corner of an L
        }
}

void Board::SetColRowBreakerCombine(const Line& combine)
{
    if (HasMark(combine)) return;
    Item* first = FirstByOrder(combine);
    if (!first) return;
    const Node* cell = first->node.Get();
    if (Holds(combine, cell->RightNeighbor()))
        first->next = Item::GetColumnBreaker(first->type);
    else if (Holds(combine, cell->BottomNeighbor()))
        first->next = Item::GetRowBreaker(first->type);
}

void Board::SetRainbowCombine(const Line& combine)
{
    if (HasMark(combine)) return;
    Item* first = FirstByOrder(combine);
    if (!first) return;
    const Node* cell = first->node.Get();
    if (Holds(combine, cell->RightNeighbor()))
    {
        if (combine.size() > 2 && combine[2]) combine[2]->next = ITEM_TYPE::COOKIE_RAINBOW;
    }
    else if (Holds(combine, cell->BottomNeighbor()))
        first->next = ITEM_TYPE::COOKIE_RAINBOW;
}

void Board::MarkLine(const std::vector<Line>& lists, const Line& line)
{
    if (line.size() == 3 && lists.size() >= 4)
        SetBombBreakerOrXBreakerCombine(GetMatches(FIND_DIRECTION::ROW, 3));
    else if (line.size() == 4)
        SetColRowBreakerCombine(line);
    else if (line.size() >= 5)
        SetRainbowCombine(line);
}

// ---- special pieces in place ----------------------------------------------------------------

void Item::ChangeToRainbow()
{
    color = 0;
    type = ITEM_TYPE::COOKIE_RAINBOW;
    SetPicture(type);
}

void Item::ChangeToBombBreaker()
{
    if (!IsCookie()) return;
    type = GetBombBreaker(type);
    SetPicture(type);
}

void Item::ChangeToXBreaker()
{
    if (!IsCookie()) return;
    type = GetXBreaker(type);
    SetPicture(type);
}

void Item::ChangeToColRowBreaker()
{
    if (!IsCookie()) return;
    type = Random::Range(0, 2) == 0 ? GetColumnBreaker(type) : GetRowBreaker(type);
    SetPicture(type);
}

// ---- a new board without chance lines -------------------------------------------------------

void Board::GenerateNoMatches()
{
    // Fixed pieces that already form a line cannot be mended; give up after this many rounds.
    constexpr int kRounds = 100;
    std::vector<Line> groups = GetMatches(FIND_DIRECTION::NONE, 3);
    int round = 0;
    while (!groups.empty() && round < kRounds)
    {
        ++round;
        bool recoloured = false;
        for (const Line& group : groups)
        {
            int k = 0;
            for (Item* piece : group)
            {
                if (!piece || piece->OriginCookieType() != ITEM_TYPE::COOKIE_RAMDOM) continue;
                piece->GenerateColor(piece->color + k);
                ++k;
                recoloured = true;
            }
        }
        groups = GetMatches(FIND_DIRECTION::NONE, 3);
        if (!recoloured) break; // only fixed pieces are left in the lines
    }
    if (groups.empty()) return;
    std::set<int> cells;
    for (const Line& group : groups)
        for (const Item* piece : group)
            if (piece && piece->node) cells.insert(piece->node->OrderOnBoard());
    std::string list;
    for (int c : cells) list += (list.empty() ? "" : ", ") + std::to_string(c);
    Log::Write("the new board still has lines of three after " + std::to_string(round) +
               " rounds of recolouring, at cells " + list +
               "; the level's fixed pieces are kept as they are");
}
