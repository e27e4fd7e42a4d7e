// Hints.cpp: the idle hint and the no-move reshuffle. While the player is idle the check finds a
// move (a rainbow beside a movable piece, two breakers side by side, or a swap that lines up
// three of a colour) and the display shakes its pieces, over and over until the player moves.
// When no colour line can be made the board says so, slides out of view, recolours its movable
// plain pieces until one can, slides back and lets a cascade clear what the colours lined up.
// Look next: Board.h (the hint fields), Cascade.cpp (which starts the check after a turn, and the
// reshuffle of a turn that leaves no move).
#include "board/Board.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "board/Item.h"
#include "board/Node.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "presentation/AudioManager.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

constexpr const char* kHintAnimation = "HintAnimation";
constexpr const char* kNoMatchesPopup = "NoMatchesdPopup(Clone)";

bool ShowHints()
{
    return Configure::instance && Configure::instance->showHint;
}

Item* MovableAt(const Node* cell)
{
    Item* piece = cell ? cell->item.Get() : nullptr;
    return piece && piece->Movable() ? piece : nullptr;
}

// The four neighbours in the order the finders test them: left, right, top, bottom.
std::array<Node*, 4> Around(const Node& cell)
{
    return {cell.LeftNeighbor(), cell.RightNeighbor(), cell.TopNeighbor(), cell.BottomNeighbor()};
}

// The mover M and the two line cells A and B of each line shape, as (row, column) offsets from
// the cell T the mover would be swapped into.
struct Offset
{
    int di, dj;
};
struct Shape
{
    Offset mover, a, b;
};
constexpr Shape kShapes[] = {
    {{+1, 0}, {0, -1}, {0, -2}}, {{-1, 0}, {0, -1}, {0, -2}}, {{+1, 0}, {0, +1}, {0, +2}},
    {{-1, 0}, {0, +1}, {0, +2}}, {{0, +1}, {-1, 0}, {-2, 0}}, {{0, +1}, {+1, 0}, {+2, 0}},
    {{0, -1}, {-1, 0}, {-2, 0}}, {{0, -1}, {+1, 0}, {+2, 0}}, {{0, -1}, {0, +1}, {0, +2}},
    {{0, +1}, {0, -1}, {0, -2}}, {{-1, 0}, {+1, 0}, {+2, 0}}, {{+1, 0}, {-1, 0}, {-2, 0}},
};
// The cross shape's four ways, T in the middle of the line: for laying out a move.
constexpr Shape kMiddleShapes[] = {
    {{-1, 0}, {0, -1}, {0, +1}},
    {{+1, 0}, {0, -1}, {0, +1}},
    {{0, -1}, {-1, 0}, {+1, 0}},
    {{0, +1}, {-1, 0}, {+1, 0}},
};

// The first movable piece in row order that mine takes with a movable neighbour (in Around's
// order) that theirs takes, and that neighbour; none when there is none. Within the level's rows
// and columns, on the board's table.
template <class Mine, class Theirs>
std::pair<const Board::CellView*, const Board::CellView*>
FirstPair(const Board::BoardView& view, int levelRows, int levelColumns, Mine mine, Theirs theirs)
{
    const int rows = std::min(levelRows, view.rows), columns = std::min(levelColumns, view.columns);
    const ptrdiff_t sides[] = {-1, +1, -view.stride, +view.stride};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const size_t t = view.At(r, c);
            const Board::CellView& cell = view.cells[t];
            if (!cell.piece || !cell.movable || !mine(cell)) continue;
            for (const ptrdiff_t side : sides)
                if (const Board::CellView& other = view.cells[t + static_cast<size_t>(side)];
                    other.piece && other.movable && theirs(other))
                    return {&cell, &other};
        }
    return {nullptr, nullptr};
}

