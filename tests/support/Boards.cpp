// Boards.cpp: fixed boards from tokens, and the pointer drag.
#include "support/Boards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "board/Board.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "platform/Random.h"
#include "support/Moves.h"
#include "support/TestWorld.h"

namespace
{

// Turns boards written as rows of short tokens into level texts and live boards, and reads live
// boards back into such tokens, so that a test can state and compare a position as text. GridText
// goes one way through BaseName, and BuildGrid loads and builds its result; GridOf goes the other
// way through MapCells and TokenOf. The order of these letters serves both directions: a letter's
// place plus one is its colour number, so b is 1 and y is 6, and it has to match the order of the
// item types.
const char kColours[] = "bgopry";

int ColourOf(char letter)
{
    const char* at = std::strchr(kColours, letter);
    // strchr also finds the terminating zero, which would come out as colour 7, hence the test of
    // the letter itself. 0 means no colour.
    return letter && at ? static_cast<int>(at - kColours) + 1 : 0;
}

std::vector<std::string> Split(const std::string& row)
{
    std::istringstream in(row);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// The tileset's base name of a piece token; "" for none.
std::string BaseName(const std::string& token)
{
    if (token == "0") return "";
    if (token == "?") return "random_item";
    if (token == "@") return "rainbow";
    if (token == "m") return "marshmallow";
    // The cast is needed because isdigit is undefined for negative char values.
    if (token[0] == 'c' && token.size() == 2 && std::isdigit(static_cast<unsigned char>(token[1])))
        return "chocolate_" + token.substr(1);
    if (token[0] == '$') return "collectible_" + token.substr(1);
    if (token[0] == 'k' && token.size() == 2)
        return std::string(ColorWord(ColourOf(token[1]))) + "_rock_candy";
    if (token[0] == 'G' && token.size() == 2)
        return std::string(ColorWord(ColourOf(token[1]))) + "_gingerbread";
    const int colour = ColourOf(token[0]);
    // A token that cannot be read gives "?", which is not the same as the token "?" handled above.
    if (!colour) return "?";
    const std::string word = ColorWord(colour);
    if (token.size() == 1) return word;
    switch (token[1])
    {
        case '|':
            return word + "_column_breaker";
        case '-':
            return word + "_row_breaker";
        case '*':
            return word + "_bomb_breaker";
        case 'x':
            return word + "_x_breaker";
        default:
            return "?";
    }
}

} // namespace

LevelText GridText(const std::vector<std::string>& rows, const std::string& colours)
{
    std::vector<std::vector<std::string>> cells;
    for (const std::string& r : rows) cells.push_back(Split(r));
    // The first row sets the width: a shorter row is filled up with "0" and the surplus of a
    // longer one is ignored. With no rows, cells[0] must not be touched.
    const int height = static_cast<int>(cells.size()), width = height ? static_cast<int>(cells[0].size()) : 0;
    LevelText t(width, height);
    for (int i = 0; i < height; ++i)
    {
        std::string tiles;
        for (int j = 0; j < width; ++j)
        {
            std::string token = j < static_cast<int>(cells[i].size()) ? cells[i][j] : "0";
            // Cells are numbered row by row: in a grid three wide, row 1, column 2 is 5.
            const int index = i * width + j;
            // The cage mark comes off first, so the rest is read like an uncaged cell. A "#" alone
            // is not taken as a mark.
            if (token.size() > 1 && token.back() == '#')
            {
                t.cages.push_back(index);
                token.pop_back();
            }
            // Ordinary tiles alternate between the two kinds like a chessboard.
            char tile = (i + j) % 2 == 0 ? 'L' : 'D';
            // These two name the tile itself and leave the cell without a piece; "0" also has no
            // piece but keeps its ordinary tile.
            if (token == "." || token == "_")
            {
                tile = token[0];
                t.items[index] = "";
            }
            else
                t.items[index] = BaseName(token);
            tiles += tile;
        }
        t.tiles.push_back(tiles);
    }
    t.properties["cookies"] = colours;
    return t;
}

Board& BuildGrid(TestWorld& w, const std::vector<std::string>& rows, const std::string& colours)
{
    // A failed load is reported, but the build still goes ahead.
    EXPECT_TRUE(w.LoadBoard(GridText(rows, colours).Build()));
    return w.Build();
}

void Scramble(Board& board, int colours, int clearing)
{
    for (auto& n : board.nodes)
        if (Item* p = n->item.Get(); p && p->IsCookie())
            p->ChangeSpriteAndType(p->color = pv::Random::Range(1, colours + 1));
    // Picks may repeat or hit a cell without a piece, so fewer than the asked number can end up
    // marked. Just the flag is set; no clearing is started.
    for (int k = 0; k < clearing; ++k)
        if (Item* p =
                board.nodes[static_cast<size_t>(pv::Random::Range(0, static_cast<int>(board.nodes.size())))]
                    ->item.Get())
            p->destroying = true;
}

LevelText WonByOneMove()
{
    // No line of three stands at the start. The b in the middle row has an r above it, and
    // swapping the two fills the top row with b.
    LevelText text = GridText({"b b r", "g g b", "r y o"});
    text.properties["moves"] = "1";
    text.properties["target_1"] = "2,3,1";
    return text;
}

std::string TokenOf(ITEM_TYPE type)
{
    const int t = Value(type);
    if (type == ITEM_TYPE::NONE) return "0";
    if (type == ITEM_TYPE::COOKIE_RAINBOW) return "@";
    if (type == ITEM_TYPE::MARSHMALLOW) return "m";
    if (type >= ITEM_TYPE::COOKIE_1 && type <= ITEM_TYPE::COOKIE_6_BOMB_BREAKER)
    {
        // Each colour takes four values in a row: plain, column, row and bomb breaker. Value 9
        // gives 10 / 4 - 1 = 1, the letter g, and 10 % 4 = 2, the mark "-", so "g-".
        const char c = kColours[(t + 1) / 4 - 1];
        const char* marks[] = {"", "|", "-", "*"};
        return std::string(1, c) + marks[(t + 1) % 4];
    }
    if (type >= ITEM_TYPE::COOKIE_1_X_BREAKER && type <= ITEM_TYPE::COOKIE_6_X_BREAKER)
        return std::string(1, kColours[t - Value(ITEM_TYPE::COOKIE_1_X_BREAKER)]) + "x";
    if (type >= ITEM_TYPE::CHOCOLATE_1_LAYER && type <= ITEM_TYPE::CHOCOLATE_6_LAYER)
        return "c" + std::to_string(t - Value(ITEM_TYPE::CHOCOLATE_1_LAYER) + 1);
    if (type >= ITEM_TYPE::ROCK_CANDY_1 && type <= ITEM_TYPE::ROCK_CANDY_6)
        return std::string("k") + kColours[t - Value(ITEM_TYPE::ROCK_CANDY_1)];
    if (type >= ITEM_TYPE::GINGERBREAD_1 && type <= ITEM_TYPE::GINGERBREAD_6)
        return std::string("G") + kColours[t - Value(ITEM_TYPE::GINGERBREAD_1)];
    if (type >= ITEM_TYPE::COLLECTIBLE_1 && type <= ITEM_TYPE::COLLECTIBLE_20)
        return "$" + std::to_string(t - Value(ITEM_TYPE::COLLECTIBLE_1) + 1);
    // Other types show their number, which makes a mismatch readable, but BaseName cannot turn
    // such a token back into a piece.
    return "?" + std::to_string(t);
}

std::vector<std::string> MapCells(const Board& board,
                                  const std::function<std::string(int i, int j)>& cellToken)
{
    std::vector<std::string> rows;
    // The size is not asked for: GetNode returning null ends each row and then the board. Tokens
    // should not be empty, as the separator depends on the row having text already.
    for (int i = 0; board.GetNode(i, 0); ++i)
    {
        std::string row;
        for (int j = 0; board.GetNode(i, j); ++j) row += (row.empty() ? "" : " ") + cellToken(i, j);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> GridOf(const Board& board)
{
    return MapCells(board,
                    [&](int i, int j)
                    {
                        const Node* n = board.GetNode(i, j);
                        std::string token;
                        // The tile is looked at before the piece, so a piece on a cell without a
                        // tile would not show.
                        if (!n->tile || n->tile->type == TILE_TYPE::NONE)
                            token = ".";
                        else if (n->tile->type == TILE_TYPE::PASS_THROUGH)
                            token = "_";
                        else
                            token = TokenOf(n->item ? n->item->type : ITEM_TYPE::NONE);
                        return n->cage ? token + "#" : token;
                    });
}

Item* PieceAt(const Board& board, int i, int j)
{
    const Node* n = board.GetNode(i, j);
    // Null stands both for a cell outside the board and for one without a piece.
    return n ? n->item.Get() : nullptr;
}

void Drag(TestWorld& w, int i, int j, SWAP_DIRECTION direction)
{
    // Stops here for a cell outside the board, before any pointer input is made.
    ASSERT_NE(w.GetBoard().GetNode(i, j), nullptr);
    DragThroughPointer(w.engine, w.GetBoard(), i, j, direction);
}

int RunUntilStill(TestWorld& w, int maxFrames)
{
    return StepUntilStill(w.engine, w.GetBoard(), maxFrames);
}

namespace
{

// Looks through the board on each update and notes a piece the first time it is found with its
// destroying flag set, with its cell, type and the drop time of that moment. The flag stays up
// over several frames, so the known handles keep a piece from being noted twice. Finds of one
// frame are in the order of the nodes.
class ClearWatcher : public pv::Component
{
  public:
    Board* board = nullptr;
    std::vector<ClearSeen> seen;
    std::vector<pv::Handle<Item>> known;
    void Update() override
    {
        for (const auto& cell : board->nodes)
            if (Item* piece = cell->item.Get();
                piece && piece->destroying &&
                std::find(known.begin(), known.end(), pv::Handle<Item>(piece)) == known.end())
            {
                known.emplace_back(piece);
                seen.push_back({cell->i, cell->j, board->dropTime, piece->type});
            }
    }
};

} // namespace

std::vector<ClearSeen>& WatchClearings(TestWorld& w)
{
    auto* watcher = pv::GameObject::Create("ClearWatcher")->AddComponent<ClearWatcher>();
    // Has to be set before the first update, which uses it unchecked; the board must therefore be
    // built before watching starts.
    watcher->board = &w.GetBoard();
    // The list belongs to the component and goes on filling while the test steps; the reference is
    // good only as long as that component lives.
    return watcher->seen;
}
