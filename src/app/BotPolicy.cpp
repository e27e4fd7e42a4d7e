// BotPolicy.cpp: the swaps the board takes (its own test, Board::SwapsTaken), the lines they line
// up, found on a copy of the board's colours, and the greedy value.
#include "app/BotPolicy.h"

#include <algorithm>
#include <cassert>
#include <set>
#include <tuple>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"

namespace
{

const Item* PieceOf(const Board& board, int i, int j)
{
    const Node* n = board.GetNode(i, j);
    return n ? n->item.Get() : nullptr;
}

int Rows(const Board& board)
{
    int rows = 0;
    while (board.GetNode(rows, 0)) ++rows;
    return rows;
}

int Columns(const Board& board)
{
    int columns = 0;
    while (board.GetNode(0, columns)) ++columns;
    return columns;
}

struct Grid
{
    int width = 0, height = 0;
    std::vector<int> color; // -1 where nothing can match
    int& At(int i, int j) { return color[static_cast<size_t>(i * width + j)]; }
    // The lengths of all runs of three or more in the rows and the columns, longest first. Each
    // row and column is walked once, run by run.
    std::vector<int> Runs() const
    {
        std::vector<int> runs;
        // From cell `at`, count cells `step` apart.
        auto walk = [&](size_t at, size_t count, size_t step)
        {
            const int* const c = color.data();
            const size_t stop = at + count * step;
            while (at != stop)
            {
                const int colour = c[at];
                int n = 1;
                for (at += step; at != stop && c[at] == colour; at += step) ++n;
                if (colour >= 0 && n >= 3) runs.push_back(n);
            }
        };
        const auto w = static_cast<size_t>(width), h = static_cast<size_t>(height);
        for (size_t i = 0; i < h; ++i) walk(i * w, w, 1);
        for (size_t j = 0; j < w; ++j) walk(j, h, w);
        std::sort(runs.rbegin(), runs.rend());
        return runs;
    }
};

SWAP_DIRECTION Opposite(SWAP_DIRECTION d)
{
    switch (d)
    {
        case SWAP_DIRECTION::TOP:
            return SWAP_DIRECTION::BOTTOM;
        case SWAP_DIRECTION::BOTTOM:
            return SWAP_DIRECTION::TOP;
        case SWAP_DIRECTION::LEFT:
            return SWAP_DIRECTION::RIGHT;
        case SWAP_DIRECTION::RIGHT:
            return SWAP_DIRECTION::LEFT;
        default:
            return SWAP_DIRECTION::NONE;
    }
}

// The cell a swap's partner stands in.
std::pair<int, int> Partner(const PlayerSwap& s)
{
    switch (s.direction)
    {
        case SWAP_DIRECTION::TOP:
            return {s.i - 1, s.j};
        case SWAP_DIRECTION::BOTTOM:
            return {s.i + 1, s.j};
        case SWAP_DIRECTION::LEFT:
            return {s.i, s.j - 1};
        case SWAP_DIRECTION::RIGHT:
            return {s.i, s.j + 1};
        default:
            return {s.i, s.j};
    }
}

bool SameSwap(const PlayerSwap& a, const PlayerSwap& b)
{
    if (a.i == b.i && a.j == b.j && a.direction == b.direction) return true;
    const auto [pi, pj] = Partner(b);
    return a.i == pi && a.j == pj && a.direction == Opposite(b.direction);
}

int Left(const Board& b, int slot)
{
    const int left[] = {b.target1Left, b.target2Left, b.target3Left, b.target4Left};
    return left[slot - 1];
}

// What the greedy policy sees of the board and what it wants.
struct View
{
    const Board& board;
    const LevelLoader& level;
    int rows, columns;

