// The friends' panel of the level popup over a scripted social network and the score server on
// the table backend: the ranking with no friend, one and five, the one-time log-in coins, a
// friends list that arrives twice, the loading text, the log-in and log-out through the panel,
// and a friends' service or score server that cannot be reached. Then the texts and log lines
// of the share, the invitation and the game request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelLoader.h"
#include "meta/FBController.h"
#include "meta/FBGraph.h"
#include "meta/FBLeaderboardUI.h"
#include "meta/FBLogin.h"
#include "meta/FBRequest.h"
#include "meta/FBShare.h"
#include "meta/FBTopPlayerUI.h"
#include "meta/GraphUtil.h"
#include "meta/MapScene.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "platform/TableHttp.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "progress/GameData.h"
#include "services/WWWServer.h"
#include "support/LevelText.h"
#include "support/MapWorld.h"
#include "support/Social.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"
#include "vocabulary/StoreLinks.h"

using namespace pv;

namespace
{

// Equal to the highscoreURL given to the server below. The table answers whole addresses, so the
// two must change together.
const std::string kGet = "https://s/get.php?";
// The graph's answers are looked up by the full query text, so this has to match the fields the
// game asks for, character for character.
const std::string kFields = "fields=id,first_name,name,picture.width(128).height(128)";

struct Friend
{
    // The name serves as first name, and the scripted reply adds a surname to it for the full
    // name.
    std::string id, name;
    int score; // below 0: no record on the server
};

// The map of level 3, logged in as Ada (1001) or nobody, her friends on the graph, their
// records and hers on the score server.
struct Panel
{
    // The order of these members matters: they are built from top to bottom, and `social` refers
    // into `scripted`.
    MapWorld w;
    UsingScriptedSocial scripted;
    ScriptedSocial& social = scripted.social;
    // Does not own the table, which goes to the engine's http in the constructor. It is kept to
    // add answers and read the requests made, and must not be used once a test installs another
    // backend.
    TableHttp* table = nullptr;

    explicit Panel(bool loggedIn = true)
    {
        // These are static and outlive a test, so the friends and pending requests of an earlier
        // Panel would otherwise leak into this one.
        FBController::playerName.clear();
        FBController::playerTexture.clear();
        FBController::friends.clear();
        FBController::friendsOf.clear();
        FBGraph::playerInfoPending = FBGraph::friendPicturePending = false;
        auto t = std::make_unique<TableHttp>();
        table = t.get();
        // Installed before the map is entered, so requests made from then on meet the table.
        w.engine.http.SetBackend(std::move(t));
        w.EnterMap();
        WWWServer& server = *WWWServer::instance;
        // Level3() hashes with this same word, so changing one without the other leaves the score
        // requests unanswered.
        server.secretKey = "testsecret";
        server.highscoreURL = kGet;
        server.addScoreURL = "https://s/add.php?";
        // The tests below expect exactly these 50 coins for the first log-in.
        Configure::instance->FBLoginCoin = 50;
        Configure::instance->FBLeaderboard = true;
        EXPECT_TRUE(w.Load(LevelText(5, 5).Build()));
        w.Loader().level = 3;
        if (loggedIn) social.LogIn("1001");
        social.graph["/me?" + kFields] = {"", false,
                                          R"({"id": "1001", "first_name": "Ada", "name": "Ada Marsh",
            "picture": {"data": {"url": "http://g/1001/picture?width=128&height=128"}}})"};
        // The address is the one named in the profile reply above. The picture is found only if
        // both are the same.
        social.graph["http://g/1001/picture?width=128&height=128"] = {"", false, TinyPng()};
    }

    // The end of a score request for level 3. The hash is the MD5 of the level number directly
    // followed by the secret, here "3testsecret".
    static std::string Level3() { return "&level=3&hash=" + WWWServer::Md5Sum("3testsecret"); }