// The rows of column c of the colour hint's search where some line shape of one colour holds (its
// mover movable) or three of the four neighbours have the colour, at a movable piece: m is the
// colour's cells and movable the movable pieces, a bit mask per column (bit = row), two empty
// columns on each side. Rows from levelRows on keep the looser test the search used there: two
// of the colour within two cells.
uint64_t ColumnCandidates(const uint64_t* m, const uint64_t* movable, int c, int levelRows)
{
    const uint64_t here = m[c], l1 = m[c - 1], l2 = m[c - 2], r1 = m[c + 1], r2 = m[c + 2];
    const uint64_t moverHere = here & movable[c], moverLeft = l1 & movable[c - 1],
                   moverRight = r1 & movable[c + 1];
    // Bit r of x << 1 is row r - 1 (above), of x >> 1 row r + 1 (below).
    const uint64_t leftPair = l1 & l2, rightPair = r1 & r2;
    const uint64_t abovePair = (here << 1) & (here << 2), belowPair = (here >> 1) & (here >> 2);
    const uint64_t moverAbove = moverHere << 1, moverBelow = moverHere >> 1;
    const uint64_t shapes = ((moverAbove | moverBelow) & (leftPair | rightPair)) |
                            ((moverLeft | moverRight) & (abovePair | belowPair)) | (moverLeft & rightPair) |
                            (moverRight & leftPair) | (moverAbove & belowPair) | (moverBelow & abovePair);
    const uint64_t up = here << 1, down = here >> 1;
    const uint64_t cross = (l1 & r1 & (up | down)) | (up & down & (l1 | r1));
    uint64_t candidates = (shapes | cross) & movable[c];
    if (levelRows < 64)
    {
        uint64_t ones = 0, twos = 0;
        for (const uint64_t x : {l1, r1, l2, r2, here << 1, here >> 1, here << 2, here >> 2})
        {
            twos |= ones & x;
            ones |= x;
        }
        const uint64_t beyond = ~uint64_t{0} << levelRows;
        candidates = (candidates & ~beyond) | (twos & movable[c] & beyond);
    }
    return candidates;
}

int GridRows()
{
    return LevelLoader::instance ? LevelLoader::instance->row : 0;
}

int GridColumns()
{
    return LevelLoader::instance ? LevelLoader::instance->column : 0;
}

} // namespace

// ---- the check and the display --------------------------------------------------------------

void Board::Hint()
{
    StartCoroutine(CheckHint());
}

Routine Board::CheckHint()
{
    checkHintCall += 1;
    if (checkHintCall >= 2)
    {
        checkHintCall -= 1;
        co_return;
    }
    if (!ShowHints() || moveLeft < 1) co_return; // the counter stays raised: no more checks
    HideHint();
    while (state != GAME_STATE::WAITING_USER_SWAP) co_await WaitFixedSeconds(0.1);
    while (lockSwap) co_await WaitFixedSeconds(0.1);

    // A rainbow beside a piece it does not combine with is shown as a hint, but it is no move: a
    // board whose only hints are such is reshuffled like one without any.
    static BoardView view; // scratch: read once for the finders and the no-move check
    ReadView(view);
    if ((GetHintByRainbowItem(view) || GetHintByBreaker(view) || GetHintByColor(view)) && HasLegalMove(view))
        StartCoroutine(ShowHint());
    else if (!GameObject::Find(kNoMatchesPopup))
    {
        hintItems.clear();
        co_await Reshuffle();
    }
    checkHintCall -= 1;
}

Routine Board::ShowHint()
{
    showHintCall += 1;
    if (showHintCall >= 2)
    {
        showHintCall -= 1;
        co_return;
    }
    if (!ShowHints()) co_return; // the counter stays raised: no more displays
    co_await WaitFixedSeconds(Configure::instance->hintDelay);
    while (state != GAME_STATE::WAITING_USER_SWAP) co_await WaitFixedSeconds(0.1);
    while (lockSwap) co_await WaitFixedSeconds(0.1);

    for (const Handle<Item>& entry : GetListItems())
        if (Item* piece = entry.Get();
            piece && std::find(hintItems.begin(), hintItems.end(), entry) == hintItems.end())
        {
            Tweens::Stop(piece->gameObject, kHintAnimation);
            piece->gameObject->localRotation = 0;
        }
    for (const Handle<Item>& entry : hintItems)
        if (Item* piece = entry.Get())
            Tweens::ShakeRotation(piece->gameObject, 50, 1.0f)
                .SetName(kHintAnimation)
                .SetEase(Ease::EaseOutBack)
                .OnComplete([this, entry] { OnCompleteShowHint(entry); });
    if (!hintItems.empty()) co_await WaitFixedSeconds(1.5);
    showHintCall -= 1;
    StartCoroutine(CheckHint());
}

