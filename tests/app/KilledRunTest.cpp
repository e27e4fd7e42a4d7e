// A game killed at any frame comes back with what it last showed. Two runs of a player's day are
// killed (SIGKILL, PLUMVALE_KILL_AT_FRAME) at frames spread over them: on the map a life comes
// back on its countdown, the rest are refilled for coins, a coin pack is bought, the daily gift
// claimed, the wheel turned and a life spent on a level; in the level a booster is used, another
// bought and the level won. The killed run prints what its last frame showed; the game started
// again on the same folder must show the same coins, lives, stocks and progress.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

#include "platform/Clock.h"
#include "progress/GameData.h"
#include "progress/NrbfString.h"
#include "support/Boards.h"
#include "support/Command.h"
#include "support/Paths.h"
#include "support/UiDump.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

const char* const kClock = "2026-06-01T09:00:00";
const char* const kPlayerData[] = {"playerCoin",    "openedLevel",      "singleBreaker",  "rowBreaker",
                                   "columnBreaker", "rainbowBreaker",   "ovenBreaker",    "beginFiveMoves",
                                   "beginRainbow",  "beginBombBreaker", "levelStatistics"};

class KilledRun : public ::testing::Test
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-killed-" + std::to_string(::getpid()));

    // The game's assets with a level 30 of our own (every booster is offered there): swapping
    // cell 6 up lines up the three blue pieces its target asks for.
    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "Levels");
        for (const auto& entry : fs::directory_iterator(SourceDir() + "/assets"))
            if (entry.path().filename() != "Levels")
                fs::create_directory_symlink(fs::canonical(entry.path()),
                                             dir / "assets" / entry.path().filename());
        LevelText t = GridText({"b b r y", "g g b o", "r y o p", "p o g y"});
        t.properties["moves"] = "3";
        t.properties["target_1"] = "2,3,1";
        std::ofstream(dir / "assets" / "Levels" / "30.json") << t.Build();
        ::setenv("PLUMVALE_ASSETS", (dir / "assets").c_str(), 1);

        // The player: 200 coins, level 30 open, one single breaker, and two lives with three
        // seconds to the next.
        GameData::Payload p;
        p.counters = {200, 30, 1, 0, 0, 0, 0, 0, 0, 0};
        fs::create_directories(dir / "start");
        std::ofstream(dir / "start" / "cookie.dat", std::ios::binary)
            << WriteNrbfString(GameData::WritePayload(p));
        std::ofstream(dir / "start" / "settings.json")
            << json{{"string_life", {{"type", "int"}, {"value", 2}}},
                    {"string_timer", {{"type", "float"}, {"value", 3.0}}},
                    {"string_exit_date_time", {{"type", "string"}, {"value", "06/01/2026 09:00:00"}}}};
    }
    void TearDown() override
    {
        ::unsetenv("PLUMVALE_ASSETS");
        fs::remove_all(dir);
    }

    // A folder holding the player's files as they were before the day.
    fs::path Fresh(const std::string& name) const
    {
        const fs::path folder = dir / name;
        fs::remove_all(folder);
        fs::copy(dir / "start", folder);
        return folder;
    }
    static CommandOutcome Sim(const fs::path& folder, const std::string& args, int killAt = 0)
    {
        if (killAt) ::setenv("PLUMVALE_KILL_AT_FRAME", std::to_string(killAt).c_str(), 1);
        const CommandOutcome r =
            RunPlumvale("sim --data-dir " + folder.string() + " " + args + " --dump state");
        ::unsetenv("PLUMVALE_KILL_AT_FRAME");
        return r;
    }
    // The local clock of a run at the end of this frame (60 frames a second).
    static std::string ClockAt(int frame)
    {
        const pv::DateTime t = pv::DateTime::ParseIso8601(kClock)->AddSeconds(frame / 60);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        return text;
    }

    // Plays the script whole, then killed at frames spread over it; each time the game started
    // again on the killed run's folder, in the scene it was killed in, must show what the killed
    // run last showed. What the killed runs showed goes to shown, for the caller to check that
    // the kills fell on each side of the day's changes.
    void KillThroughout(const std::string& script, int kills, std::vector<json>& shown)
    {
        const CommandOutcome whole = Sim(Fresh("whole"), script);
        ASSERT_EQ(whole.status, 0) << whole.err;
        const int frames = json::parse(whole.out)["state"]["frames"];
        for (int k = 1; k <= kills; ++k)
        {
            const int at = frames * k / kills - (k < kills ? 7 : 0); // off the whole seconds
            const fs::path folder = Fresh("killed");
            const CommandOutcome killed = Sim(folder, script, at);
            ASSERT_NE(killed.status, 0) << "frame " << at << ": the run was not killed";
            json before = json::parse(killed.out)["state"];
            ASSERT_EQ(before["frames"], at);
            shown.push_back(before);
            // Killed in the middle of a wheel turn: the turn's prize, drawn when it started, is
            // paid when the map starts again.
            PendingWheelPrize(folder, before);

            const std::string scene = before["scene"] == "play" ? " --level 30" : " --scene map";
            const CommandOutcome again = Sim(folder, "--clock " + ClockAt(at) + scene + " --frames 1");
            ASSERT_EQ(again.status, 0) << again.err;
            const json after = json::parse(again.out)["state"];
            const std::string where = "killed at frame " + std::to_string(at) + " in the " +
                                      before["scene"].get<std::string>() + " scene";
            for (const char* field : kPlayerData)
                EXPECT_EQ(after[field], before[field]) << field << ", " << where;
            // The countdown is caught up from the saved time, to the clock's whole second, so a
            // life due within the second may already be back.
            const int life = before["life"], timer = static_cast<int>(before["timer"].get<float>());
            if (timer == 0 && after["life"] == life + 1) continue;
            EXPECT_EQ(after["life"], life) << where;
            EXPECT_NEAR(after["timer"].get<float>(), before["timer"].get<float>(), 1.05) << where;
        }
    }
    static void PendingWheelPrize(const fs::path& folder, json& expected)
    {
        std::ifstream in(folder / "settings.json");
        const json settings = json::parse(in, nullptr, false);
        if (!settings.is_object() || !settings.contains("lucky_spin_pending")) return;
        const int prize = settings["lucky_spin_pending"]["value"];
        const char* const stocks[] = {"singleBreaker",  "rowBreaker",     "columnBreaker",
                                      "rainbowBreaker", "ovenBreaker",    "beginFiveMoves",
                                      "beginRainbow",   "beginBombBreaker"};
        if (prize >= 0 && prize <= 3)
            expected["playerCoin"] = expected["playerCoin"].get<int>() + std::vector<int>{5, 10, 20, 30}[prize];
        else if (prize >= 4 && prize <= 11)
            expected[stocks[prize - 4]] = expected[stocks[prize - 4]].get<int>() + 2;
    }
    // Where a tap on the map reaches this level's button.
    std::string LevelButton(int level) const
    {
        const CommandOutcome map = RunPlumvale("sim --data-dir " + Fresh("look").string() + " --clock " +
                                               kClock + " --scene map --frames 1 --dump ui");
        EXPECT_EQ(map.status, 0) << map.err;
        const json ui = map.status == 0 ? json::parse(map.out)["ui"] : json::object();
        const json* button =
            ObjectAt(ui, "Canvas/ScrollView/Content/Levels/Level " + std::to_string(level) + "/Button");
        EXPECT_NE(button, nullptr);
        return button ? CentreOf(*button) : "0,0";
    }
};

