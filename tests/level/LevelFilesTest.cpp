// The game's own level files: every numbered and classic level loads, its board matches the file
// cell by cell, and each copy saved back by the Tiled map editor builds the same board.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/Dumps.h"
#include "board/Board.h"
#include "level/LevelLoader.h"
#include "support/Paths.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

// The iterator does not descend into subfolders, so Classic is listed on its own. A folder that
// does not exist adds nothing, which leaves the list empty rather than throwing.
std::vector<fs::path> LevelFiles()
{
    std::vector<fs::path> files;
    for (const fs::path& dir :
         {fs::path(PLUMVALE_ASSETS_DIR) / "Levels", fs::path(PLUMVALE_ASSETS_DIR) / "Levels" / "Classic"})
        if (fs::is_directory(dir))
            for (auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration order is unspecified; sorting makes runs visit the files in the same
    // order.
    std::sort(files.begin(), files.end());
    return files;
}

// Both ends are included, so the test relies on the numeric order of the enum values between first
// and last.
bool Within(int t, ITEM_TYPE first, ITEM_TYPE last)
{
    return t >= Value(first) && t <= Value(last);
}

// What a cell's piece may be for the piece code the file put there.
bool PieceFits(int built, ITEM_TYPE code, const LevelLoader& level)
{
    // A random code in the file is settled during the build, so only membership of its group can
    // be checked; any other code must come through unchanged.
    switch (code)
    {
        case ITEM_TYPE::COOKIE_RAMDOM:
            return std::find(level.usingCookies.begin(), level.usingCookies.end(), ItemType(built)) !=
                   level.usingCookies.end();
        case ITEM_TYPE::GINGERBREAD_RANDOM:
            return Within(built, ITEM_TYPE::GINGERBREAD_1, ITEM_TYPE::GINGERBREAD_6);
        case ITEM_TYPE::ROCK_CANDY_RANDOM:
            return Within(built, ITEM_TYPE::ROCK_CANDY_1, ITEM_TYPE::ROCK_CANDY_6);
        default:
            return built == Value(code);
    }
}

// Holds the dumps by value, so they can be compared after the world that produced them is gone.
struct Built
{
    json level, board;
};

// Both files of a pair are built with the same default seed, so random pieces do not make equal
// levels differ. The load check is an EXPECT because ASSERT needs a void function; after a failed
// load the build still goes ahead.
Built BuildFile(const fs::path& file, uint64_t seed = 1)
{
    TestWorld w(seed);
    EXPECT_TRUE(w.Loader().LoadLevelFile(file.string())) << w.Loader().loadFailure;
    w.Build();
    return {plumvale::Dump(w.engine, "level"), plumvale::Dump(w.engine, "board")};
}

} // namespace

TEST(LevelFiles, EveryLevelLoadsAndItsBoardMatchesTheFile)
{
    const auto files = LevelFiles();
    if (files.empty()) GTEST_SKIP() << "no level files under assets/Levels yet";
    for (const fs::path& file : files)
    {
        TestWorld w;
        ASSERT_TRUE(w.Loader().LoadLevelFile(file.string())) << w.Loader().loadFailure;
        const LevelLoader& l = w.Loader();
        Board& board = w.Build();
        const json dump = plumvale::Dump(w.engine, "board");
        // This has to stop the test on a mismatch, since the loop below indexes nodes up to this
        // count.
        ASSERT_EQ(dump["nodes"].size(), static_cast<size_t>(l.column * l.row)) << file;
        for (int k = 0; k < l.column * l.row; ++k)
        {
            const json& n = dump["nodes"][k];
            const std::string where = file.filename().string() + " cell " + std::to_string(k);
            // Cells run row by row: with 9 columns, k = 20 is row 2, column 2.
            EXPECT_EQ(n["i"], k / l.column) << where;
            EXPECT_EQ(n["j"], k % l.column) << where;
            EXPECT_EQ(n["tile"], static_cast<int>(l.tileLayerData[k])) << where;
            EXPECT_EQ(n["waffle"], static_cast<int>(l.waffleLayerData[k])) << where;
            EXPECT_EQ(n["cage"], static_cast<int>(l.cageLayerData[k])) << where;
            // Only these two tile types may hold a piece; on any other tile the dump must show
            // item 0, whatever the item layer says.
            const bool storable =
                l.tileLayerData[k] == TILE_TYPE::LIGHT_TILE || l.tileLayerData[k] == TILE_TYPE::DARD_TILE;
            if (storable)
                EXPECT_TRUE(PieceFits(n["item"], l.itemLayerData[k], l)) << where << ": " << n["item"];
            else
                EXPECT_EQ(n["item"], 0) << where;
        }
        EXPECT_EQ(board.nodes.size(), static_cast<size_t>(l.column * l.row));
    }
}

TEST(LevelFiles, TiledSavedCopiesBuildTheSameBoard)
{
    const fs::path saved = fs::path(SourceDir()) / "tests" / "level" / "tiled_saved";
    if (!fs::is_directory(saved)) GTEST_SKIP() << "no Tiled-saved copies yet";
    int compared = 0;
    for (auto& e : fs::directory_iterator(saved))
    {
        if (e.path().extension() != ".json") continue;
        const std::string stem = e.path().stem().string();
        // A leading C sends the lookup to the Classic folder, so C12 is compared with
        // Levels/Classic/C12.json.
        const fs::path original = fs::path(PLUMVALE_ASSETS_DIR) / "Levels" /
                                  (stem[0] == 'C' ? "Classic/" + stem + ".json" : stem + ".json");
        if (!fs::exists(original)) continue;
        const Built a = BuildFile(original), b = BuildFile(e.path());
        EXPECT_EQ(a.board, b.board) << e.path();
        // The dumps in a and b are const, so the number is erased from copies.
        json la = a.level, lb = b.level;
        la.erase("level"); // a copy outside the numbered folder may take another number
        lb.erase("level");
        EXPECT_EQ(la, lb) << e.path();
        ++compared;
    }
    // Without this, a run that compared nothing would count as a pass.
    if (compared == 0) GTEST_SKIP() << "no Tiled-saved copy has its original here";
}