void Board::OnCompleteShowHint(Handle<Item> item)
{
    if (Item* piece = item.Get()) Tweens::RotateTo(piece->gameObject, 0, 0.2f);
}

void Board::HideHint()
{
    for (const Handle<Item>& entry : hintItems)
        if (Item* piece = entry.Get())
        {
            Tweens::Stop(piece->gameObject, kHintAnimation);
            Tweens::RotateTo(piece->gameObject, 0, 0.2f);
        }
    hintItems.clear();
}

// ---- the three finders ----------------------------------------------------------------------

bool Board::GetHintByRainbowItem()
{
    BoardView view;
    ReadView(view);
    return GetHintByRainbowItem(view);
}

bool Board::GetHintByRainbowItem(const BoardView& view)
{
    if (!view.special) return false; // no rainbow piece on the board
    const auto [piece, other] = FirstPair(
        view, GridRows(), GridColumns(),
        [](const CellView& c) { return c.type == ITEM_TYPE::COOKIE_RAINBOW; },
        [](const CellView&) { return true; });
    if (!piece) return false;
    hintItems.push_back(piece->piece);
    return true;
}

bool Board::GetHintByBreaker()
{
    BoardView view;
    ReadView(view);
    return GetHintByBreaker(view);
}

bool Board::GetHintByBreaker(const BoardView& view)
{
    if (!view.special) return false; // no breaker on the board
    auto breaker = [](const CellView& c) { return Item::IsBreaker(c.type); };
    const auto [piece, other] = FirstPair(view, GridRows(), GridColumns(), breaker, breaker);
    if (!piece) return false;
    hintItems.push_back(other->piece);
    hintItems.push_back(piece->piece);
    return true;
}

void Board::CheckHintNode(Node* node, int color, bool needMove)
{
    Item* piece = node ? node->item.Get() : nullptr;
    if (piece && piece->color == color && piece->Matchable() && (!needMove || piece->Movable()))
        hintItems.push_back(piece);
}

std::vector<int> Board::Shuffle(std::vector<int> list)
{
    if (!hintShuffle) hintShuffle.emplace(Random::NewSeed()); // a board built without GenerateBoard
    for (size_t n = list.size(); n >= 2; --n)
        std::swap(list[static_cast<size_t>(hintShuffle->Range(0, static_cast<int>(n)))], list[n - 1]);
    return list;
}

bool Board::GetHintByColor()
{
    BoardView view;
    ReadView(view);
    return GetHintByColor(view);
}