    // Scripts the friends list on the graph and the records on the score server. Ids are joined by
    // underscores and records by blanks, each record starting with id and score. Bram with 900 and
    // Cleo with -1 give the ids "1002_1003" but the single record "1002_900_1". An `own` below 0
    // leaves the player without a record too.
    void Friends(const std::vector<Friend>& friends, int own)
    {
        std::string data, ids, records;
        for (const Friend& f : friends)
        {
            data += std::string(data.empty() ? "" : ", ") + R"({"id": ")" + f.id + R"(", "first_name": ")" +
                    f.name + R"(", "name": ")" + f.name + R"( Smith"})";
            ids += (ids.empty() ? "" : "_") + f.id;
            if (f.score >= 0)
                records += (records.empty() ? "" : " ") + f.id + "_" + std::to_string(f.score) + "_1";
            social.graph[GraphUtil::GetPictureQuery(f.id, 128, 128)] = {"", false, TinyPng()};
        }
        social.graph["/me/friends?" + kFields + "&limit=100"] = {"", false, R"({"data": [)" + data + "]}"};
        table->Answer(kGet + "fb_ids=1001" + Level3(), own >= 0 ? "1001_" + std::to_string(own) + "_2" : "");
        // With no friends there is no second score request, so none is given an answer.
        if (!ids.empty()) table->Answer(kGet + "fb_ids=" + ids + Level3(), records);
    }

    // The default of 240 frames leaves time for the whole chain: profile, friends list, scores and
    // pictures. Tests that want to see a state in between pass fewer.
    FBLeaderboardUI& Open(int frames = 240)
    {
        w.Map().levelPopup->OpenPopup();
        w.Step(frames);
        return *FBLeaderboardUI::instance;
    }
    void Close()
    {
        MapWorld::Dialog("LevelPopup(Clone)")->GetComponent<Popup>()->Close();
        // Lets the popup finish closing, so that a later Open does not meet the old one.
        w.Step(40);
    }

    // "1. Ada 400" for each row shown.
    static std::vector<std::string> Rows(const FBLeaderboardUI& panel)
    {
        // The name text already contains the rank, as in "1. Ada", so just the score is added.
        // Hidden rows are left out, and an empty result means that no row is shown.
        std::vector<std::string> rows;
        for (const auto& row : panel.fbTopPlayerUI)
            if (row->gameObject->activeSelf())
                rows.push_back(row->playerNameText->text + " " + row->scoreText->text);
        return rows;
    }
    // Compares whole addresses, so the order of the ids counts as well.
    bool Asked(const std::string& url) const
    {
        for (const std::string& u : table->requested)
            if (u == url) return true;
        return false;
    }
};

// An empty handle counts as not shown, and so does an object whose parent is hidden.
bool Shown(const Handle<GameObject>& o)
{
    return o && o->ActiveInHierarchy();
}
bool Shown(const Handle<Text>& t)
{
    return t && t->gameObject->ActiveInHierarchy();
}

} // namespace

