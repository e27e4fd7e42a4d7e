// Prefabs.cpp: resources by type, the drawing layers and the board's templates.
#include "board/Prefabs.h"

#include "board/Cage.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "board/Waffle.h"
#include "board/Item.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

using Accessor = std::string (*)();

// Each family's resources, in colour (or layer, or collectible) order.
const Accessor kCookies[] = {Configure::Cookie1, Configure::Cookie2, Configure::Cookie3,
                             Configure::Cookie4, Configure::Cookie5, Configure::Cookie6};
// The tables hold functions, not strings, so Configure is asked only at a lookup. The three
// breaker tables below run parallel to kCookies: one index, the colour less 1, serves all four,
// and ItemPrefab does not check it, so each needs six entries in the same colour order.
const Accessor kColumnBreakers[] = {Configure::Cookie1ColumnBreaker, Configure::Cookie2ColumnBreaker,
                                    Configure::Cookie3ColumnBreaker, Configure::Cookie4ColumnBreaker,
                                    Configure::Cookie5ColumnBreaker, Configure::Cookie6ColumnBreaker};
const Accessor kRowBreakers[] = {Configure::Cookie1RowBreaker, Configure::Cookie2RowBreaker,
                                 Configure::Cookie3RowBreaker, Configure::Cookie4RowBreaker,
                                 Configure::Cookie5RowBreaker, Configure::Cookie6RowBreaker};
const Accessor kBombBreakers[] = {Configure::Cookie1BombBreaker, Configure::Cookie2BombBreaker,
                                  Configure::Cookie3BombBreaker, Configure::Cookie4BombBreaker,
                                  Configure::Cookie5BombBreaker, Configure::Cookie6BombBreaker};
// Indexed by the distance from COOKIE_1_X_BREAKER, because these types form a run of their own
// outside the groups of four that hold the other breakers.
const Accessor kXBreakers[] = {Configure::Cookie1XBreaker, Configure::Cookie2XBreaker,
                               Configure::Cookie3XBreaker, Configure::Cookie4XBreaker,
                               Configure::Cookie5XBreaker, Configure::Cookie6XBreaker};
const Accessor kGingerbreads[] = {Configure::Gingerbread1, Configure::Gingerbread2, Configure::Gingerbread3,
                                  Configure::Gingerbread4, Configure::Gingerbread5, Configure::Gingerbread6};
// The index is the number of layers less 1, not a colour; ItemColor gives 0 for chocolate.
const Accessor kChocolates[] = {Configure::Chocolate1, Configure::Chocolate2, Configure::Chocolate3,
                                Configure::Chocolate4, Configure::Chocolate5, Configure::Chocolate6};
const Accessor kRockCandies[] = {Configure::RockCandy1, Configure::RockCandy2, Configure::RockCandy3,
                                 Configure::RockCandy4, Configure::RockCandy5, Configure::RockCandy6};
// One entry for each value from COLLECTIBLE_1 to COLLECTIBLE_20; widening that range in ItemPrefab
// without adding entries would read past the end.
const Accessor kCollectibles[] = {
    Configure::Collectible1,  Configure::Collectible2,  Configure::Collectible3,  Configure::Collectible4,
    Configure::Collectible5,  Configure::Collectible6,  Configure::Collectible7,  Configure::Collectible8,
    Configure::Collectible9,  Configure::Collectible10, Configure::Collectible11, Configure::Collectible12,
    Configure::Collectible13, Configure::Collectible14, Configure::Collectible15, Configure::Collectible16,
    Configure::Collectible17, Configure::Collectible18, Configure::Collectible19, Configure::Collectible20};

// Both ends belong to the range. It relies on each family's values being consecutive in the
// enumeration, so a type inserted in the middle of a family shifts the table lookups below.
bool Within(ITEM_TYPE t, ITEM_TYPE first, ITEM_TYPE last)
{
    return t >= first && t <= last;
}

} // namespace

