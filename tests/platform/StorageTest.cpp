// The settings store and the data folder: surviving a restart, atomic writes, damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Storage.h"

using namespace pv;
namespace fs = std::filesystem;

namespace
{
struct TempDir
{
    fs::path path;
    TempDir()
    {
        char tmpl[] = "/tmp/plumvale-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};
} // namespace

TEST(Settings, SurviveARestartOfTheGame)
{
    TempDir dir;
    {
        EngineOptions o;
        o.dataDir = dir.path;
        Engine e(o);
        PlayerPrefs::SetInt("coins", 42);
        PlayerPrefs::SetFloat("timer", 1.5f);
        PlayerPrefs::SetString("when", "12/23/2026 10:00:00");
        PlayerPrefs::SetInt("gone", 1);
        PlayerPrefs::DeleteKey("gone");
        e.Step(); // the store is flushed at the end of a frame that changed it
    }
    EngineOptions o;
    o.dataDir = dir.path;
    Engine e(o);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("timer"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("when"), "12/23/2026 10:00:00");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("timer", 3), 3); // a key of another type reads as the default
}

TEST(Settings, ADamagedFileIsSetAsideAndTheGameRunsOn)
{
    TempDir dir;
    std::ofstream(dir.path / "settings.json") << "{ not json";
    EngineOptions o;
    o.dataDir = dir.path;
    Engine e(o);
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    EXPECT_TRUE(e.log.Contains("unreadable"));
    EXPECT_TRUE(fs::exists(dir.path / "settings.json.bad"));
}

TEST(DataFiles, WholeFileWritesSurviveACrashBeforeTheRename)
{
    TempDir dir;
    Engine e;
    DataFolder folder(dir.path);
    ASSERT_TRUE(folder.WriteAll("save.dat", "first"));
    AtomicWriteFault::crashBeforeRename = true;
    EXPECT_FALSE(folder.WriteAll("save.dat", "second, torn"));
    EXPECT_EQ(folder.ReadAll("save.dat").value(), "first");
    ASSERT_TRUE(folder.WriteAll("save.dat", "third"));
    EXPECT_EQ(folder.ReadAll("save.dat").value(), "third");
    EXPECT_FALSE(folder.ReadAll("missing.dat").has_value());
    EXPECT_TRUE(folder.Rename("save.dat", "kept.dat"));
    EXPECT_FALSE(folder.Exists("save.dat"));
    EXPECT_EQ(folder.ReadAll("kept.dat").value(), "third");
}

TEST(DataFiles, AFolderInMemoryBehavesAlike)
{
    Engine e;
    DataFolder memory;
    EXPECT_TRUE(memory.WriteAll("a", "1"));
    AtomicWriteFault::crashBeforeRename = true;
    EXPECT_FALSE(memory.WriteAll("a", "2"));
    EXPECT_EQ(memory.ReadAll("a").value(), "1");
    EXPECT_TRUE(memory.Rename("a", "b"));
    EXPECT_FALSE(memory.Exists("a"));
    EXPECT_TRUE(memory.Remove("b"));
}
