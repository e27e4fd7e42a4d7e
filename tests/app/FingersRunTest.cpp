// The game driven from outside as a player's fingers would: presses of buttons by name and taps
// through the pointer, waits and the clock, in the order given, and the interface dump that
// shows what they did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "support/Boards.h"
#include "support/Command.h"
#include "support/UiDump.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

json Sim(const std::string& args)
{
    const CommandOutcome r = RunPlumvale(args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
    return r.status == 0 ? json::parse(r.out) : json();
}

} // namespace

TEST(FingersRun, APressOpensWhatItsButtonOpensAndTheDumpShowsIt)
{
    const json before = Sim("sim --scene map --dump ui")["ui"];
    EXPECT_EQ(before["popups"], json::array());
    const json* coin = ObjectAt(before, "Canvas/Hud/Coins/CoinButton");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ((*coin)["name"], "CoinButton");
    EXPECT_EQ((*coin)["interactable"], true);
    EXPECT_FALSE(coin->contains("text"));
    ASSERT_EQ((*coin)["rect"].size(), 4u);
    const double x = (*coin)["rect"][0], y = (*coin)["rect"][1], w = (*coin)["rect"][2],
                 h = (*coin)["rect"][3];
    EXPECT_TRUE(x > 360 && x + w < 720 && y >= 0 && y + h < 200 && w > 0 && h > 0) << coin->dump();

    // The dialog has finished opening when the press is done: its button stands at full size.
    const json shop = Sim("sim --scene map --press CoinButton --dump ui")["ui"];
    EXPECT_EQ(shop["popups"], json::array({"ShopPopup(Clone)"}));
    const json* buy = ObjectAt(shop, "Canvas/ShopPopup(Clone)/Pack1/BuyButton1");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ((*buy)["interactable"], true);
    EXPECT_EQ((*buy)["rect"][2], 200);
    const json* label = ObjectAt(shop, "Canvas/ShopPopup(Clone)/Pack1/BuyButton1/Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((*label)["text"], "$0.99");

    // The next press waits for its button; the dialog it closes is gone when the run ends.
    EXPECT_EQ(Sim("sim --scene map --press CoinButton --press Close --dump ui")["ui"]["popups"],
              json::array());
}

TEST(FingersRun, ATapLandsWhereTheDumpSaysAnObjectIs)
{
    const json map = Sim("sim --scene map --dump ui")["ui"];
    const json* level1 = ObjectAt(map, "Canvas/ScrollView/Content/Levels/Level 1/Button");
    ASSERT_NE(level1, nullptr);
    const json popup = Sim("sim --scene map --tap " + CentreOf(*level1) + " --dump ui")["ui"];
    EXPECT_EQ(popup["popups"], json::array({"LevelPopup(Clone)"}));

    // The start screen is one big button: a tap on it leads on to the map.
    EXPECT_EQ(Sim("sim --tap 360,900 --dump state")["state"]["scene"], "map");
    // A tap on nothing that takes it changes nothing and still ends.
    EXPECT_EQ(Sim("sim --scene map --tap 600,800 --dump ui")["ui"]["popups"], json::array());
}

TEST(FingersRun, LivesSpentInALevelComeBackWithTheClock)
{
    // Level 1 costs a life; back on the map, the lives catch up on the time the clock says passed.
    const std::string into = "sim --scene map --tap 360,640 --press PlayButton ";
    const std::string back = " --press SettingsButton --press MapButton --dump state";
    const struct
    {
        const char* clock;
        int lives;
    } cases[] = {
        {"", 4},
        {"--advance-clock 600", 4},
        {"--advance-clock 1500", 5},
        {"--clock 2026-06-01T10:00:00", 5},
        {"--clock 2026-06-01T09:05:00", 4},
    };
    for (const auto& c : cases)
    {
        const json state = Sim(into + c.clock + back)["state"];
        EXPECT_EQ(state["scene"], "map") << c.clock;
        EXPECT_EQ(state["life"], c.lives) << c.clock;
    }
}

TEST(FingersRun, AButtonThatNeverAppearsEndsTheRunWithStatusOne)
{
    CommandOutcome r = RunPlumvale("sim --scene map --press NoSuchButton --dump state");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("'NoSuchButton'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("within 10 seconds"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("CoinButton"), std::string::npos) << r.err; // what could be pressed instead

    // A button under a dialog cannot be reached by a tap, so it is not pressed.
    r = RunPlumvale("sim --scene map --press CoinButton --press DailyRewardsButton");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--press DailyRewardsButton"), std::string::npos) << r.err;

    // A fixed number of frames that ends first is the bound.
    r = RunPlumvale("sim --scene map --frames 120 --press NoSuchButton");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("120 frames ended"), std::string::npos) << r.err;
}

TEST(FingersRun, PressesAndMovesRunInTheOrderGiven)
{
    const fs::path dir = fs::temp_directory_path() / ("plumvale-fingers-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string level = (dir / "level.json").string();
    std::ofstream(level) << GridText({"b g o 0", "r b b c2", "p y p g"}).Build();

    // Paused under the settings dialog the board takes no swap, yet the run has settled.
    const json paused = Sim("sim --level-file " + level + " --press SettingsButton --dump ui --dump state");
    EXPECT_EQ(paused["ui"]["popups"], json::array({"SettingsPopup(Clone)"}));
    EXPECT_LT(paused["state"]["frames"], 600);

    const json played = Sim("sim --level-file " + level +
                            " --press SettingsButton --press ResumeButton --move 0:BOTTOM --dump ui");
    EXPECT_EQ(played["moves"][0]["outcome"], "swapped");
    EXPECT_EQ(played["ui"]["popups"], json::array());
    fs::remove_all(dir);
}

TEST(FingersRun, AWaitLetsTheSameVirtualTimeRunAtAnyFrameRate)
{
    for (const char* fps : {"20", "60", "144"})
        EXPECT_DOUBLE_EQ(
            Sim(std::string("sim --scene map --fps ") + fps + " --wait 2.5 --dump state")["state"]["time"],
            2.5)
            << fps;
}

TEST(FingersRun, BadInputsAreUsageErrors)
{
    for (const char* args : {"--tap 721,10", "--tap 10", "--tap a,b", "--wait -1", "--wait soon", "--press",
                             "--clock 2026-13-01T00:00:00", "--clock 2026-06-01T09:00:00Z",
                             "--clock 06/01/2026", "--advance-clock 1.5", "--dump uis"})
    {
        const CommandOutcome r = RunPlumvale(std::string("sim ") + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
}
