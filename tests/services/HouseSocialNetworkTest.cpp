// Our stand-in social network on the table backend: the log-in through its sheet, the session
// kept in the settings store across a restart, the graph queries with the token, a refused
// token ending the session, a service that cannot be reached, the dialogs confirmed, cancelled,
// failed and asked for while logged out, and the log-out. Its settings file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "platform/TableHttp.h"
#include "presentation/AnimatedButton.h"
#include "services/HouseSocialNetwork.h"
#include "services/HouseSocialScreens.h"
#include "support/TestWorld.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// Runs a HouseSocialNetwork against a table of prepared HTTP answers looked up by address, and
// plays the user by pressing buttons on the sheets it opens. SetUp gives each test a new world,
// table and network, and the callback from Keep stores what comes back in result. An answer or a
// responder has to be in place before the press that sends the request, because Press also steps
// the frames in which the answer arrives. Tests that need a session begin with LogInAsAda.
const std::string kLogIn = "http://g/login?user=Ada&scope=public_profile%2Cuser_friends";
const std::string kAda = R"({"access_token": "tok-ada-1001", "user_id": "1001",
    "permissions": ["public_profile", "user_friends"], "declined_permissions": [], "expires_in": 100})";

struct House : ::testing::Test
{
    TestWorld w;
    // Owned by the engine's HTTP service after SetUp; this pointer stays for adding answers and
    // reading what was requested.
    TableHttp* table = nullptr;
    // Declared after the world, so the network is destroyed while the world still exists.
    std::unique_ptr<HouseSocialNetwork> network;
    // Holds only the latest answer and is empty until a callback runs. A test that must tell a new
    // answer from an old one resets it first.
    std::optional<SocialResult> result;

    void SetUp() override
    {
        auto t = std::make_unique<TableHttp>();
        table = t.get();
        w.engine.http.SetBackend(std::move(t));
        network = std::make_unique<HouseSocialNetwork>(HouseSocialSettings{"http://g", {"Ada", "Gus"}});
    }
    std::function<void(const SocialResult&)> Keep()
    {
        return [this](const SocialResult& r) { result = r; };
    }
    // Presses a button of the open sheet and lets the answer come.
    void Press(const std::string& name)
    {
        GameObject* o = GameObject::Find(name);
        // A failed assertion leaves only Press, not the test that called it, so the test goes on
        // with the failure recorded.
        ASSERT_NE(o, nullptr) << name;
        // Runs the click action directly, so it does not matter where on the screen the button is
        // drawn.
        o->GetComponent<AnimatedButton>()->InvokeOnClickAction();
        w.Step(3);
    }
    // Skips a sheet that is closed but still in the scene, so null means that no sheet is open to
    // the player.
    HouseSocialSheet* Sheet() const
    {
        for (const char* name : {"HouseLoginSheet(Clone)", "HouseDialogSheet(Clone)"})
            if (GameObject* o = GameObject::Find(name))
                if (auto* s = o->GetComponent<HouseSocialSheet>(); s && !s->Closed()) return s;
        return nullptr;
    }
    void LogInAsAda()
    {
        table->Answer(kLogIn, kAda);
        network->LogInWithReadPermissions({"public_profile", "user_friends"}, Keep());
        Press("LoginAsAda");
    }
};

} // namespace

TEST_F(House, LogsInThroughItsSheetAndStaysLoggedInAcrossARestart)
{
    network->LogInWithReadPermissions({"public_profile", "user_friends"}, Keep());
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_NE(GameObject::Find("LoginAsGus"), nullptr);
    EXPECT_FALSE(result);
    table->Answer(kLogIn, kAda);
    Press("LoginAsAda");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->error.empty());
    EXPECT_EQ(Sheet(), nullptr);
    const auto token = network->CurrentAccessToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->userId, "1001");
    EXPECT_EQ(token->tokenString, "tok-ada-1001");
    EXPECT_EQ(token->permissions, (std::vector<std::string>{"public_profile", "user_friends"}));
    // The session is in the settings store: a new start of the game is still logged in.
    EXPECT_TRUE(PlayerPrefs::HasKey(SettingsKeys::house_social_session));
    // A second network built with empty settings shares nothing with the first but the settings
    // store, which stands for the restart.
    EXPECT_EQ(HouseSocialNetwork(HouseSocialSettings{}).CurrentAccessToken()->userId, "1001");
    // The token is enough to act for the player, so it must not appear in any log line.
    for (const std::string& line : Log::Book().Lines())
        EXPECT_EQ(line.find("tok-ada-1001"), std::string::npos);
}

