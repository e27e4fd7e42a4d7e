// Swap.cpp: the player's swap. The board's input gate turns a press on a movable piece into a
// drag (while a booster is armed it hands the pressed piece to the booster instead,
// play/BoosterEffects.cpp); the drag step picks a direction once the pointer has moved more than
// 0.1 units; the two pieces trade places by an animation of swapTime seconds; at its end the swap
// is moved back, or a move is spent and either a combination of two special pieces fires or the
// cascade starts. Look next: Matching.cpp for the lines, Destroy.cpp for the combinations,
// Cascade.cpp.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Help.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/UITop.h"
#include "level/LevelLoader.h"
#include "match/Tuning.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"

using namespace pv;

namespace
{

Item* ItemUnderPointer()
{
    TouchArea* area = Physics2D::OverlapPoint(Input::PointerWorld());
    return area ? area->gameObject->GetComponent<Item>() : nullptr;
}

void SetDrawOrder(Item& piece, int order)
{
    if (SpriteRenderer* s = piece.Sprite()) s->sortingOrder = order;
}

} // namespace

// ---- the input gate -------------------------------------------------------------------------

void Board::Update()
{
    // Most frames bring no press or release and drag nothing: they end after these tests.
    if (state == GAME_STATE::WAITING_USER_SWAP && !lockSwap && moveLeft >= 1 &&
        (Input::GetMouseButtonDown() || Input::GetMouseButtonUp()))
        TakePointer();
    if (!draggedItems.empty()) StepDrags();
}

// Kept out of line, so that the frames that end at the gate's tests set up no stack frame.
[[gnu::noinline]] void Board::TakePointer()
{
    // While the tutorial's overlay holds the touch, the board ignores it.
    if (Configure::instance && Configure::instance->touchIsSwallowed)
        if (GameObject* help = GameObject::Find("Help"); help && help->ActiveInHierarchy()) return;
    if (booster != BOOSTER_TYPE::NONE)
    {
        // An armed booster takes the pressed piece instead of a drag.
        if (Input::GetMouseButtonDown())
            if (Item* piece = ItemUnderPointer()) DestroyBoosterItems(piece);
    }
    else if (Input::GetMouseButtonDown())
    {
        if (Item* piece = ItemUnderPointer(); piece && piece->Movable())
        {
            piece->drag = true;
            piece->mousePostion = Item::GetMousePosition();
            piece->deltaPosition = Vector3::zero();
            movingGingerbread = generatingGingerbread = skipGenerateGingerbread = false;
            if (std::find(draggedItems.begin(), draggedItems.end(), piece) == draggedItems.end())
                draggedItems.push_back(piece);
        }
    }
    else if (Input::GetMouseButtonUp())
    {
        // The piece under the release, which need not be the one that was dragged.
        if (Item* piece = ItemUnderPointer())
        {
            piece->drag = false;
            piece->swapDirection = Vector3::zero();
        }
    }
}

[[gnu::noinline]] void Board::StepDrags()
{
    std::erase_if(draggedItems, [](const Handle<Item>& h) { return !h || !h->drag; });
    for (size_t k = 0; k < draggedItems.size(); ++k)
        if (Item* piece = draggedItems[k].Get(); piece && piece->drag) piece->DragStep();
}

void Board::FixedUpdate()
{
    // A timed clear holds DESTROYING_ITEMS between its pieces, when nothing else may be running.
    if (state == GAME_STATE::DESTROYING_ITEMS && !lockSwap && destroyingItems == 0 && droppingItems == 0 &&
        flyingItems == 0 && matching == 0 && sweeping == 0)
        state = GAME_STATE::WAITING_USER_SWAP;
}

// ---- drag and direction ---------------------------------------------------------------------

Vector3 Item::GetMousePosition()
{
    return Input::PointerWorld();
}

void Item::DragStep()
{
    // Once the direction is decided the drag has nothing left to do until it ends.
    if (swapDirection != Vector3::zero()) return;
    SwapDirection(mousePostion - GetMousePosition());
}

