// Tile.cpp: the border pieces around a playable tile.
#include "board/Tile.h"

#include "board/Node.h"
#include "platform/Scenes.h"
#include "vocabulary/Configure.h"

using namespace pv;

// Traces the outline of the playable area by putting border pieces on the sides of a tile that
// face a cell without a playable tile. Each side's method hands PlaceBorder the neighbour across
// that side and the two cells at either end of it, and PlaceBorder chooses the picture from which
// of them are playable. All neighbouring cells therefore need their tiles before the borders are
// set, and nothing here removes a piece placed earlier.
bool Tile::TileNode(const Node* check)
{
    if (!check) return false;
    const Tile* t = check->tile.Get();
    return t && (t->type == TILE_TYPE::LIGHT_TILE || t->type == TILE_TYPE::DARD_TILE);
}

void Tile::SetBorder()
{
    SetBorderTop();
    SetBorderBottom();
    SetBorderLeft();
    SetBorderRight();
}

void Tile::SetBorderTop()
{
    const Node* n = node.Get();
    if (!n) return;
    // The last four cells go in pairs, the start of the side before its end: here left, then
    // right. Swapping the pairs would turn the frame the wrong way.
    PlaceBorder(Configure::TileBorderTop(), "top", {0, borderPosition, 0}, n->TopNeighbor(),
                n->TopLeftNeighbor(), n->LeftNeighbor(), n->TopRightNeighbor(), n->RightNeighbor());
}

void Tile::SetBorderBottom()
{
    const Node* n = node.Get();
    if (!n) return;
    PlaceBorder(Configure::TileBorderBottom(), "bottom", {0, -borderPosition, 0}, n->BottomNeighbor(),
                n->BottomLeftNeighbor(), n->LeftNeighbor(), n->BottomRightNeighbor(), n->RightNeighbor());
}

void Tile::SetBorderLeft()
{
    const Node* n = node.Get();
    if (!n) return;
    PlaceBorder(Configure::TileBorderLeft(), "left", {-borderPosition, 0, 0}, n->LeftNeighbor(),
                n->TopLeftNeighbor(), n->TopNeighbor(), n->BottomLeftNeighbor(), n->BottomNeighbor());
}

void Tile::SetBorderRight()
{
    const Node* n = node.Get();
    if (!n) return;
    PlaceBorder(Configure::TileBorderRight(), "right", {borderPosition, 0, 0}, n->RightNeighbor(),
                n->TopRightNeighbor(), n->TopNeighbor(), n->BottomRightNeighbor(), n->BottomNeighbor());
}

void Tile::PlaceBorder(const std::string& folder, const std::string& side, Vector3 offset,
                       const Node* outside, const Node* startDiagonal, const Node* start,
                       const Node* endDiagonal, const Node* end)
{
    if (type != TILE_TYPE::LIGHT_TILE && type != TILE_TYPE::DARD_TILE) return;
    // A missing neighbour counts as not playable, so the edge of the board gets a border too.
    if (TileNode(outside)) return;
    // A top or bottom side runs from left to right, a left or right side from top to bottom.
    const bool across = side == "top" || side == "bottom";
    const std::string startWord = across ? "left" : "top";
    const std::string endWord = across ? "right" : "bottom";
    std::string name = side + "_";
    // The diagonal cell is tested first, so a bevel wins even when the cell beside is playable as
    // well. For a top side with only the left neighbour playable, this adds "top_" and the next
    // step "right_corner", giving "top_top_right_corner".
    name += TileNode(startDiagonal) ? startWord + "_bevel_"
            : TileNode(start)       ? side + "_"
                                    : startWord + "_corner_";
    name += TileNode(endDiagonal) ? endWord + "_bevel" : TileNode(end) ? side : endWord + "_corner";

    // Worked out in world space and applied after the piece has become a child of the tile.
    const Vector3 at = gameObject->Position() + offset;
    GameObject* piece = Templates::Instantiate(folder + name, gameObject);
    piece->name = name;
    piece->SetPosition(at);
}
