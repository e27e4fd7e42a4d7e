// Node.cpp: a cell's neighbours, its predicates and the creation of its piece.
#include "board/Node.h"

#include "board/Board.h"
#include "board/Prefabs.h"
#include "board/Tile.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Scenes.h"

using namespace pv;

// Finds a cell's neighbours, answers what its tile and the column above it allow, and creates its
// piece. Each neighbour lookup goes through At, which offsets row and column and asks the board; a
// cell without a board has no neighbours. GenerateItem turns the random placeholders into a
// concrete type with a colour drawn from the level, and ends in InstantiateItem, which makes the
// object and links piece and cell both ways. The board handle, i and j must be set before that.
static Node* At(const Node* n, int di, int dj)
{
    const Board* b = n->board.Get();
    return b ? b->GetNode(n->i + di, n->j + dj) : nullptr;
}

Node* Node::LeftNeighbor() const
{
    return At(this, 0, -1);
}
Node* Node::RightNeighbor() const
{
    return At(this, 0, 1);
}
Node* Node::TopNeighbor() const
{
    return At(this, -1, 0);
}
Node* Node::BottomNeighbor() const
{
    return At(this, 1, 0);
}
Node* Node::TopLeftNeighbor() const
{
    return At(this, -1, -1);
}
Node* Node::TopRightNeighbor() const
{
    return At(this, -1, 1);
}
Node* Node::BottomLeftNeighbor() const
{
    return At(this, 1, -1);
}
Node* Node::BottomRightNeighbor() const
{
    return At(this, 1, 1);
}

int Node::OrderOnBoard() const
{
    // Row by row: on a board nine columns wide, row 2, column 3 gives 2 * 9 + 3 = 21. The number
    // is unique only while the level is loaded, since the width comes from there.
    return i * (LevelLoader::instance ? LevelLoader::instance->column : 0) + j;
}

bool Node::CanStoreItem() const
{
    const Tile* t = tile.Get();
    // Tile::TileNode and Tile::PlaceBorder test for the same two types; a new playable tile type
    // has to be added in all three places.
    return t && (t->type == TILE_TYPE::LIGHT_TILE || t->type == TILE_TYPE::DARD_TILE);
}

bool Node::CanGoThrough() const
{
    const Tile* t = tile.Get();
    return t && t->type != TILE_TYPE::NONE;
}

bool Node::CanGenerateNewItem() const
{
    if (!CanStoreItem()) return false;
    const Board* b = board.Get();
    if (!b) return false;
    // Starts right above this cell and ends at row 0. A cell in the top row skips the loop, so
    // being able to store a piece is enough there.
    for (int r = i - 1; r >= 0; --r)
    {
        const Node* above = b->GetNode(r, j);
        if (!above || !above->CanGoThrough()) return false;
        // An empty cell or a movable piece does not block the way; only a fixed piece cuts off the
        // supply from above.
        if (const Item* piece = above->item.Get(); piece && !piece->Movable()) return false;
    }
    return true;
}

void Node::GenerateItem(ITEM_TYPE type)
{
    switch (type)
    {
        case ITEM_TYPE::NONE:
            return;
        case ITEM_TYPE::COOKIE_RAMDOM:
            GenerateRandomCookie();
            return;
        case ITEM_TYPE::GINGERBREAD_RANDOM:
            GenerateRandomGingerbread();
            return;
        case ITEM_TYPE::ROCK_CANDY_RANDOM:
            GenerateRandomRockCandy();
            return;
        default:
            // Keeps values outside the enumeration away from the template lookup.
            if (Value(type) > 0 && Value(type) < kItemTypeCount) InstantiateItem(type);
            return;
    }
}

void Node::GenerateRandomCookie()
{
    if (LevelLoader::instance) InstantiateItem(LevelLoader::instance->RandomCookie());
}

// Gingerbread and rock candy take their colour from the level's colour weights.
void Node::GenerateRandomGingerbread()
{
    if (!LevelLoader::instance) return;
    // Colours count from 1, hence the - 1: colour 3 gives GINGERBREAD_1 + 2. This needs the six
    // gingerbread values to be consecutive. A drawn type without a colour creates nothing.
    if (const int c = ItemColor(LevelLoader::instance->RandomCookie()); c > 0)
        InstantiateItem(ItemType(Value(ITEM_TYPE::GINGERBREAD_1) + c - 1));
}

void Node::GenerateRandomRockCandy()
{
    if (!LevelLoader::instance) return;
    if (const int c = ItemColor(LevelLoader::instance->RandomCookie()); c > 0)
        InstantiateItem(ItemType(Value(ITEM_TYPE::ROCK_CANDY_1) + c - 1));
}

// Each type's template, found once (0: not looked up yet, or not registered).
static Templates::Id ItemTemplate(ITEM_TYPE type)
{
    static Templates::Id ids[kItemTypeCount] = {};
    const auto t = static_cast<size_t>(Value(type));
    // A negative value has become a huge size_t, so this one comparison catches both ends.
    if (t >= std::size(ids)) return 0;
    // An id still 0 is looked up again at the next call, so a template registered later is found.
    if (ids[t] == 0) ids[t] = Templates::Find(ItemPrefab(type));
    return ids[t];
}

Item* Node::InstantiateItem(ITEM_TYPE type)
{
    Board* b = board.Get();
    if (!b) return nullptr;
    GameObject* o = nullptr;
    // The id spares building the path string for each piece; the path is the fallback for a
    // resource without a registered template.
    if (const Templates::Id id = ItemTemplate(type))
        o = Templates::Instantiate(id, gameObject, b->NodeLocalPosition(i, j));
    else if (const std::string resource = ItemPrefab(type); !resource.empty())
        o = Templates::Instantiate(resource, gameObject, b->NodeLocalPosition(i, j));
    else
        return nullptr;
    o->name = "Item";
    Item* piece = o->GetComponent<Item>();
    if (!piece) piece = o->AddComponent<Item>();
    // An object taken from a cleared piece arrives with these fields reset, so they are set on
    // every creation.
    piece->node = this;
    piece->board = b;
    piece->type = type;
    piece->color = ItemColor(type);
    // Only the handle changes: a piece the cell held before is not destroyed here.
    item = piece;
    return piece;
}
