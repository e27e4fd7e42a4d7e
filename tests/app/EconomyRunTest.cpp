// The coin economy from outside, as a player's fingers drive it through `sim`: a coin pack bought
// through the store's sheet, a begin booster bought on the level popup and taken into the level,
// five more moves bought after a loss and played on, and an in-play booster bought from the bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "progress/GameData.h"
#include "progress/NrbfString.h"
#include "support/Boards.h"
#include "support/Command.h"
#include "support/UiDump.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

// Each Sim call is a new process on the same data folder, so what one call buys or spends is what
// the next one starts with. Player overwrites the data file and so resets that state; the folder
// is removed after each test.
class EconomyRun : public ::testing::Test
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-economy-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir / "data"); }
    void TearDown() override { fs::remove_all(dir); }

    // The player's data file with this balance and opened level.
    void Player(int coins, int openedLevel)
    {
        // Only the first two counters are set, coins and then opened level; the rest of the
        // payload keeps its defaults.
        GameData::Payload p;
        p.counters[0] = coins;
        p.counters[1] = openedLevel;
        std::ofstream(dir / "data" / "cookie.dat", std::ios::binary)
            << WriteNrbfString(GameData::WritePayload(p));
    }
    json Sim(const std::string& args)
    {
        const CommandOutcome r = RunPlumvale("sim --data-dir " + (dir / "data").string() + " " + args);
        // A function that returns a value cannot use ASSERT, so a failed run is recorded here and
        // an empty document is returned.
        EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
        return r.status == 0 ? json::parse(r.out) : json();
    }
};

} // namespace

TEST_F(EconomyRun, ACoinPackBoughtThroughTheStoresSheetIsPaidAndKept)
{
    Player(40, 1);
    // Stops with the sheet open and nothing confirmed, so the balance is still 40 when the next
    // run repeats the same presses and buys.
    const json run = Sim("--scene map --press CoinButton --press BuyButton3 --dump ui");
    EXPECT_EQ(run["ui"]["popups"], json::array({"ShopPopup(Clone)", "HouseStoreSheet(Clone)"}));
    const json* price = ObjectAt(run["ui"], "HouseStore/HouseStoreSheet(Clone)/Price");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ((*price)["text"], "$3.99");

    const json bought = Sim(
        "--scene map --press CoinButton --press BuyButton3 --press StoreBuyButton --dump state --dump ui");
    // The third pack pays 550 on top of the 40 held, and the shop left open beneath the closed
    // sheet must already show the new 590.
    EXPECT_EQ(bought["state"]["playerCoin"], 40 + 550);
    EXPECT_EQ(bought["ui"]["popups"], json::array({"ShopPopup(Clone)"}));
    const json* balance = ObjectAt(bought["ui"], "Canvas/ShopPopup(Clone)/TopBar/CoinText");
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ((*balance)["text"], "590");

    // Kept in the data file; a cancelled purchase pays nothing.
    const json cancelled =
        Sim("--scene map --press CoinButton --press BuyButton1 --press StoreCancelButton --dump state");
    EXPECT_EQ(cancelled["state"]["playerCoin"], 590);
}

TEST_F(EconomyRun, ABeginBoosterBoughtOnTheLevelPopupIsTakenIntoTheLevel)
{
    Player(100, 10); // the five extra moves are offered from level 10
    // The level's button is found in a dump of the map and tapped at its centre, so the test does
    // not depend on fixed screen coordinates.
    const json map = Sim("--scene map --dump ui")["ui"];
    const json* level10 = ObjectAt(map, "Canvas/ScrollView/Content/Levels/Level 10/Button");
    ASSERT_NE(level10, nullptr);
    const std::string tap = " --tap " + CentreOf(*level10);

    // With none in stock, pressing the booster opens its purchase popup instead of choosing it.
    const json popup = Sim("--scene map" + tap + " --press BeginBooster1 --dump ui")["ui"];
    EXPECT_EQ(popup["popups"], json::array({"LevelPopup(Clone)", "BeginFiveMovesPopup(Clone)"}));

    const json bought =
        Sim("--scene map" + tap + " --press BeginBooster1 --press BuyButton1 --dump state --dump ui");
    // The purchase costs 40 of the 100 coins and adds three boosters; it also chooses the booster
    // on the level popup beneath.
    EXPECT_EQ(bought["state"]["playerCoin"], 60);
    EXPECT_EQ(bought["state"]["beginFiveMoves"], 3);
    EXPECT_EQ(bought["ui"]["popups"], json::array({"LevelPopup(Clone)"}));
    const json* tick = ObjectAt(bought["ui"], "Canvas/LevelPopup(Clone)/BeginBooster1/Tick");
    EXPECT_NE(tick, nullptr) << "the booster is chosen";

    // The stock of three is kept from the run before, but the choice is not. This start therefore
    // spends none and gives the level's plain move count to compare with.
    const json played = Sim("--scene map" + tap + " --press PlayButton --dump level --dump ui");
    const int moves = played["level"]["moves"];
    const json* shown = ObjectAt(played["ui"], "Canvas/UITop/Moves/MovesText");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ((*shown)["text"], std::to_string(moves)) << "not chosen this time: the popup starts clear";

    // Now that there is stock, the same press chooses the booster rather than opening the purchase
    // popup.
    const json boosted =
        Sim("--scene map" + tap + " --press BeginBooster1 --press PlayButton --dump state --dump ui");
    const json* more = ObjectAt(boosted["ui"], "Canvas/UITop/Moves/MovesText");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ((*more)["text"], std::to_string(moves + 5));
    EXPECT_EQ(boosted["state"]["moveLeft"], moves + 5);
    EXPECT_EQ(boosted["state"]["beginFiveMoves"], 2) << "one of the three spent on this start";
}

