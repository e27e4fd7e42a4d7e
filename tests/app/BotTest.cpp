// The bot: its summary, runs that the sim plays again from their seeds and swaps, the same
// summary however many workers share the runs, the greedy choice, its usage errors, boosters it
// is given, and the difficulty report of a range of levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/Bot.h"
#include "app/BotPolicy.h"
#include "app/Game.h"
#include "app/PlayRun.h"
#include "board/Board.h"
#include "board/Item.h"
#include "level/LevelLoader.h"
#include "platform/Storage.h"
#include "progress/GameData.h"
#include "progress/NrbfString.h"
#include "support/Boards.h"
#include "support/Command.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

// Takes the seed and the inputs that --moves adds to each play, hands them to a separate sim run,
// and expects the same score and the same ending. A bot run that depended on anything besides its
// seed and inputs would differ here.
TEST(Bot, EveryRunPlaysAgainInTheSimFromItsSeedAndSwaps)
{
    const CommandOutcome r = RunPlumvale("bot --level 8 --runs 4 --seed 3 --moves --jobs 2");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["level"], 8);
    EXPECT_EQ(doc["runs"], 4);
    EXPECT_EQ(doc["policy"], "greedy");
    // The four star counts are tallied over won runs alone, so together they make the number of
    // wins, not the number of runs.
    const json& stars = doc["stars"];
    EXPECT_EQ(stars[0].get<int>() + stars[1].get<int>() + stars[2].get<int>() + stars[3].get<int>(),
              doc["wins"].get<int>());
    EXPECT_DOUBLE_EQ(doc["winRate"].get<double>(), doc["wins"].get<int>() / 4.0);
    ASSERT_EQ(doc["plays"].size(), 4u);
    ASSERT_EQ(doc["targetsLeft"].size(), 2u); // level 8's two targets
    for (const json& play : doc["plays"])
    {
        std::string args = "sim --level 8 --seed " + std::to_string(play["seed"].get<uint64_t>());
        // The inputs are already command-line words, so they are joined with spaces in their
        // recorded order and need no translation.
        for (const json& input : play["inputs"]) args += " " + input.get<std::string>();
        const CommandOutcome sim = RunPlumvale(args + " --dump state");
        ASSERT_EQ(sim.status, 0) << sim.err;
        const json state = json::parse(sim.out)["state"];
        EXPECT_EQ(state["score"], play["score"]) << "seed " << play["seed"];
        EXPECT_EQ(state["popup"], play["won"].get<bool>() ? "WinPopup(Clone)" : "LosePopup(Clone)");
    }
    // Run n plays with the first seed plus n: from --seed 3, the four plays have seeds 3, 4, 5 and
    // 6, listed in that order even though two workers shared them.
    EXPECT_EQ(doc["plays"][0]["seed"], 3);
    EXPECT_EQ(doc["plays"][3]["seed"], 6);
}

// Compares the whole printed text, so neither the order of the plays nor the worker count may leak
// into it. The random policy is the stricter choice here, as its draws must also come out the same
// on one worker or three.
TEST(Bot, TheSummaryIsTheSameWhateverTheWorkers)
{
    const CommandOutcome one = RunPlumvale("bot --level 4 --runs 6 --policy random --jobs 1");
    const CommandOutcome three = RunPlumvale("bot --level 4 --runs 6 --policy random --jobs 3");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, three.out);
    EXPECT_EQ(json::parse(one.out)["policy"], "random");
}