bool Board::GetHintByColor(const BoardView& view)
{
    LevelLoader* level = LevelLoader::instance;
    if (!level) return false;
    // The search tries every colour at every cell in twelve shapes, on the board's table (GetNode's
    // cells; none beyond them), and the list is filled only for the shape that holds.
    const int rows = view.rows, columns = view.columns, stride = view.stride;
    using Cell = CellView;
    const std::vector<Cell>& cells = view.cells;
    auto index = [&view](int r, int c) { return view.At(r, c); };
    // Offsets of each shape's mover and line cells in the table.
    int shapes[std::size(kShapes)][3];
    for (size_t n = 0; n < std::size(kShapes); ++n)
    {
        const Shape& shape = kShapes[n];
        shapes[n][0] = shape.mover.di * stride + shape.mover.dj;
        shapes[n][1] = shape.a.di * stride + shape.a.dj;
        shapes[n][2] = shape.b.di * stride + shape.b.dj;
    }
    const int sides[] = {-1, +1, -stride, +stride};
    size_t held = hintItems.size(); // counts towards the first shape tried, as the list did
    const int levelRows = GridRows(), levelColumns = GridColumns(); // the search changes neither
    // With nothing held, the search visits only the cells of each column where a shape or the
    // cross can hold, found for a whole column at once from each colour's cells as a bit mask per
    // column (bit = row). The masks are made a column at a time as the search reaches them (it
    // mostly ends early); a colour past the masks' is searched cell by cell.
    constexpr int kColours = 8, kColumns = 16;
    const int searchColumns = std::min(levelColumns, columns);
    const bool masked = held == 0 && rows < 64 && columns <= kColumns;
    static std::array<uint64_t, kColours*(kColumns + 4)> colourMasks;
    static std::array<uint64_t, kColumns + 4> movableMasks; // two empty columns on each side
    int maskedColumns = 0;                                  // the columns made so far
    auto makeMasks = [&](int last)
    {
        for (const int end = std::min(last + 1, columns); maskedColumns < end; ++maskedColumns)
        {
            const int c = maskedColumns;
            uint64_t movable = 0;
            for (int r = 0; r < rows; ++r)
            {
                const Cell& cell = cells[index(r, c)];
                if (cell.piece && cell.movable) movable |= uint64_t{1} << r;
                if (cell.color >= 0 && cell.color < kColours)
                    colourMasks[static_cast<size_t>(cell.color * (kColumns + 4) + c + 2)] |= uint64_t{1} << r;
            }
            movableMasks[static_cast<size_t>(c + 2)] = movable;
        }
    };
    if (masked)
    {
        colourMasks.fill(0);
        movableMasks.fill(0);
    }
    for (int k : Shuffle(level->usingColors))
    {
        const bool maskedColour = masked && k >= 0 && k < kColours;
        const uint64_t* colour =
            maskedColour ? colourMasks.data() + static_cast<size_t>(k * (kColumns + 4) + 2) : nullptr;
        for (int c = 0; c < levelColumns; ++c)
        {
            // The cells of this column where a shape of colour k holds or the cross could: a
            // movable piece with a shape's three cells of k, or three of its four neighbours of k.
            uint64_t candidates = 0;
            if (maskedColour && c < searchColumns)
            {
                makeMasks(c + 2);
                candidates = ColumnCandidates(colour, movableMasks.data() + 2, c,
                                              rows > levelRows && levelRows >= 0 ? levelRows : 64);
            }
            for (int r = 0; r < levelRows; ++r)
            {
                // Cells past the built grid hold nothing (a level larger than its grid).
                if (r >= rows || c >= columns) continue;
                if (maskedColour)
                {
                    // The next candidate down this column, if any.
                    const uint64_t left = candidates & (~uint64_t{0} << r);
                    if (!left) break;
                    r = __builtin_ctzll(left);
                }
                const size_t t = index(r, c);
                if (!cells[t].piece || !cells[t].movable) continue;
                const Cell* at = &cells[t];
                if (held == 0 && !maskedColour)
                {
                    // Every shape's two line cells, and the cross's neighbours, lie within two
                    // cells along the row or the column: with fewer than two of colour k there,
                    // nothing here can hold.
                    int near = 0;
                    for (const int side : sides) near += (at[side].color == k) + (at[2 * side].color == k);
                    if (near < 2)
                    {
                        hintItems.clear();
                        continue;
                    }
                }
                for (const auto& shape : shapes)
                {
                    const Cell &m = at[shape[0]], &a = at[shape[1]], &b = at[shape[2]];
                    if (held == 0)
                    {
                        // Nothing held: the shape holds only with all three, the line cells asked
                        // first (they rule out most shapes).
                        if (a.color != k || b.color != k || m.color != k || !m.movable) continue;
                        hintItems.insert(hintItems.end(), {m.piece, a.piece, b.piece});
                        return true;
                    }
                    // CheckHintNode's test: the colour, matchable, and movable for the mover.
                    const bool took[] = {m.color == k && m.movable, a.color == k, b.color == k};
                    if (held + took[0] + took[1] + took[2] == 3)
                    {
                        const Cell* line[] = {&m, &a, &b};
                        for (size_t n = 0; n < 3; ++n)
                            if (took[n]) hintItems.push_back(line[n]->piece);
                        return true;
                    }
                    held = 0;
                }
                hintItems.clear();
                // The cross needs three neighbours of colour k: fewer never make one.
                int around = 0;
                for (const int side : sides) around += at[side].color == k;
                if (around >= 3 && CrossHint(*GetNode(r, c), k)) return true;
                hintItems.clear();
            }
        }
    }
    return false;
}

