// The command line and the files it touches: level files that are no levels, data folders the
// game cannot use, and writes that fail (/dev/full stands for a full disk). Each ends the run
// with status 1 and one line on standard error; none hangs or aborts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Storage.h"
#include "support/Command.h"
#include "support/LevelText.h"

namespace fs = std::filesystem;

namespace
{

class FilesRun : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/plumvale-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    static void ExpectOneLineError(const CommandOutcome& r, const std::string& message)
    {
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("plumvale: " + message, 0), 0u) << r.err;
    }

    fs::path dir;
};

} // namespace

TEST_F(FilesRun, ALevelFileThatIsNoLevelEndsTheRun)
{
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    LevelText two(4, 4);
    two.properties["cookies"] = "1,1,0,0,0,0";
    std::ofstream(dir / "two.json") << two.Build();
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/zero", "not a regular file"},
        {(dir / "pipe.json").string(), "not a regular file"},
        {(dir / "folder.json").string(), "not a regular file"},
        {(dir / "two.json").string(), "pieces are drawn from 2 colours"},
    };
    for (const auto& [path, fault] : cases)
    {
        SCOPED_TRACE(path);
        const CommandOutcome r = RunPlumvale("sim --level-file " + path);
        ExpectOneLineError(r, "Can not load level data: " + path + ": ");
        EXPECT_NE(r.err.find(fault), std::string::npos) << r.err;
    }
}

TEST_F(FilesRun, AnUnusableDataFolderIsRefusedAtStart)
{
    std::ofstream(dir / "file") << "x";
    const std::pair<std::string, const char*> cases[] = {
        {"/dev/null", "/dev/null is not a folder"},
        {(dir / "file").string(), "is not a folder"},
        {(dir / "file" / "below").string(), "cannot create the folder"},
        {"/proc/plumvale-data", "cannot create the folder /proc/plumvale-data"},
    };
    for (const auto& [folder, why] : cases)
    {
        SCOPED_TRACE(folder);
        for (const char* command : {"sim --frames 1", "shot --frames 1 --out "})
        {
            const std::string out = std::string(command).find("shot") == 0 ? (dir / "x.png").string() : "";
            const CommandOutcome r = RunPlumvale(std::string(command) + out + " --data-dir " + folder);
            ExpectOneLineError(r, "unusable --data-dir: ");
            EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
        }
    }
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(FilesRun, AWriteThatFailsIsAnError)
{
    // The picture, to a full disk.
    CommandOutcome r = RunPlumvale("shot --scene start --frames 1 --out /dev/full");
    ExpectOneLineError(r, "cannot write the picture /dev/full: ");
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;

    // The printed document, to a full disk.
    const std::string err = (dir / "err").string();
    const std::string sim = std::string(PLUMVALE_EXE) + " sim --frames 1 > /dev/full 2> " + err;
    const int raw = std::system(sim.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_EQ(pv::ReadWholeFile(err).value_or(""), "plumvale: cannot write the standard output\n");

    // The game data, when every write of it fails (a folder stands where its temporary file goes).
    fs::create_directories(dir / "data" / "cookie.dat.tmp" / "inside");
    r = RunPlumvale("sim --frames 1 --data-dir " + (dir / "data").string());
    ExpectOneLineError(r, "the game's files are not saved: cannot write " + (dir / "data").string() +
                              "/cookie.dat.tmp: Is a directory");
}
