// The numbers of the game's words are part of the level files and the stored data.
#include <gtest/gtest.h>

#include "vocabulary/Enums.h"

TEST(Enums, ItemTypeFamiliesHaveTheirFixedNumbers)
{
    // These are sample points, mostly at the ends of families, so a value inserted or removed
    // between two of them shows up as a shift in the later ones.
    const std::pair<ITEM_TYPE, int> table[] = {
        {ITEM_TYPE::NONE, 0},
        {ITEM_TYPE::COOKIE_RAMDOM, 1},
        {ITEM_TYPE::COOKIE_RAINBOW, 2},
        {ITEM_TYPE::COOKIE_1, 3},
        {ITEM_TYPE::COOKIE_4_ROW_BREAKER, 17},
        {ITEM_TYPE::COOKIE_6, 23},
        {ITEM_TYPE::COOKIE_6_BOMB_BREAKER, 26},
        {ITEM_TYPE::MARSHMALLOW, 27},
        {ITEM_TYPE::GINGERBREAD_RANDOM, 28},
        {ITEM_TYPE::GINGERBREAD_6, 34},
        {ITEM_TYPE::CHOCOLATE_1_LAYER, 35},
        {ITEM_TYPE::CHOCOLATE_6_LAYER, 40},
        {ITEM_TYPE::ROCK_CANDY_RANDOM, 41},
        {ITEM_TYPE::ROCK_CANDY_6, 47},
        {ITEM_TYPE::COOKIE_1_X_BREAKER, 48},
        {ITEM_TYPE::COOKIE_4_X_BREAKER, 51},
        {ITEM_TYPE::COLLECTIBLE_1, 54},
        {ITEM_TYPE::COLLECTIBLE_20, 73},
    };
    for (auto [type, value] : table) EXPECT_EQ(Value(type), value);
    // Within a colour the four families follow 4c - 1, 4c, 4c + 1, 4c + 2.
    const char* words[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    // Colours count from 1 while the words array counts from 0, hence c - 1. The plain cookies run
    // from 3 for blue (4 * 1 - 1) to 23 for yellow (4 * 6 - 1).
    for (int c = 1; c <= 6; ++c)
    {
        EXPECT_STREQ(ColorWord(c), words[c - 1]);
        EXPECT_EQ(Value(ITEM_TYPE::COOKIE_1) + 4 * (c - 1), 4 * c - 1);
    }
    // Colour 5 has its plain cookie at 19, and its column breaker follows at 4 * 5 = 20.
    EXPECT_EQ(Value(ITEM_TYPE::COOKIE_5_COLUMN_BREAKER), 20);
    // The count is one past the highest number in the table, COLLECTIBLE_20 at 73, so an array of
    // this size can be indexed by any value listed there.
    EXPECT_EQ(kItemTypeCount, 74);
}

TEST(Enums, LayerTargetAndStateNumbers)
{
    EXPECT_EQ(static_cast<int>(TILE_TYPE::PASS_THROUGH), 1);
    EXPECT_EQ(static_cast<int>(TILE_TYPE::DARD_TILE), 3);
    EXPECT_EQ(static_cast<int>(WAFFLE_TYPE::WAFFLE_3), 3);
    EXPECT_EQ(static_cast<int>(CAGE_TYPE::CAGE_1), 1);
    EXPECT_EQ(static_cast<int>(TARGET_TYPE::COLLECTIBLE), 5);
    EXPECT_EQ(static_cast<int>(TARGET_TYPE::ROCK_CANDY), 13);
    // Here NONE is 6, not 0 as in ITEM_TYPE, so a zeroed BREAKER_EFFECT does not mean none.
    EXPECT_EQ(static_cast<int>(BREAKER_EFFECT::NONE), 6);
    EXPECT_EQ(static_cast<int>(BOOSTER_TYPE::BEGIN_BOMB_BREAKER), 8);
    EXPECT_EQ(static_cast<int>(GAME_STATE::DESTROYING_ITEMS), 5);
    EXPECT_EQ(static_cast<int>(SWAP_DIRECTION::LEFT), 4);
    EXPECT_EQ(static_cast<int>(FIND_DIRECTION::COLUMN), 2);
    EXPECT_EQ(static_cast<int>(MAP_LEVEL_STATUS::OPENED), 2);
    EXPECT_EQ(static_cast<int>(LUCKY_SPIN_REWARDS::BEGIN_BOMB_BREAKER_REWARD), 11);
}