// The level allows one move against a target of 1000, so the first swap that counts loses it and
// brings up the offer to continue.
TEST_F(EconomyRun, KeepPlayingAfterALossGivesFiveMovesToPlayOn)
{
    LevelText t = GridText({"b b r y", "g g b o", "r y o p", "p o g y"});
    t.properties["moves"] = "1";
    t.properties["target_1"] = "1,1000";
    const std::string level = (dir / "level.json").string();
    std::ofstream(level) << t.Build();
    Player(45, 1);
    // Cells are numbered row by row, so in this grid of four columns cell 6 is row 1, column 2.
    // Swapping its b with the r above makes b b b in the top row and uses the only move.
    const std::string play = "--level-file " + level + " --move 6:TOP";

    const json lost = Sim(play + " --dump state");
    EXPECT_EQ(lost["state"]["popup"], "LosePopup(Clone)");
    EXPECT_EQ(lost["state"]["moveLeft"], 0);

    const json kept = Sim(play + " --press KeepButton --dump state --dump ui");
    EXPECT_EQ(kept["state"]["state"], 1); // WAITING_USER_SWAP
    EXPECT_EQ(kept["state"]["moveLeft"], 5);
    EXPECT_EQ(kept["state"]["playerCoin"], 45 - 30);
    // The popup key is present only while a popup is showing, so its absence means the lose popup
    // has closed.
    EXPECT_FALSE(kept["state"].contains("popup"));
    const json* shown = ObjectAt(kept["ui"], "Canvas/UITop/Moves/MovesText");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ((*shown)["text"], "5");

    // Played on: the next move is spent from the five.
    Player(45, 1);
    // The data file had to be written again first: the run before saved 15 coins, less than the 30
    // that going on costs.
    const json on = Sim(play + " --press KeepButton --move 9:TOP --dump state");
    ASSERT_EQ(on["moves"].size(), 2u);
    // The pieces that dropped in after the first line are not set by the grid, so cell 9 may or
    // may not make a line. A swap that holds takes one of the five moves; one that does not leaves
    // all five.
    const bool swapped = on["moves"][1]["outcome"] == "swapped";
    EXPECT_EQ(on["state"]["moveLeft"], swapped ? 4 : 5) << on["moves"].dump();
    EXPECT_EQ(on["state"]["playerCoin"], 15);
}

TEST_F(EconomyRun, AnInPlayBoosterBoughtFromTheBarIsArmedThere)
{
    LevelText t = GridText({"b b r y", "g g b o", "r y o p", "p o g y"});
    const std::string level = (dir / "30.json").string(); // level 30: every booster is offered
    std::ofstream(level) << t.Build();
    Player(100, 30);
    const json run =
        Sim("--level-file " + level + " --press RowBooster --press BuyButton1 --dump state --dump ui");
    // Arming does not spend: the three just bought are all still in stock while the booster waits
    // for a cell, and the purchase popup has closed by itself.
    EXPECT_EQ(run["state"]["rowBreaker"], 3);
    EXPECT_EQ(run["state"]["playerCoin"], 100 - 40);
    EXPECT_EQ(run["state"]["state"], 1); // WAITING_USER_SWAP
    EXPECT_EQ(run["ui"]["popups"], json::array());
    EXPECT_NE(ObjectAt(run["ui"], "Canvas/Booster/RowBooster/RowActive"), nullptr) << "armed";
}
