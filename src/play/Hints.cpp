// Hints.cpp: the idle hint and the no-move reshuffle. While the player is idle the check finds a
// move (a rainbow beside a movable piece, two breakers side by side, or a swap that lines up
// three of a colour) and the display shakes its pieces, over and over until the player moves.
// When no colour line can be made the board says so, slides out of view, recolours its movable
// plain pieces until one can, slides back and lets a cascade clear what the colours lined up.
// Look next: Board.h (the hint fields), Cascade.cpp (which starts the check after a turn).
#include "board/Board.h"

#include <algorithm>
#include <array>

#include "board/Node.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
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
    while (state != GAME_STATE::WAITING_USER_SWAP) co_await WaitSeconds(0.1);
    while (lockSwap) co_await WaitSeconds(0.1);

    if (GetHintByRainbowItem() || GetHintByBreaker() || GetHintByColor())
        StartCoroutine(ShowHint());
    else if (!GameObject::Find(kNoMatchesPopup))
        co_await Reshuffle();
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
    co_await WaitSeconds(Configure::instance->hintDelay);
    while (state != GAME_STATE::WAITING_USER_SWAP) co_await WaitSeconds(0.1);
    while (lockSwap) co_await WaitSeconds(0.1);

    for (const Handle<Item>& entry : GetListItems())
        if (Item* piece = entry.Get(); piece && std::find(hintItems.begin(), hintItems.end(), entry) == hintItems.end())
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
    if (!hintItems.empty()) co_await WaitSeconds(1.5);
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
    for (int r = 0; r < GridRows(); ++r)
        for (int c = 0; c < GridColumns(); ++c)
        {
            const Node* cell = GetNode(r, c);
            Item* piece = MovableAt(cell);
            if (!piece || piece->type != ITEM_TYPE::COOKIE_RAINBOW) continue;
            for (Node* neighbour : Around(*cell))
                if (MovableAt(neighbour))
                {
                    hintItems.push_back(piece);
                    return true;
                }
        }
    return false;
}

bool Board::GetHintByBreaker()
{
    for (int r = 0; r < GridRows(); ++r)
        for (int c = 0; c < GridColumns(); ++c)
        {
            const Node* cell = GetNode(r, c);
            Item* piece = MovableAt(cell);
            if (!piece || !Item::IsBreaker(piece->type)) continue;
            for (Node* neighbour : Around(*cell))
                if (Item* other = MovableAt(neighbour); other && Item::IsBreaker(other->type))
                {
                    hintItems.push_back(other);
                    hintItems.push_back(piece);
                    return true;
                }
        }
    return false;
}

void Board::CheckHintNode(Node* node, int color, bool needMove)
{
    Item* piece = node ? node->item.Get() : nullptr;
    if (piece && piece->color == color && piece->Matchable() && (!needMove || piece->Movable()))
        hintItems.push_back(piece);
}

std::vector<int>& Board::Shuffle(std::vector<int>& list)
{
    RandomSource generator(Random::NewSeed());
    for (size_t n = list.size(); n >= 2; --n)
        std::swap(list[static_cast<size_t>(generator.Range(0, static_cast<int>(n)))], list[n - 1]);
    return list;
}

