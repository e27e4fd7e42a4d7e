// The score server client on the table backend: the three requests as sent, the reconciliation
// of the player's own record with the local best, the friends' answers, failures and their log
// lines, the component's single instance, its settings, and the upload after a won level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "progress/GameData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Md5.h"
#include "platform/TableHttp.h"
#include "support/Links.h"
#include "services/WWWServer.h"
#include "support/Boards.h"
#include "support/TestWorld.h"

using namespace pv;

namespace
{

// Checks the score client against a table of canned answers, so that exact addresses, logged
// errors and saved records can be compared without a network. The fixture puts the table under the
// world's HTTP layer and overwrites the component's key and addresses. A test then sets answers,
// lets Run step the engine and looks at the requested addresses, the component's fields, the log
// and GameData. Uploads and queries have different bases, which is how Uploads tells them apart.
// The tests without the fixture keep the stored settings.
const std::string kAdd = "https://s/add.php?";
const std::string kGet = "https://s/get.php?";
// The own and friends' queries of level 3: the digest is MD5("3" + secret).
const std::string kLevel3 = "&level=3&hash=5ff71ad75a373b14e1f58beaf71c4f82";

// The HTTP layer takes ownership of the backend; the raw pointer handed back is for setting
// answers and reading requests, and holds only as long as that backend stays set.
TableHttp* UseTable(TestWorld& w)
{
    auto t = std::make_unique<TableHttp>();
    TableHttp* table = t.get();
    w.engine.http.SetBackend(std::move(t));
    return table;
}

struct Client : ::testing::Test
{
    // The order of these members matters: the table is installed into w, and the instance is read
    // after the world has been made.
    TestWorld w;
    TableHttp* table = UseTable(w);
    WWWServer* server = WWWServer::instance;

    void SetUp() override
    {
        // The assertion leaves SetUp before a null instance could be written through. The fixed
        // key below is what the digests spelled out in the tests were made with.
        ASSERT_NE(server, nullptr);
        server->secretKey = "testsecret";
        server->addScoreURL = kAdd;
        server->highscoreURL = kGet;
    }

    // Starts a routine on the server component and steps until it and what it started are done.
    void Run(Routine routine)
    {
        server->StartCoroutine(std::move(routine));
        // At least two frames run even with nothing in flight, and at most ten, so a request that
        // never ends cannot hang the test. An upload started by the handling of an answer is in
        // flight by then and keeps the loop going.
        for (int k = 0; k < 10 && (w.engine.http.InFlight() > 0 || k < 2); ++k) w.Step();
    }
    GameData& Data() const { return *GameData::instance; }
    std::vector<std::string> Uploads() const
    {
        // Keeps the order of sending. Queries start with kGet and so drop out.
        std::vector<std::string> out;
        for (const std::string& url : table->requested)
            if (url.starts_with(kAdd)) out.push_back(url);
        return out;
    }
};

} // namespace

TEST_F(Client, AnUploadSendsTheResultWithADigestOfTheIdLevelScoreAndSecret)
{
    // The digest is taken over "12", "3", "300" and the secret run together; the star count is
    // sent but is not part of it. No answer is set for this address, so the table lets the request
    // fail.
    Run(server->PostScoreStar("12", 3, 300, 2));
    EXPECT_EQ(table->requested,
              (std::vector<std::string>{kAdd + "fb_id=12&level=3&score=300&star=2&hash=a02dbe88fbfe9487e7196738eab7ea73"}));
    // A failed upload is logged and not tried again.
    EXPECT_TRUE(w.engine.log.Contains(
        "There was an error posting the high score: cannot reach the server (no network in this run)"));
    // Ten more frames give a retry the time to show up; the count must stay at one.
    w.Step(10);
    EXPECT_EQ(table->requested.size(), 1u);
}