    bool Open(TARGET_TYPE type, int color = -1) const
    {
        const int colors[] = {level.target1Color, level.target2Color, level.target3Color, level.target4Color};
        for (int slot = 1; slot <= 4; ++slot)
            if (level.TargetType(slot) == type && Left(board, slot) > 0 &&
                (color < 0 || colors[slot - 1] == color))
                return true;
        return false;
    }
    bool WantsBreakers() const
    {
        return Open(TARGET_TYPE::COLUMN_ROW_BREAKER) || Open(TARGET_TYPE::BOMB_BREAKER) ||
               Open(TARGET_TYPE::X_BREAKER) || Open(TARGET_TYPE::RAINBOW);
    }
    const Item* PieceAt(int i, int j) const { return PieceOf(board, i, j); }
    // The nearest exit column's distance from column j (a large number without exits).
    int ExitDistance(int j) const
    {
        int best = 99;
        for (int c : level.collectibleCollectColumnMarkers) best = std::min(best, std::abs(c - j));
        for (int order : level.collectibleCollectNodeMarkers)
            if (columns > 0) best = std::min(best, std::abs(order % columns - j));
        return best;
    }
};

// The colour a piece matches by, -1 where nothing can match.
int ColourAt(const Board& board, int i, int j)
{
    const Item* p = PieceOf(board, i, j);
    return p && p->Matchable() && !p->destroying ? p->color : -1;
}

// The colours of the board's pieces that can match.
Grid GridOf(const Board& board)
{
    Grid grid;
    grid.height = Rows(board);
    grid.width = Columns(board);
    grid.color.assign(static_cast<size_t>(grid.width * grid.height), -1);
    for (int i = 0; i < grid.height; ++i)
        for (int j = 0; j < grid.width; ++j) grid.At(i, j) = ColourAt(board, i, j);
    return grid;
}

// The lines of a swap on a board that holds none: only lines through the two cells can be there
// after it, so only their rows and columns are walked, out from each cell. Two pieces of one
// colour change nothing.
std::vector<int> LinesThrough(const Board& board, int rows, int columns, int ai, int aj, int bi, int bj)
{
    std::vector<int> runs;
    const int a = ColourAt(board, ai, aj), b = ColourAt(board, bi, bj);
    if (a == b) return runs;
    // The colour of a cell once the two pieces have traded.
    const auto at = [&](int i, int j)
    {
        if (i == ai && j == aj) return b;
        if (i == bi && j == bj) return a;
        return ColourAt(board, i, j);
    };
    // The run of colour c through cell (i, j) along (di, dj), when three or more.
    const auto run = [&](int i, int j, int di, int dj, int c)
    {
        int n = 1;
        for (int y = i + di, x = j + dj; y < rows && x < columns && at(y, x) == c; y += di, x += dj) ++n;
        for (int y = i - di, x = j - dj; y >= 0 && x >= 0 && at(y, x) == c; y -= di, x -= dj) ++n;
        if (n >= 3) runs.push_back(n);
    };
    if (b >= 0)
    {
        run(ai, aj, 0, 1, b);
        run(ai, aj, 1, 0, b);
    }
    if (a >= 0)
    {
        run(bi, bj, 0, 1, a);
        run(bi, bj, 1, 0, a);
    }
    std::sort(runs.rbegin(), runs.rend());
    return runs;
}

} // namespace

std::vector<int> LinesOfSwap(const Board& board, const PlayerSwap& s, bool holdsNoLine)
{
    const auto [pi, pj] = Partner(s);
    const int rows = Rows(board), columns = Columns(board);
    auto inside = [&](int i, int j) { return i >= 0 && j >= 0 && i < rows && j < columns; };
    if (!inside(s.i, s.j) || !inside(pi, pj)) return {};
    // A board that holds no line and waits for a swap: the lines can only be new ones through
    // the two cells. Otherwise the whole grid is walked.
    if (holdsNoLine && board.state == GAME_STATE::WAITING_USER_SWAP && !board.lockSwap)
    {
        std::vector<int> through = LinesThrough(board, rows, columns, s.i, s.j, pi, pj);
#ifndef NDEBUG
        Grid whole = GridOf(board); // a debug build holds the short walk to the whole one
        std::swap(whole.At(s.i, s.j), whole.At(pi, pj));
        assert(whole.Runs() == through);
#endif
        return through;
    }
    Grid grid = GridOf(board);
    std::swap(grid.At(s.i, s.j), grid.At(pi, pj));
    return grid.Runs();
}

std::vector<PlayerSwap> LegalSwaps(const Board& board)
{
    static std::vector<std::pair<int, int>> taken; // scratch
    board.SwapsTaken(taken);
    const int columns = Columns(board);
    std::vector<PlayerSwap> swaps;
    swaps.reserve(taken.size());
    for (const auto& [self, other] : taken)
        swaps.push_back({self / columns, self % columns,
                         other == self + 1 ? SWAP_DIRECTION::RIGHT : SWAP_DIRECTION::BOTTOM});
    return swaps;
}