bool Board::GetHintByColor()
{
    LevelLoader* level = LevelLoader::instance;
    if (!level) return false;
    // The search tries every colour at every cell in twelve shapes: what it asks of a cell is read
    // once into a table with a border of two empty cells (GetNode's cells; none beyond them), and
    // the list is filled only for the shape that holds.
    const int rows = gridRows, columns = gridColumns, stride = columns + 4;
    struct Cell
    {
        Item* piece = nullptr;
        int color = -1; // the piece's colour when it is matchable, -1 otherwise
        bool movable = false;
    };
    std::vector<Cell> cells(static_cast<size_t>(std::max(0, (rows + 4) * stride)));
    auto index = [stride](int r, int c) { return static_cast<size_t>((r + 2) * stride + c + 2); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const Node* cell = GetNode(r, c);
            if (Item* piece = cell ? cell->item.Get() : nullptr)
                cells[index(r, c)] = {piece, piece->Matchable() ? piece->color : -1, piece->Movable()};
        }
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
    for (int k : Shuffle(level->usingColors))
        for (int c = 0; c < GridColumns(); ++c)
            for (int r = 0; r < GridRows(); ++r)
            {
                // Cells past the built grid hold nothing (a level larger than its grid).
                if (r >= rows || c >= columns) continue;
                const size_t t = index(r, c);
                if (!cells[t].piece || !cells[t].movable) continue;
                const Cell* at = &cells[t];
                for (const auto& shape : shapes)
                {
                    const Cell &m = at[shape[0]], &a = at[shape[1]], &b = at[shape[2]];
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

Routine Board::Reshuffle()
{
    state = GAME_STATE::NO_MATCHES_REGENERATING;
    lockSwap = true;
    if (AudioManager::instance) AudioManager::instance->PopupNoMatchesAudio();
    if (PopupOpener* opener = noMatchesPopup.Get()) opener->OpenPopup();
    co_await WaitSeconds(1.0);
    if (GameObject* popup = GameObject::Find(kNoMatchesPopup))
        if (auto* p = popup->GetComponent<Popup>()) p->Close();
    co_await WaitSeconds(0.5);

    const Camera* camera = Camera::main();
    const float halfHeight = camera ? camera->orthographicSize : 8;
    const float aspect = kReferenceWidth / kReferenceHeight;
    const Vector3 home = gameObject->localPosition;
    Tweens::MoveTo(gameObject, {-2 * aspect * halfHeight, home.y, home.z}, 0.5f).SetLocal().SetEase(Ease::EaseOutBack);
    co_await WaitSeconds(0.5);

    // One colouring a frame, as many frames as it takes up to a bound; past it the movable plain
    // pieces are coloured from a pattern that is known to hold a move.
    NoMoveRegenerate();
    int attempts = 1;
    while (!GetHintByColor() && attempts < kReshuffleAttempts)
    {
        NoMoveRegenerate();
        attempts += 1;
        co_await WaitEndOfFrame();
    }
    if (attempts >= kReshuffleAttempts && !GetHintByColor())
    {
        Log::Write("no colouring of the board made a move in " + std::to_string(kReshuffleAttempts) +
                   " tries: the pieces are laid out with one");
        if (!PlantColorMove())
        {
            // No colouring can ever make a move here: the level ends as if its moves ran out.
            Log::Write("the board has no three movable plain pieces that could ever make a line");
            Tweens::MoveTo(gameObject, home, 0.5f).SetLocal().SetEase(Ease::EaseOutBack);
            co_await WaitSeconds(0.5);
            state = GAME_STATE::WAITING_USER_SWAP;
            lockSwap = false;
            WinOrLose();
            co_return;
        }
    }

    Tweens::MoveTo(gameObject, home, 0.5f).SetLocal().SetEase(Ease::EaseOutBack);
    co_await WaitSeconds(0.5);
    state = GAME_STATE::WAITING_USER_SWAP;
    FindMatches();
}

// Finds a line shape whose three pieces are movable plain pieces (so the recolouring may paint
// them) and gives them one colour; the other movable plain pieces are recoloured so that no line
// stands ready-made where possible. True when such a shape exists.
bool Board::PlantColorMove()
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level || level->usingColors.empty()) return false;
    auto paintable = [](Node* cell)
    {
        Item* piece = cell ? cell->item.Get() : nullptr;
        return piece && piece->Movable() && piece->IsCookie() ? piece : nullptr;
    };
    const int k = level->usingColors.front();
    for (int c = 0; c < GridColumns(); ++c)
        for (int r = 0; r < GridRows(); ++r)
        {
            Node* target = GetNode(r, c);
            Item* moving = MovableAt(target);
            if (!moving) continue;
            for (const Shape& shape : kShapes)
            {
                Item* m = paintable(GetNode(r + shape.mover.di, c + shape.mover.dj));
                Item* a = paintable(GetNode(r + shape.a.di, c + shape.a.dj));
                Item* b = paintable(GetNode(r + shape.b.di, c + shape.b.dj));
                if (!m || !a || !b) continue;
                for (Item* piece : {m, a, b})
                {
                    piece->color = k;
                    piece->ChangeSpriteAndType(k);
                }
                // The piece in T moves away; it must not complete the line itself.
                if (moving->IsCookie() && moving->color == k && level->usingColors.size() > 1)
                {
                    moving->color = level->usingColors[1];
                    moving->ChangeSpriteAndType(moving->color);
                }
                hintItems.clear();
                return true;
            }
        }
    return false;
}