std::set<json> Seen(const std::vector<json>& states, const char* field)
{
    std::set<json> values;
    for (const json& s : states) values.insert(s[field]);
    return values;
}

} // namespace

TEST_F(KilledRun, OnTheMapNothingShownIsLost)
{
    std::vector<json> shown;
    KillThroughout(std::string("--clock ") + kClock +
                       " --scene map --wait 4 --press Pill --press RecoveryButton --press OkButton"
                       " --press CoinButton --press BuyButton1 --press StoreBuyButton --press Close"
                       " --press DailyRewardsButton --press ClaimButton --press RewardOkButton --press Close"
                       " --press LuckySpinButton --press FreeTurnButton --wait 5 --press Close --tap " +
                       LevelButton(30) + " --press PlayButton",
                   16, shown);
    // The kills fell before and after each change: the life that came back, the refill, the
    // life spent, the coins of the refill, the pack and the gift.
    EXPECT_EQ(Seen(shown, "life"), (std::set<json>{2, 3, 4, 5}));
    EXPECT_GE(Seen(shown, "playerCoin").size(), 4u);
    EXPECT_EQ(shown.back()["scene"], "play");
}

TEST_F(KilledRun, InALevelNothingShownIsLost)
{
    std::vector<json> shown;
    KillThroughout(
        std::string("--clock ") + kClock +
            " --level 30 --booster single:15 --press RowBooster --press BuyButton1 --press RowBooster"
            " --move 6:TOP --wait 3",
        12, shown);
    EXPECT_EQ(Seen(shown, "singleBreaker"), (std::set<json>{0, 1}));
    EXPECT_EQ(Seen(shown, "rowBreaker"), (std::set<json>{0, 3}));
    EXPECT_EQ(Seen(shown, "openedLevel"), (std::set<json>{30, 31}));
    // The life spent on a level the game started in comes back with the win: three, not full.
    EXPECT_EQ(Seen(shown, "life"), (std::set<json>{2, 3}));
}