TEST(FriendsPanel, RanksTheTwoBestFriendsAndThePlayerBestFirst)
{
    struct Case
    {
        const char* what;
        std::vector<Friend> friends;
        int own;
        std::vector<std::string> rows;
    };
    // With five friends the cut to the two best is made among the friends alone. Dario's 300 beats
    // Ada's 250, yet he is left out, since the player keeps a row whatever her score. A friend
    // without a record gets no row.
    const Case cases[] = {
        {"no friends: the player alone", {}, 400, {"1. Ada 400"}},
        {"one friend with a record", {{"1002", "Bram", 900}}, 400, {"1. Bram 900", "2. Ada 400"}},
        {"a friend without a record", {{"1002", "Bram", -1}}, 400, {"1. Ada 400"}},
        {"five friends: the two best and the player",
         {{"1002", "Bram", 100},
          {"1003", "Cleo", 500},
          {"1004", "Dario", 300},
          {"1005", "Elin", 900},
          {"1006", "Fenna", 200}},
         250,
         {"1. Elin 900", "2. Cleo 500", "3. Ada 250"}},
        {"the player first, ties in the order they came",
         {{"1002", "Bram", 300}, {"1003", "Cleo", 300}, {"1004", "Dario", 300}},
         700,
         {"1. Ada 700", "2. Bram 300", "3. Cleo 300"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new Panel for each case, because its constructor empties the cached friends.
        Panel p;
        p.Friends(c.friends, c.own);
        FBLeaderboardUI& panel = p.Open();
        EXPECT_EQ(Panel::Rows(panel), c.rows);
        EXPECT_FALSE(Shown(panel.loadingText));
        EXPECT_FALSE(Shown(panel.loginButton));
        EXPECT_TRUE(Shown(panel.logoutButton));
        // The own record first; the friends' query only when there are friends.
        ASSERT_FALSE(p.table->requested.empty());
        EXPECT_EQ(p.table->requested[0], kGet + "fb_ids=1001" + Panel::Level3());
        // The count also shows that no request is repeated: one for the player, and one for all
        // friends together.
        EXPECT_EQ(p.table->requested.size(), c.friends.empty() ? 1u : 2u);
        // The player's picture and each shown friend's, downloaded.
        EXPECT_EQ(panel.fbTopPlayerUI[0]->profileImage->picture.rfind("Social/Players/", 0), 0u);
    }
}

TEST(FriendsPanel, TheFirstLogInPaysItsCoinsOnce)
{
    Panel p;
    p.Friends({{"1002", "Bram", 900}}, 400);
    // The coins are paid when this key is missing, so the test is worth something only if no
    // earlier one left it behind.
    ASSERT_FALSE(PlayerPrefs::HasKey(SettingsKeys::first_time_fb_login));
    FBLeaderboardUI& first = p.Open();
    EXPECT_EQ(GameData::instance->playerCoin, 50);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::first_time_fb_login), 1);
    EXPECT_EQ(p.w.Map().coinText->text, "50");
    EXPECT_FALSE(Shown(first.getCoinText));
    p.Close();
    // The second opening goes through the ranking again while still logged in. The key written the
    // first time keeps the coins at 50.
    FBLeaderboardUI& second = p.Open();
    EXPECT_EQ(Panel::Rows(second), (std::vector<std::string>{"1. Bram 900", "2. Ada 400"}));
    EXPECT_EQ(GameData::instance->playerCoin, 50);
}

TEST(FriendsPanel, LoggedOutItOffersTheLogInAndTheCoinsStillToBeHad)
{
    for (bool paid : {false, true})
    {
        Panel p(false);
        // Stands for a player who had the coins at an earlier log-in, so the offer must not be
        // shown again.
        if (paid) PlayerPrefs::SetInt(SettingsKeys::first_time_fb_login, 1);
        FBLeaderboardUI& panel = p.Open();
        EXPECT_TRUE(Shown(panel.loginButton));
        EXPECT_EQ(panel.statusText->text, "Log in to see your friends");
        EXPECT_EQ(Shown(panel.getCoinText), !paid);
        if (!paid)
        {
            EXPECT_EQ(panel.getCoinText->text, "And get 50 coins");
        }
        EXPECT_TRUE(Panel::Rows(panel).empty());
        // As long as nobody is logged in, neither the score server nor the social network is asked
        // anything.
        EXPECT_TRUE(p.table->requested.empty());
        EXPECT_TRUE(p.social.asked.empty());
    }
}