TEST_F(Client, AnIdThatNeedsEscapingIsEscapedInTheQueryAndHashedAsItIs)
{
    // A space, an ampersand and a two-byte UTF-8 letter: they become %20, %26 and %C3%AB in the
    // address, while the digest takes the raw bytes.
    const std::string id = "a b&c\xc3\xab";
    Run(server->PostScoreStar(id, 3, 300, 1));
    Run(server->GetMyScoreStar(id, 3));
    ASSERT_EQ(table->requested.size(), 2u);
    EXPECT_EQ(table->requested[0],
              kAdd + "fb_id=a%20b%26c%C3%AB&level=3&score=300&star=1&hash=48536942391bcaa5cb868030f27170b9");
    // The query's digest covers just the level and the secret, so it is the same kLevel3 as for
    // any other id.
    EXPECT_EQ(table->requested[1], kGet + "fb_ids=a%20b%26c%C3%AB" + kLevel3);
}

TEST_F(Client, TheAccessTokenGoesWithUploadsEscapedAndOutsideTheDigest)
{
    const std::string upload =
        kAdd + "fb_id=12&level=3&score=300&star=2&hash=a02dbe88fbfe9487e7196738eab7ea73";
    Run(server->PostScoreStar("12", 3, 300, 2, "tok a&b=c"));
    // An empty token leaves the parameter out altogether instead of sending it without a value.
    Run(server->PostScoreStar("12", 3, 300, 2, ""));
    EXPECT_EQ(table->requested, (std::vector<std::string>{upload + "&access_token=tok%20a%26b%3Dc", upload}));

    // The uploads that the reconciliation starts carry it too; the query needs none.
    Data().SaveLevelStatistics(3, 300, 2);
    table->requested.clear();
    // The server's 100 is below the local 300, so the query is followed by an upload. The empty
    // answer set further down means no record at all and leads to the same upload.
    table->Answer(kGet + "fb_ids=12" + kLevel3, "12_100_1");
    Run(server->GetMyScoreStar("12", 3, "tok-12"));
    table->Answer(kGet + "fb_ids=12" + kLevel3, "");
    Run(server->GetMyScoreStar("12", 3, "tok-12"));
    const std::string own = kGet + "fb_ids=12" + kLevel3;
    EXPECT_EQ(table->requested, (std::vector<std::string>{own, upload + "&access_token=tok-12", own,
                                                          upload + "&access_token=tok-12"}));
}

TEST_F(Client, FriendsIdsAreJoinedInTheirOrderAsOneValue)
{
    // The repeated 12 stays in: the client does not remove duplicates from the list.
    Run(server->GetFriendScoresStars({"12", "13", "12"}, 3));
    EXPECT_EQ(table->requested, (std::vector<std::string>{kGet + "fb_ids=12_13_12" + kLevel3}));
}

