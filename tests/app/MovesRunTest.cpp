// Headless moves from the command line: each move goes through the pointer like a player's, its
// outcome is reported, bad moves are usage errors, and a script ends the same at any frame rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "support/Boards.h"
#include "support/Command.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

using Outcome = CommandOutcome;

class MovesRun : public ::testing::Test
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-moves-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    std::string Level(const std::vector<std::string>& rows, const std::string& colours = "1,1,1,1,1,1")
    {
        const std::string path = (dir / "level.json").string();
        std::ofstream(path) << GridText(rows, colours).Build();
        return path;
    }

    static Outcome Plumvale(const std::string& args) { return RunPlumvale(args); }
};

std::vector<std::string> Outcomes(const json& doc)
{
    std::vector<std::string> list;
    for (const json& m : doc["moves"]) list.push_back(m["outcome"]);
    return list;
}

} // namespace

TEST_F(MovesRun, EachMoveIsReportedAndRefusedOnesDoNotStopTheRun)
{
    const std::string level = Level({"b g o .", "r b b c2", "p y p g"});
    const Outcome r = Plumvale("sim --level-file " + level +
                               " --move 3:LEFT --move 7:TOP --move 6:RIGHT --move 8:RIGHT --move 0:BOTTOM"
                               " --dump board --dump state");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    // The report is written as text beside the dumps: the document reads as the tree would print.
    EXPECT_EQ(r.out, doc.dump(1) + "\n");
    EXPECT_EQ(Outcomes(doc), (std::vector<std::string>{"no piece", "not movable", "neighbour cannot move",
                                                       "moved back", "swapped"}));
    // The one swap that made a line spent the only move it cost.
    EXPECT_EQ(doc["state"]["moveLeft"], 19);
    EXPECT_EQ(doc["state"]["state"], 1);
    EXPECT_EQ(doc["state"]["lockSwap"], false);
    for (const char* key :
         {"score", "star", "dropTime", "destroyingItems", "droppingItems", "flyingItems", "matching"})
        EXPECT_TRUE(doc["state"].contains(key)) << key;
    EXPECT_TRUE(doc["board"]["nodes"][0].contains("next"));
}

TEST_F(MovesRun, AMoveOutsideTheBoardOrAnUnknownDirectionIsAUsageError)
{
    const std::string level = Level({"b g o", "r b b"});
    Outcome r = Plumvale("sim --level-file " + level + " --move 6:TOP");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("outside the 3 x 2 board"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    r = Plumvale("sim --level-file " + level + " --move 1:UP");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown direction"), std::string::npos) << r.err;
}

TEST_F(MovesRun, AScriptEndsTheSameAtAnyFrameRate)
{
    const std::string level = Level({"b g o b y", "r b b g o", "p y p g r", "g o y o b", "b r g r y"});
    const std::string moves =
        " --move 0:BOTTOM --move 13:LEFT --move 22:TOP --move 18:RIGHT --dump board --dump state";
    json boards[3];
    const int rates[] = {20, 60, 144};
    for (int k = 0; k < 3; ++k)
    {
        const Outcome r =
            Plumvale("sim --seed 4 --fps " + std::to_string(rates[k]) + " --level-file " + level + moves);
        ASSERT_EQ(r.status, 0) << r.err;
        const json doc = json::parse(r.out);
        boards[k] = {doc["board"], doc["moves"], doc["state"]["score"], doc["state"]["moveLeft"]};
    }
    EXPECT_EQ(boards[0], boards[1]);
    EXPECT_EQ(boards[1], boards[2]);
}

TEST_F(MovesRun, AScriptedLevelPlaysToItsFinalPopupAndSavesTheResult)
{
    LevelText t = WonByOneMove();
    t.properties["moves"] = "3";
    const std::string path = (dir / "level.json").string();
    std::ofstream(path) << t.Build();
    const Outcome r = Plumvale("sim --data-dir " + (dir / "data").string() + " --level-file " + path +
                               " --move 5:TOP --dump state");
    ASSERT_EQ(r.status, 0) << r.err;
    const json state = json::parse(r.out)["state"];
    EXPECT_EQ(state["popup"], "WinPopup(Clone)");
    EXPECT_EQ(state["state"], 3);    // OPENING_POPUP
    EXPECT_EQ(state["moveLeft"], 0); // the bonus phase spent the two moves left
    ASSERT_EQ(state["levelStatistics"].size(), 1u);
    EXPECT_EQ(state["levelStatistics"][0]["level_number"], 999);
    EXPECT_EQ(state["levelStatistics"][0]["level_score"], state["score"]);
    EXPECT_TRUE(fs::exists(dir / "data" / "cookie.dat"));
}

// The report of a swap's first wave, on boards whose first wave is known: the lines the swap
// lines up (longest first), the special pieces its lines mark and those it sets off, and the
// combination it is. Later waves (from the refill) are not its.
TEST_F(MovesRun, EachSwapReportsWhatItsFirstWaveLinedUpMadeAndSetOff)
{
    struct Case
    {
        std::vector<std::string> rows;
        std::string move;
        json expected; // lines, made, fired, combo
    };
    const std::vector<Case> cases = {
        // Four in the top row: a column breaker for the vertical swap.
        {{"b b r b g", "g y b y o", "p o g o p", "y g p g y"},
         "2:BOTTOM",
         {{"lines", {4}}, {"made", {"column_breaker"}}, {"fired", json::array()}}},
        // A row and a column at once, one of them through a row breaker, which goes off.
        {{"b b r b- g", "g y b y o", "p o r o p", "y g r g y"},
         "2:BOTTOM",
         {{"lines", {4, 3}}, {"made", {"column_breaker"}}, {"fired", {"row_breaker"}}}},
        // A line the level placed stands until the first swap, and counts among its lines.
        {{"b b r b g", "g y b y o", "p o g o p", "o o o g y"},
         "2:BOTTOM",
         {{"lines", {4, 3}}, {"made", {"column_breaker"}}, {"fired", json::array()}}},
        // Two breakers swapped together.
        {{"b| r- g o", "g y b y", "p o g o", "y g p g"},
         "0:RIGHT",
         {{"lines", json::array()},
          {"made", json::array()},
          {"fired", {"column_breaker", "row_breaker"}},
          {"combo", "cross"}}},
    };
    for (const Case& c : cases)
    {
        const Outcome r = Plumvale("sim --level-file " + Level(c.rows) + " --move " + c.move);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, json::parse(r.out).dump(1) + "\n") << c.move;
        json move = json::parse(r.out)["moves"][0];
        EXPECT_EQ(move["outcome"], "swapped") << c.move;
        for (const char* key : {"order", "direction", "outcome"}) move.erase(key);
        EXPECT_EQ(move, c.expected) << c.rows[0];
    }
}