// The returned path is also the key under which the piece's template is registered and found. An
// empty result means that the type has no object of its own: RegisterBoardPrefabs skips it and
// Node::InstantiateItem returns null.
std::string ItemPrefab(ITEM_TYPE type)
{
    const int t = Value(type);
    if (type == ITEM_TYPE::COOKIE_RAINBOW) return Configure::CookieRainbow();
    if (type == ITEM_TYPE::MARSHMALLOW) return Configure::Marshmallow();
    if (Within(type, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER))
    {
        // Cookies come in groups of four values per colour, the plain one at a multiple of four
        // less 1. For t = 9, (9 + 1) / 4 - 1 = 1 picks the second colour and 10 % 4 = 2 the row
        // breaker, so the result is kRowBreakers[1].
        const int c = (t + 1) / 4 - 1;
        switch ((t + 1) % 4) // 0 plain, then column, row, bomb
        {
            case 0:
                return kCookies[c]();
            case 1:
                return kColumnBreakers[c]();
            case 2:
                return kRowBreakers[c]();
            default:
                return kBombBreakers[c]();
        }
    }
    if (Within(type, ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_6))
        return kGingerbreads[t - Value(ITEM_TYPE::GINGERBREAD_1)]();
    if (Within(type, ITEM_TYPE::CHOCOLATE_1_LAYER, ITEM_TYPE::CHOCOLATE_6_LAYER))
        return kChocolates[t - Value(ITEM_TYPE::CHOCOLATE_1_LAYER)]();
    if (Within(type, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6))
        return kRockCandies[t - Value(ITEM_TYPE::ROCK_CANDY_1)]();
    if (Within(type, ITEM_TYPE::COOKIE_1_X_BREAKER, ITEM_TYPE::COOKIE_6_X_BREAKER))
        return kXBreakers[t - Value(ITEM_TYPE::COOKIE_1_X_BREAKER)]();
    if (Within(type, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_20))
        return kCollectibles[t - Value(ITEM_TYPE::COLLECTIBLE_1)]();
    return {};
}

// Node::InstantiateItem stores the result in the piece, and the random gingerbread and rock candy
// use it to turn a drawn cookie into their own type of the same colour.
int ItemColor(ITEM_TYPE type)
{
    const int t = Value(type);
    // The same grouping as in ItemPrefab, but counted from 1: t = 9 gives 10 / 4 = 2, where the
    // table index there is 1.
    if (Within(type, ITEM_TYPE::COOKIE_1, ITEM_TYPE::COOKIE_6_BOMB_BREAKER)) return (t + 1) / 4;
    if (Within(type, ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_6))
        return t - Value(ITEM_TYPE::GINGERBREAD_1) + 1;
    if (Within(type, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6))
        return t - Value(ITEM_TYPE::ROCK_CANDY_1) + 1;
    if (Within(type, ITEM_TYPE::COOKIE_1_X_BREAKER, ITEM_TYPE::COOKIE_6_X_BREAKER))
        return t - Value(ITEM_TYPE::COOKIE_1_X_BREAKER) + 1;
    // Collectible numbers overlap the colours: collectible 3 and a cookie of colour 3 both give 3,
    // so telling them apart takes the type as well.
    if (Within(type, ITEM_TYPE::COLLECTIBLE_1, ITEM_TYPE::COLLECTIBLE_20))
        return t - Value(ITEM_TYPE::COLLECTIBLE_1) + 1;
    return 0; // rainbow, marshmallow, chocolate
}

std::string TilePrefab(TILE_TYPE type)
{
    switch (type)
    {
        case TILE_TYPE::LIGHT_TILE:
            return Configure::LightTilePrefab();
        case TILE_TYPE::DARD_TILE:
            return Configure::DarkTilePrefab();
        default:
            return Configure::NoneTilePrefab(); // holes and pass-through cells look alike
    }
}

// Unlike TilePrefab there is no fallback picture: a value that is not one of the three waffles
// gives an empty path, which must not be used to create an object.
std::string WafflePrefab(WAFFLE_TYPE type)
{
    switch (type)
    {
        case WAFFLE_TYPE::WAFFLE_1:
            return Configure::Waffle1();
        case WAFFLE_TYPE::WAFFLE_2:
            return Configure::Waffle2();
        case WAFFLE_TYPE::WAFFLE_3:
            return Configure::Waffle3();
        default:
            return {};
    }
}

std::vector<std::string> BorderPieceNames(const std::string& side)
{
    // Second part: towards the start of the side (left, or top); third part: towards its end.
    const bool across = side == "top" || side == "bottom";
    // For "top" these are "left_bevel_", "top_" and "left_corner_"; for "left" they are
    // "top_bevel_", "left_" and "top_corner_". Tile::PlaceBorder puts names together from the same
    // words, so a change here has to be made there too.
    const std::string seconds[] = {across ? "left_bevel_" : "top_bevel_", side + "_",
                                   across ? "left_corner_" : "top_corner_"};
    const std::string thirds[] = {across ? "right_bevel" : "bottom_bevel", side,
                                  across ? "right_corner" : "bottom_corner"};
    std::vector<std::string> names;
    // Three second parts times three third parts give nine names a side, among them
    // "top_top_right_corner" for a top side that runs straight on at the left and turns at the
    // right.
    for (const auto& second : seconds)
        for (const auto& third : thirds) names.push_back(side + "_" + second + third);
    return names;
}

