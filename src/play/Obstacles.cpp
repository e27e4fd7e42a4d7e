// Obstacles.cpp: what hurts the obstacles and what a hit does to them. A piece that starts
// clearing wears down the waffle under it and hits the marshmallows, the chocolate and the rock
// candy of its colour beside it; a cage breaks instead of its piece clearing and leaves the piece
// free; the refill keeps marshmallows coming while the targets need them. Direct hits and the
// chocolate's step down to one layer less are the common clearing's (match/Destroy.cpp).
// Look next: board/Board.h and board/Node.h for the declarations, play/TurnFlow.cpp for CollectWaffle and CollectCage.

#include <array>

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"
#include "match/Effects.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "play/TurnFlow.h"
#include "presentation/AudioManager.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// Obstacles, gingerbread and collectibles never damage their neighbours, so hits do not chain;
// nothing does in the bonus phase, where only the breakers' own areas count.
bool DamagesNeighbours(const Board& board, const Item& piece)
{
    if (piece.IsMarshmallow() || piece.IsCollectible() || piece.IsGingerbread() || piece.IsChocolate() ||
        piece.IsRockCandy())
        return false;
    return board.state != GAME_STATE::PRE_WIN_AUTO_PLAYING;
}

// The four neighbours (top, right, bottom, left) of the piece's cell, looked up once for the three
// kinds of hits; empty when its neighbours take none.
struct Neighbours
{
    const Node* cell = nullptr;
    std::array<const Node*, 4> around{};
};

Neighbours NeighboursHit(const Board& board, const Item* piece)
{
    Neighbours found;
    if (!piece || !DamagesNeighbours(board, *piece)) return found;
    found.cell = piece->node.Get();
    if (found.cell)
        found.around = {found.cell->TopNeighbor(), found.cell->RightNeighbor(), found.cell->BottomNeighbor(),
                        found.cell->LeftNeighbor()};
    return found;
}

// Gives a hit to each neighbour whose piece is of the kind; the clearing mark lets a piece take
// one hit per clearing however many neighbours clear.
template <class Kind> void HitNeighbours(Board& board, Item* piece, Neighbours& near, Kind kind)
{
    // A hit before this one may have changed what the piece is or where it stands.
    if (!piece || !DamagesNeighbours(board, *piece) || !piece->node.Get()) return;
    if (piece->node.Get() != near.cell) near = NeighboursHit(board, piece);
    std::vector<Handle<Item>> hit;
    for (const Node* n : near.around)
        if (Item* neighbour = n ? n->item.Get() : nullptr; neighbour && kind(*neighbour))
            hit.push_back(neighbour);
    for (const Handle<Item>& h : hit)
        if (Item* neighbour = h.Get()) neighbour->Destroy(false);
}

// The colour of a piece's family for its burst: plain pieces, breakers and gingerbread; none for
// rainbow pieces, blockers and collectibles.
int FamilyColor(const Item& piece)
{
    return piece.IsCookie() || Item::IsBreaker(piece.type) || piece.IsGingerbread() ? piece.color : 0;
}

} // namespace

// ---- neighbour damage -----------------------------------------------------------------------

namespace
{

constexpr auto IsMarshmallowPiece = [](const Item& n) { return n.IsMarshmallow(); };
constexpr auto IsChocolatePiece = [](const Item& n) { return n.IsChocolate(); };
// Rock candy takes a hit from a piece of its own colour.
auto RockCandyOf(const Item& piece)
{
    return [color = piece.color](const Item& n) { return n.IsRockCandy() && n.color == color; };
}

} // namespace

