// Boosters from the command line: `--booster NAME:ORDER[:ORDER]` presses the bar's button and taps
// the cells as a player would, in order with the moves; what became of each use is reported, the
// stocks and the armed booster are in the state dump, and a booster the player cannot use stops
// the run with one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "progress/NrbfString.h"
#include "support/Boards.h"
#include "support/Command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

class BoostersRun : public ::testing::Test
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-boosters-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir / "data"); }
    void TearDown() override { fs::remove_all(dir); }

    // The level as a file; a file named by a number plays as that level.
    std::string Level(const std::vector<std::string>& rows, const std::string& name = "level")
    {
        const std::string path = (dir / (name + ".json")).string();
        std::ofstream(path) << GridText(rows).Build();
        return path;
    }
    // A data folder whose player holds these stocks of the single, row, column, rainbow and oven.
    std::string Stocks(int single, int row, int column, int rainbow, int oven)
    {
        const std::string payload = R"({"player_coin":0,"opened_level":30,"single_breaker":)" +
                                    std::to_string(single) + R"(,"row_breaker":)" + std::to_string(row) +
                                    R"(,"column_breaker":)" + std::to_string(column) +
                                    R"(,"rainbow_breaker":)" + std::to_string(rainbow) +
                                    R"(,"oven_breaker":)" + std::to_string(oven) +
                                    R"(,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,)"
                                    R"("level_statistics":[]})";
        std::ofstream(dir / "data" / "cookie.dat", std::ios::binary) << WriteNrbfString(payload);
        return " --data-dir " + (dir / "data").string();
    }
    std::string StoredPayload() const
    {
        std::ifstream in(dir / "data" / "cookie.dat", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        return ReadNrbfString(bytes, why).value_or(why);
    }
};

int ColourAt(const json& doc, int order)
{
    return doc["board"]["nodes"][static_cast<size_t>(order)]["color"];
}

} // namespace

TEST_F(BoostersRun, BoostersAreUsedFromTheBarInOrderWithTheMoves)
{
    // No line can form after the oven's swap or the single breaker's clear, whatever drops in;
    // the purples on the right keep a move on the board, so it is never reshuffled.
    const std::string level = Level({"b g r y p", "y o b g p", "r y g p b"}, "corners");
    const CommandOutcome r = RunPlumvale("sim --level-file " + level + Stocks(2, 0, 0, 0, 1) +
                                         " --booster oven:0:10 --booster single:7 --dump board --dump state");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["boosters"], json::parse(R"([{"booster": "oven", "cells": [0, 10], "outcome": "used"},
                                                {"booster": "single", "cells": [7], "outcome": "used"}])"));
    EXPECT_EQ(ColourAt(doc, 0), 5) << "the oven swapped the red and the blue";
    EXPECT_EQ(ColourAt(doc, 10), 1);
    EXPECT_EQ(ColourAt(doc, 7), 5) << "the single breaker cleared the blue; the red above fell";
    const int kept[][2] = {{1, 2}, {3, 6},  {4, 4},  {5, 6},  {6, 3}, {8, 2},
                           {9, 4}, {11, 6}, {12, 2}, {13, 4}, {14, 1}};
    for (const auto& [order, colour] : kept) EXPECT_EQ(ColourAt(doc, order), colour) << "cell " << order;
    EXPECT_EQ(doc["state"]["moveLeft"], 20);
    EXPECT_EQ(doc["state"]["booster"], 0);
    EXPECT_EQ(doc["state"]["ovenTouchItem"], -1);
    EXPECT_EQ(doc["state"]["ovenBreaker"], 0);
    EXPECT_EQ(doc["state"]["singleBreaker"], 1);
    EXPECT_NE(StoredPayload().find(R"("single_breaker":1,"row_breaker":0,"column_breaker":0,)"
                                   R"("rainbow_breaker":0,"oven_breaker":0)"),
              std::string::npos);

    // After a move, in the order given: the booster waits for the board to settle.
    const CommandOutcome ordered = RunPlumvale("sim --level-file " + level + Stocks(1, 0, 0, 0, 0) +
                                               " --move 13:RIGHT --booster single:0 --dump state");
    ASSERT_EQ(ordered.status, 0) << ordered.err;
    const json after = json::parse(ordered.out);
    EXPECT_EQ(ordered.out, after.dump(1) + "\n"); // the moves' report among the others as one document
    EXPECT_EQ(after["moves"][0]["outcome"], "swapped");
    EXPECT_EQ(after["boosters"][0]["outcome"], "used");
    EXPECT_EQ(after["state"]["moveLeft"], 19);
    EXPECT_EQ(after["state"]["singleBreaker"], 0);

    // A piece the booster does not take leaves it armed, and the stock as it was.
    const std::string blocked = Level({"b g c1 y", "y o b g"}, "blocked");
    const CommandOutcome armed = RunPlumvale("sim --level-file " + blocked + Stocks(0, 0, 0, 1, 0) +
                                             " --booster rainbow:2 --dump state");
    ASSERT_EQ(armed.status, 0) << armed.err;
    const json state = json::parse(armed.out);
    EXPECT_EQ(state["boosters"][0]["outcome"], "armed");
    EXPECT_EQ(state["state"]["booster"], 4);
    EXPECT_EQ(state["state"]["rainbowBreaker"], 1);
}

TEST_F(BoostersRun, ABoosterThePlayerCannotUseStopsTheRunWithOneLine)
{
    const std::string level = Level({"b g r y", "y o b g"});
    const std::string twelve = Level({"b g r y", "y o b g"}, "12");
    const struct
    {
        std::string args;
        int status;
        const char* says;
    } cases[] = {
        {"--level-file " + level + " --booster row:3", 1, "--booster row:3: the row booster has no stock"},
        {"--level-file " + twelve + Stocks(1, 1, 1, 1, 1) + " --booster oven:0:7", 1,
         "the oven booster is not offered on level 12 (it is from level 25)"},
        {"--level-file " + level + " --booster oven:3", 2, "--booster oven needs two cell indexes"},
        {"--level-file " + level + " --booster row:1:2", 2, "--booster row needs one cell index"},
        {"--level-file " + level + " --booster hammer:3", 2, "unknown booster 'hammer'"},
        {"--level-file " + level + " --booster column:8", 2, "names cell 8, outside the 4 x 2 board"},
    };
    for (const auto& c : cases)
    {
        const CommandOutcome r = RunPlumvale("sim " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}
