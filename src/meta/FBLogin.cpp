// FBLogin.cpp: the log-in requests and their result handlers.
#include "meta/FBLogin.h"

#include <algorithm>

#include "platform/Log.h"
#include "services/Services.h"

using namespace pv;

// Asks the social network for read rights or for publish rights, in two separate requests, and
// logs what came of them. Both prompts judge success by the login or token held when the callback
// runs, not by the result they are given, and then pass that result on to the caller.
const std::vector<std::string> FBLogin::readPermissions = {"public_profile", "user_friends"};
const std::vector<std::string> FBLogin::publishPermissions = {"publish_actions"};

bool FBLogin::HavePublishActions()
{
    const auto token = Services::Social().CurrentAccessToken();
    // A token alone is not enough: a player who granted only the read permissions has one and
    // still gets false. Without a token the test stops before the list is read.
    return token && std::find(token->permissions.begin(), token->permissions.end(), "publish_actions") !=
                        token->permissions.end();
}

void FBLogin::PromptForLogin(std::function<void(const SocialResult&)> callback)
{
    Services::Social().LogInWithReadPermissions(readPermissions,
                                                [callback](const SocialResult& result)
                                                {
                                                    if (!Services::LoggedInUser())
                                                        Log::Write("Not Logged In");
                                                    // Calling an empty std::function throws, so a caller
                                                    // that wants no answer may pass an empty one.
                                                    if (callback) callback(result);
                                                });
}

void FBLogin::PromptForPublish(std::function<void(const SocialResult&)> callback)
{
    Services::Social().LogInWithPublishPermissions(
        publishPermissions,
        [callback](const SocialResult& result)
        {
            Log::Write("LogInWithPublishPermissionsCallback");
            if (const auto token = Services::Social().CurrentAccessToken())
            {
                std::string granted;
                // The separator goes before each name but the first, giving "public_profile,
                // user_friends".
                for (const std::string& p : token->permissions) granted += (granted.empty() ? "" : ", ") + p;
                Log::Write("Logged in with ID: " + token->userId + "\nGranted Permissions: " + granted);
            }
            else
                Log::Write("Not Logged In");
            if (callback) callback(result);
        });
}
