// The level validator: a sound level passes in both forms of the file; each fault of a table of
// broken levels is named with its file, the loader's refusal with its own message, a level the
// bot cannot win with the bot's tally. (The shipped levels are checked by the level_check test.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "support/Boards.h"
#include "support/Command.h"
#include "support/LevelText.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

// Gives each test an empty scratch directory, a way to build a valid level and a way to save it.
// The process id in the directory name keeps test programs running at the same time apart. Tests
// in one process share the name, so TearDown must clear the directory before the next test counts
// files in it.
class CheckLevels : public ::testing::Test
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-check-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A 7 x 7 level of random pieces with a target the bot wins easily.
    static LevelText Sound()
    {
        // Each case below spoils a fresh copy of this level, so it must pass every check by
        // itself. The target reads as kind, count, colour: "2,10,1" asks for ten cookies of colour
        // 1.
        LevelText t(7, 7);
        t.properties["target_1"] = "2,10,1";
        t.properties["moves"] = "20";
        return t;
    }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = (dir / name).string();
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the command reads it. An existing file of that name is replaced.
        std::ofstream(path) << text;
        return path;
    }
};

} // namespace

TEST_F(CheckLevels, ASoundLevelPassesInBothForms)
{
    Write("sound.json", Sound().Build());
    Write("saved.json", Sound().BuildTiledForm());
    const CommandOutcome r = RunPlumvale("check-levels " + dir.string() + " --runs 10");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The count shows that both files in the directory were read, which the exit status alone
    // would not.
    EXPECT_NE(r.out.find("2 level files checked, 0 with problems"), std::string::npos) << r.out;
}

TEST_F(CheckLevels, EachFaultIsNamedWithItsFile)
{
    struct Case
    {
        const char* name;
        // A function, so each level is built only when the loop reaches its case. Sound is static,
        // so the lambdas need no capture.
        std::function<std::string()> level;
        const char* says;
    } cases[] = {
        {"no orientation",
         []
         {
             // This fault is a missing key of the map itself, so it is made in the JSON tree and
             // not through the fields of LevelText.
             json doc = Sound().Document(false);
             doc.erase("orientation");
             return doc.dump();
         },
         "the map needs \"orientation\" (\"orthogonal\") for the map editor"},
        {"a cage in the item layer",
         []
         {
             LevelText t = Sound();
             t.items[3] = "cage_1";
             return t.Build();
         },
         "item_layer holds tiles it does not know: cage_1"},
        {"a line at the start",
         []
         {
             LevelText t = Sound();
             t.items[0] = t.items[1] = t.items[2] = "red";
             return t.Build();
         },
         "a line of three stands on the board at the start: cells 0, 1, 2"},
        {"a colour never dropped",
         []
         {
             LevelText t = Sound();
             t.properties["cookies_weight"] = "1,1,1,1,1,0"; // yellow is used, but never drawn
             t.properties["target_2"] = "2,5,6";
             return t.Build();
         },
         "target_2 wants cookies of colour 6, which the level does not drop"},
        {"more waffle than the board holds",
         []
         {
             LevelText t = Sound();
             // One waffle_2 counts as two layers, hence the "holds 2" against the ten wanted.
             t.waffles[0] = "waffle_2";
             t.properties["target_2"] = "4,10";
             return t.Build();
         },
         "target_2 wants 10 waffle layers, the board holds 2"},
        {"a score target",
         []
         {
             LevelText t = Sound();
             t.properties["target_2"] = "1,5000";
             return t.Build();
         },
         "target_2 is a score target, which play never counts"},
        {"collectibles without an exit",
         []
         {
             LevelText t = Sound();
             t.properties["target_2"] = "5,2,1";
             t.properties["collectible_max_on_board"] = "1";
             return t.Build();
         },
         "target_2: collectibles need an exit on a playable cell"},
        {"the loader refuses it",
         []
         {
             LevelText t = Sound();
             t.properties.erase("moves");
             return t.Build();
         },
         "Can not load level data"},
        {"the bot cannot win it",
         []
         {
             LevelText t = Sound();
             // The form stays valid here: only playing shows the fault, as two moves do not
             // collect sixty cookies. The tally's "of 10" comes from --runs 10 below.
             t.properties["moves"] = "2";
             t.properties["target_1"] = "2,60,1";
             return t.Build();
         },
         "the bot won 0 of 10 runs (0%), below the 10% a level must reach"},
    };
    for (const Case& c : cases)
    {
        // Every case overwrites the same file, and the command gets its path instead of the
        // directory, so the summary must count exactly one level.
        const std::string path = Write("broken.json", c.level());
        const CommandOutcome r = RunPlumvale("check-levels " + path + " --runs 10");
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.out << r.err;
        EXPECT_NE(r.out.find(path + ": " + c.says), std::string::npos) << c.name << ":\n" << r.out;
        EXPECT_NE(r.out.find("1 level files checked, 1 with problems"), std::string::npos) << c.name;
    }
}