// T in the middle of the line: three or four neighbours of colour k, one of which can move in.
bool Board::CrossHint(const Node& target, int k)
{
    const std::array<Node*, 4> around = Around(target); // left, right, top, bottom
    std::array<Item*, 4> added{};
    int h = 0, v = 0;
    for (size_t side = 0; side < 4; ++side)
    {
        Item* piece = around[side] ? around[side]->item.Get() : nullptr;
        if (!piece || !piece->Matchable() || piece->color != k) continue;
        added[side] = piece;
        hintItems.push_back(piece);
        (side < 2 ? h : v) += 1;
    }
    const size_t n = hintItems.size();
    if (n == 3 && v > h) return hintItems[0]->Movable();
    if (n == 3 && h > v) return hintItems[2]->Movable();
    if (n == 4)
    {
        constexpr size_t opposite[] = {1, 0, 3, 2};
        for (size_t side = 0; side < 4; ++side)
            if (added[side]->Movable())
            {
                std::erase(hintItems, Handle<Item>(added[opposite[side]]));
                return true;
            }
    }
    return false;
}

// ---- the reshuffle --------------------------------------------------------------------------

void Board::NoMoveRegenerate()
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level) return;
    for (const Handle<Item>& entry : GetListItems())
        if (Item* piece = entry.Get(); piece && piece->Movable() && piece->IsCookie())
        {
            piece->color = level->RandomColor();
            piece->ChangeSpriteAndType(piece->color);
        }
}

bool Board::ReshuffleDue() const
{
    return ShowHints() && state == GAME_STATE::WAITING_USER_SWAP && !lockSwap && moveLeft >= 1 &&
           !IsLevelCompleted() && !HasLegalMove() && !GameObject::Find(kNoMatchesPopup);
}

Routine Board::Reshuffle()
{
    state = GAME_STATE::NO_MATCHES_REGENERATING;
    lockSwap = true;
    if (AudioManager::instance) AudioManager::instance->PopupNoMatchesAudio();
    if (PopupOpener* opener = noMatchesPopup.Get()) opener->OpenPopup();
    co_await WaitFixedSeconds(1.0);
    if (GameObject* popup = GameObject::Find(kNoMatchesPopup))
        if (auto* p = popup->GetComponent<Popup>()) p->Close();
    co_await WaitFixedSeconds(0.5);

    const Camera* camera = Camera::main();
    const float halfHeight = camera ? camera->orthographicSize : 8;
    const float aspect = kReferenceWidth / kReferenceHeight;
    const Vector3 home = gameObject->localPosition;
    Tweens::MoveTo(gameObject, {-2 * aspect * halfHeight, home.y, home.z}, 0.5f)
        .SetLocal()
        .SetFixed()
        .SetEase(Ease::EaseOutBack);
    co_await WaitFixedSeconds(0.5);

    // One colouring a frame, up to a bound; past it the movable plain pieces are laid out from a
    // colouring that holds a move.
    NoMoveRegenerate();
    bool found = false;
    for (int attempts = 1; !(found = GetHintByColor()) && attempts < kReshuffleAttempts; ++attempts)
    {
        NoMoveRegenerate();
        co_await WaitEndOfFixedStep();
    }
    if (!found)
    {
        Log::Write("no colouring of the board made a move in " + std::to_string(kReshuffleAttempts) +
                   " tries: the pieces are laid out with one");
        if (!PlantColorMove())
        {
            // No colouring can ever make a move here: the level ends as if its moves ran out.
            Log::Write("the board has no three pieces that could ever make a line");
            Tweens::MoveTo(gameObject, home, 0.5f).SetLocal().SetFixed().SetEase(Ease::EaseOutBack);
            co_await WaitFixedSeconds(0.5);
            state = GAME_STATE::WAITING_USER_SWAP;
            lockSwap = false;
            WinOrLose();
            co_return;
        }
        GetHintByColor(); // the planted move is the hint
    }

    Tweens::MoveTo(gameObject, home, 0.5f).SetLocal().SetFixed().SetEase(Ease::EaseOutBack);
    co_await WaitFixedSeconds(0.5);
    state = GAME_STATE::WAITING_USER_SWAP;
    FindMatches();
}