TEST(FriendsPanel, ASecondFriendsListAppendsToTheCacheAndEachFriendRanksOnce)
{
    Panel p;
    p.Friends({{"1002", "Bram", 900}, {"1003", "Cleo", 200}}, 400);
    FBLeaderboardUI& panel = p.Open();
    ASSERT_EQ(FBController::friends.size(), 2u);
    // The second list holds the same two friends, so the cache then has each of them twice and the
    // score request names each id twice. That longer address needs its own answer, set before the
    // list is asked for.
    p.table->Answer(kGet + "fb_ids=1002_1003_1002_1003" + Panel::Level3(), "1002_900_1 1003_200_1");
    FBGraph::GetFriends();
    p.w.Step(240);
    // The cache keeps the duplicates, so it is the ranking that must drop them.
    EXPECT_EQ(FBController::friends.size(), 4u);
    EXPECT_TRUE(p.Asked(kGet + "fb_ids=1002_1003_1002_1003" + Panel::Level3()));
    EXPECT_EQ(Panel::Rows(panel), (std::vector<std::string>{"1. Bram 900", "2. Ada 400", "3. Cleo 200"}));
    // Another popup of the same log-in ranks the friends it knows without asking for them again.
    p.Close();
    // Remembers how many queries came before, so that the loop looks at just those made by the new
    // popup.
    const size_t queries = p.social.asked.size();
    p.Open();
    for (size_t k = queries; k < p.social.asked.size(); ++k)
        EXPECT_NE(p.social.asked[k].rfind("/me/friends", 0), 0u);
}

TEST(FriendsPanel, SaysItIsLoadingUntilTheFirstRowHasItsPicture)
{
    Panel p;
    p.Friends({{"1002", "Bram", 900}}, 400);
    // Holds back the network's answers. It is set before the popup opens, so the panel is caught
    // with its first requests still waiting.
    p.social.hold = true;
    FBLeaderboardUI& panel = p.Open(60);
    EXPECT_TRUE(Shown(panel.loadingText));
    EXPECT_EQ(panel.loadingText->text, "Loading your friends...");
    EXPECT_TRUE(Panel::Rows(panel).empty());
    // Lifted before the release, so that requests following from the released answers are not held
    // in their turn.
    p.social.hold = false;
    p.social.Release();
    p.w.Step(240);
    EXPECT_FALSE(Shown(panel.loadingText));
    EXPECT_EQ(Panel::Rows(panel).size(), 2u);
}

TEST(FriendsPanel, LogsInAndOutThroughThePanel)
{
    Panel p(false);
    p.Friends({{"1002", "Bram", 900}}, 400);
    FBLeaderboardUI& panel = p.Open();

    // Cancelled: back to the log-in, nothing asked.
    panel.LoginButtonClick();
    p.w.Step(5);
    // Neither an error nor an account is scripted yet, which the panel has to treat as the player
    // backing out, not as a failure.
    EXPECT_TRUE(Log::Book().Contains("Not Logged In"));
    EXPECT_TRUE(Shown(panel.loginButton));
    EXPECT_EQ(panel.statusText->text, "Log in to see your friends");
    // Refused: the panel says why.
    p.social.logInError = "the social network cannot be reached";
    panel.LoginButtonClick();
    p.w.Step(5);
    EXPECT_EQ(panel.statusText->text, "Log-in failed, try again");
    // A refused log-in neither pays the coins nor uses up the offer.
    EXPECT_TRUE(Shown(panel.getCoinText));
    EXPECT_EQ(GameData::instance->playerCoin, 0);

    // The error is taken away and an account is set, so the third attempt gets through and the
    // same panel goes on to the ranking without being opened again.
    p.social.logInError.clear();
    p.social.logInAs = AccessToken{"1001", "tok-1001", {"public_profile", "user_friends"}};
    panel.LoginButtonClick();
    p.w.Step(240);
    EXPECT_EQ(Panel::Rows(panel), (std::vector<std::string>{"1. Bram 900", "2. Ada 400"}));
    EXPECT_EQ(GameData::instance->playerCoin, 50);

    panel.LogoutButtonClick();
    // Checked without a step: logging out clears the rows and swaps the buttons at once. The
    // cached friends go too, so they cannot appear in the ranking of whoever logs in next.
    EXPECT_EQ(p.social.logOuts, 1);
    EXPECT_TRUE(Shown(panel.loginButton));
    EXPECT_FALSE(Shown(panel.logoutButton));
    EXPECT_TRUE(Panel::Rows(panel).empty());
    EXPECT_TRUE(FBController::friends.empty());
}

