// GingerbreadAndCollectibles.cpp: the two kinds of piece that move by rules of their own.
// Gingerbread is born at the bottom of a marked column, climbs one cell at the end of every
// move and escapes as a plain piece when it runs off the top; the player must clear it on the
// way. Collectibles drop in at the top while a target still wants them, fall with the rest and
// are collected, one per cascade pass, when they stand on an exit. Look next:
// board/Board.h for the declarations, match/Cascade.cpp for where a turn calls them,
// match/Gravity.cpp for the refill that asks which collectible to drop.

#include <algorithm>

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "board/Tile.h"
#include "level/LevelLoader.h"
#include "match/Effects.h"
#include "board/Item.h"
#include "match/Tuning.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "play/TurnFlow.h"
#include "presentation/AudioManager.h"

using namespace pv;

namespace
{

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A cell a gingerbread climbs over: a hole or a pass-through cell, which hold no piece.
bool Skipped(const Node& cell)
{
    const Tile* tile = cell.tile.Get();
    return !tile || tile->type == TILE_TYPE::NONE || tile->type == TILE_TYPE::PASS_THROUGH;
}

void SetDrawOrder(Item& piece, int order)
{
    if (SpriteRenderer* s = piece.Sprite()) s->sortingOrder = order;
}

// The climb: the gingerbread and the piece above trade cells and slide past each other, the
// gingerbread in front.
void Climb(Board& board, Item& gingerbread, Item& upper)
{
    gingerbread.neighborNode = upper.node;
    gingerbread.swapItem = &upper;
    board.touchedItem = &gingerbread;
    board.swappedItem = &upper;
    gingerbread.SwapItem();
    // The climb is over once the pieces have traded; a later drag must not find this partner.
    gingerbread.neighborNode.Reset();
    gingerbread.swapItem.Reset();
    SetDrawOrder(gingerbread, 1);
    for (Item* piece : {&gingerbread, &upper})
    {
        const Node* cell = piece->node.Get();
        Tween& slide =
            Tweens::MoveTo(piece->gameObject, board.NodeLocalPosition(cell->i, cell->j), tuning::SwapTime())
                .SetLocal()
                .SetFixed();
        if (piece == &gingerbread)
            slide.OnComplete(
                [h = Handle<Item>(piece)]
                {
                    if (Item* g = h.Get()) SetDrawOrder(*g, 0);
                });
    }
}

// The escape: the gingerbread runs off the top of the board (a copy of it climbs on and fades)
// and leaves a plain piece of a colour of the level behind, which pops in.
void Escape(Board& board, Item& gingerbread)
{
    if (AudioManager* audio = AudioManager::instance) audio->PlaySingleSound(audio->gingerbreadExplode);
    const int color = LevelLoader::instance ? LevelLoader::instance->RandomColor() : 0;
    if (color < 1) return;

    GameObject* ghost = GameObject::Create("Escaping Gingerbread");
    const Vector3 at = gingerbread.gameObject->Position();
    ghost->SetPosition(at);
    auto* sprite = ghost->AddComponent<SpriteRenderer>();
    sprite->picture = ItemPrefab(gingerbread.type);
    sprite->size = {board.NodeSize(), board.NodeSize()};
    sprite->sortingLayer = DrawingLayer::Effects;
    Tweens::MoveTo(ghost, at + Vector3{0, 1.2f * board.NodeSize(), 0}, 0.45f).SetEase(Ease::EaseOutQuad);
    Tweens::FadeTo(ghost, 0, 0.45f);
    pv::Destroy(ghost, 0.5);

    gingerbread.color = color;
    gingerbread.ChangeSpriteAndType(color);
    gingerbread.gameObject->localScale = {0.5f, 0.5f, 1};
    Tweens::ScaleTo(gingerbread.gameObject, {1, 1, 1}, tuning::SwapTime()).SetEase(Ease::EaseOutBack);
}

std::string CollectiblePicture(int number)
{
    return ItemPrefab(Board::ColorToCollectible(number));
}

} // namespace

// ---- gingerbread ----------------------------------------------------------------------------

bool Board::IsGingerbreadTarget() const
{
    return LevelLoader::instance && LevelLoader::instance->HasTarget(TARGET_TYPE::GINGERBREAD);
}

std::vector<Handle<Item>> Board::GingerbreadOnBoard() const
{
    std::vector<Handle<Item>> list;
    for (const Handle<Node>& n : nodes)
        if (Item* piece = n ? n->item.Get() : nullptr; piece && piece->IsGingerbread()) list.push_back(piece);
    return list;
}

Item* Board::GetUpperItem(Node* node) const
{
    if (!node) return nullptr;
    for (const Node* cell = node;;)
    {
        const Node* up = cell->TopNeighbor();
        if (!up) return nullptr; // off the top
        if (Skipped(*up))
        {
            cell = up;
            continue;
        }
        if (Item* piece = up->item.Get(); piece && piece->Movable()) return piece;
        // Blocked, also beyond skipped cells: the gingerbread's own piece, so it stays.
        return node->item.Get();
    }
}

