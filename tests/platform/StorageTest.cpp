// The settings store and the data folder: surviving a restart, atomic writes, damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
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
// Changes the settings in its Update and at the end of the frame, the way the game's screens do.
struct Changer : Component
{
    int frame = 0;
    void Update() override
    {
        PlayerPrefs::SetInt("shown", ++frame);
        StartCoroutine(AtTheEnd(frame));
    }
    static Routine AtTheEnd(int frame)
    {
        co_await WaitEndOfFrame();
        PlayerPrefs::SetInt("after", frame);
    }
};

// What the settings file holds each time a frame is drawn.
struct FileAtDrawing : RenderBackend
{
    std::string path;
    std::vector<int> shown;
    void Present(const DrawList&) override
    {
        SettingsStore onDisk;
        onDisk.Open(path);
        shown.push_back(onDisk.GetInt("shown"));
    }
};

} // namespace

// A frame's changes are on disk before it is drawn, and those made after the drawing before the
// frame ends: a game killed while a frame is shown, or between frames, loses nothing it showed.
TEST(Settings, AFramesChangesAreOnDiskBeforeItIsShownAndBeforeItEnds)
{
    TempDir dir;
    EngineOptions o;
    o.dataDir = dir.path;
    Engine e(o);
    FileAtDrawing screen;
    screen.path = (dir.path / "settings.json").string();
    e.renderer = &screen;
    GameObject::Create("screen")->AddComponent<Changer>();
    e.Steps(3);
    e.renderer = nullptr;
    EXPECT_EQ(screen.shown, (std::vector<int>{1, 2, 3}));
    SettingsStore onDisk;
    onDisk.Open(screen.path);
    EXPECT_EQ(onDisk.GetInt("after"), 3);
    EXPECT_FALSE(e.settings.Dirty());
}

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

// Whatever stands where the settings file should be is set aside under a name of its own, and
// the game runs on with empty settings that it saves again.
TEST(Settings, ADamagedFileIsSetAsideAndTheGameRunsOn)
{
    using Make = void (*)(const fs::path&);
    const std::pair<Make, const char*> cases[] = {
        {[](const fs::path& p) { std::ofstream(p) << "{ not json"; }, "(not JSON)"},
        {[](const fs::path& p) { std::ofstream(p) << "[1, 2]"; }, "(not a JSON object)"},
        {[](const fs::path& p) { fs::create_directories(p / "inside"); }, "(not a regular file)"},
        {[](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "(not a regular file)"},
    };
    TempDir dir;
    const fs::path file = dir.path / "settings.json";
    int n = 0;
    for (auto [make, reason] : cases)
    {
        SCOPED_TRACE(reason);
        make(file);
        EngineOptions o;
        o.dataDir = dir.path;
        Engine e(o);
        const std::string aside = file.string() + ".damaged-" + std::to_string(++n);
        EXPECT_TRUE(e.log.Contains(std::string("is unreadable ") + reason + "; it is kept as " + aside));
        EXPECT_TRUE(fs::exists(aside));
        PlayerPrefs::SetInt("x", n);
        e.Step();
        SettingsStore stored;
        stored.Open(file);
        EXPECT_EQ(stored.GetInt("x"), n);
        fs::remove(file);
    }
    EXPECT_TRUE(fs::is_directory(dir.path / "settings.json.damaged-3" / "inside"));
}

TEST(Settings, AnEntryThatCannotBeKeptIsDroppedAndLogged)
{
    TempDir dir;
    std::ofstream(dir.path / "settings.json") << R"({"kept": {"type": "int", "value": 3},
        "word": {"type": "int", "value": "x"}, "bare": 5, "huge": {"type": "int", "value": 4294967296},
        "odd": {"type": "bool", "value": true}})";
    EngineOptions o;
    o.dataDir = dir.path;
    Engine e(o);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 3);
    EXPECT_EQ(e.settings.All().size(), 1u);
    const std::string file = (dir.path / "settings.json").string();
    for (const char* line : {"the entry \"word\" is dropped: its value \"x\" is not of its type \"int\"",
                             "the entry \"bare\" is dropped: it is not a {\"type\", \"value\"} pair",
                             "the entry \"huge\" is dropped: its value 4294967296 is no 32-bit int",
                             "the entry \"odd\" is dropped: its value true is not of its type \"bool\""})
        EXPECT_TRUE(e.log.Contains("settings file " + file + ": " + std::string(line))) << line;
}

// A write that fails (here a folder stands where the temporary file goes, as unwritable as a
// read-only folder) is logged once and tried again at the next change, never every frame.
TEST(Settings, AFailedWriteIsTriedAgainAtTheNextChangeOnly)
{
    TempDir dir;
    EngineOptions o;
    o.dataDir = dir.path;
    Engine e(o);
    fs::create_directories(dir.path / "settings.json.tmp" / "inside");
    auto failures = [&]
    {
        return std::count_if(e.log.Lines().begin(), e.log.Lines().end(),
                             [](const std::string& l)
                             { return l.find("settings.json.tmp") != std::string::npos; });
    };
    PlayerPrefs::SetInt("a", 1);
    e.Steps(600);
    EXPECT_EQ(failures(), 1);
    ASSERT_TRUE(e.settings.Failure());
    EXPECT_EQ(e.settings.Failure()->code, EISDIR);
    PlayerPrefs::SetInt("a", 2); // tried again, failing the same way: not logged again
    e.Steps(60);
    EXPECT_EQ(failures(), 1);

    fs::remove_all(dir.path / "settings.json.tmp");
    PlayerPrefs::SetInt("a", 3);
    e.Step();
    EXPECT_FALSE(e.settings.Failure());
    EXPECT_TRUE(e.log.Contains("is saved again"));
    SettingsStore stored;
    stored.Open((dir.path / "settings.json").string());
    EXPECT_EQ(stored.GetInt("a"), 3);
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