void Item::SwapDirection(Vector3 delta)
{
    deltaPosition = delta;
    if (delta.Magnitude() <= 0.1f) return;
    const float ax = std::fabs(delta.x), ay = std::fabs(delta.y);
    if (ax > ay)
        swapDirection = {delta.x > 0 ? 1.0f : -1.0f, 0, 0};
    else if (ax < ay)
        swapDirection = {0, delta.y > 0 ? 1.0f : -1.0f, 0};

    // The delta points from the pointer back to the press point: a positive x means the pointer
    // went left.
    SWAP_DIRECTION direction = SWAP_DIRECTION::NONE;
    Node* candidate = nullptr;
    if (const Node* cell = node.Get())
    {
        if (swapDirection.x > 0)
            direction = SWAP_DIRECTION::LEFT, candidate = cell->LeftNeighbor();
        else if (swapDirection.x < 0)
            direction = SWAP_DIRECTION::RIGHT, candidate = cell->RightNeighbor();
        else if (swapDirection.y > 0)
            direction = SWAP_DIRECTION::BOTTOM, candidate = cell->BottomNeighbor();
        else if (swapDirection.y < 0)
            direction = SWAP_DIRECTION::TOP, candidate = cell->TopNeighbor();
    }
    if (candidate && candidate->item && candidate->item->Movable()) neighborNode = candidate;

    Node* neighbor = neighborNode.Get();
    const bool guided = !neighbor || !neighbor->item || CheckHelpSwapable(direction);
    if (neighbor && neighbor->item && guided)
    {
        swapItem = neighbor->item;
        if (Board* b = board.Get())
        {
            b->touchedItem = this;
            b->swappedItem = swapItem;
        }
        Swap(false);
    }
    else
    {
        // A swap the tutorial's step does not take is answered, so the player sees why nothing moved.
        if (!guided && Help::instance) Help::instance->Refused(*this);
        Reset();
    }
}

bool Item::CheckHelpSwapable(SWAP_DIRECTION direction) const
{
    const Node* cell = node.Get();
    if (!cell || !board || !LevelLoader::instance) return true;
    const Help::GuidedSwap* g =
        Help::Guided(LevelLoader::instance->level, Help::instance ? Help::instance->step : 0);
    if (!g) return true;
    const int order = cell->OrderOnBoard();
    return (order == g->order1 && direction == g->direction1) ||
           (order == g->order2 && direction == g->direction2);
}

// ---- the swap -------------------------------------------------------------------------------

void Item::Swap(bool forced)
{
    Item* partner = swapItem.Get();
    if (swapDirection == Vector3::zero() || !neighborNode || !partner) return;
    const Vector3 mine = gameObject->Position(), theirs = partner->gameObject->Position();
    const float time = tuning::SwapTime();
    Tweens::MoveTo(gameObject, theirs, time)
        .SetFixed()
        .OnStart([this] { OnStartSwap(); })
        .OnComplete([this, forced] { OnCompleteSwap(forced); });
    Tweens::MoveTo(partner->gameObject, mine, time).SetFixed();
}

void Item::OnStartSwap()
{
    SetDrawOrder(*this, 1);
    if (AudioManager::instance) AudioManager::instance->SwapAudio();
    Board* b = board.Get();
    if (!b) return;
    b->lockSwap = true;
    b->HideHint();
    b->dropTime = 1;
    if (Help::instance) Help::instance->Hide();
}

bool IsSpecialCombination(ITEM_TYPE dragged, ITEM_TYPE partner)
{
    const bool draggedRainbow = dragged == ITEM_TYPE::COOKIE_RAINBOW;
    const bool partnerRainbow = partner == ITEM_TYPE::COOKIE_RAINBOW;
    if (draggedRainbow && (Item::IsCookie(partner) || Item::IsBreaker(partner) || partnerRainbow))
        return true;
    if (partnerRainbow && (Item::IsCookie(dragged) || Item::IsBreaker(dragged))) return true;
    return Item::IsBreaker(dragged) && Item::IsBreaker(partner);
}