TEST(FriendsPanel, AServiceThatCannotBeReachedIsSaidAndNothingIsLost)
{
    {
        // The friends' service is down: no rows, a message, no coins moved, no scores asked.
        Panel p;
        // Removes the answers the constructor scripted, the player's own profile among them, so
        // every graph query fails.
        p.social.graph.clear();
        // A balance other than 0 shows both that nothing is lost and that the 50 log-in coins are
        // not paid when the service fails.
        GameData::instance->SavePlayerCoin(7);
        FBLeaderboardUI& panel = p.Open();
        EXPECT_EQ(panel.statusText->text, "Your friends can't be reached right now");
        EXPECT_TRUE(Shown(panel.statusText));
        EXPECT_FALSE(Shown(panel.loadingText));
        EXPECT_TRUE(Panel::Rows(panel).empty());
        EXPECT_EQ(GameData::instance->playerCoin, 7);
        EXPECT_TRUE(p.table->requested.empty());
        EXPECT_TRUE(Log::Book().Contains("no answer in this test"));
    }
    {
        // The score server is down: the player's own best, and a message under the rows.
        Panel p;
        p.Friends({{"1002", "Bram", 900}}, 400);
        // Replaces the scripted table with an empty one, so the answers set by Friends above are
        // gone and `p.table` must not be touched from here on.
        p.w.engine.http.SetBackend(std::make_unique<TableHttp>());
        // The best score kept on the device. With the server's 400 out of reach, Ada is ranked
        // with this 250, and Bram has no known score and therefore no row.
        GameData::instance->SaveLevelStatistics(3, 250, 1);
        FBLeaderboardUI& panel = p.Open();
        EXPECT_EQ(Panel::Rows(panel), (std::vector<std::string>{"1. Ada 250"}));
        EXPECT_EQ(panel.statusText->text, "Scores can't be reached right now");
        EXPECT_EQ(GameData::instance->GetLevelScore(3), 250);
    }
}

TEST(FriendsPanel, TheRankingReconcilesThePlayersOwnRecord)
{
    Panel p;
    p.Friends({}, 1200);
    // The device knows 300 and the server 1200. The higher one is shown and also written back to
    // the player's own data.
    GameData::instance->SaveLevelStatistics(3, 300, 1);
    FBLeaderboardUI& panel = p.Open();
    EXPECT_EQ(Panel::Rows(panel), (std::vector<std::string>{"1. Ada 1200"}));
    EXPECT_EQ(GameData::instance->GetLevelScore(3), 1200); // the server's better record, kept
}

// ---- share, invitation, request ---------------------------------------------------------------

TEST(SocialDialogs, TheShareCarriesTheLevelAndItsStarsAndLogsTheResult)
{
    Panel p;
    p.social.dialogResult = {"", false, R"({"postId": "1001_4"})"};
    FBShare::ShareBrag();
    ASSERT_EQ(p.social.dialogs.size(), 1u);
    const auto& share = p.social.dialogs[0];
    EXPECT_EQ(share.kind, "share");
    EXPECT_EQ(share.fields,
              (std::vector<std::string>{
                  StoreLinks::GamePage(), "Great, checkout my score!",
                  "I am on a roll! I earned 0 stars when completing level 3 in Plumvale! Play for "
                  "free and see how you measure up!",
                  StoreLinks::SharePicture()}));
    const auto& lines = Log::Book().Lines();
    // Guards the index below: with fewer than two lines the unsigned subtraction would wrap round.
    ASSERT_GE(lines.size(), 2u);
    // The callback logs its name first and then the raw reply, so the two are checked from the end
    // of the log.
    EXPECT_EQ(lines[lines.size() - 2], "ShareCallback");
    EXPECT_EQ(lines.back(), R"({"postId": "1001_4"})");
}

