// Matching.cpp: lines of three or more pieces of one colour and the special pieces they make.
// A line is found by a flood from a cell (left before right, up before down), the board is
// scanned row by row so that a line of n pieces is listed n times, and the marking rules set the
// `next` of the piece that becomes a special piece when its clearing ends. Also the in-place
// special pieces and the removal of chance lines from a new board. Every decision rescans the
// board, except that a cascade pass may hand the L and T rule the row scan it made for an earlier
// line while no clearing has begun since. Look next: Cascade.cpp, where each pass applies these.
#include <algorithm>
#include <bit>
#include <cstdint>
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

template <class Pieces> bool Holds(const Pieces& line, const Node* cell)
{
    const Item* piece = cell ? cell->item.Get() : nullptr;
    return piece && std::find(line.begin(), line.end(), piece) != line.end();
}

template <class Pieces> bool HasMark(const Pieces& line)
{
    for (const Item* piece : line)
        if (piece && piece->next != ITEM_TYPE::NONE) return true;
    return false;
}

// The piece with the smallest cell order: the left end of a row, the top end of a column.
template <class Pieces> Item* FirstByOrder(const Pieces& line)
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

int Board::LineLength(const Node* cell) const
{
    const Item* piece = cell ? cell->item.Get() : nullptr;
    if (!piece || !piece->Matchable()) return 0;
    static const Node::CountedNodes none;
    auto run = [&](int di, int dj)
    {
        if (!Takes(cell, piece->color, none)) return 0;
        int length = 1;
        for (int side : {-1, 1})
            for (int k = 1;
                 Takes(GetNode(cell->i + side * k * di, cell->j + side * k * dj), piece->color, none); ++k)
                ++length;
        return length;
    };
    // As FindMatches: the row's line when it is long enough, else the column's.
    if (const int row = run(0, 1); row >= 3) return row;
    const int column = run(1, 0);
    return column >= 3 ? column : 0;
}

// For every cell, what Node::FindMatches gives, from one reading of the board: a cell's key is
// the colour of a piece that a flood takes (it can match and is not being cleared), or -1 where a
// flood stops. A line is a run of equal keys along a row or column; from a cell it is listed from
// the cell outwards, towards the start of the run (left, up) first. The reading keeps, for each
// row, a bit for each cell whose key the next cell along the row (or down the column) repeats, so
// the runs long enough to list are found a row at a time, and a board without one costs the
// reading alone. A side is at most 32 cells (LevelDefinition::kMaxSide).
void Board::ReadLines(LineReading& reading) const
{
    const int rows = gridRows, columns = gridColumns;
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    const bool fits = rows > 0 && columns > 0 && rows <= 32 && columns <= 32 && nodes.size() >= cells;
    reading.rows = fits ? rows : 0;
    reading.columns = fits ? columns : 0;
    if (!fits) return;
    reading.pieces.resize(cells);
    reading.valid.resize(static_cast<size_t>(rows));
    reading.right.resize(static_cast<size_t>(rows));
    reading.down.resize(static_cast<size_t>(rows));
    static std::vector<int> above; // the keys of the row above, scratch
    above.assign(static_cast<size_t>(columns), -1);
    Item** piece = reading.pieces.data();
    int* up = above.data();
    const Handle<Node>* cellNodes = nodes.data();
    for (int i = 0; i < rows; ++i)
    {
        uint32_t has = 0, same = 0, below = 0;
        int left = -1;
        for (uint32_t bit = 1, end = bit << (columns - 1) << 1; bit != end;
             bit <<= 1, ++cellNodes, ++piece, ++up)
        {
            const Node* n = cellNodes->Get();
            Item* p = n ? n->item.Get() : nullptr;
            *piece = p;
            const int key = p && p->Matchable() && !p->destroying && p->node ? p->color : -1;
            if (key >= 0)
            {
                has |= bit;
                if (key == left) same |= bit >> 1;
                if (key == *up) below |= bit;
            }
            left = key;
            *up = key;
        }
        up -= columns;
        reading.valid[static_cast<size_t>(i)] = has;
        reading.right[static_cast<size_t>(i)] = same;
        if (i > 0) reading.down[static_cast<size_t>(i - 1)] = below;
    }
    reading.down[static_cast<size_t>(rows - 1)] = 0;
}