void Item::OnCompleteSwap(bool forced)
{
    SetDrawOrder(*this, 0);
    SwapItem();
    Item* partner = swapItem.Get();
    Board* b = board.Get();
    if (!partner || !b)
    {
        Reset();
        return;
    }
    const int a = b->LineLength(node.Get()), bLine = b->LineLength(partner->node.Get());
    const bool special = IsSpecialCombination(*this, *partner);

    if (a == 0 && bLine == 0 && !special && !forced && tuning::CheckSwap())
    {
        SwapBack();
        return;
    }
    if (!forced)
    {
        b->moveLeft -= 1;
        if (::UITop* top = b->UITop.Get()) top->DecreaseMoves(false);
    }
    if (special)
    {
        // Each acts only on its own pair of kinds, so exactly one of them acts; they start the
        // cascade themselves.
        RainbowDestroy(this, partner);
        TwoColRowBreakerDestroy(this, partner);
        TwoBombBreakerDestroy(this, partner);
        TwoXBreakerDestory(this, partner);
        ColRowBreakerAndBombBreakerDestroy(this, partner);
        ColRowBreakerAndXBreakerDestroy(this, partner);
        BombBreakerAndXBreakerDestroy(this, partner);
    }
    else
    {
        // A horizontal swap gives a row breaker and a vertical one a column breaker, whatever the
        // direction of the line.
        const Vector3 v = gameObject->Position() - partner->gameObject->Position();
        if (a == 4)
            next = GetColRowBreaker(type, v);
        else if (bLine == 4)
            partner->next = GetColRowBreaker(partner->type, v);
        else if (a >= 5)
            next = ITEM_TYPE::COOKIE_RAINBOW;
        else if (bLine >= 5)
            partner->next = ITEM_TYPE::COOKIE_RAINBOW;
        b->FindMatches();
    }
    Reset();
}

// ---- the swap's test, without making it --------------------------------------------------

namespace
{

// Item::Movable, inline for the board's reading, which asks it of every cell.
inline bool MovablePiece(const Item& piece)
{
    if (piece.IsChocolate() || piece.IsRockCandy()) return false;
    if (const Node* cell = piece.node.Get())
        if (const Cage* cage = cell->cage.Get(); cage && cage->type == CAGE_TYPE::CAGE_1) return false;
    return true;
}

} // namespace

bool Item::Movable() const
{
    return MovablePiece(*this);
}

bool Board::LineThrough(const Node& cell, const Node* a, const Node* b) const
{
    // The colour a line could take at (i, j), -1 where none can pass, with a and b traded.
    auto key = [&](int i, int j)
    {
        const Node* n = GetNode(i, j);
        if (n && n == a)
            n = b;
        else if (n && n == b)
            n = a;
        const Item* piece = n ? n->item.Get() : nullptr;
        return piece && piece->Matchable() && !piece->destroying ? piece->color : -1;
    };
    const int color = key(cell.i, cell.j);
    if (color < 0) return false;
    for (const auto& [di, dj] : {std::pair{0, 1}, std::pair{1, 0}})
    {
        int run = 1;
        for (int k = 1; key(cell.i + k * di, cell.j + k * dj) == color; ++k) ++run;
        for (int k = 1; key(cell.i - k * di, cell.j - k * dj) == color; ++k) ++run;
        if (run >= 3) return true;
    }
    return false;
}

