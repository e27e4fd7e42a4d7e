// Recordings and replays: a sim run (swaps, taps, presses, clock steps) replays to the same
// output; a play on real time, as the window records it (frames of uneven length, a pause, the
// system clock, quitting), replays headless to the same end; a changed level file or another
// build is said, and a replay that ends otherwise fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/BotPolicy.h"
#include "app/CommandLine.h"
#include "app/Dumps.h"
#include "app/Game.h"
#include "app/HeadlessMoves.h"
#include "app/PlayRun.h"
#include "app/Replay.h"
#include "board/Board.h"
#include "platform/Engine.h"
#include "platform/Storage.h"
#include "support/Command.h"
#include "support/Paths.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

class Replay : public ::testing::Test
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-replay-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // The bot's swaps for one run of the level, as sim options.
    static std::string BotMoves(const std::string& level, int seed)
    {
        const CommandOutcome bot =
            RunPlumvale("bot " + level + " --runs 1 --moves --seed " + std::to_string(seed));
        EXPECT_EQ(bot.status, 0) << bot.err;
        const json doc = json::parse(bot.out);
        std::string moves;
        for (const json& input : doc["plays"][0]["inputs"]) moves += " " + input.get<std::string>();
        return moves;
    }
};

// A platform on real time, as the window's: the frames last unevenly long, the bot's swaps come
// through the pointer, the game is paused and resumed once, and it quits after a few swaps.
class RealTimePlatform : public pv::PlatformBackend
{
  public:
    explicit RealTimePlatform(pv::Engine& e) : engine(e) {}
    void PollEvents() override
    {
        Board* board = plumvale::PlayBoard();
        const uint64_t frame = engine.time.frameCount;
        if (frame == 150) engine.Pause(true);
        if (frame == 170) engine.Pause(false);
        if (board && moves.Made() == moves.Count() && board->IsStill() && moves.Count() < 3)
            if (const auto swaps = LegalSwaps(*board); !swaps.empty())
                moves.Add({board->NodeOrder(swaps[0].i, swaps[0].j), SwapDirectionName(swaps[0].direction)});
        moves.BeforeFrame(board);
        if (moves.Made() == 3 && !engine.quitRequested) engine.NotifyQuit();
        real += 0.011 + 0.007 * static_cast<double>(frame / 10 % 5); // runs of 11 to 39 ms frames
    }
    double RealSeconds() override { return real; }
    plumvale::HeadlessMoves moves{{}};

  private:
    pv::Engine& engine;
    double real = 0;
};

} // namespace

TEST_F(Replay, ASimRunReplaysToTheSameOutput)
{
    struct Case
    {
        const char* name;
        std::string args;
    } cases[] = {
        {"swaps", "sim --level 8 --seed 4" + BotMoves("--level 8", 4) + " --dump board --dump state"},
        {"presses and clock steps", "sim --scene map --clock 2026-07-01T10:00:00 --press CoinButton "
                                    "--advance-clock 1500 --wait 2 --dump ui "
                                    "--dump state"},
    };
    for (const Case& c : cases)
    {
        const std::string recording = Path("run.rec");
        const CommandOutcome sim = RunPlumvale(c.args + " --record " + recording);
        ASSERT_EQ(sim.status, 0) << c.name << ": " << sim.err;
        const CommandOutcome replay = RunPlumvale("replay " + recording);
        EXPECT_EQ(replay.status, 0) << c.name << ": " << replay.err;
        EXPECT_EQ(replay.err, "") << c.name;
        EXPECT_EQ(replay.out, sim.out) << c.name;
    }
}

TEST_F(Replay, APlayOnRealTimeReplaysHeadlessToTheSameEnd)
{
    plumvale::RegisterGame();
    plumvale::Options o;
    o.mode = plumvale::Options::Mode::Play;
    o.level = 8; // a level without a tutorial, whose overlays would hold the swaps
    o.scene = plumvale::kPlayScene;
    plumvale::SetCurrentOptions(o);
    plumvale::TakeCommandLineLevelAgain();
    json played;
    {
        pv::EngineOptions e;
        e.virtualTime = false;
        pv::Engine engine(e);
        RealTimePlatform real(engine);
        plumvale::Recorder recorder;
        plumvale::RecordingPlatform recording(real, engine, recorder);
        engine.platform = &recording;
        recorder.Begin(engine, o, true);
        engine.LoadSceneNow(plumvale::kPlayScene);
        for (int k = 0; k < 60 * 120 && !engine.quitRequested; ++k)
        {
            engine.Step(recorder.NextFrameLength(real.RealSeconds()));
            recorder.AfterFrame(engine);
            real.moves.AfterFrame(plumvale::PlayBoard());
        }
        ASSERT_TRUE(engine.quitRequested);
        played = plumvale::Dump(engine, "state");
        EXPECT_EQ(played["moveLeft"].get<int>(), 25 - 3);
        std::string error;
        ASSERT_TRUE(recorder.Write(engine, Path("window.rec"), json::object(), error)) << error;
        engine.platform = nullptr;
    }
    const json file = json::parse(pv::ReadWholeFile(Path("window.rec")).value_or("{}"));
    EXPECT_EQ(file["mode"], "play");
    EXPECT_NE(file["lengths"].get<std::string>().find('*'),
              std::string::npos); // uneven frames, run-length coded
    const CommandOutcome replay = RunPlumvale("replay " + Path("window.rec"));
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(json::parse(replay.out)["state"], played);
}

TEST_F(Replay, AChangedLevelFileOrAnotherBuildIsSaidAndADifferentEndFails)
{
    const std::string level = Path("level.json");
    fs::copy_file(SourceDir() + "/assets/Levels/8.json", level);
    const std::string recording = Path("run.rec");
    const CommandOutcome sim = RunPlumvale("sim --level-file " + level + " --seed 2" +
                                           BotMoves("--level-file " + level, 2) + " --record " + recording);
    ASSERT_EQ(sim.status, 0) << sim.err;

    // Another build: said, and the game still plays the same.
    json doc = json::parse(pv::ReadWholeFile(recording).value_or("{}"));
    doc["build"] = "0123abcd";
    std::ofstream(Path("other.rec")) << doc.dump();
    const CommandOutcome other = RunPlumvale("replay " + Path("other.rec"));
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_NE(other.err.find("was recorded by another build"), std::string::npos) << other.err;
    EXPECT_EQ(other.out, sim.out);

    // The level with two moves fewer: said, and the end differs.
    std::string text = pv::ReadWholeFile(level).value_or("");
    json levelDoc = json::parse(text);
    levelDoc["properties"]["moves"] = levelDoc["properties"]["moves"].get<int>() - 2;
    std::ofstream(level) << levelDoc.dump();
    const CommandOutcome changed = RunPlumvale("replay " + recording);
    EXPECT_EQ(changed.status, 1);
    EXPECT_NE(changed.err.find("the level file " + level + " has changed"), std::string::npos) << changed.err;
    EXPECT_NE(changed.err.find("the replay ended otherwise than the recording did"), std::string::npos)
        << changed.err;

    std::ofstream(Path("not.rec")) << "{\"moves\": 3}";
    const CommandOutcome notOne = RunPlumvale("replay " + Path("not.rec"));
    EXPECT_EQ(notOne.status, 1);
    EXPECT_NE(notOne.err.find("is not a recording"), std::string::npos) << notOne.err;
}