TEST_F(House, ALogInThatFailsSaysWhyOnTheSheetAndChangesNothing)
{
    struct Case
    {
        const char* what;
        TableHttp::Reply reply;
        std::string error;
    };
    // Three ways to fail: no body and a connection error, an HTTP error whose body gives a
    // message, and a reply without an error whose body is unusable. The message "No player 'Ada'."
    // loses its full stop in the expected error, since the sheet puts its own at the end of the
    // sentence.
    const Case cases[] = {
        {"unreachable", {"", "Couldn't connect to server", 1}, "the social network cannot be reached"},
        {"refused",
         {R"({"error": {"message": "No player 'Ada'.", "type": "OAuthException", "code": 1}})", "HTTP 400",
          1},
         "the social network refused: No player 'Ada'"},
        {"unreadable",
         {R"({"user_id": "10_01", "access_token": "t"})", "", 1},
         "the social network's answer cannot be read"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        result.reset();
        // The responder gives the case's reply whatever address is asked for.
        table->responder = [&](const std::string&) { return c.reply; };
        network->LogInWithReadPermissions({"public_profile"}, Keep());
        Press("LoginAsAda");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->error, c.error);
        // Unlike after a success, the sheet stays open to show the reason, although the result has
        // already been delivered.
        ASSERT_NE(Sheet(), nullptr);
        EXPECT_EQ(Sheet()->message->text, "You are not logged in: " + c.error + ".");
        EXPECT_TRUE(Sheet()->okButton->activeSelf());
        EXPECT_FALSE(network->CurrentAccessToken());
        Press("OkButton");
        // Lets the closed sheet leave the scene, so that the next case finds the new sheet's
        // buttons by name and not the old ones.
        w.Step(40);
    }
    // Cancelled: the result says so and nothing was asked.
    result.reset();
    // Forgets the requests made in the loop, so that an empty list below proves that cancelling
    // sent none.
    table->requested.clear();
    network->LogInWithReadPermissions({"public_profile"}, Keep());
    Press("SocialCancelButton");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->cancelled);
    EXPECT_TRUE(table->requested.empty());
}

TEST_F(House, GraphQueriesCarryTheTokenAndARefusedTokenEndsTheSession)
{
    // While logged out the query is refused within the call: the result is there without a step.
    network->Graph("/me?fields=id", Keep());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, "not logged in");
    EXPECT_TRUE(table->requested.empty());

    LogInAsAda();
    // The path already has a query, so the token is joined with an ampersand; /me/friends below
    // has none and gets a question mark.
    table->Answer("http://g/me?fields=id&access_token=tok-ada-1001", R"({"id": "1001"})");
    network->Graph("/me?fields=id", Keep());
    w.Step(2);
    EXPECT_EQ(result->rawResult, R"({"id": "1001"})");

    // A service that cannot be reached: the session stays.
    network->Graph("/me/friends", Keep());
    w.Step(2);
    EXPECT_EQ(table->requested.back(), "http://g/me/friends?access_token=tok-ada-1001");
    EXPECT_EQ(result->error, "the social network cannot be reached");
    // A failed connection says nothing about the token, so only a refusal by the service may end
    // the session.
    EXPECT_TRUE(network->CurrentAccessToken());

    // The service no longer knows the token: the player is logged out.
    table->responder = [](const std::string&)
    {
        return TableHttp::Reply{R"({"error": {"message": "Invalid OAuth access token.", "code": 190}})",
                                "HTTP 400", 1};
    };
    network->Graph("/me/friends", Keep());
    w.Step(2);
    EXPECT_EQ(result->error, "the social network refused: Invalid OAuth access token");
    EXPECT_FALSE(network->CurrentAccessToken());
}