namespace
{

// What the board's reading asks of a piece's type, one look a cell: whether it can match,
// whether it can never move (chocolate and rock candy), and whether it is special (a rainbow
// piece or a breaker, which the swap search tries for combinations).
constexpr uint8_t kReadMatches = 1, kReadFixed = 2, kReadSpecial = 4;
inline bool IsSpecialType(ITEM_TYPE t)
{
    return t == ITEM_TYPE::COOKIE_RAINBOW || Item::IsBreaker(t);
}

// Made once at start-up.
const auto kReadFlags = []
{
    std::array<uint8_t, kItemTypeCount> table{};
    for (int v = 0; v < kItemTypeCount; ++v)
    {
        const auto t = static_cast<ITEM_TYPE>(v);
        table[static_cast<size_t>(v)] = static_cast<uint8_t>(
            (ItemTypes::Matchable(t) ? kReadMatches : 0) |
            (ItemTypes::Within(t, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::CHOCOLATE_6_LAYER) ||
                     ItemTypes::Within(t, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6)
                 ? kReadFixed
                 : 0) |
            (IsSpecialType(t) ? kReadSpecial : 0));
    }
    return table;
}();

inline uint8_t ReadFlags(const Item& piece)
{
    const auto t = static_cast<unsigned>(Value(piece.type));
    if (t < kReadFlags.size()) return kReadFlags[t];
    return static_cast<uint8_t>((piece.Matchable() ? kReadMatches : 0) |
                                (piece.IsChocolate() || piece.IsRockCandy() ? kReadFixed : 0));
}

// The reading of the grid's cells into the view; without kCells only the keys and types the swap
// search compares are written.
template <bool kCells>
void ReadCells(const std::vector<Handle<Node>>& nodes, int rows, int columns, Board::BoardView& view)
{
    // Locals, so that the stores into the tables need not reload what the loop reads; each row of
    // the grid is walked by pointer, the nodes' storage beside the table's row.
    const size_t stride = static_cast<size_t>(columns) + 4, count = nodes.size();
    const Handle<Node>* const cellNodes = nodes.data();
    uint8_t seen = 0; // the type flags of every piece read
    for (int i = 0; i < rows; ++i)
    {
        const size_t first = static_cast<size_t>(i) * static_cast<size_t>(columns);
        const size_t t = (static_cast<size_t>(i) + 2) * stride + 2;
        Board::CellView* cell = view.cells.data() + t;
        int* key = view.keys.data() + t;
        int* type = view.types.data() + t;
        // Cells past the nodes' storage (none on a built board) hold no piece.
        const size_t stored = first < count ? std::min(count - first, static_cast<size_t>(columns)) : 0;
        const Handle<Node>* n = cellNodes + first;
        for (size_t j = 0; j < static_cast<size_t>(columns); ++j, ++n, ++key, ++type)
        {
            if constexpr (kCells)
                if (j) ++cell;
            const Node* node = j < stored ? n->Get() : nullptr;
            Item* piece = node ? node->item.Get() : nullptr;
            if (!piece)
            {
                if constexpr (kCells) *cell = Board::CellView{};
                *key = *type = -1;
                continue;
            }
            // Field by field: a whole record made and copied costs more.
            const ITEM_TYPE pieceType = piece->type;
            const uint8_t flags = ReadFlags(*piece);
            const int color = flags & kReadMatches ? piece->color : -1;
            bool movable = !(flags & kReadFixed);
            if (movable)
                if (const Node* home = piece->node.Get())
                    if (const Cage* cage = home->cage.Get(); cage && cage->type == CAGE_TYPE::CAGE_1)
                        movable = false;
            const bool destroying = piece->destroying;
            if constexpr (kCells)
            {
                cell->piece = piece;
                cell->color = color;
                cell->type = pieceType;
                cell->movable = movable;
                cell->destroying = destroying;
                seen |= flags;
            }
            *key = destroying ? -1 : color;
            *type = !destroying && movable ? Value(pieceType) : -1;
        }
    }
    if constexpr (kCells)
    {
        view.special = (seen & kReadSpecial) != 0;
    }
}

} // namespace

void Board::ReadView(BoardView& view, bool cells) const
{
    // The border stays empty while the grid keeps its size: only the cells are written again.
    const size_t size = static_cast<size_t>(std::max(0, (gridRows + 4) * (gridColumns + 4)));
    if (view.rows != gridRows || view.columns != gridColumns || view.cells.size() != size)
    {
        view.rows = gridRows;
        view.columns = gridColumns;
        view.stride = gridColumns + 4;
        view.cells.assign(size, CellView{});
        view.keys.assign(size, -1);
        view.types.assign(size, -1);
    }
    if (cells)
        ReadCells<true>(nodes, gridRows, gridColumns, view);
    else
        ReadCells<false>(nodes, gridRows, gridColumns, view);
}

