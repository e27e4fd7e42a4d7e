// The score server client and our own score server together, through the real libcurl backend:
// uploads, the own record and its reconciliation both ways, the friends' records, a wrong
// secret, a server that has gone, the access token checked against a graph service, and HTTPS
// with its certificate checked. Skipped when python3 (or, for HTTPS, openssl) is missing.
// Most tests run the server as for clients that send no access token (--no-token-check).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "progress/GameData.h"
#include "platform/CurlHttp.h"
#include "platform/Engine.h"
#include "platform/Http.h"
#include "services/WWWServer.h"
#include "support/CannedHttpServer.h"
#include "support/ScoreServerProcess.h"
#include "support/TestWorld.h"

using namespace pv;

namespace
{

const std::string kSecret = "orchardkey";

struct EndToEnd : ::testing::Test
{
    TestWorld w;
    CurlHttp* curl = nullptr;
    WWWServer* server = WWWServer::instance;
    std::unique_ptr<ScoreServerProcess> scores;

    void UseCurl(const std::string& caFile = {})
    {
        CurlHttp::Settings s;
        s.connectTimeoutSeconds = 5;
        s.timeoutSeconds = 10;
        s.caFile = caFile;
        std::string why;
        auto backend = CurlHttp::Open(s, why);
        ASSERT_TRUE(backend) << why;
        curl = backend.get();
        w.engine.http.SetBackend(std::move(backend));
    }
    void PointAt(const std::string& base)
    {
        server->secretKey = kSecret;
        server->addScoreURL = base + "/gildenfen/score/addscore.php?";
        server->highscoreURL = base + "/gildenfen/score/getscore.php?";
    }
    // Runs a request routine on the server component, and what it starts, to the end: frames
    // go on while the worker waits for the real server.
    void Run(Routine routine)
    {
        RoutineHandle running = server->StartCoroutine(std::move(routine));
        for (int k = 0; k < 100 && (running.Running() || w.engine.http.InFlight() > 0); ++k)
        {
            curl->WaitForAnswer(1.0);
            w.Step();
        }
        ASSERT_FALSE(running.Running());
        ASSERT_EQ(w.engine.http.InFlight(), 0u);
    }
    // Our server over plain HTTP, and the client pointed at it.
    bool StartServer(const std::vector<std::string>& args = {"--no-token-check"})
    {
        scores = std::make_unique<ScoreServerProcess>(kSecret, args);
        if (!scores->Running()) return false;
        UseCurl();
        PointAt(scores->Base());
        return curl != nullptr;
    }
    GameData& Data() const { return *GameData::instance; }
};

#define REQUIRE_PYTHON()                                                                                  \
    if (!ScoreServerProcess::PythonAvailable()) GTEST_SKIP() << "python3 is missing: the score server cannot run"

} // namespace

TEST_F(EndToEnd, UploadsQueriesAndReconcilesWithOurServer)
{
    REQUIRE_PYTHON();
    ASSERT_TRUE(StartServer()) << scores->failure;

    // The server knows nothing yet: the local best goes up.
    Data().SaveLevelStatistics(3, 500, 2);
    Run(server->GetMyScoreStar("1001", 3));
    EXPECT_EQ(server->myScore, 500);
    Run(server->GetMyScoreStar("1001", 3));
    EXPECT_EQ(server->myScore, 500);
    EXPECT_EQ(server->myStar, 2);

    // Two friends have records, a third has none.
    Run(server->PostScoreStar("1002", 3, 800, 3));
    Run(server->PostScoreStar("1003", 3, 250, 1));
    Run(server->PostScoreStar("1003", 4, 9999, 3)); // another level
    Run(server->GetFriendScoresStars({"1002", "1003", "1004"}, 3));
    EXPECT_EQ(server->friendScores, (std::vector<std::pair<uint64_t, uint64_t>>{{1002, 800}, {1003, 250}}));

    // A better result played elsewhere comes down and is kept locally.
    Run(server->PostScoreStar("1001", 3, 900, 3));
    Run(server->GetMyScoreStar("1001", 3));
    EXPECT_EQ(server->myScore, 900);
    EXPECT_EQ(Data().GetLevelScore(3), 900);
    EXPECT_EQ(Data().GetLevelStar(3), 3);

    // A better local result goes up.
    Data().SaveLevelStatistics(3, 1200, 3);
    Run(server->GetMyScoreStar("1001", 3));
    EXPECT_EQ(server->myScore, 1200);
    Run(server->GetMyScoreStar("1001", 3));
    EXPECT_EQ(server->myScore, 1200);
    EXPECT_EQ(server->myStar, 3);

    EXPECT_FALSE(w.engine.log.Contains("There was an error"));
}