void Board::LineReading::Cleared(int i, int j)
{
    if (i < 0 || j < 0 || i >= rows || j >= columns) return;
    const uint32_t bit = 1u << j;
    const size_t r = static_cast<size_t>(i);
    valid[r] &= ~bit;
    right[r] &= ~(bit | bit >> 1); // the repeats with the cell on the left and on the right
    down[r] &= ~bit;
    if (i > 0) down[r - 1] &= ~bit;
}

namespace
{

// The run of repeats through cell a of a line (a row or a column of the reading): its first and
// last cells.
template <class Repeats> void RunThrough(int a, Repeats repeats, int& first, int& last)
{
    first = last = a;
    while (first > 0 && repeats(first - 1)) --first;
    while (repeats(last)) ++last;
}

} // namespace

std::vector<Board::Line> Board::ListLines(const LineReading& reading, FIND_DIRECTION direction, int matches)
{
    std::vector<Line> lists;
    const int rows = reading.rows, columns = reading.columns;
    if (rows <= 0 || columns <= 0) return lists;
    const uint32_t* valid = reading.valid.data();
    const uint32_t* right = reading.right.data();
    const uint32_t* down = reading.down.data();
    Item* const* piece = reading.pieces.data();
    // The cells of runs at least matches long: a run is that long where matches - 1 repeats
    // follow one another.
    static std::vector<uint32_t> inRow, inColumn; // scratch
    const int need = std::max(matches, 1) - 1;
    const bool alongRows = direction != FIND_DIRECTION::COLUMN,
               alongColumns = direction != FIND_DIRECTION::ROW;
    inRow.assign(static_cast<size_t>(rows), 0);
    inColumn.assign(static_cast<size_t>(rows), 0);
    size_t listed = 0;
    for (int i = 0; i < rows; ++i)
    {
        const size_t r = static_cast<size_t>(i);
        if (alongRows && need < columns)
        {
            uint32_t starts = need == 0 ? valid[r] : right[r];
            for (int m = 1; m < need; ++m) starts &= right[r] >> m;
            uint32_t covered = starts;
            for (int m = 1; m <= need; ++m) covered |= starts << m;
            inRow[r] = covered;
        }
        if (alongColumns && need < rows && i + need < rows)
        {
            uint32_t starts = need == 0 ? valid[r] : down[r];
            for (int m = 1; m < need; ++m) starts &= down[r + static_cast<size_t>(m)];
            for (int m = 0; m <= need; ++m) inColumn[r + static_cast<size_t>(m)] |= starts;
        }
    }
    for (int i = 0; i < rows; ++i)
        listed += static_cast<size_t>(
            std::popcount(inRow[static_cast<size_t>(i)] | inColumn[static_cast<size_t>(i)]));
    if (listed == 0) return lists;
    lists.reserve(listed);
    // A run's cells from the cell outwards, towards the run's start first. Along a row the repeat
    // bits are the row's; down a column, each row's bit for the column.
    auto along = [&](Line& found, int i, int j, bool row)
    {
        const uint32_t bit = 1u << j;
        auto repeats = [&](int a) // cell a (along the line) and the next one hold the same key
        {
            return row ? (right[static_cast<size_t>(i)] >> a & 1u) != 0
                       : (down[static_cast<size_t>(a)] & bit) != 0;
        };
        auto at = [&](int a) { return row ? piece[i * columns + a] : piece[a * columns + j]; };
        const int self = row ? j : i;
        int first = 0, last = 0;
        RunThrough(self, repeats, first, last);
        found.push_back(at(self));
        for (int a = self - 1; a >= first; --a) found.push_back(at(a));
        for (int a = self + 1; a <= last; ++a) found.push_back(at(a));
    };
    for (int i = 0; i < rows; ++i)
        for (uint32_t both = inRow[static_cast<size_t>(i)] | inColumn[static_cast<size_t>(i)]; both;
             both &= both - 1)
        {
            const int j = std::countr_zero(both);
            along(lists.emplace_back(), i, j, (inRow[static_cast<size_t>(i)] >> j & 1u) != 0);
        }
    return lists;
}