namespace
{

// A line of three or more runs through the cell t along its row or its column: two more of its
// colour next to it on one side, or one on each (the border keeps the look inside).
bool LineThroughKey(const int* keys, ptrdiff_t s, ptrdiff_t t)
{
    const int* k = keys + t;
    const int color = *k;
    if (color < 0) return false;
    const bool left = k[-1] == color, right = k[1] == color;
    if ((left && (right || k[-2] == color)) || (right && k[2] == color)) return true;
    const bool up = k[-s] == color, down = k[s] == color;
    return (up && (down || k[-2 * s] == color)) || (down && k[2 * s] == color);
}

// Whether the swap of the cells t and u (u to the right of t or below it) is taken, with
// lined: whether trading two pieces of different colours there lines three up.
inline bool Takes(const Board::SwapMemo& memo, ptrdiff_t t, ptrdiff_t u, bool lined)
{
    if (!memo.checked) return true;
    const int* types = memo.types.data();
    // A combination needs a special piece on one side.
    if ((memo.special[static_cast<size_t>(t)] || memo.special[static_cast<size_t>(u)]) &&
        IsSpecialCombination(ItemType(types[t]), ItemType(types[u])))
        return true;
    const int a = memo.keys[static_cast<size_t>(t)], b = memo.keys[static_cast<size_t>(u)];
    if (a < 0 && b < 0) return false;
    if (a != b) return lined;
    // The trade changes nothing: a line through either cell as the board stands.
    const ptrdiff_t s = static_cast<ptrdiff_t>(memo.columns) + 4;
    return LineThroughKey(memo.keys.data(), s, t) || LineThroughKey(memo.keys.data(), s, u);
}

// The whole list of swaps from the one after `from` on, a row of the table at a time: each
// colour's cells as a bit mask per row (bit = the table's column), from which the swaps that line
// up when two pieces of different colours trade come out for a whole row at once. The masks of
// several colours share a word, each in a lane as wide as a row of the table rounds up to (four
// colours a word on a board up to twelve columns wide): a row's pieces lie two bits inside their
// lane, and the tests shift by two at most, so no lane reaches into the next. False, having
// listed nothing, where the masks cannot hold the table or its colours.
bool SearchSwapsByRows(Board::SwapMemo& memo, int from)
{
    const int rows = memo.rows, columns = memo.columns;
    const ptrdiff_t s = static_cast<ptrdiff_t>(columns) + 4;
    constexpr int kColours = 16; // colours 0 to 15
    if (s > 64) return false;
    const int lane = s <= 16 ? 16 : s <= 32 ? 32 : 64, lanesPerWord = 64 / lane;
    const int laneShift = lane == 16 ? 2 : lane == 32 ? 1 : 0; // log2 of the lanes a word
    const int* const keys = memo.keys.data();
    const int* const types = memo.types.data();
    const char* const special = memo.special.data();
    // Rows of the table, and one of nothing below it for the look two rows down from its border.
    const size_t tableRows = static_cast<size_t>(rows) + 5;
    static std::vector<uint64_t> masks, swappable, specials;
    masks.assign(kColours * tableRows, 0);
    swappable.assign(tableRows, 0);
    specials.assign(tableRows, 0);
    unsigned present = 0; // the words holding some colour
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
        {
            const size_t r = static_cast<size_t>(i) + 2;
            const ptrdiff_t t = static_cast<ptrdiff_t>(r) * s + j + 2;
            const uint64_t bit = uint64_t{1} << (j + 2);
            if (const int k = keys[t]; k >= 0)
            {
                if (k >= kColours) return false;
                const int word = k >> laneShift;
                masks[static_cast<size_t>(word) * tableRows + r] |= bit << ((k & (lanesPerWord - 1)) * lane);
                present |= 1u << word;
            }
            if (types[t] >= 0) swappable[r] |= bit;
            if (special[t]) specials[r] |= bit;
        }
    // All lanes of a word folded into the lowest.
    auto fold = [lane](uint64_t x)
    {
        if (lane <= 32) x |= x >> 32;
        if (lane <= 16) x |= x >> 16;
        return lane == 64 ? x : x & ((uint64_t{1} << lane) - 1);
    };
    const int firstCell = from / 2;
    for (int i = firstCell / columns; i < rows; ++i)
    {
        const size_t r = static_cast<size_t>(i) + 2;
        // For each colour c: the swaps of a c piece with a piece of another colour that line up
        // three, to the right of bit p (bit p) and below it (bit p); the swaps of two c pieces,
        // which change nothing; and the c pieces a line runs through as the board stands, in this
        // row and the next.
        uint64_t right = 0, below = 0, sameRight = 0, sameBelow = 0, linedHere = 0, linedBelow = 0;
        for (unsigned left = present; left; left &= left - 1)
        {
            const uint64_t* m = masks.data() + static_cast<size_t>(__builtin_ctz(left)) * tableRows;
            const uint64_t here = m[r], up1 = m[r - 1], up2 = m[r - 2], down1 = m[r + 1], down2 = m[r + 2],
                           down3 = m[r + 3];
            // Two more along the row beside bit p: both on one side, or one on each.
            auto across = [](uint64_t row)
            { return ((row << 1) & (row << 2)) | ((row << 1) & (row >> 1)) | ((row >> 1) & (row >> 2)); };
            const uint64_t column =
                (up1 & up2) | (up1 & down1) | (down1 & down2); // the same along the column
            const uint64_t columnBelow = (here & up1) | (here & down2) | (down2 & down3);
            right |= ((((here << 1) & (here << 2)) | column) & (here >> 1)) |       // c moves left into p
                     (((((here >> 1) & (here >> 2)) | column) & (here << 1)) >> 1); // c moves right
            below |= (((up1 & up2) | across(here)) & down1) |                       // c moves up into p
                     (((down2 & down3) | across(down1)) & here);                    // c moves down
            sameRight |= here & (here >> 1);
            sameBelow |= here & down1;
            linedHere |= here & (across(here) | column);
            linedBelow |= down1 & (across(down1) | columnBelow);
        }
        right = fold(right), below = fold(below), sameRight = fold(sameRight), sameBelow = fold(sameBelow);
        linedHere = fold(linedHere), linedBelow = fold(linedBelow);
        // Traded or not, a line through either cell.
        right = (right & ~sameRight) | (sameRight & (linedHere | (linedHere >> 1)));
        below = (below & ~sameBelow) | (sameBelow & (linedHere | linedBelow));
        // The pairs to list: both swappable, and lined up, or special and asked one by one.
        const uint64_t rightPairs = swappable[r] & (swappable[r] >> 1);
        const uint64_t belowPairs = swappable[r] & swappable[r + 1];
        const uint64_t rightSpecial = specials[r] | (specials[r] >> 1),
                       belowSpecial = specials[r] | specials[r + 1];
        const uint64_t all = ~uint64_t{0};
        uint64_t rightAsk = rightPairs & (memo.checked ? right | rightSpecial : all);
        uint64_t belowAsk = belowPairs & (memo.checked ? below | belowSpecial : all);
        if (i == firstCell / columns)
        {
            // From the swap after `from`: its cell's right neighbour only when from asks for it.
            const int p = firstCell % columns + 2;
            const uint64_t fromCell = all << p;
            rightAsk &= from % 2 ? fromCell << 1 : fromCell;
            belowAsk &= fromCell;
        }
        for (uint64_t ask = rightAsk | belowAsk; ask; ask &= ask - 1)
        {
            const int p = __builtin_ctzll(ask);
            const uint64_t bit = uint64_t{1} << p;
            const int self = i * columns + p - 2;
            const ptrdiff_t t = static_cast<ptrdiff_t>(r) * s + p;
            // A special piece on either side asks for the combination's test as well.
            auto taken = [&](uint64_t lined, uint64_t specialPair, ptrdiff_t u)
            { return (lined & bit) || !memo.checked || ((specialPair & bit) && Takes(memo, t, u, false)); };
            if ((rightAsk & bit) && taken(right, rightSpecial, t + 1))
                memo.swaps.emplace_back(self, self + 1);
            if ((belowAsk & bit) && taken(below, belowSpecial, t + s))
                memo.swaps.emplace_back(self, self + columns);
        }
    }
    memo.complete = true;
    return true;
}

// The swap search on the memo's tables, in cell order from the swap after `from` (a cell index
// times two, plus one for its lower neighbour), adding to its list; with first, up to the first
// swap it finds.
void SearchSwaps(Board::SwapMemo& memo, int from, bool first)
{
    // The whole list a row at a time; the first swap, which mostly comes early, one by one.
    if (!first && SearchSwapsByRows(memo, from)) return;
    const int* const types = memo.types.data();
    const int* const keys = memo.keys.data();
    const int rows = memo.rows, columns = memo.columns;
    const ptrdiff_t s = static_cast<ptrdiff_t>(columns) + 4;
    // Two more of the colour c on the cells d and 2d away from p, or on each side along d.
    auto pair = [keys](ptrdiff_t p, ptrdiff_t d, int c)
    {
        return (keys[p - d] == c && (keys[p + d] == c || keys[p - 2 * d] == c)) ||
               (keys[p + d] == c && keys[p + 2 * d] == c);
    };
    for (int self = from / 2, i = self / std::max(columns, 1), j = self % std::max(columns, 1);
         self < rows * columns; ++self)
    {
        const ptrdiff_t t = (i + 2) * s + j + 2;
        if (++j == columns) j = 0, ++i;
        if (types[t] < 0) continue;
        for (int down = self == from / 2 ? from % 2 : 0; down < 2; ++down)
        {
            const ptrdiff_t u = down ? t + s : t + 1;
            if (types[u] < 0) continue;
            // With the pieces traded, t holds b and u holds a: along the trade's own direction a
            // line runs only away from the other cell, and across it as the board stands.
            const int a = keys[t], b = keys[u];
            const ptrdiff_t along = u - t, across = down ? 1 : s;
            const bool lined =
                (b >= 0 && ((keys[t - along] == b && keys[t - 2 * along] == b) || pair(t, across, b))) ||
                (a >= 0 && ((keys[u + along] == a && keys[u + 2 * along] == a) || pair(u, across, a)));
            if (Takes(memo, t, u, lined))
            {
                memo.swaps.emplace_back(self, down ? self + columns : self + 1);
                if (first) return;
            }
        }
    }
    memo.complete = true;
}

} // namespace