TEST_F(EndToEnd, AWrongSecretIsRefusedAndAServerThatHasGoneIsAnError)
{
    REQUIRE_PYTHON();
    ASSERT_TRUE(StartServer()) << scores->failure;
    server->secretKey = "notthekey1";
    Run(server->PostScoreStar("1001", 3, 500, 2));
    EXPECT_TRUE(w.engine.log.Contains("There was an error posting the high score: HTTP 403"));
    Run(server->GetFriendScoresStars({"1001"}, 3));
    EXPECT_TRUE(w.engine.log.Contains("There was an error getting friend high scores: HTTP 403"));

    server->secretKey = kSecret;
    Run(server->GetFriendScoresStars({"1001"}, 3));
    EXPECT_TRUE(server->friendScores.empty()); // the refused upload left nothing behind

    scores->Stop();
    Data().SaveLevelStatistics(3, 700, 1);
    Run(server->GetMyScoreStar("1001", 3));
    EXPECT_TRUE(w.engine.log.Contains("There was an error getting my high score: "));
    EXPECT_EQ(server->myScore, 700);
}

TEST_F(EndToEnd, AnUploadIsTakenOnlyForTheUserItsAccessTokenBelongsTo)
{
    REQUIRE_PYTHON();
    // The graph service answers that every token is user 1001's.
    CannedHttpServer graph(CannedHttpServer::Reply("200 OK", R"({"id": "1001"})"));
    ASSERT_TRUE(StartServer({"--graph-url", graph.Url(""), "--token-cache-seconds", "0"})) << scores->failure;

    Run(server->PostScoreStar("1001", 3, 500, 2, "tok/1001&x="));
    EXPECT_FALSE(w.engine.log.Contains("There was an error"));
    ASSERT_EQ(graph.RequestLines().size(), 1u);
    EXPECT_TRUE(graph.RequestLines()[0].starts_with("GET /me?fields=id&access_token=tok%2F1001%26x%3D "))
        << graph.RequestLines()[0];

    // Another player's id with that token, or no token at all, writes nothing.
    for (const std::string& id : {std::string("1002"), std::string("1001")})
    {
        w.engine.log.Clear();
        Run(server->PostScoreStar(id, 3, 900, 3, id == "1002" ? "tok/1001&x=" : ""));
        EXPECT_TRUE(w.engine.log.Contains("There was an error posting the high score: HTTP 403")) << id;
    }
    Run(server->GetFriendScoresStars({"1001", "1002"}, 3));
    EXPECT_EQ(server->friendScores, (std::vector<std::pair<uint64_t, uint64_t>>{{1001, 500}}));
}

TEST_F(EndToEnd, HttpsIsOnlySpokenWithAServerWhoseCertificateChecksOut)
{
    REQUIRE_PYTHON();
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is missing: no certificate";
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("plumvale-tls-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    // Two self-signed certificates: one for the address the client asks for, one for another name.
    for (const std::string& name : {std::string("right"), std::string("wrong")})
    {
        const std::string alt = name == "right" ? "IP:127.0.0.1" : "DNS:elsewhere.example";
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=scores -addext "
                                 "subjectAltName=" + alt + " -keyout " + dir + "/" + name + ".key -out " + dir +
                                 "/" + name + ".pem >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
    }
    struct Case
    {
        const char* cert;
        bool trusted;
        bool works;
    };
    const Case cases[] = {
        {"right", true, true},
        {"right", false, false}, // not in the system's store
        {"wrong", true, false},  // trusted, but for another host
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.cert) + (c.trusted ? " trusted" : " untrusted"));
        const std::string cert = dir + "/" + c.cert + ".pem";
        ScoreServerProcess tls(kSecret, {"--certfile", cert, "--keyfile", dir + "/" + c.cert + ".key",
                                         "--no-token-check"});
        ASSERT_TRUE(tls.Running()) << tls.failure;
        ASSERT_TRUE(tls.Base().starts_with("https://"));
        UseCurl(c.trusted ? cert : "");
        PointAt(tls.Base());
        w.engine.log.Clear();
        Run(server->PostScoreStar("1001", 3, 500, 2));
        EXPECT_EQ(w.engine.log.Contains("There was an error posting the high score: "), !c.works);
        EXPECT_TRUE(c.works || w.engine.log.Contains("SSL")); // refused for its certificate
    }
    std::filesystem::remove_all(dir);
}