TEST(SocialDialogs, TheMapsInviteAndChallengeGoThroughTheNetworkWithTheirTexts)
{
    Panel p;
    p.w.Map().InviteFriendClick();
    // No result was scripted for the invitation, so the reply logged is the empty object.
    EXPECT_TRUE(Log::Book().Contains("AppInviteCallback: {}"));
    // Set only now, so that it answers the request and not the invitation before it.
    p.social.dialogResult = {"", false, R"({"request": "9001", "to": ["1002"]})"};
    p.w.Map().RequestFriendClick();
    ASSERT_EQ(p.social.dialogs.size(), 2u);
    EXPECT_EQ(p.social.dialogs[0].kind, "invite");
    EXPECT_EQ(p.social.dialogs[0].fields,
              (std::vector<std::string>{StoreLinks::GamePage(), StoreLinks::SharePicture()}));
    EXPECT_EQ(p.social.dialogs[1].fields, (std::vector<std::string>{"Brightmarsh is amazing! Check it out.",
                                                                    "Play Brightmarsh with me!"}));
    EXPECT_EQ(Log::Book().Lines().back(), "Request sent");
}

TEST(SocialDialogs, EachOutcomeOfAGameRequestHasItsLogLine)
{
    struct Case
    {
        SocialResult result;
        const char* line;
    };
    // The outcomes are told apart by what the reply holds: an error is logged as it is, a
    // cancelled reply and one with a request id have their own lines, and a reply with neither
    // leaves the callback's name as the last line.
    const Case cases[] = {
        {{"the social network cannot be reached", false, ""}, "the social network cannot be reached"},
        {{"", true, R"({"cancelled": true})"}, "Request cancelled"},
        {{"", false, R"({"request": "9002"})"}, "Request sent"},
        {{"", false, R"({"to": []})"}, "AppRequestCallback"},
    };
    Panel p;
    for (const Case& c : cases)
    {
        p.social.dialogResult = c.result;
        FBRequest::RequestChallenge();
        // The log keeps the lines of the earlier cases, so the last line is compared instead of
        // searching the whole log.
        EXPECT_EQ(Log::Book().Lines().back(), c.line);
    }
}

TEST(SocialDialogs, ThePublishPermissionIsAskedForAndLogged)
{
    Panel p;
    // The first log-in does not include this permission, so it has to be asked for separately.
    EXPECT_FALSE(FBLogin::HavePublishActions());
    FBLogin::PromptForPublish({});
    EXPECT_TRUE(FBLogin::HavePublishActions());
    EXPECT_TRUE(Log::Book().Contains("LogInWithPublishPermissionsCallback"));
    // The new permission is added to those already granted, and the list keeps their order.
    EXPECT_EQ(Log::Book().Lines().back(),
              "Logged in with ID: 1001\nGranted Permissions: public_profile, user_friends, publish_actions");
    // Without a token the same prompt has to end as not logged in, and not report the permissions
    // granted before.
    p.social.token.reset();
    FBLogin::PromptForPublish({});
    EXPECT_EQ(Log::Book().Lines().back(), "Not Logged In");
}

TEST(GraphUtil, BuildsThePictureQueryFromTheGivenParts)
{
    EXPECT_EQ(GraphUtil::GetPictureQuery("1002"), "/1002/picture");
    EXPECT_EQ(GraphUtil::GetPictureQuery("1002", 128, 128), "/1002/picture?width=128&height=128");
    // Parts not given are left out, and the rest keep a fixed order: width, height, type,
    // redirect. The first one present follows the question mark, even when it is the height.
    EXPECT_EQ(GraphUtil::GetPictureQuery("1002", std::nullopt, 64, "large", true),
              "/1002/picture?height=64&type=large&redirect=false");
    // A slash inside the id is escaped, so it cannot split the path into further parts.
    EXPECT_EQ(GraphUtil::GetPictureQuery("a/b", std::nullopt, std::nullopt, "", true),
              "/a%2Fb/picture?redirect=false");
}