void Board::SwapsTaken(const BoardView& view, std::vector<std::pair<int, int>>& out, bool first) const
{
    out.clear();
    const int rows = view.rows, columns = view.columns;
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    if (rows <= 0 || columns <= 0 || nodes.size() < cells) return;
    const bool checked = tuning::CheckSwap();
    SwapMemo& memo = swapMemo;
    if (!memo.valid || memo.rows != rows || memo.columns != columns || memo.checked != checked ||
        memo.keys != view.keys || memo.types != view.types)
    {
        memo.keys = view.keys;
        memo.types = view.types;
        memo.special.assign(memo.types.size(), 0);
        // The border holds no piece: only the grid's cells are looked at.
        for (int i = 0; i < rows; ++i)
            for (size_t t = view.At(i, 0), end = t + static_cast<size_t>(columns); t < end; ++t)
                if (const int type = memo.types[t]; type >= 0)
                    memo.special[t] = static_cast<size_t>(type) < kReadFlags.size()
                                          ? (kReadFlags[static_cast<size_t>(type)] & kReadSpecial) != 0
                                          : IsSpecialType(ItemType(type));
        memo.rows = rows;
        memo.columns = columns;
        memo.checked = checked;
        memo.swaps.clear();
        memo.complete = false;
        memo.valid = true;
        SearchSwaps(memo, 0, first);
    }
    else if (!memo.complete && !first)
    {
        // Only the first was looked for: the search goes on after it.
        const auto [self, other] = memo.swaps.back();
        // (Asked by the lower neighbour: on a board one column wide it is also the next cell.)
        SearchSwaps(memo, 2 * self + (other == self + columns ? 2 : 1), false);
    }
    const size_t n = first ? std::min<size_t>(1, memo.swaps.size()) : memo.swaps.size();
    out.assign(memo.swaps.begin(), memo.swaps.begin() + static_cast<std::ptrdiff_t>(n));
#ifndef NDEBUG
    // The answer kept is the one a fresh search gives.
    static SwapMemo fresh;
    fresh = memo;
    fresh.swaps.clear();
    SearchSwaps(fresh, 0, first);
    assert(std::equal(out.begin(), out.end(), fresh.swaps.begin(), fresh.swaps.end()));
#endif
}