namespace
{

// Shared by the pictures of tiles and pieces, the masks and the touch areas, so that a piece is
// touched and clipped exactly where its picture lies.
constexpr Vector2 kCellPicture{0.96f, 0.96f};

// A kept piece's picture's fields as a new picture's, those DressPiece leaves (Render.h), and the
// piece's as a new piece's (Item.h). A field added there is added here too: the size checks
// catch one forgotten on this machine's build.
void ResetPicture(SpriteRenderer& r)
{
    r.color = Color::white();
    r.sortingOrder = 0;
    r.flipX = false;
}
// Compared only where pointers take 8 bytes; elsewhere the first half makes the check pass. When a
// new field changes the size, add it to the reset first and then adapt the number.
static_assert(sizeof(void*) != 8 || sizeof(SpriteRenderer) == 152, "a picture's field is missing from ResetPicture");

void ResetPiece(Item& p)
{
    // The handles to the old cell and board go first, so the reused piece does not still refer to
    // where it was cleared. Node::InstantiateItem then fills in node, board, type and color.
    p.board.Reset();
    p.node.Reset();
    p.type = ITEM_TYPE::NONE;
    p.color = 0;
    p.next = ITEM_TYPE::NONE;
    p.effect = BREAKER_EFFECT::NORMAL;
    p.drag = false;
    // The one flag that starts out true; clearing it with the others would make a reused piece
    // differ from a new one.
    p.nextSound = true;
    p.destroying = false;
    p.dropping = false;
    p.changing = false;
    p.mousePostion = {};
    p.deltaPosition = {};
    p.swapDirection = {};
    p.neighborNode.Reset();
    p.swapItem.Reset();
    // clear() empties the path but keeps the vector's memory for the next drop.
    p.dropPath.clear();
    p.dropEnd = {};
}
static_assert(sizeof(void*) != 8 || sizeof(Item) == 224, "a piece's field is missing from ResetPiece");

GameObject* Sprite(const std::string& path, const std::string& layer, Vector2 size)
{
    // The object is named after the last part of the path: "a/b/c" gives "c". Without a slash
    // rfind returns npos, npos + 1 wraps to 0, and the whole path is the name.
    GameObject* o = GameObject::Create(path.substr(path.rfind('/') + 1));
    auto* s = o->AddComponent<SpriteRenderer>();
    s->picture = path;
    s->size = size;
    s->sortingLayer = layer;
    return o;
}

template <class Layer> void RegisterLayer(const std::string& path, const std::string& drawingLayer)
{
    // The function runs long after this call has returned, so it captures both strings by value;
    // references would dangle.
    Templates::Register(path,
                        [path, drawingLayer]
                        {
                            GameObject* o = Sprite(path, drawingLayer, kCellPicture);
                            // The component has its default values here; a Tile, for one, stays at
                            // type NONE until whoever instantiates it sets the type.
                            o->AddComponent<Layer>();
                            return o;
                        });
}

// A piece's components with the template's values: added to a new copy, or given a new one's
// values again in a kept one (a cleared piece's object serves the next piece of its type). The
// picture and the piece are plain fields, written one by one; the touch area joins the engine's
// list of areas as it is made, so it is made again.
void DressPiece(GameObject& o, const std::string& path, bool renew)
{
    // The indices 0, 1 and 2 in this method follow the order in which a new object gets its
    // components: picture, touch area, piece. Adding or moving a component means changing both
    // branches alike.
    SpriteRenderer* s =
        renew ? o.ReuseComponent<SpriteRenderer>(0, false, ResetPicture) : o.AddComponent<SpriteRenderer>();
    // Set after either branch, because ResetPicture leaves these four fields alone.
    s->picture = path;
    s->size = kCellPicture;
    s->sortingLayer = DrawingLayer::Pieces;
    s->visibleInsideMask = true;
    (renew ? o.RenewComponent<TouchArea>(1) : o.AddComponent<TouchArea>())->size = kCellPicture;
    if (renew)
        o.ReuseComponent<Item>(2, false, ResetPiece);
    else
        o.AddComponent<Item>();
}

void RegisterPiece(const std::string& path)
{
    // Two functions per piece: the first builds a new object, the second dresses a kept one again.
    // Both go through DressPiece, so the two kinds of piece cannot drift apart.
    Templates::Register(
        path,
        [path]
        {
            GameObject* o = GameObject::Create(path.substr(path.rfind('/') + 1));
            DressPiece(*o, path, false);
            return o;
        },
        [path](GameObject& o) { DressPiece(o, path, true); });
}

void RegisterPicture(const std::string& path, const std::string& drawingLayer, Vector2 size)
{
    // A picture alone, with no component of the board: enough for border pieces, collection boxes
    // and target icons.
    Templates::Register(path, [path, drawingLayer, size] { return Sprite(path, drawingLayer, size); });
}

} // namespace