bool Board::MoveGingerbread()
{
    if (!IsGingerbreadTarget() || movingGingerbread) return false;
    movingGingerbread = true;
    // A snapshot, top row first: a gingerbread that climbs leaves the piece it passed below it
    // for the next one.
    const std::vector<Handle<Item>> list = GingerbreadOnBoard();
    for (const Handle<Item>& h : list)
    {
        Item* gingerbread = h.Get();
        Node* cell = gingerbread ? gingerbread->node.Get() : nullptr;
        if (!cell || cell->cage) continue; // a cage holds it where it is
        Item* upper = GetUpperItem(cell);
        if (upper && upper->node && !upper->IsGingerbread())
            Climb(*this, *gingerbread, *upper);
        else if (!upper || !upper->node)
        {
            Escape(*this, *gingerbread);
            skipGenerateGingerbread = true;
        }
    }
    return !list.empty();
}

bool Board::GenerateGingerbread()
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level || !IsGingerbreadTarget() || skipGenerateGingerbread) return false;
    int remaining = 0;
    for (int slot = 1; slot <= 4; ++slot)
        if (level->TargetType(slot) == TARGET_TYPE::GINGERBREAD) remaining += *CounterOf(*this, slot);
    if (remaining < 1) return false;
    if (static_cast<int>(GingerbreadOnBoard().size()) >= level->maxGingerbread || generatingGingerbread)
        return false;
    // At most two ends of move in a row go without one.
    if (Random::Range(0, 2) == 0 && skipGingerbreadCount <= 1)
    {
        skipGingerbreadCount += 1;
        return false;
    }
    skipGingerbreadCount = 0;
    generatingGingerbread = true;
    const std::vector<int>& markers = level->gingerbreadMarkers;
    if (markers.empty()) return false;
    const int column = markers[static_cast<size_t>(Random::Range(0, static_cast<int>(markers.size())))];
    const Node* bottom = GetNode(level->row - 1, column);
    Item* piece = bottom ? bottom->item.Get() : nullptr;
    if (!piece) return false;
    piece->ChangeToGingerbread(level->RandomGingerbread());
    return piece->IsGingerbread();
}

void Item::ChangeToGingerbread(ITEM_TYPE check)
{
    if (IsGingerbread() || check < ITEM_TYPE::GINGERBREAD_1 || check > ITEM_TYPE::GINGERBREAD_6) return;
    // Blockers and collectibles stay what they are: a target counts on them.
    if (IsMarshmallow() || IsChocolate() || IsRockCandy() || IsCollectible()) return;
    const Board* b = board.Get();
    if (!b) return;
    if (const Item* up = b->GetUpperItem(node.Get()); up && up->IsGingerbread()) return;
    if (AudioManager::instance) AudioManager::instance->GingerbreadAudio();
    if (IsCookie()) SpawnEffect(CookieExplosionPath(color), gameObject->Position());
    type = check;
    color = ItemColor(check);
    effect = BREAKER_EFFECT::NORMAL;
    SetPicture(check);
}

// ---- collectibles ---------------------------------------------------------------------------

ITEM_TYPE Board::ColorToCollectible(int color)
{
    return color >= 1 && color <= 20 ? ItemType(Value(ITEM_TYPE::COLLECTIBLE_1) + color - 1)
                                     : ITEM_TYPE::NONE;
}

int Board::CollectibleOnBoard(int color) const
{
    int count = 0;
    for (const Handle<Node>& n : nodes)
        if (const Item* piece = n ? n->item.Get() : nullptr;
            piece && piece->IsCollectible() && (color == 0 || piece->color == color))
            ++count;
    return count;
}

std::vector<ITEM_TYPE> Board::CheckGenerateCollectible()
{
    std::vector<ITEM_TYPE> wanted;
    const LevelLoader* level = LevelLoader::instance;
    if (!level || !level->HasTarget(TARGET_TYPE::COLLECTIBLE)) return wanted;
    if (CollectibleOnBoard(0) >= level->collectibleMaxOnBoard) return wanted;
    for (int slot = 1; slot <= 4; ++slot)
    {
        if (level->TargetType(slot) != TARGET_TYPE::COLLECTIBLE) continue;
        const int number = TargetColor(*level, slot);
        const ITEM_TYPE type = ColorToCollectible(number);
        if (type == ITEM_TYPE::NONE) continue;
        for (int missing = *CounterOf(*this, slot) - CollectibleOnBoard(number); missing > 0; --missing)
            wanted.push_back(type);
    }
    return wanted;
}

bool Board::CollectCollectible()
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level || !level->HasTarget(TARGET_TYPE::COLLECTIBLE)) return false;
    for (const Handle<Node>& n : nodes)
    {
        Item* piece = n ? n->item.Get() : nullptr;
        // One already on its way out, or held by a cage, is not collected (again).
        if (!piece || !piece->IsCollectible() || piece->destroying || n->cage) continue;
        const bool atExit =
            (n->i == level->row - 1 && Contains(level->collectibleCollectColumnMarkers, n->j)) ||
            Contains(level->collectibleCollectNodeMarkers, n->OrderOnBoard());
        if (!atExit) continue;
        const int slot = LowerTarget(*this, TARGET_TYPE::COLLECTIBLE, piece->color);
        if (!slot) continue; // no target wants it: it stays
        SendFlying(*this, slot, "Flying Collectible", CollectiblePicture(piece->color),
                   piece->gameObject->Position(), 1);
        piece->Destroy(true);
        return true;
    }
    return false;
}