// Status 2 marks a command line the bot does not accept, status 1 a level that fails to load. In
// both cases standard output stays empty, so a script never reads half a summary.
TEST(Bot, UsageErrorsAndALevelThatCannotBePlayed)
{
    struct Case
    {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"bot --runs 5", 2, "bot needs --level N, --level-file PATH or --levels A-B"},
        {"bot --level 3 --policy clever", 2, "unknown policy 'clever'"},
        {"bot --level 3 --runs 0", 2, "--runs needs a whole number"},
        {"bot --level 3 --frames 10", 2, "unknown option --frames"},
        {"bot --level-file /nonexistent/12.json --runs 2", 1, "Can not load level data"},
    };
    for (const Case& c : cases)
    {
        const CommandOutcome r = RunPlumvale(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST(Bot, TheGreedyChoiceServesTheTargets)
{
    // Two swaps make a line of three: one lines up green beside the chocolate the level asks
    // for, the other blue in the bottom row.
    TestWorld w;
    // Swapping the y at row 1, column 2 with the g below it gives g g g next to c2; swapping the o
    // at row 3, column 2 with the b on its right gives b b b in the bottom row.
    LevelText level = GridText({"r y p o r", "g g y c2 b", "p o g y o", "b b o b p"});
    level.properties["target_1"] = "12,2";
    ASSERT_TRUE(w.Load(level.Build()));
    Board& board = w.Build();
    // With exactly two legal swaps, ruling out the first leaves a single answer, which makes the
    // second choice below certain.
    ASSERT_EQ(LegalSwaps(board).size(), 2u);
    // The result must not hang on the policy's seed, so several are tried and each has to give the
    // same two choices in the same order.
    for (uint64_t seed = 1; seed <= 5; ++seed)
    {
        BotPolicy greedy(BotPolicy::Kind::Greedy, seed);
        PlayerSwap chosen{};
        ASSERT_TRUE(greedy.Choose(board, w.Loader(), {}, chosen));
        EXPECT_EQ(std::tuple(chosen.i, chosen.j, chosen.direction), std::tuple(1, 2, SWAP_DIRECTION::BOTTOM));
        // A swap the board moved back is not tried again.
        EXPECT_TRUE(greedy.Choose(board, w.Loader(), {chosen}, chosen));
        EXPECT_EQ(std::tuple(chosen.i, chosen.j, chosen.direction), std::tuple(3, 2, SWAP_DIRECTION::RIGHT));
    }
}

// The last argument of LinesOfSwap picks one of its two ways of searching; both must return equal
// lines for the same swap.
TEST(Bot, OnABoardWithoutLinesASwapsLinesAreThoseThroughItsTwoCells)
{
    // Walking out from the two cells finds what walking the whole board does, with holes,
    // blockers, breakers, a cage, a rainbow and pieces being cleared about, for every swap and at
    // the edges.
    int boards = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        TestWorld w(seed);
        Board& board = BuildGrid(w,
                                 {"? ? ? ? ? ? g|", "? ? @ ? ? m ?", "? . ? ? ? ? ?", "? ? r* c2 ? b# ?",
                                  "? ? ? ? ? ? ?", "y- ? ? ? kb ? ?"},
                                 "1,1,1,1,0,0");
        Scramble(board, 4, 2);
        // A line already on the board need not pass through the swapped cells, so the two searches
        // may rightly differ there; such boards are left out.
        if (!board.GetMatches(FIND_DIRECTION::NONE, 3).empty()) continue;
        board.state = GAME_STATE::WAITING_USER_SWAP;
        board.lockSwap = false;
        ++boards;
        // The grid has 6 rows and 7 columns, so these ranges start one cell outside each edge and
        // end one cell outside the other, which covers swaps that begin or end off the board.
        for (int i = -1; i <= 6; ++i)
            for (int j = -1; j <= 7; ++j)
                for (SWAP_DIRECTION d : {SWAP_DIRECTION::RIGHT, SWAP_DIRECTION::BOTTOM, SWAP_DIRECTION::LEFT})
                    EXPECT_EQ(LinesOfSwap(board, {i, j, d}, true), LinesOfSwap(board, {i, j, d}, false))
                        << seed << ": " << i << ", " << j;
    }
    // Guards against an empty pass: if nearly every seed were skipped for having lines, the
    // comparisons above would prove little.
    EXPECT_GE(boards, 3);
}

TEST(Bot, TheReportOfARangeDrawsTheCurveAndTablesIt)
{
    // The process id in the name keeps test processes running side by side out of each other's
    // report folder.
    const std::string dir = ::testing::TempDir() + "plumvale-report-" + std::to_string(::getpid());
    const CommandOutcome r = RunPlumvale("bot --levels 6-8 --runs 3 --jobs 2 --report " + dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    ASSERT_EQ(doc["levels"].size(), 3u);
    EXPECT_EQ(doc["levels"][2]["level"], 8);
    EXPECT_EQ(doc["levels"][2]["mechanics"],
              json({"cage", "marshmallow", "shape pass-through", "marshmallow supply"}));
    const std::string png = pv::ReadWholeFile(dir + "/difficulty.png").value_or("");
    // These eight bytes open every PNG file. A missing picture reads as an empty string and fails
    // here too.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const std::string md = pv::ReadWholeFile(dir + "/difficulty.md").value_or("");
    EXPECT_NE(md.find("| 8 | 9 x 9 | 5 | 25 | 12 marshmallow, 7 cages |"), std::string::npos) << md;
    std::filesystem::remove_all(dir);
}

// Each run is given one column booster and must use it once; the recorded inputs then carry the
// booster and the moves in the order they were made, which the sim needs to reach the same score.
TEST(Bot, BoostersItIsGivenAreUsedThroughTheBarAndPlayAgainInTheSim)
{
    const CommandOutcome r =
        RunPlumvale("bot --level 15 --booster column --runs 2 --seed 4 --moves --jobs 2");
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path dir = fs::temp_directory_path() / ("plumvale-bot-boosters-" + std::to_string(::getpid()));
    const json doc = json::parse(r.out);
    for (const json& play : doc["plays"])
    {
        std::string args = "sim --level 15 --seed " + std::to_string(play["seed"].get<uint64_t>());
        int boosters = 0;
        for (const json& input : play["inputs"])
        {
            args += " " + input.get<std::string>();
            boosters += input == "--booster";
        }
        EXPECT_EQ(boosters, 1) << play["inputs"];
        // The sim's player holds the same column booster.
        fs::remove_all(dir);
        // The folder is made anew for each play because the sim saves the stock it has left: a
        // second replay on the same file would start without the booster.
        fs::create_directories(dir);
        std::ofstream(dir / "cookie.dat", std::ios::binary) << WriteNrbfString(
            R"({"player_coin":0,"opened_level":1,"single_breaker":0,"row_breaker":0,"column_breaker":1,)"
            R"("rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,)"
            R"("level_statistics":[]})");
        const CommandOutcome sim = RunPlumvale(args + " --data-dir " + dir.string() + " --dump state");
        ASSERT_EQ(sim.status, 0) << sim.err;
        EXPECT_EQ(json::parse(sim.out)["state"]["score"], play["score"]);
    }
    fs::remove_all(dir);
}

// Works inside the test process rather than through the command line, so it can look at the
// board's pieces and the stored stock directly.
TEST(Bot, ABeginBoosterIsChosenForTheLevelAndTakenFromTheStock)
{
    plumvale::RegisterGame();
    plumvale::BotLevel level;
    level.number = 20;
    plumvale::BotHelp help;
    help.stock[BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER] = 1;
    plumvale::LevelGame game(level, 3, help);
    ASSERT_EQ(game.failure, "");
    // The board is inspected only after the engine has stepped, and before any swap, so the
    // rainbow counted below comes from the start of the level and not from play.
    game.engine.Steps(2);
    int rainbows = 0;
    // The list can hold empty handles, so each is tested before its type is read.
    for (const pv::Handle<Item>& piece : plumvale::PlayBoard()->GetListItems())
        rainbows += piece && piece->type == ITEM_TYPE::COOKIE_RAINBOW;
    EXPECT_EQ(rainbows, 1);
    EXPECT_EQ(GameData::instance->beginRainbow, 0);
}
