// Matching.cpp: lines of three or more pieces of one colour and the special pieces they make.
// A line is found by a flood from a cell (left before right, up before down), the board is
// scanned row by row so that a line of n pieces is listed n times, and the marking rules set the
// `next` of the piece that becomes a special piece when its clearing ends. Also the in-place
// special pieces and the removal of chance lines from a new board. Every decision rescans the
// board, except that a cascade pass may hand the L and T rule the row scan it made for an earlier
// line while no clearing has begun since. Look next: Cascade.cpp, where each pass applies these.
#include <algorithm>
#include <set>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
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

// A cell the flood of a colour takes: a piece of that colour that can match, not being cleared,
// not yet counted.
static Item* Takes(const Node* n, int color, const Node::CountedNodes& counted)
{
    Item* piece = n ? n->item.Get() : nullptr;
    if (!piece || piece->destroying || piece->color != color) return nullptr;
    if (Counted(counted, n->OrderOnBoard()) || !piece->Matchable() || !piece->node) return nullptr;
    return piece;
}

Node::CountedNodes& Node::FindMoreMatches(int color, CountedNodes& countedNodes, FIND_DIRECTION direction)
{
    Item* piece = Takes(this, color, countedNodes);
    if (!piece) return countedNodes;
    countedNodes.emplace_back(OrderOnBoard(), piece);
    const Board* b = board.Get();
    if (!b || direction == FIND_DIRECTION::NONE) return countedNodes;
    // The flood goes all the way left (up) before it goes right (down); along a straight line
    // that is a walk out to each side in turn.
    const int di = direction == FIND_DIRECTION::COLUMN ? 1 : 0, dj = direction == FIND_DIRECTION::ROW ? 1 : 0;
    for (int side : {-1, 1})
        for (int k = 1;; ++k)
        {
            const Node* n = b->GetNode(i + side * k * di, j + side * k * dj);
            Item* next = Takes(n, color, countedNodes);
            if (!next) break;
            countedNodes.emplace_back(n->OrderOnBoard(), next);
        }
    return countedNodes;
}

