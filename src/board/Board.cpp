// Board.cpp: the board's grid: its geometry, the cell lookups and its construction from the
// loaded level, layer by layer. Look next: Node.cpp for the cells and their pieces, Tile.cpp
// for the border, Prefabs.cpp for what each object is made of.
#include "board/Board.h"

#include "board/Cage.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Scenes.h"
#include "vocabulary/Configure.h"

using namespace pv;

// The loaded level is read in place through the loader, not copied. With no loader, callers get
// one shared default-constructed definition, so the reference is valid either way.
static const LevelDefinition& Level()
{
    static const LevelDefinition none;
    return LevelLoader::instance ? static_cast<const LevelDefinition&>(*LevelLoader::instance) : none;
}

// A layer list shorter than the board reads as empty past its end (the loader refuses such
// levels; this keeps a hand-made definition from reading past the list).
template <class T> static T At(const std::vector<T>& layer, int index)
{
    // A negative index also gives T{}, which for an enum is the enumerator of value zero.
    return index >= 0 && index < static_cast<int>(layer.size()) ? layer[index] : T{};
}

void Board::Awake()
{
    if (LevelLoader::instance && LevelLoader::instance->level == 0) LevelLoader::instance->LoadLevel(true);
}

// ---- geometry and lookups -------------------------------------------------------------------

Vector3 Board::CalculateFirstNodePosition()
{
    const LevelDefinition& level = Level();
    // Half the distance between the first and last cell centres, leftwards in x and upwards in y,
    // then one unit down. A 9 by 9 level gives x = -8 * 0.96 / 2 = -3.84 and y = 3.84 - 1 = 2.84.
    return {-(level.column - 1) * NodeSize() / 2, (level.row - 1) * NodeSize() / 2 - 1, 0};
}

int Board::NodeOrder(int i, int j) const
{
    // Row by row, as GenerateBoard fills nodes, so the result also indexes that list. With 9
    // columns, cell (2, 3) is 2 * 9 + 3 = 21.
    return i * Level().column + j;
}

Vector3 Board::ColumnFirstItemPosition(int i, int j) const
{
    // GetNode returns none below the last row, which ends the walk; a start outside the grid ends
    // it at once.
    for (Node* n = GetNode(i, j); n; n = GetNode(++i, j))
        if (const Item* piece = n->item.Get()) return piece->gameObject->Position();
    return Vector3::zero();
}

std::vector<Handle<Item>> Board::GetListItems() const
{
    std::vector<Handle<Item>> items;
    items.reserve(nodes.size());
    for (const Handle<Node>& n : nodes) items.push_back(n ? n->item : Handle<Item>());
    return items;
}

// ---- construction ---------------------------------------------------------------------------

void Board::GenerateBoard()
{
    const LevelDefinition& level = Level();
    nodes.clear();
    // The falls' table holds raw Node pointers and tile answers from the previous grid, so it must
    // go with the nodes.
    fallCells.clear();
    nodes.reserve(static_cast<size_t>(level.row) * static_cast<size_t>(level.column));
    // GetNode checks its bounds against these two, so they must match the grid being built, and
    // the steps below rely on them.
    gridRows = level.row;
    gridColumns = level.column;
    for (int i = 0; i < level.row; ++i)
        for (int j = 0; j < level.column; ++j)
        {
            GameObject* o = Templates::Instantiate(Configure::NodePrefab(), gameObject);
            o->name = "Node " + std::to_string(NodeOrder(i, j));
            Node* node = o->GetComponent<Node>();
            if (!node) node = o->AddComponent<Node>();
            node->board = this;
            node->i = i;
            node->j = j;
            nodes.push_back(node);
        }
    // Tiles come first: the border step works on the tiles already placed.
    GenerateTileLayer();
    GenerateTileBorder();
    GenerateWaffleLayer();
    GenerateItemLayer();
    GenerateCageLayer();
    GenerateCollectibleBoxByColumn();
    GenerateCollectibleBoxByNode();
    hintShuffle.emplace(Random::NewSeed());
}

