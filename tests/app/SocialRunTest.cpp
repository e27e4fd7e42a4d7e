// The social features end to end: the built game, headless on the network, against our own
// graph service and score server started as child processes. A player logs in through the
// sim's presses, sees a friend's better score on the level popup, gets the log-in coins, wins
// the level, and the server holds the new best; the next start is still logged in and ranks the
// new score under the friend's. Skipped when python3 is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/CurlHttp.h"
#include "platform/Md5.h"
#include "support/Boards.h"
#include "support/Command.h"
#include "support/Paths.h"
#include "support/ScoreServerProcess.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{

const std::string kSecret = "orchardkey";

// One answer of a real server, waited for.
pv::HttpAnswer Fetch(const std::string& url)
{
    std::string why;
    auto web = pv::CurlHttp::Open(why);
    if (!web) return {"", why, ""};
    web->Start(1, url);
    web->WaitForAnswer(20);
    std::vector<std::pair<uint64_t, pv::HttpAnswer>> answers;
    web->Collect(answers);
    return answers.empty() ? pv::HttpAnswer{"", "no answer", ""} : answers[0].second;
}

class SocialRun : public ::testing::Test
{
  protected:
    fs::path dir = fs::temp_directory_path() / ("plumvale-social-" + std::to_string(::getpid()));
    std::unique_ptr<ScoreServerProcess> servers;