void Board::SwapsTaken(std::vector<std::pair<int, int>>& out, bool first) const
{
    static BoardView view; // scratch: the search compares only the keys and types
    ReadView(view, false);
    SwapsTaken(view, out, first);
}

bool Board::HasLegalMove(const BoardView& view) const
{
    static std::vector<std::pair<int, int>> found; // scratch
    SwapsTaken(view, found, true);
    return !found.empty();
}

bool Board::HasLegalMove() const
{
    static std::vector<std::pair<int, int>> found; // scratch
    SwapsTaken(found, true);
    return !found.empty();
}

bool Board::SwapUnderWay() const
{
    const Item* dragged = touchedItem.Get();
    return dragged && dragged->swapItem; // the swap's end (or the swap back's) resets the piece
}

// The two pieces trade cells and scene parents; their pictures stay where they are.
void TradeCells(Item& a, Item& b)
{
    Node* aCell = a.node.Get();
    Node* bCell = b.node.Get();
    if (!aCell || !bCell) return;
    aCell->item = &b;
    bCell->item = &a;
    a.node = bCell;
    b.node = aCell;
    a.gameObject->SetParent(bCell->gameObject, true);
    b.gameObject->SetParent(aCell->gameObject, true);
}

// While the animation ran each piece still belonged to its old cell.
void Item::SwapItem()
{
    Item* partner = swapItem.Get();
    if (partner && neighborNode && partner->node == neighborNode) TradeCells(*this, *partner);
}

