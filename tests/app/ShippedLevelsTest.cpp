// The shipped levels as a player meets them: the map offers every level from 1 to 100, and each
// plays to its end, as the sim plays the bot's swaps of one run of it from the same seed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "meta/UILevel.h"
#include "progress/GameData.h"
#include "support/Command.h"
#include "support/MapWorld.h"
#include "vocabulary/Configure.h"

using nlohmann::json;

TEST(ShippedLevels, TheMapOffersEveryLevelFromOneToAHundred)
{
    MapWorld w;
    ASSERT_EQ(Configure::instance->maxLevel, 100);
    GameData::instance->openedLevel = 100;
    w.EnterMap();
    for (int level = 1; level <= 100; ++level) EXPECT_TRUE(w.Button(level).available) << "level " << level;
}

TEST(ShippedLevels, EachPlaysToItsEndInTheSimWithTheBotsSwaps)
{
    const CommandOutcome bot = RunPlumvale("bot --levels 1-100 --runs 1 --seed 7 --moves");
    ASSERT_EQ(bot.status, 0) << bot.err;
    const json doc = json::parse(bot.out);
    ASSERT_EQ(doc["levels"].size(), 100u);
    for (const json& level : doc["levels"])
    {
        const json& play = level["plays"][0];
        std::string args = "sim --level " + std::to_string(level["level"].get<int>()) + " --seed 7";
        for (const json& input : play["inputs"]) args += " " + input.get<std::string>();
        const CommandOutcome sim = RunPlumvale(args + " --dump state");
        ASSERT_EQ(sim.status, 0) << level["level"] << ": " << sim.err;
        const json state = json::parse(sim.out)["state"];
        // A win ends on the win popup (the rate popup on every fifth level), a loss on the lose popup.
        const std::string popup = state.value("popup", "");
        EXPECT_TRUE(play["won"].get<bool>() ? popup == "WinPopup(Clone)" || popup == "RatePopup(Clone)"
                                            : popup == "LosePopup(Clone)")
            << "level " << level["level"] << " ended with '" << popup << "'";
        EXPECT_EQ(state["score"], play["score"]) << "level " << level["level"];
    }
}