TEST_F(Client, TheOwnRecordIsReconciledWithTheLocalBest)
{
    struct Case
    {
        // For each case: the local best, the server's answer, then what the component shows, what
        // is uploaded and what GameData holds afterwards. A myStar of -1 means that no answer set
        // it. With 500 and 2 stars here against "12_800_1", the component shows the server's 1
        // star, but the save takes the 800 and keeps its own 2 stars, since score and stars are
        // each kept at their best.
        const char* name;
        int localScore, localStar; // 0: never played here
        const char* answer;
        int myScore, myStar;
        std::vector<std::string> uploads;
        int savedScore, savedStar;
    };
    const std::string up500 = kAdd + "fb_id=12&level=3&score=500&star=2&hash=e370b1348a2e82fdf025121132b5a89d";
    const Case cases[] = {
        {"never played, nothing on the server", 0, 0, "", 0, -1, {}, 0, 0},
        {"nothing on the server", 500, 2, "", 500, -1, {up500}, 500, 2},
        {"the same score", 500, 2, "12_500_1", 500, 1, {}, 500, 2},
        {"the server's is better", 500, 2, "12_800_3", 800, 3, {}, 800, 3},
        {"the server's is better, with fewer stars", 500, 2, "12_800_1", 800, 1, {}, 800, 2},
        {"the local one is better", 500, 2, "12_300_1", 500, 1, {up500}, 500, 2},
        {"a line end after the answer", 500, 2, "12_500_2\n", 500, 2, {}, 500, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, the 800 saved by one case would still be the local best in the next.
        Data().levelStatistics.clear();
        if (c.localScore) Data().SaveLevelStatistics(3, c.localScore, c.localStar);
        table->requested.clear();
        // A value that no record can have, so that an answer without a record is seen to leave the
        // field alone.
        server->myStar = -1;
        table->Answer(kGet + "fb_ids=12" + kLevel3, c.answer);
        Run(server->GetMyScoreStar("12", 3));
        EXPECT_EQ(server->myScore, c.myScore);
        EXPECT_EQ(server->myStar, c.myStar);
        EXPECT_EQ(Uploads(), c.uploads);
        EXPECT_EQ(Data().GetLevelScore(3), c.savedScore);
        EXPECT_EQ(Data().GetLevelStar(3), c.savedStar);
    }
}

TEST_F(Client, AFailedOrUnreadableOwnQueryKeepsTheLocalBestAndChangesNothing)
{
    Data().SaveLevelStatistics(3, 500, 2);
    const std::string url = kGet + "fb_ids=12" + kLevel3;
    const std::string unreadable = "There was an error getting my high score: the answer is not a score record";
    struct Case
    {
        // Cases with an error fail the request itself; the others arrive but must be refused as a
        // whole. 2147483648 is one more than a 32-bit int holds. The record for x has a score that
        // would fit, so it is the id that gets it refused. A lone line end is unreadable, unlike
        // the empty answer, which means no record.
        const char* answer;
        const char* error;
        std::string logged;
    };
    const Case cases[] = {
        {"", "HTTP 500", "There was an error getting my high score: HTTP 500"},
        {"12_900", nullptr, unreadable},
        {"12_nine_3", nullptr, unreadable},
        {"12_900_7", nullptr, unreadable}, // stars the game does not have
        {"12_99999999999_3", nullptr, unreadable},
        {"12_2147483648_3", nullptr, unreadable}, // scores the game cannot make
        {"12_-5_2", nullptr, unreadable},
        {"x_2147483647_3", nullptr, unreadable}, // another user's record
        {"_900_3", nullptr, unreadable},
        {"\n", nullptr, unreadable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // Most cases expect the same message, so a line left by the case before would hide a
        // missing one.
        w.engine.log.Clear();
        table->requested.clear();
        server->myScore = server->myStar = -1;
        if (c.error) table->Fail(url, c.error);
        else table->Answer(url, c.answer);
        Run(server->GetMyScoreStar("12", 3));
        EXPECT_TRUE(w.engine.log.Contains(c.logged));
        // The score falls back to the local best, while the stars keep the -1 set above because no
        // record was read.
        EXPECT_EQ(server->myScore, 500);
        EXPECT_EQ(server->myStar, -1);
        // An unknown server record is no reason to upload: the local best goes up only after a
        // readable answer or an empty one.
        EXPECT_TRUE(Uploads().empty());
        EXPECT_EQ(Data().GetLevelScore(3), 500);
        EXPECT_EQ(Data().GetLevelStar(3), 2);
    }
}

TEST_F(Client, FriendsAnswersAreReadEntryByEntryAndAppended)
{
    using Pairs = std::vector<std::pair<uint64_t, uint64_t>>;
    struct Case
    {
        // Entries are separated by white space, and a bad one costs only itself: in "12 13_x 15_-1
        // 16_5" the last entry is still read. Ids may use the full 64 bits, so
        // 18446744073709551615 is taken and the next number is not, while scores end at
        // 2147483647.
        const char* answer;
        Pairs appended;
    };
    const Case cases[] = {
        {"12_300 13_250", {{12, 300}, {13, 250}}},
        {"12_300  ", {{12, 300}}},
        {"", {}},
        {"_7 14_70_3", {{14, 70}}},          // an entry without an id is skipped; further fields are ignored
        {"12 13_x 15_-1 16_5\n", {{16, 5}}}, // entries without both numbers are left out
        {"18446744073709551615_2147483647", {{18446744073709551615ull, 2147483647}}},
        {"18446744073709551616_1", {}},
        {"17_2147483648 18_18446744073709551615 19_4", {{19, 4}}}, // scores the game cannot make
    };
    const std::string url = kGet + "fb_ids=12_13" + kLevel3;
    Pairs expected;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        table->Answer(url, c.answer);
        Run(server->GetFriendScoresStars({"12", "13"}, 3));
        // The component does not clear friendScores between queries, so the expectation grows
        // along with it: two pairs after the first case, three after the second (12 with 300 is
        // there twice), seven after the last.
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(server->friendScores, expected); // every answer since the component was made
    }
    table->Fail(url, "HTTP 503");
    Run(server->GetFriendScoresStars({"12", "13"}, 3));
    EXPECT_TRUE(w.engine.log.Contains("There was an error getting friend high scores: HTTP 503"));
    // A failed query neither adds to the list nor empties it.
    EXPECT_EQ(server->friendScores, expected);
}

TEST_F(Client, RequestsInFlightTogetherEachHandleTheirOwnAnswer)
{
    Data().SaveLevelStatistics(3, 500, 2);
    // The last argument is the number of frames until the answer comes, so the request started
    // second is answered first. Mixed-up answers would show in the checks after each step.
    table->Answer(kGet + "fb_ids=12" + kLevel3, "12_300_1", 2);
    table->Answer(kGet + "fb_ids=13_14" + kLevel3, "13_900 14_100", 1);
    server->StartCoroutine(server->GetMyScoreStar("12", 3));
    server->StartCoroutine(server->GetFriendScoresStars({"13", "14"}, 3));
    w.Step(); // the friends answer first
    EXPECT_EQ(server->friendScores.size(), 2u);
    EXPECT_EQ(server->myScore, 0);
    w.Step(); // then the own record, which starts the upload of the better local one
    EXPECT_EQ(server->myScore, 500);
    EXPECT_EQ(Uploads().size(), 1u);
    // This is the upload, which has no answer in the table and ends with the next step.
    EXPECT_EQ(w.engine.http.InFlight(), 1u);
    w.Step();
    EXPECT_EQ(w.engine.http.InFlight(), 0u);
    EXPECT_EQ(server->friendScores.size(), 2u);
}

TEST_F(Client, TheFirstComponentIsTheInstanceAndALaterOneRemovesItsObject)
{
    // The later component must not take over the instance. Its object goes away during the next
    // step, which is why the handle is tested only after it.
    Handle<GameObject> second = GameObject::Create("WWWServer copy");
    second->AddComponent<WWWServer>();
    EXPECT_EQ(WWWServer::instance, server);
    w.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(WWWServer::instance, server);
    // It belongs to its scene: the next scene has a component of its own.
    w.engine.LoadSceneNow("map");
    ASSERT_NE(WWWServer::instance, nullptr);
    // SetUp wrote its key into the old component; a different key shows that this is a new one
    // with settings of its own.
    EXPECT_NE(WWWServer::instance->secretKey, "testsecret");
}

TEST(ScoreServerSettings, TheShippedSettingsNameTheScriptsAndATenLetterSecret)
{
    TestWorld w;
    UseTable(w);
    // This test does not use the fixture, so the component still has the stored settings.
    const WWWServer::Settings& s = WWWServer::StoredSettings();
    EXPECT_EQ(s.secretKey.size(), 10u);
    // Printable ASCII without the space.
    for (char c : s.secretKey) EXPECT_TRUE(c > ' ' && c < 127);
    EXPECT_TRUE(s.addScoreURL.starts_with("https://"));
    EXPECT_TRUE(s.addScoreURL.ends_with("/gildenfen/score/addscore.php?"));
    EXPECT_TRUE(s.highscoreURL.starts_with("https://"));
    EXPECT_TRUE(s.highscoreURL.ends_with("/gildenfen/score/getscore.php?"));
    EXPECT_EQ(WWWServer::instance->secretKey, s.secretKey);

    // Requests and their failures never show the secret.
    WWWServer* server = WWWServer::instance;
    server->StartCoroutine(server->PostScoreStar("12", 3, 300, 2));
    server->StartCoroutine(server->GetMyScoreStar("12", 3));
    server->StartCoroutine(server->GetFriendScoresStars({"12"}, 3));
    w.Step(3);
    // None of the three requests has an answer, so each logs a failure. The count makes sure that
    // the loop below has lines to look at.
    EXPECT_GE(w.engine.log.Lines().size(), 3u);
    for (const std::string& line : w.engine.log.Lines()) EXPECT_EQ(line.find(s.secretKey), std::string::npos);

    // Fields that the text does not name keep their values, and a comment line before the JSON is
    // accepted.
    WWWServer::Settings partial{"kept", "a?", "b?"};
    EXPECT_TRUE(WWWServer::ReadSettings("// only one address\n{\"addScoreURL\": \"c?\"}", partial));
    EXPECT_EQ(partial.secretKey, "kept");
    EXPECT_EQ(partial.addScoreURL, "c?");
    EXPECT_FALSE(WWWServer::ReadSettings("not json", partial));
    EXPECT_TRUE(w.engine.log.Contains("unreadable score server settings"));
}

// ---- the upload after a won level ----------------------------------------------------------

namespace
{

// Swapping (1, 2) up makes the top row a line of three blue pieces and wins level 8 (a level
// without a tutorial).
void WinLevel(TestWorld& w)
{
    LevelText text = WonByOneMove();
    // Only the properties this level needs are changed; the board and its target come from
    // WonByOneMove.
    text.properties["score_1_star"] = "20";
    text.properties["score_2_star"] = "400";
    text.properties["score_3_star"] = "100000";
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(w.Load(text.Build()));
    // The number set here is the one the upload carries as level=8.
    w.Loader().level = 8;
    Board& b = w.Build();
    Drag(w, 1, 2, SWAP_DIRECTION::TOP);
    for (int k = 0; k < 3600 && !b.FinalPopupOpened(); ++k) w.Step();
    ASSERT_TRUE(b.FinalPopupOpened());
    // The win has to stay below the 99999 that the upload test stores beforehand, or that test
    // could not tell the stored best from the score just made.
    EXPECT_LT(b.score, 99999);
}

} // namespace

TEST(ScoreUpload, AWinUploadsTheStoredBestWhenLoggedIn)
{
    TestWorld w;
    TableHttp* table = UseTable(w);
    // The login lasts as long as this object, so it has to outlive the win.
    const LoggedInAs player("4242");
    GameData::instance->SaveLevelStatistics(8, 99999, 3); // a better result of an earlier play
    WinLevel(w);
    const WWWServer& server = *WWWServer::instance;
    ASSERT_EQ(table->requested.size(), 1u);
    // The 99999 and 3 stars come from the earlier result, not from this play. The digest is built
    // from the component's own key, as the stored one is not spelled out here.
    EXPECT_EQ(table->requested[0], server.addScoreURL + "fb_id=4242&level=8&score=99999&star=3&hash=" +
                                       Md5Hex("4242"
                                              "8"
                                              "99999" +
                                              server.secretKey) +
                                       "&access_token=token-4242");
}

TEST(ScoreUpload, NothingIsSentWhenNobodyIsLoggedIn)
{
    TestWorld w;
    TableHttp* table = UseTable(w);
    WinLevel(w);
    // Not even a query may go out, so the whole list is checked and not just the uploads.
    EXPECT_TRUE(table->requested.empty());
}
