// The daily gift and the lucky wheel from outside, as a new player meets them on the map: each
// run is a new start of the game on the same data folder, with the clock where the test puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <cstdlib>
#include <unistd.h>

#include "support/Command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

struct Player
{
    explicit Player(const std::string& name = "player")
        : folder(fs::temp_directory_path() / ("plumvale-gifts-" + name + "-" + std::to_string(getpid())))
    {
        fs::remove_all(folder);
    }
    fs::path folder;
    ~Player() { fs::remove_all(folder); }

    // The run's outcome on this player's data, at this clock, from the map.
    CommandOutcome On(const std::string& clock, const std::string& inputs) const
    {
        return RunPlumvale("sim --data-dir " + folder.string() + " --clock " + clock + " --scene map " + inputs +
                           " --dump state");
    }
    json State(const std::string& clock, const std::string& inputs) const
    {
        const CommandOutcome r = On(clock, inputs);
        EXPECT_EQ(r.status, 0) << inputs << "\n" << r.err;
        return r.status == 0 ? json::parse(r.out)["state"] : json();
    }
};

int Stock(const json& state)
{
    int sum = 0;
    for (const char* k : {"singleBreaker", "rowBreaker", "columnBreaker", "rainbowBreaker", "ovenBreaker",
                          "beginFiveMoves", "beginRainbow", "beginBombBreaker"})
        sum += state[k].get<int>();
    return sum;
}

} // namespace

TEST(GiftsRun, TheFirstDaysGiftIsPaidOnceAndTheNextComesTheNextDay)
{
    const Player p;
    const std::string claim = "--press DailyRewardsButton --press ClaimButton";
    EXPECT_EQ(p.State("2026-06-01T09:00", claim)["playerCoin"], 10);
    // Later the same day there is nothing to claim: the popup shows its countdown instead.
    const CommandOutcome again = p.On("2026-06-01T20:00", claim);
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("ClaimButton"), std::string::npos) << again.err;
    EXPECT_EQ(p.State("2026-06-02T09:00", claim)["playerCoin"], 10 + 15);
}

TEST(GiftsRun, TheWheelTurnsOnceForFreeAndAgainADayLater)
{
    const Player p;
    const std::string spin = "--press LuckySpinButton --press FreeTurnButton --wait 6";
    const json first = p.State("2026-06-01T09:00", spin);
    const int won = first["playerCoin"].get<int>() + Stock(first);
    EXPECT_GT(won, 0) << "every sector pays something";
    const CommandOutcome soon = p.On("2026-06-02T08:59:30", spin);
    EXPECT_EQ(soon.status, 1) << "the free turn comes back after 24 hours, not before (a press looks for its button for 10 s)";
    const json next = p.State("2026-06-02T09:00:01", spin);
    EXPECT_GT(next["playerCoin"].get<int>() + Stock(next), won);
}

TEST(GiftsRun, AGameStoppedInTheMiddleOfATurnPaysItsPrizeOnceWhenTheMapStartsAgain)
{
    const std::string clock = "2026-06-01T09:00";
    const Player whole("whole"), stopped("stopped");
    const json started = whole.State(clock, "--press LuckySpinButton --press FreeTurnButton");
    const int spinAt = started["frames"];
    const json paid = whole.State(clock, "--wait 1");
    const int prize = paid["playerCoin"].get<int>() + Stock(paid);
    ASSERT_GT(prize, 0);

    // The same turn (same seed, same taps), the game killed a second into it.
    ::setenv("PLUMVALE_KILL_AT_FRAME", std::to_string(spinAt + 60).c_str(), 1);
    const CommandOutcome killed = stopped.On(clock, "--press LuckySpinButton --press FreeTurnButton --wait 10");
    ::unsetenv("PLUMVALE_KILL_AT_FRAME");
    ASSERT_NE(killed.status, 0) << "killed mid-turn";
    const json back = stopped.State(clock, "--wait 1");
    EXPECT_EQ(back["playerCoin"].get<int>() + Stock(back), prize) << "the turn's prize, once";
    const json later = stopped.State(clock, "--wait 1");
    EXPECT_EQ(later["playerCoin"].get<int>() + Stock(later), prize) << "and never again";
}
