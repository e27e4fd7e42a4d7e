// The play scene from the command line: the level and board dumps, the Tiled-saved form giving
// the same board, repeatable runs, a level that cannot be loaded stopping the run with the
// loader's message, and `play N` refused before the window when level N has no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/Storage.h"
#include "support/Command.h"
#include "support/Paths.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

using Outcome = CommandOutcome;

Outcome Plumvale(const std::string& args)
{
    return RunPlumvale(args);
}

} // namespace

TEST(PlayRun, SimDumpsTheLevelAndTheBoard)
{
    const Outcome r =
        Plumvale("sim --level-file " + FixturePath("sampler.json") + " --dump level --dump board");
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    EXPECT_EQ(doc["level"]["column"], 5);
    EXPECT_EQ(doc["level"]["row"], 4);
    EXPECT_EQ(doc["level"]["target1Type"], 5);
    EXPECT_EQ(doc["level"]["usingColors"], json({1, 2, 4, 5, 6}));
    EXPECT_EQ(doc["level"]["itemLayerData"][2], 21);
    const json& board = doc["board"];
    EXPECT_EQ(board["column"], 5);
    // Five columns by four rows give 20 cells. The check is fatal because nodes[0] is read next,
    // and operator[] on a const json array does no range check.
    ASSERT_EQ(board["nodes"].size(), 20u);
    const json& first = board["nodes"][0];
    for (const char* key : {"i", "j", "tile", "waffle", "item", "color", "cage", "next"})
        EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(first["item"], 3);
    EXPECT_EQ(first["waffle"], 1);
}

TEST(PlayRun, TheTiledFormBuildsTheSameBoardAndRunsRepeat)
{
    // The sampler holds placeholder pieces that are drawn at random, so the three runs need one
    // seed to be comparable.
    const Outcome a = Plumvale("sim --seed 5 --level-file " + FixturePath("sampler.json") + " --dump board");
    const Outcome b =
        Plumvale("sim --seed 5 --level-file " + FixturePath("sampler_tiled.json") + " --dump board");
    const Outcome again =
        Plumvale("sim --seed 5 --level-file " + FixturePath("sampler.json") + " --dump board");
    ASSERT_EQ(a.status, 0) << a.err;
    // The output is compared as text, so a difference in key order or number format fails as well
    // as a different piece.
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.out, again.out);
}

TEST(PlayRun, AMalformedOrMissingLevelStopsTheRunWithTheLoadersMessage)
{
    // The process id in the name keeps test processes running side by side from sharing a file.
    const fs::path bad = fs::temp_directory_path() / ("plumvale-bad-" + std::to_string(::getpid()) + ".json");
    std::string text = pv::ReadWholeFile(FixturePath("sampler.json")).value_or("");
    // Both quoted names are 16 characters long. Renaming the key leaves valid JSON, so the run
    // fails on the missing property and not on parsing. The fixture must contain the key: if find
    // returned npos, replace would throw std::out_of_range.
    text.replace(text.find("\"cookies_weight\""), 16, "\"cookie_weights\"");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(bad) << text;
    const Outcome r = Plumvale("sim --level-file " + bad.string() + " --dump board");
    fs::remove(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(
        r.err.find("Can not load level data: " + bad.string() + ": property \"cookies_weight\" is missing"),
        std::string::npos)
        << r.err;

    const Outcome missing = Plumvale("sim --level 98765");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Can not load level data: Levels/98765"), std::string::npos) << missing.err;
}

TEST(PlayRun, PlayingALevelWithoutAFileIsRefusedInOneLineBeforeAnyWindow)
{
    const Outcome r = Plumvale("play 101"); // the game ships levels 1 to 100
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // rfind with start position 0 can match only at the very beginning, so this is a starts-with
    // test.
    EXPECT_EQ(r.err.rfind("plumvale: level 101 has no level file (", 0), 0u) << r.err;
}