// Lays out a line shape: the mover and the two line pieces take one colour (that of any of them
// the recolouring may not touch), and every other movable plain piece a colour that makes no
// line, so the cascade after the reshuffle leaves the move standing. A layout with no line through
// the shape is preferred. False when no shape has three pieces that can line up.
bool Board::PlantColorMove()
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level || level->usingColors.empty()) return false;
    const std::vector<int>& colors = level->usingColors;
    auto paintable = [](const Item* piece) { return piece && piece->Movable() && piece->IsCookie(); };
    auto paint = [](Item* piece, int color)
    {
        piece->color = color;
        piece->ChangeSpriteAndType(color);
    };

    struct Layout
    {
        Node *mover, *a, *b;
        int color;
    };
    // The colour a shape at T can take, 0 when it cannot line up.
    auto colorOf = [&](const Node* target, const Node* mover, const Node* a, const Node* b)
    {
        int k = 0;
        for (const Node* cell : {mover, a, b})
        {
            const Item* piece = cell ? cell->item.Get() : nullptr;
            if (!piece || !piece->Matchable() || (cell == mover && !piece->Movable())) return 0;
            if (paintable(piece)) continue;
            if (k && k != piece->color) return 0;
            k = piece->color;
        }
        const int color = k ? k : colors.front();
        // The piece in T moves away; it must not stand in the line itself.
        const Item* moving = target->item.Get();
        if (moving && !paintable(moving) && moving->Matchable() && moving->color == color) return 0;
        return color;
    };
    auto lay = [&](const Layout& l)
    {
        for (Node* cell : {l.mover, l.a, l.b})
            if (Item* piece = cell->item.Get(); paintable(piece)) paint(piece, l.color);
        const int offset = Random::Range(0, static_cast<int>(colors.size()));
        for (const Handle<Item>& entry : GetListItems())
        {
            Item* piece = entry.Get();
            Node* cell = piece ? piece->node.Get() : nullptr;
            if (!cell || !paintable(piece) || cell == l.mover || cell == l.a || cell == l.b) continue;
            for (size_t k = 0; k < colors.size(); ++k)
            {
                paint(piece, colors[(k + static_cast<size_t>(offset)) % colors.size()]);
                if (!LineThrough(*cell)) break;
            }
        }
        return !LineThrough(*l.mover) && !LineThrough(*l.a) && !LineThrough(*l.b);
    };

    std::optional<Layout> first;
    for (int c = 0; c < GridColumns(); ++c)
        for (int r = 0; r < GridRows(); ++r)
        {
            Node* target = GetNode(r, c);
            if (!MovableAt(target)) continue;
            auto at = [&](Offset o) { return GetNode(r + o.di, c + o.dj); };
            auto tryShape = [&](const Shape& shape)
            {
                Node *mover = at(shape.mover), *a = at(shape.a), *b = at(shape.b);
                const int color = mover && a && b ? colorOf(target, mover, a, b) : 0;
                if (!color) return false;
                const Layout l{mover, a, b, color};
                if (lay(l)) return true;
                if (!first) first = l;
                return false;
            };
            for (const Shape& shape : kShapes)
                if (tryShape(shape)) return true;
            for (const Shape& shape : kMiddleShapes)
                if (tryShape(shape)) return true;
        }
    if (first) lay(*first);
    return first.has_value();
}