// Puts a cell's layer object (tile, waffle or cage) from its template and points it at the cell.
template <class Layer, class Type>
static Layer* PlaceLayer(Board& board, Node& n, const std::string& resource, const char* name, Type type)
{
    // The cell's offset is given to the layer object here; GenerateBoard creates the node itself
    // without a position.
    GameObject* o = Templates::Instantiate(resource, n.gameObject, board.NodeLocalPosition(n.i, n.j));
    o->name = name;
    Layer* layer = o->GetComponent<Layer>();
    if (!layer) layer = o->AddComponent<Layer>();
    layer->type = type;
    layer->node = &n;
    return layer;
}

void Board::GenerateTileLayer()
{
    for (const Handle<Node>& n : nodes)
    {
        // Each cell gets a tile object, even where the layer list is too short and the type falls
        // back to T{}.
        const TILE_TYPE type = At(Level().tileLayerData, n->OrderOnBoard());
        n->tile = PlaceLayer<Tile>(*this, *n, TilePrefab(type), "Tile", type);
    }
}

void Board::GenerateTileBorder()
{
    for (const Handle<Node>& n : nodes)
        if (Tile* tile = n->tile.Get()) tile->SetBorder();
}

void Board::GenerateWaffleLayer()
{
    for (const Handle<Node>& n : nodes)
    {
        const WAFFLE_TYPE type = At(Level().waffleLayerData, n->OrderOnBoard());
        if (type != WAFFLE_TYPE::NONE)
            n->waffle = PlaceLayer<Waffle>(*this, *n, WafflePrefab(type), "Waffle", type);
    }
}

void Board::GenerateItemLayer()
{
    for (const Handle<Node>& n : nodes)
    {
        // A cell that can't store an item gets neither piece nor mask, whatever the item layer
        // says there.
        if (!n->CanStoreItem()) continue;
        n->GenerateItem(At(Level().itemLayerData, n->OrderOnBoard()));
        Templates::Instantiate(Configure::Mask(), n->gameObject, NodeLocalPosition(n->i, n->j))->name =
            "Mask";
    }
}

void Board::GenerateCageLayer()
{
    for (const Handle<Node>& n : nodes)
    {
        const CAGE_TYPE type = At(Level().cageLayerData, n->OrderOnBoard());
        // Other cage values build nothing and leave the cell's cage handle as it was.
        if (type == CAGE_TYPE::CAGE_1)
            n->cage = PlaceLayer<Cage>(*this, *n, Configure::Cage1(), "Cage", type);
    }
}

void Board::PlaceCollectibleBox(Node* node)
{
    // The box's centre sits 0.76 under the cell's. Half a cell is 0.48, so that is 0.28 past the
    // cell's lower edge.
    const Vector3 below = NodeLocalPosition(node->i, node->j) + Vector3{0, -0.76f, 0};
    Templates::Instantiate(Configure::CollectibleBox(), node->gameObject, below)->name = "Box";
}

void Board::GenerateCollectibleBoxByColumn()
{
    const LevelDefinition& level = Level();
    if (!level.HasTarget(TARGET_TYPE::COLLECTIBLE)) return;
    // Markers are column indices, and the box goes under the last row. GetNode returns none for a
    // column outside the grid, so such a marker is skipped.
    for (int c : level.collectibleCollectColumnMarkers)
        if (Node* bottom = GetNode(level.row - 1, c); bottom && bottom->CanStoreItem())
            PlaceCollectibleBox(bottom);
}

void Board::GenerateCollectibleBoxByNode()
{
    const LevelDefinition& level = Level();
    if (!level.HasTarget(TARGET_TYPE::COLLECTIBLE)) return;
    for (const Handle<Node>& n : nodes)
    {
        const int order = n->OrderOnBoard();
        // These markers are cell indices in row order: with 9 columns, 75 means row 8, column 3.
        // Stopping at the first match gives a cell one box from this step even if its marker is
        // repeated.
        for (int marker : level.collectibleCollectNodeMarkers)
            if (marker == order)
            {
                PlaceCollectibleBox(n.Get());
                break;
            }
    }
}