TEST_F(House, ADialogIsConfirmedOnItsSheetAndSentWithTheToken)
{
    LogInAsAda();
    // The values are percent-encoded: a colon becomes %3A, a slash %2F, a space %20 and an
    // exclamation mark %21. The table finds its answer by this address, so the text has to match
    // exactly.
    const std::string share =
        "http://g/"
        "share?link=https%3A%2F%2Fstore%2Fp&title=Great&description=I%20won%21&picture=https%3A%2F%2Fp.png"
        "&access_token=tok-ada-1001";
    table->Answer(share, R"({"postId": "1001_1"})");
    network->ShareLink("https://store/p", "Great", "I won!", "https://p.png", Keep());
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Sheet()->message->text, "Great\nI won!");
    // The log-in's own request is already in the list, so the check compares with this count to
    // show that confirming sent exactly one more.
    const size_t before = table->requested.size();
    Press("SocialSendButton");
    ASSERT_EQ(table->requested.size(), before + 1);
    EXPECT_EQ(table->requested.back(), share);
    EXPECT_EQ(result->rawResult, R"({"postId": "1001_1"})");
    EXPECT_EQ(Sheet(), nullptr);
    w.Step(40);

    // The request and the invitation go to their paths.
    network->AppRequest("Come and play!", "Play with me!", Keep());
    Press("SocialSendButton");
    // No answer was entered for this address, so the table treats the service as unreachable,
    // which leads into the failure checked next. The empty data parameter is still sent.
    EXPECT_EQ(
        table->requested.back(),
        "http://g/"
        "apprequests?message=Come%20and%20play%21&title=Play%20with%20me%21&data=&access_token=tok-ada-1001");
    // It could not go: the sheet says so, the result carries why.
    EXPECT_EQ(Sheet()->message->text, "Nothing was sent: the social network cannot be reached.");
    EXPECT_EQ(result->error, "the social network cannot be reached");
    Press("OkButton");
    w.Step(40);

    result.reset();
    network->AppInvite("https://store/p", "https://p.png", Keep());
    Press("SocialCancelButton");
    EXPECT_TRUE(result->cancelled);
    EXPECT_NE(table->requested.back().find("/apprequests?"), std::string::npos); // nothing more was sent
}

TEST_F(House, ADialogWhileLoggedOutSaysToLogInAndSendsNothing)
{
    // A graph query while logged out only returns its error; a dialog also opens a sheet, so the
    // player sees why nothing was sent.
    network->AppInvite("https://store/p", "https://p.png", Keep());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, "not logged in");
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Sheet()->message->text,
              "You are not logged in. Log in on the friends' panel of a level first.");
    EXPECT_TRUE(table->requested.empty());
}

TEST_F(House, LogsOutAtOnceAndTellsTheService)
{
    LogInAsAda();
    network->LogOut();
    EXPECT_FALSE(network->CurrentAccessToken());
    EXPECT_FALSE(PlayerPrefs::HasKey(SettingsKeys::house_social_session));
    // The request still carries the token although the session is already gone, so the token has
    // to be read before the session is cleared.
    EXPECT_EQ(table->requested.back(), "http://g/logout?access_token=tok-ada-1001");
    w.Step(2);
    EXPECT_TRUE(Log::Book().Contains("the log-out did not reach the service"));
}

TEST_F(House, ReadsItsSettings)
{
    HouseSocialSettings s;
    // The trailing slash is dropped from the address, because the paths appended to it begin with
    // one. Of the three players the empty one and "not a name" are left out.
    EXPECT_TRUE(HouseSocialNetwork::ReadSettings(R"({
        // comments are allowed
        "graphURL": "http://10.0.0.2:9000/", "players": ["Cleo", "", "not a name"]})",
                                                 s));
    EXPECT_EQ(s.graphURL, "http://10.0.0.2:9000");
    EXPECT_EQ(s.players, (std::vector<std::string>{"Cleo"}));
    // Text that cannot be parsed is reported and leaves the settings read before as they were.
    EXPECT_FALSE(HouseSocialNetwork::ReadSettings("{", s));
    EXPECT_EQ(s.graphURL, "http://10.0.0.2:9000");
    // Only the shape of the shipped settings is checked, so their address and players can change
    // without breaking the test.
    const auto& shipped = HouseSocialNetwork::StoredSettings();
    EXPECT_EQ(shipped.graphURL.rfind("http", 0), 0u);
    EXPECT_FALSE(shipped.players.empty());
}
