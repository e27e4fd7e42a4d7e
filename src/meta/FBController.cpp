// FBController.cpp: the shared social state and the log-in control's steps.
#include "meta/FBController.h"

#include "meta/FBGraph.h"
#include "meta/FBLeaderboardUI.h"
#include "meta/FBLogin.h"
#include "services/Services.h"

// Ties the log-in steps to FBGraph, whose callbacks fill these static fields when replies arrive;
// LogOut ends the session and empties them, so nothing of one user is left for the next.
std::string FBController::playerName;
std::string FBController::playerTexture;
std::vector<FBController::FriendRecord> FBController::friends;
std::string FBController::friendTexture;
std::string FBController::friendsOf;

void FBController::OnLoginClick()
{
    if (FBLeaderboardUI* panel = FBLeaderboardUI::instance) panel->ShowLoading();
}

void FBController::OnLoginComplete()
{
    // The loading text goes up before the requests, because the friends reply moves the panel on
    // to the ranking or to the failure text.
    OnLoginClick();
    FBGraph::GetPlayerInfo();
    FBGraph::GetFriends();
}

void FBController::AskForPublish()
{
    FBLogin::PromptForPublish({});
}

void FBController::LogOut()
{
    Services::Social().LogOut();
    playerName.clear();
    playerTexture.clear();
    friends.clear();
    friendTexture.clear();
    friendsOf.clear();
}