bool BotPolicy::KindFromName(const std::string& name, Kind& out)
{
    if (name == "greedy")
        out = Kind::Greedy;
    else if (name == "random")
        out = Kind::Random;
    else
        return false;
    return true;
}

BotPolicy::BotPolicy(Kind kind_, uint64_t seed) : kind(kind_), random(seed ^ 0xb07b07b07ull) {}

bool BotPolicy::Choose(const Board& board, const LevelLoader& level, const std::vector<PlayerSwap>& refused,
                       PlayerSwap& chosen)
{
    std::vector<PlayerSwap> candidates;
    std::vector<int> values;
    for (const PlayerSwap& s : LegalSwaps(board))
    {
        if (std::any_of(refused.begin(), refused.end(), [&](const PlayerSwap& r) { return SameSwap(r, s); }))
            continue;
        // The finger takes the first piece, or its partner when a tutorial allows only that.
        PlayerSwap drag = s;
        const Item* first = PieceOf(board, s.i, s.j);
        if (!first->CheckHelpSwapable(s.direction))
        {
            const auto [pi, pj] = Partner(s);
            drag = {pi, pj, Opposite(s.direction)};
            if (!PieceOf(board, pi, pj)->CheckHelpSwapable(drag.direction)) continue;
        }
        candidates.push_back(drag);
        values.push_back(kind == Kind::Greedy ? Value(board, level, s) : 0);
    }
    if (candidates.empty()) return false;
    const int best = *std::max_element(values.begin(), values.end());
    std::vector<size_t> top;
    for (size_t k = 0; k < candidates.size(); ++k)
        if (values[k] == best) top.push_back(k);
    chosen = candidates[top[std::uniform_int_distribution<size_t>(0, top.size() - 1)(random)]];
    return true;
}

