// FBController.h: the social state every social class shares for the whole run: the player's
// first name and picture, the cached friends list and the last friend picture loaded; and the
// log-in control's steps on the friends' panel.
// Look next: FBGraph.h fills the state, FBLeaderboardUI.h shows it.
#pragma once

#include <map>
#include <string>
#include <vector>

struct FBController
{
    // A friend as the network gave it: "id", "first_name" and "name" at least.
    using FriendRecord = std::map<std::string, std::string>;

    static std::string playerName;    // the player's first name
    static std::string playerTexture; // the player's picture key; empty until it has arrived
    static std::vector<FriendRecord> friends;
    static std::string friendTexture; // the picture key of the last friend picture loaded
    // Whose friends the cache holds (the user id), so each log-in asks for them once.
    static std::string friendsOf;

    // The log-in control was pressed: the panel hides it and shows its loading text.
    static void OnLoginClick();
    // The player is logged in: the same, then the player's profile and the friends are asked for.
    static void OnLoginComplete();
    static void AskForPublish();
    // Logs out and forgets the player's and the friends' state.
    static void LogOut();
};