void RegisterBoardPrefabs()
{
    // The order of the list is the drawing order, back to front. It stands before the check below,
    // so the layers are set on every call, while the templates are registered once.
    SortingLayers::Set({"Default", DrawingLayer::Background, DrawingLayer::Tiles, DrawingLayer::Borders,
                        DrawingLayer::Waffles, DrawingLayer::Boxes, DrawingLayer::Pieces, DrawingLayer::Cages,
                        DrawingLayer::Effects, DrawingLayer::Flying});
    // BuildPlayScene calls this each time it builds the scene; the flag keeps later calls from
    // registering the same paths again.
    static bool done = false;
    if (done) return;
    done = true;

    // A cell has no picture of its own; its tile, piece and other layers are separate objects
    // below it.
    Templates::Register(Configure::NodePrefab(),
                        []
                        {
                            GameObject* o = GameObject::Create("Node");
                            o->AddComponent<Node>();
                            return o;
                        });
    // Pieces show only inside the masks of the cells, so new pieces falling in from above the
    // board stay hidden until they enter it.
    Templates::Register(Configure::Mask(),
                        []
                        {
                            GameObject* o = GameObject::Create("Mask");
                            o->AddComponent<SpriteMask>()->size = kCellPicture;
                            return o;
                        });

    // These three types cover every path TilePrefab can return, since all the remaining types
    // share the picture of NONE.
    for (TILE_TYPE t : {TILE_TYPE::NONE, TILE_TYPE::LIGHT_TILE, TILE_TYPE::DARD_TILE})
        RegisterLayer<Tile>(TilePrefab(t), DrawingLayer::Tiles);
    // The key is the folder joined directly to the name, just as Tile::PlaceBorder joins them when
    // it asks for a piece.
    const std::pair<std::string, std::string> sides[] = {{"top", Configure::TileBorderTop()},
                                                         {"bottom", Configure::TileBorderBottom()},
                                                         {"left", Configure::TileBorderLeft()},
                                                         {"right", Configure::TileBorderRight()}};
    // A border piece's picture is a unit square centred on the piece, reaching over the tile's edge.
    for (const auto& [side, folder] : sides)
        for (const std::string& name : BorderPieceNames(side))
            RegisterPicture(folder + name, DrawingLayer::Borders, {1.0f, 1.0f});

    for (WAFFLE_TYPE w : {WAFFLE_TYPE::WAFFLE_1, WAFFLE_TYPE::WAFFLE_2, WAFFLE_TYPE::WAFFLE_3})
        RegisterLayer<Waffle>(WafflePrefab(w), DrawingLayer::Waffles);
    RegisterLayer<Cage>(Configure::Cage1(), DrawingLayer::Cages);
    RegisterPicture(Configure::CollectibleBox(), DrawingLayer::Boxes, kCellPicture);

    // Walks all values of the enumeration, so a new piece type gets its template as soon as
    // ItemPrefab returns a path for it.
    for (int t = 0; t < kItemTypeCount; ++t)
        if (std::string path = ItemPrefab(ItemType(t)); !path.empty()) RegisterPiece(path);
    // Target icons of the families without a colour.
    for (const std::string& path :
         {Configure::GingerbreadGeneric(), Configure::RockCandyGeneric(), Configure::ColumnRowBreaker(),
          Configure::GenericBombBreaker(), Configure::GenericXBreaker()})
        RegisterPicture(path, DrawingLayer::Pieces, kCellPicture);
}