    void SetUp() override
    {
        if (!ScoreServerProcess::PythonAvailable())
            GTEST_SKIP() << "python3 is missing: the servers cannot run";
        servers = std::make_unique<ScoreServerProcess>(kSecret, std::vector<std::string>{}, true);
        ASSERT_TRUE(servers->Running()) << servers->failure;
        // The game's assets, with its settings pointed at the two servers; the adverts are
        // offline so the banner covers nothing the presses need.
        fs::create_directories(dir / "assets");
        for (const auto& entry : fs::directory_iterator(SourceDir() + "/assets"))
            if (entry.path().filename() != "Tuning")
                fs::create_directory_symlink(fs::canonical(entry.path()),
                                             dir / "assets" / entry.path().filename());
        fs::copy(SourceDir() + "/assets/Tuning", dir / "assets" / "Tuning");
        const fs::path tuning = dir / "assets" / "Tuning";
        std::ofstream(tuning / "social.json")
            << json{{"graphURL", servers->GraphBase()}, {"players", {"Ada", "Gus"}}};
        std::ofstream(tuning / "scoreserver.json")
            << json{{"secretKey", kSecret},
                    {"addScoreURL", servers->Base() + "/gildenfen/score/addscore.php?"},
                    {"highscoreURL", servers->Base() + "/gildenfen/score/getscore.php?"}};
        std::ofstream(tuning / "adverts.json") << R"({"houseAdverts": {"offline": true}})";
        ::setenv("PLUMVALE_ASSETS", (dir / "assets").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv("PLUMVALE_ASSETS");
        servers.reset();
        fs::remove_all(dir);
    }

    json Sim(const std::string& args)
    {
        const CommandOutcome r =
            RunPlumvale("sim --network --data-dir " + (dir / "data").string() + " " + args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.err;
        return r.status == 0 ? json::parse(r.out) : json();
    }
    std::string Upload(const std::string& id, int level, int score, const std::string& token)
    {
        const std::string n = std::to_string(level), s = std::to_string(score);
        return Fetch(servers->Base() + "/gildenfen/score/addscore.php?fb_id=" + id + "&level=" + n +
                     "&score=" + s + "&star=1&hash=" + pv::Md5Hex(id + n + s + kSecret) +
                     "&access_token=" + token)
            .text;
    }
    std::string Record(const std::string& id, int level)
    {
        const std::string n = std::to_string(level);
        return Fetch(servers->Base() + "/gildenfen/score/getscore.php?fb_ids=" + id + "&level=" + n +
                     "&hash=" + pv::Md5Hex(n + kSecret))
            .text;
    }
};

std::string TextOf(const json& ui, const std::string& path)
{
    for (const json& o : ui["objects"])
        if (o["path"] == path && o.contains("text")) return o["text"];
    return "(none)";
}

// The centre of level 1's button on the map, as --tap takes it.
std::string LevelOne(const json& ui)
{
    for (const json& o : ui["objects"])
        if (o["path"] == "Canvas/ScrollView/Content/Levels/Level 1/Button")
        {
            const json& r = o["rect"];
            return std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + "," +
                   std::to_string(r[1].get<double>() + r[3].get<double>() / 2);
        }
    return "0,0";
}

const std::string kPanel = "Canvas/LevelPopup(Clone)/Leaderboard/";

} // namespace

TEST_F(SocialRun, LogInSeeAFriendsBetterScoreWinAndTheServerHoldsTheBest)
{
    ASSERT_EQ(Upload("1002", 1, 90000, "tok-bram-1002"), "ok"); // Bram, Ada's friend, has played level 1
    const std::string level1 = LevelOne(Sim("--scene map --dump ui")["ui"]);

    // Log in as Ada on level 1's popup: Bram's better score above hers, and the log-in coins.
    const json first = Sim("--scene map --tap " + level1 +
                           " --press LoginButton --press LoginAsAda --wait 4 --dump ui --dump state");
    EXPECT_EQ(TextOf(first["ui"], kPanel + "Row1/Name"), "1. Bram");
    EXPECT_EQ(TextOf(first["ui"], kPanel + "Row1/Score"), "90000");
    EXPECT_EQ(TextOf(first["ui"], kPanel + "Row2/Name"), "2. Ada");
    EXPECT_EQ(TextOf(first["ui"], kPanel + "Row2/Score"), "0");
    EXPECT_EQ(first["state"]["playerCoin"], 50);

    // Win level 1 in a later run, still logged in: the stored best goes up with Ada's token.
    LevelText t = GridText({"b b r", "g g b", "r y o"});
    t.properties["moves"] = "3";
    t.properties["target_1"] = "2,3,1";
    const std::string levelFile = (dir / "1.json").string();
    std::ofstream(levelFile) << t.Build();
    // The file is level 1's, so level 1's tutorial opens it; the player skips it.
    const json won =
        Sim("--level-file " + levelFile + " --press SkipButton --move 5:TOP --wait 2 --dump state")["state"];
    EXPECT_EQ(won["popup"], "WinPopup(Clone)");
    const int score = won["score"];
    ASSERT_GT(score, 0);
    EXPECT_EQ(Record("1001", 1),
              "1001_" + std::to_string(score) + "_" + std::to_string(won["star"].get<int>()));

    // Back on the map the next day: still logged in, the new best under Bram's.
    // (Level 2 is the current level now: the map centres it, so level 1 has moved.)
    const json again = Sim("--scene map --tap " + LevelOne(Sim("--scene map --dump ui")["ui"]) +
                           " --wait 4 --dump ui --dump state");
    EXPECT_EQ(TextOf(again["ui"], kPanel + "Row1/Name"), "1. Bram");
    EXPECT_EQ(TextOf(again["ui"], kPanel + "Row2/Name"), "2. Ada");
    EXPECT_EQ(TextOf(again["ui"], kPanel + "Row2/Score"), std::to_string(score));
    EXPECT_EQ(again["state"]["playerCoin"], won["playerCoin"]); // the log-in coins came once
}

TEST_F(SocialRun, ServersThatHaveGoneAreSaidOnThePopupAndTheRunGoesOn)
{
    const std::string level1 = LevelOne(Sim("--scene map --dump ui")["ui"]);
    Sim("--scene map --tap " + level1 + " --press LoginButton --press LoginAsGus --wait 3");
    servers->Stop();
    const json ui = Sim("--scene map --tap " + level1 + " --wait 3 --dump ui")["ui"];
    EXPECT_EQ(TextOf(ui, kPanel + "StatusText"), "Your friends can't be reached right now");
    EXPECT_EQ(ui["popups"], json::array({"LevelPopup(Clone)"}));
}