std::vector<Board::Line> Board::GetMatches(FIND_DIRECTION direction, int matches) const
{
    static LineReading reading; // scratch (the game runs on one thread)
    ReadLines(reading);
    return ListLines(reading, direction, matches);
}

std::vector<Board::Line> Board::ScanPass(PassLines& pass) const
{
    ReadLines(pass.reading);
    pass.rows.reset();
    return ListLines(pass.reading, FIND_DIRECTION::NONE, 3);
}

void Board::ClearingBegun(PassLines& pass, const Item& piece) const
{
    pass.rows.reset();
    if (!piece.destroying) return;
    const Node* cell = piece.node.Get();
    LineReading& reading = pass.reading;
    const int i = cell ? cell->i : -1, j = cell ? cell->j : -1;
    if (i >= 0 && j >= 0 && i < reading.rows && j < reading.columns &&
        reading.pieces[static_cast<size_t>(i * reading.columns + j)] == &piece)
        reading.Cleared(i, j);
    else
        ReadLines(reading); // a piece away from its cell: the whole board again
}

// ---- marking rules --------------------------------------------------------------------------

void Board::SetBombBreakerOrXBreakerCombine(const std::vector<Line>& lists, const LineReading& reading)
{
    for (const Line& row : lists)
        for (Item* piece : row)
        {
            Node* cell = piece ? piece->node.Get() : nullptr;
            if (!cell) continue;
            // The vertical line through the cell, as its first and last rows.
            const int i = cell->i, j = cell->j;
            if (i < 0 || j < 0 || i >= reading.rows || j >= reading.columns) continue;
            if ((reading.valid[static_cast<size_t>(i)] >> j & 1u) == 0) continue;
            int top = 0, bottom = 0;
            RunThrough(
                i, [&](int a) { return (reading.down[static_cast<size_t>(a)] >> j & 1u) != 0; }, top, bottom);
            if (bottom - top + 1 < 3 || piece->next != ITEM_TYPE::NONE) continue;
            auto vertical = [&](const Node* n) { return n && n->i >= top && n->i <= bottom && n->item; };

            Node* up = cell->TopNeighbor();
            Node* down = cell->BottomNeighbor();
            if (!up || !down)
            {
                piece->next = Item::GetBombBreaker(piece->type); // an edge of the board
                continue;
            }
            if (vertical(up) && vertical(down))
            {
                piece->next = Item::GetXBreaker(piece->type); // inside the vertical line
                return;
            }
            Node* up2 = up->TopNeighbor();
            Node* down2 = down->BottomNeighbor();
            const bool insideRow = Holds(row, cell->LeftNeighbor()) && Holds(row, cell->RightNeighbor());
            if (insideRow &&
                ((up2 && vertical(up) && vertical(up2)) || (down2 && vertical(down) && vertical(down2))))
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

void Board::MarkLine(const std::vector<Line>& lists, const Line& line, PassLines* pass)
{
    if (line.size() == 3 && lists.size() >= 4)
    {
        if (!pass)
        {
            LineReading fresh;
            ReadLines(fresh);
            SetBombBreakerOrXBreakerCombine(ListLines(fresh, FIND_DIRECTION::ROW, 3), fresh);
        }
        else
        {
            if (!pass->rows) pass->rows = ListLines(pass->reading, FIND_DIRECTION::ROW, 3);
            SetBombBreakerOrXBreakerCombine(*pass->rows, pass->reading);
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