void Board::DestroyNeighborItems(Item* item)
{
    if (!item) return;
    Neighbours near = NeighboursHit(*this, item);
    if (!near.cell) return; // it hurts none of them
    // Most pieces clear with no obstacle beside them: then no hit is given and nothing changes.
    bool obstacle = false;
    for (const Node* n : near.around)
        if (const Item* neighbour = n ? n->item.Get() : nullptr)
            obstacle = obstacle || neighbour->IsMarshmallow() || neighbour->IsChocolate() ||
                       neighbour->IsRockCandy();
    if (!obstacle) return;
    HitNeighbours(*this, item, near, IsMarshmallowPiece);
    HitNeighbours(*this, item, near, IsChocolatePiece);
    HitNeighbours(*this, item, near, RockCandyOf(*item));
}

void Board::DestroyMarshmallow(Item* item)
{
    Neighbours near; // found by the hit
    HitNeighbours(*this, item, near, IsMarshmallowPiece);
}

void Board::DestroyChocolate(Item* item)
{
    Neighbours near; // found by the hit
    HitNeighbours(*this, item, near, IsChocolatePiece);
}

void Board::DestroyRockCandy(Item* item)
{
    if (!item) return;
    Neighbours near; // found by the hit
    HitNeighbours(*this, item, near, RockCandyOf(*item));
}

// ---- waffles and cages ----------------------------------------------------------------------

void Node::WaffleExplode()
{
    Waffle* layer = waffle.Get();
    const Item* piece = item.Get();
    if (!layer || !piece) return;
    // Only pieces that match wear a waffle down: plain pieces, breakers and rainbow pieces.
    if (!piece->IsCookie() && !Item::IsBreaker(piece->type) && piece->type != ITEM_TYPE::COOKIE_RAINBOW)
        return;
    if (AudioManager::instance) AudioManager::instance->WaffleExplodeAudio();
    if (Board* b = board.Get()) b->CollectWaffle(layer);
    SpawnEffect(WaffleBurstPath(), layer->gameObject->Position());
    auto show = [layer](WAFFLE_TYPE type, const std::string& picture)
    {
        layer->type = type;
        if (auto* sprite = layer->gameObject->GetComponent<SpriteRenderer>()) sprite->picture = picture;
    };
    switch (layer->type)
    {
        case WAFFLE_TYPE::WAFFLE_3:
            show(WAFFLE_TYPE::WAFFLE_2, Configure::Waffle2());
            break;
        case WAFFLE_TYPE::WAFFLE_2:
            show(WAFFLE_TYPE::WAFFLE_1, Configure::Waffle1());
            break;
        default:
            pv::Destroy(layer->gameObject);
            waffle.Reset();
            break;
    }
}

void Node::CageExplode()
{
    Cage* layer = cage.Get();
    if (!layer) return;
    Item* piece = item.Get();
    if (piece) SpawnEffect(CookieExplosionPath(FamilyColor(*piece)), piece->gameObject->Position());
    if (Board* b = board.Get()) b->CollectCage(layer);
    if (AudioManager::instance) AudioManager::instance->CageExplodeAudio();
    SpawnEffect(CageBurstPath(), layer->gameObject->Position());
    pv::Destroy(layer->gameObject);
    cage.Reset();
    // The freed piece stays, marked as clearing for one clearing's time, then can be hit again.
    if (piece) piece->StartCoroutine(piece->ResetDestroying());
}

// ---- the marshmallow supply -----------------------------------------------------------------

int Board::MarshmallowOnBoard() const
{
    int count = 0;
    for (const Handle<Node>& n : nodes)
        if (const Item* piece = n ? n->item.Get() : nullptr; piece && piece->IsMarshmallow()) ++count;
    return count;
}

bool Board::CheckGenerateMarshmallow()
{
    const LevelLoader* level = LevelLoader::instance;
    if (!level || !level->HasTarget(TARGET_TYPE::MARSHMALLOW)) return false;
    int needed = 0;
    for (int slot = 1; slot <= 4; ++slot)
        if (level->TargetType(slot) == TARGET_TYPE::MARSHMALLOW) needed += *CounterOf(*this, slot);
    return level->marshmallowMoreThanTarget + needed > MarshmallowOnBoard();
}
