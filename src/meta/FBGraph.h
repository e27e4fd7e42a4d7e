// FBGraph.h: the graph queries of the social features: the player's profile and picture, the
// friends who play (one page of at most 100) and a friend's picture. Answers fill FBController;
// the friends' arrival starts the ranking of the friends' panel. A failure is logged; the panel
// says the friends cannot be reached.
// Look next: FBController.h, FBLeaderboardUI.h, GraphUtil.h.
#pragma once

#include <string>

struct FBGraph
{
    static void GetPlayerInfo();
    static void GetFriends();
    static void GetFriendPicture(const std::string& fbID);

    // The picture key a user's downloaded picture is kept under.
    static std::string PictureKey(const std::string& fbID);
    // A request is on its way: the player's profile and picture, a friend's picture.
    static bool playerInfoPending;
    static bool friendPicturePending;
};