namespace
{

using Cell = std::pair<int, int>;

// What clearing these cells serves, the piece of each cell as pieceAt says (after a swap, say):
// the targets of the pieces themselves, the waffles and cages under them, the blockers beside
// them, the collectibles they let come down.
template <class PieceAt> int ClearingValue(const View& v, const std::set<Cell>& cleared, PieceAt pieceAt)
{
    int value = 0;
    std::set<Cell> hit; // blockers beside the cleared cells, each once
    for (auto [i, j] : cleared)
    {
        const Item* p = pieceAt(i, j);
        const Node* n = v.board.GetNode(i, j);
        if (!p || !n) continue;
        value += 1;
        if (Item::IsBreaker(p->type)) value += 7;
        if (p->IsGingerbread() && v.Open(TARGET_TYPE::GINGERBREAD)) value += 8 + (v.rows - i);
        if (p->IsCookie() && v.Open(TARGET_TYPE::COOKIE, p->color)) value += 2;
        // A blocker cleared itself (by a booster).
        if ((p->IsMarshmallow() && v.Open(TARGET_TYPE::MARSHMALLOW)) ||
            (p->IsChocolate() && v.Open(TARGET_TYPE::CHOCOLATE)) ||
            (p->IsRockCandy() && v.Open(TARGET_TYPE::ROCK_CANDY)))
            value += 5;
        if (n->waffle && v.Open(TARGET_TYPE::WAFFLE) && (p->IsCookie() || Item::IsBreaker(p->type)))
            value += 3 * static_cast<int>(n->waffle->type);
        if (n->cage && v.Open(TARGET_TYPE::CAGE)) value += 5;
        const bool damages =
            p->IsCookie() || Item::IsBreaker(p->type) || p->type == ITEM_TYPE::COOKIE_RAINBOW;
        for (auto [ni, nj] : {Cell{i - 1, j}, Cell{i + 1, j}, Cell{i, j - 1}, Cell{i, j + 1}})
        {
            const Item* q = v.PieceAt(ni, nj);
            if (!damages || !q || cleared.count({ni, nj}) || hit.count({ni, nj})) continue;
            const bool wanted = (q->IsMarshmallow() && v.Open(TARGET_TYPE::MARSHMALLOW)) ||
                                (q->IsChocolate() && v.Open(TARGET_TYPE::CHOCOLATE)) ||
                                (q->IsRockCandy() && q->color == p->color && v.Open(TARGET_TYPE::ROCK_CANDY));
            if (wanted)
            {
                hit.insert({ni, nj});
                value += 5;
            }
        }
        // A collectible above comes down the column.
        if (v.Open(TARGET_TYPE::COLLECTIBLE))
            for (int k = i - 1; k >= 0; --k)
                if (const Item* q = v.PieceAt(k, j); q && q->IsCollectible())
                    value += v.ExitDistance(j) == 0 ? 8 : 1;
    }
    return value;
}

// The cells of the lines of three or more through the two cells once their pieces trade places,
// and what the lines' lengths and shapes add (a special piece made).
std::set<Cell> LinesAfterTrade(const View& v, Cell a, Cell b, int& shapes)
{
    auto pieceAfter = [&](int i, int j)
    {
        const Cell c{i, j};
        return c == a   ? v.PieceAt(b.first, b.second)
               : c == b ? v.PieceAt(a.first, a.second)
                        : v.PieceAt(i, j);
    };
    auto colorAt = [&](int i, int j)
    {
        if (i < 0 || j < 0 || i >= v.rows || j >= v.columns) return -2;
        const Item* p = pieceAfter(i, j);
        return p && p->Matchable() ? p->color : -1;
    };
    std::set<Cell> cleared;
    shapes = 0;
    const int makes = v.WantsBreakers() ? 8 : 0; // a special piece is itself a target
    for (auto [ci, cj] : {a, b})
    {
        const int c = colorAt(ci, cj);
        if (c < 0) continue;
        int runs = 0;
        for (auto [ri, rj] : {Cell{0, 1}, Cell{1, 0}})
        {
            std::vector<Cell> run = {{ci, cj}};
            for (int k = 1; colorAt(ci + k * ri, cj + k * rj) == c; ++k)
                run.push_back({ci + k * ri, cj + k * rj});
            for (int k = 1; colorAt(ci - k * ri, cj - k * rj) == c; ++k)
                run.push_back({ci - k * ri, cj - k * rj});
            if (run.size() < 3) continue;
            ++runs;
            cleared.insert(run.begin(), run.end());
            shapes += run.size() == 4 ? 5 + makes : run.size() >= 5 ? 12 + makes : 0;
        }
        if (runs == 2) shapes += 8 + makes;
    }
    return cleared;
}

} // namespace

int BotPolicy::Value(const Board& board, const LevelLoader& level, const PlayerSwap& s)
{
    const View v{board, level, Rows(board), Columns(board)};
    const Cell partner = Partner(s); // (no structured binding: the lambda below reads it)
    const int pi = partner.first, pj = partner.second;
    const Item* a = v.PieceAt(s.i, s.j);
    const Item* b = v.PieceAt(pi, pj);
    if (!a || !b) return -1;
    if (IsSpecialCombination(*a, *b)) return 40 + (v.WantsBreakers() ? 10 : 0);
    int value = 0;
    const std::set<Cell> cleared = LinesAfterTrade(v, {s.i, s.j}, {pi, pj}, value);
    value += ClearingValue(v, cleared,
                           [&](int i, int j) {
                               return (i == s.i && j == s.j) ? b : (i == pi && j == pj) ? a : v.PieceAt(i, j);
                           });
    // A collectible swapped down or towards an exit column.
    if (v.Open(TARGET_TYPE::COLLECTIBLE))
        for (auto [from, to] : {std::pair{a, Cell{pi, pj}}, std::pair{b, Cell{s.i, s.j}}})
            if (from->IsCollectible())
            {
                if (to.first > from->node->i) value += v.ExitDistance(to.second) == 0 ? 8 : 2;
                value += 15 * (v.ExitDistance(from->node->j) - v.ExitDistance(to.second));
            }
    return value;
}