std::optional<std::vector<Item*>> Node::FindMatches(FIND_DIRECTION direction, int matches)
{
    const Item* piece = item.Get();
    if (!piece || !piece->Matchable()) return std::nullopt;
    // The flood's map is scratch (the game runs on one thread): most cells hold no line, and
    // then nothing is allocated.
    static CountedNodes counted;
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

// For every cell, what Node::FindMatches gives, from one reading of the board: a cell's key is
// the colour of a piece that a flood takes (it can match and is not being cleared), or -1 where a
// flood stops. A line is a run of equal keys along a row or column; from a cell it is listed from
// the cell outwards, towards the start of the run (left, up) first.
std::vector<Board::Line> Board::GetMatches(FIND_DIRECTION direction, int matches) const
{
    std::vector<Line> lists;
    const int rows = gridRows, columns = gridColumns;
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    if (rows <= 0 || columns <= 0 || nodes.size() < cells) return lists;
    // Scratch (the game runs on one thread), laid out with a column and a row of -1 past the
    // grid's right and bottom edges, so that a run stops there without a bound test: keys,
    // pieces, and the length of the run each cell is in along its row and its column, 0 outside
    // the runs long enough to be listed (those are written, listed and cleared again).
    static std::vector<int> keys, rowLength, columnLength;
    static std::vector<Item*> pieces;
    static int shapeRows = 0, shapeColumns = 0;
    const int stride = columns + 1;
    const size_t padded = static_cast<size_t>(rows + 1) * static_cast<size_t>(stride);
    if (shapeRows != rows || shapeColumns != columns || keys.size() != padded)
    {
        shapeRows = rows;
        shapeColumns = columns;
        keys.assign(padded, -1);
        pieces.assign(padded, nullptr);
        rowLength.assign(padded, 0);
        columnLength.assign(padded, 0);
    }
    int* key = keys.data();
    Item** piece = pieces.data();
    const Handle<Node>* cellNodes = nodes.data();
    for (int i = 0, k = 0; i < rows; ++i)
        for (int j = 0, at = i * stride; j < columns; ++j, ++k, ++at)
        {
            const Node* n = cellNodes[k].Get();
            Item* p = n ? n->item.Get() : nullptr;
            if (!p || !p->Matchable())
            {
                key[at] = -1;
                piece[at] = nullptr;
                continue;
            }
            piece[at] = p;
            key[at] = !p->destroying && p->node ? p->color : -1;
        }
    // The runs long enough to be listed, as (first cell, length, step).
    struct Run
    {
        int first, length, step;
    };
    static std::vector<Run> runs;
    runs.clear();
    auto walk = [&](int* length, int lines, int count, int lineStep, int step)
    {
        for (int l = 0; l < lines; ++l)
            for (int a = 0, at = l * lineStep; a < count;)
            {
                const int k = key[at];
                int b = a + 1, next = at + step;
                if (k >= 0)
                    while (key[next] == k) ++b, next += step;
                if (b - a >= matches)
                {
                    runs.push_back({at, b - a, step});
                    for (int c = at; c != next; c += step) length[c] = b - a;
                }
                a = b;
                at = next;
            }
    };
    if (direction != FIND_DIRECTION::COLUMN) walk(rowLength.data(), rows, columns, stride, 1);
    const size_t columnRuns = runs.size(); // the row runs come first
    if (direction != FIND_DIRECTION::ROW) walk(columnLength.data(), columns, rows, 1, stride);
    if (runs.empty()) return lists;
    // Each cell's run again, where the listing needs its first cell.
    static std::vector<int> rowFirst, columnFirst;
    rowFirst.resize(padded);
    columnFirst.resize(padded);
    for (size_t r = 0; r < runs.size(); ++r)
    {
        const Run& run = runs[r];
        std::vector<int>& first = r < columnRuns ? rowFirst : columnFirst;
        for (int c = 0, at = run.first; c < run.length; ++c, at += run.step)
            first[static_cast<size_t>(at)] = run.first;
    }
    auto line = [&](int k, int first, int length, int step)
    {
        Line found;
        found.reserve(static_cast<size_t>(length));
        found.push_back(piece[k]);
        for (int c = k - step; c >= first; c -= step) found.push_back(piece[c]);
        for (int c = k + step; c < first + length * step; c += step) found.push_back(piece[c]);
        return found;
    };
    for (int i = 0; i < rows; ++i)
        for (int at = i * stride, end = at + columns; at < end; ++at)
        {
            if (key[at] < 0) continue; // no list, or an empty one
            if (rowLength[static_cast<size_t>(at)] > 0)
                lists.push_back(
                    line(at, rowFirst[static_cast<size_t>(at)], rowLength[static_cast<size_t>(at)], 1));
            else if (columnLength[static_cast<size_t>(at)] > 0)
                lists.push_back(line(at, columnFirst[static_cast<size_t>(at)],
                                     columnLength[static_cast<size_t>(at)], stride));
        }
    for (size_t r = 0; r < runs.size(); ++r)
    {
        const Run& run = runs[r];
        int* length = r < columnRuns ? rowLength.data() : columnLength.data();
        for (int c = 0, at = run.first; c < run.length; ++c, at += run.step) length[at] = 0;
    }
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

void Board::MarkLine(const std::vector<Line>& lists, const Line& line, std::optional<std::vector<Line>>* rows)
{
    if (line.size() == 3 && lists.size() >= 4)
    {
        if (!rows)
            SetBombBreakerOrXBreakerCombine(GetMatches(FIND_DIRECTION::ROW, 3));
        else
        {
            if (!*rows) *rows = GetMatches(FIND_DIRECTION::ROW, 3);
            SetBombBreakerOrXBreakerCombine(**rows);
        }
    }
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
                // Only plain pieces are recoloured: a begin booster's bomb breaker keeps its kind.
                if (!piece || !piece->IsCookie() || piece->OriginCookieType() != ITEM_TYPE::COOKIE_RAMDOM)
                    continue;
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
