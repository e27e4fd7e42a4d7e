// FBLogin.h: logging in to the social network with the permissions the game asks for: reading
// the player's profile and friends, and, separately, posting in the player's name.
// Look next: FBController.h, services/Services.h for the network itself.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SocialResult;

struct FBLogin
{
    static const std::vector<std::string> readPermissions;    // "public_profile", "user_friends"
    static const std::vector<std::string> publishPermissions; // "publish_actions"

    // Logged in, with the right to post.
    static bool HavePublishActions();
    // Logs in with the read permissions; callback gets the network's result ("Not Logged In" is
    // logged when the player is not logged in afterwards).
    static void PromptForLogin(std::function<void(const SocialResult&)> callback);
    // Asks for the right to post; the result is logged.
    static void PromptForPublish(std::function<void(const SocialResult&)> callback);
};