BotPolicy::BoosterUse BotPolicy::BestUse(const Board& board, const LevelLoader& level, BOOSTER_TYPE type)
{
    const View v{board, level, Rows(board), Columns(board)};
    auto order = [&](int i, int j) { return board.NodeOrder(i, j); };
    auto same = [&](int i, int j) { return v.PieceAt(i, j); };
    BoosterUse best;
    best.type = type;
    best.value = -1;
    auto consider = [&](int value, std::vector<int> cells)
    {
        if (value > best.value) best.value = value, best.cells = std::move(cells);
    };
    std::set<int> lines, colors; // rows, columns and colours already weighed
    for (int i = 0; i < v.rows; ++i)
        for (int j = 0; j < v.columns; ++j)
        {
            const Item* p = v.PieceAt(i, j);
            if (!p || !p->Destroyable()) continue;
            std::set<Cell> cleared;
            switch (type)
            {
                case BOOSTER_TYPE::SINGLE_BREAKER:
                    if (p->type != ITEM_TYPE::COOKIE_RAINBOW) cleared = {{i, j}};
                    break;
                case BOOSTER_TYPE::ROW_BREAKER:
                    if (lines.insert(i).second)
                        for (int k = 0; k < v.columns; ++k)
                            if (const Item* q = v.PieceAt(i, k); q && q->Destroyable())
                                cleared.insert({i, k});
                    break;
                case BOOSTER_TYPE::COLUMN_BREAKER:
                    if (lines.insert(j).second)
                        for (int k = 0; k < v.rows; ++k)
                            if (const Item* q = v.PieceAt(k, j); q && q->Destroyable())
                                cleared.insert({k, j});
                    break;
                case BOOSTER_TYPE::RAINBOW_BREAKER:
                    if (p->IsCookie() && colors.insert(p->color).second)
                        for (int a = 0; a < v.rows; ++a)
                            for (int b = 0; b < v.columns; ++b)
                                if (const Item* q = v.PieceAt(a, b);
                                    q && q->color == p->color && !q->IsCollectible())
                                    cleared.insert({a, b});
                    break;
                default:
                    break;
            }
            if (!cleared.empty()) consider(ClearingValue(v, cleared, same), {order(i, j)});
        }
    if (type == BOOSTER_TYPE::OVEN_BREAKER)
    {
        // Any two movable pieces trade places: the trade that lines up most of what is wanted.
        std::vector<Cell> movable;
        for (int i = 0; i < v.rows; ++i)
            for (int j = 0; j < v.columns; ++j)
                if (const Item* p = v.PieceAt(i, j); p && p->Movable()) movable.push_back({i, j});
        for (size_t x = 0; x < movable.size(); ++x)
            for (size_t y = x + 1; y < movable.size(); ++y)
            {
                const Item* a = v.PieceAt(movable[x].first, movable[x].second);
                const Item* b = v.PieceAt(movable[y].first, movable[y].second);
                if (a->color == b->color && a->IsCookie() && b->IsCookie()) continue;
                int shapes = 0;
                const std::set<Cell> cleared = LinesAfterTrade(v, movable[x], movable[y], shapes);
                if (cleared.empty()) continue;
                const Cell ca = movable[x], cb = movable[y];
                const int value =
                    shapes +
                    ClearingValue(v, cleared,
                                  [&](int i, int j) {
                                      return Cell{i, j} == ca ? b : Cell{i, j} == cb ? a : v.PieceAt(i, j);
                                  });
                consider(value, {order(ca.first, ca.second), order(cb.first, cb.second)});
            }
    }
    if (best.value < 0) best.cells.clear();
    return best;
}

bool BotPolicy::UseBooster(const Board& board, const LevelLoader& level,
                           const std::vector<BOOSTER_TYPE>& held, bool anySwap, BoosterUse& use)
{
    if (held.empty()) return false;
    int bestSwap = 0;
    for (const PlayerSwap& s : LegalSwaps(board)) bestSwap = std::max(bestSwap, Value(board, level, s));
    BoosterUse best;
    best.value = -1;
    for (BOOSTER_TYPE type : held)
        if (BoosterUse u = BestUse(board, level, type); !u.cells.empty() && u.value > best.value) best = u;
    if (best.cells.empty()) return false;
    // Worth far more than a swap, the last moves running out, or nothing else to do.
    const bool worth = best.value >= std::max(15, 2 * bestSwap);
    const bool late = board.moveLeft <= static_cast<int>(held.size()) + 1 && best.value > 0;
    if (!worth && !late && anySwap) return false;
    use = best;
    return true;
}