void Item::SwapItemBack()
{
    if (Item* partner = swapItem.Get()) TradeCells(*this, *partner);
}

// ---- the swap back --------------------------------------------------------------------------

void Item::SwapBack()
{
    Item* partner = swapItem.Get();
    if (!partner) return;
    const Vector3 mine = gameObject->Position(), theirs = partner->gameObject->Position();
    const float time = tuning::SwapTime();
    Tweens::MoveTo(gameObject, theirs, time)
        .SetFixed()
        .OnStart([this] { OnStartSwapBack(); })
        .OnComplete([this] { OnCompleteSwapBack(); });
    Tweens::MoveTo(partner->gameObject, mine, time).SetFixed();
}

void Item::OnStartSwapBack()
{
    SetDrawOrder(*this, 1);
    if (AudioManager::instance) AudioManager::instance->SwapBackAudio();
    if (Help::instance && Help::instance->gameObject->ActiveInHierarchy()) Help::instance->HideOnSwapBack();
}

void Item::OnCompleteSwapBack()
{
    SetDrawOrder(*this, 0);
    SwapItemBack();
    Board* b = board.Get();
    if (const Node* cell = node.Get(); cell && b)
        gameObject->localPosition = b->NodeLocalPosition(cell->i, cell->j);
    Reset();
    if (!b) return;
    b->lockSwap = false;
    b->StartCoroutine(b->ShowHint());
}

void Item::Reset()
{
    drag = false;
    swapDirection = Vector3::zero();
    neighborNode.Reset();
    swapItem.Reset();
}
