// A level played from the same seed with the same inputs ends the same at any frame rate: the
// bot's plays of a few levels (specials and their combinations, boosters, obstacles, gingerbread
// and collectibles, the bonus phase) are played again by the sim at 20, 60 and 144 frames a
// second, and their moves' reports, state and board compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "progress/NrbfString.h"
#include "support/Command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

struct Case
{
    const char* name;
    int level, seed;
    std::map<std::string, int> holds; // the in-play boosters the player holds, by the bot's names
    bool combination;                 // a play swaps two specials together
};

const Case kCases[] = {
    {"TutorialAndBonusPhase", 1, 7, {}, false},
    {"SpecialsAndCombinations", 6, 9, {}, true},
    {"ChocolateAndRockCandy", 9, 1, {}, false},
    {"GingerbreadAndCollectibles", 10, 3, {}, false},
    // The player also holds boosters the bar does not show before levels 15 and 18: unused.
    {"RowBoosterAndCages", 12, 2, {{"row", 2}, {"column", 2}, {"rainbow", 2}}, false},
    {"EveryInPlayBooster",
     30,
     2,
     {{"single", 1}, {"row", 1}, {"column", 1}, {"rainbow", 1}, {"oven", 1}},
     false},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int kRuns = 3;

// What the run ended with, without the frames and seconds it took to get there. Nor the cheering
// popup: whether one still shows hangs on how long each move took to make after the board was
// ready, which a frame rate changes as a player's hand does, and it changes nothing in the game.
json Ending(const json& doc)
{
    json state = doc["state"];
    state.erase("frames");
    state.erase("time");
    state.erase("showingInspiringPopup");
    for (const char* cheer : {"AmazingPopup(Clone)", "ExcellentPopup(Clone)", "GreatPopup(Clone)"})
        if (state.value("popup", "") == cheer) state.erase("popup");
    return {{"moves", doc.value("moves", json())},
            {"boosters", doc.value("boosters", json())},
            {"state", state},
            {"board", doc["board"]}};
}

class FrameRate : public ::testing::TestWithParam<Case>
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-frame-rate-" + std::to_string(::getpid()));
    void TearDown() override { fs::remove_all(dir); }

    // A fresh data folder whose player holds the case's boosters, as the bot's player does.
    std::string Data()
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string stock;
        for (const char* name : {"single", "row", "column", "rainbow", "oven"})
        {
            const auto held = GetParam().holds.find(name);
            stock += "\"" + std::string(name) +
                     "_breaker\":" + std::to_string(held == GetParam().holds.end() ? 0 : held->second) + ",";
        }
        std::ofstream(dir / "cookie.dat", std::ios::binary) << WriteNrbfString(
            R"({"player_coin":0,"opened_level":1,)" + stock +
            R"("begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,"level_statistics":[]})");
        return " --data-dir " + dir.string();
    }
};

} // namespace

TEST_P(FrameRate, TheBotsPlaysEndTheSameAt20_60And144FramesASecond)
{
    const Case& c = GetParam();
    const std::string level = " --level " + std::to_string(c.level);
    std::string holds;
    for (const auto& [name, count] : c.holds) holds += " --booster " + name + ":" + std::to_string(count);
    const CommandOutcome bot = RunPlumvale("bot" + level + " --seed " + std::to_string(c.seed) + holds +
                                           " --runs " + std::to_string(kRuns) + " --moves --jobs 1");
    ASSERT_EQ(bot.status, 0) << bot.err;
    const json summary = json::parse(bot.out);
    ASSERT_EQ(summary["plays"].size(), static_cast<size_t>(kRuns));
    bool bonusPhase = false, combination = false;
    for (const json& play : summary["plays"])
    {
        std::string run = "sim" + level + " --seed " + std::to_string(play["seed"].get<int>());
        for (const json& word : play["inputs"]) run += " " + word.get<std::string>();
        run += " --dump state --dump board";
        json first;
        for (const int fps : {60, 20, 144})
        {
            const CommandOutcome r = RunPlumvale(run + Data() + " --fps " + std::to_string(fps));
            ASSERT_EQ(r.status, 0) << run << " --fps " << fps << ": " << r.err;
            const json doc = json::parse(r.out);
            // The bot played it at 60: the sim agrees with the bot at every rate.
            EXPECT_EQ(doc["state"]["score"], play["score"]) << run << " --fps " << fps;
            const json ending = Ending(doc);
            if (first.is_null())
            {
                first = ending;
                continue;
            }
            EXPECT_EQ(ending, first) << run << " --fps " << fps << "\n" << json::diff(first, ending).dump();
        }
        // A won level with moves left plays them in the bonus phase.
        int swaps = 0;
        for (const json& move : first["moves"])
        {
            swaps += move["outcome"] == "swapped";
            combination = combination || move.contains("combo");
        }
        bonusPhase = bonusPhase || (play["won"] == true && swaps < summary["moves"].get<int>());
    }
    EXPECT_TRUE(bonusPhase) << "none of the plays reached the bonus phase";
    EXPECT_TRUE(combination || !c.combination) << "none of the plays swapped two specials together";
}

INSTANTIATE_TEST_SUITE_P(Levels, FrameRate, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param)
                         { return std::string(param.param.name); });
