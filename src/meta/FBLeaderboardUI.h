// FBLeaderboardUI.h: the friends' panel under the level popups: the three-row ranking of the
// level (the two best friends and the player, best first), fed by the score server. Logged
// out, it offers the log-in (with the one-time coins, while they are still to be had); logged
// in, it says it is loading, then shows the rows one by one as their pictures arrive, and offers
// the log-out. When the friends' service or the score server cannot be reached it says so; the
// game never waits for them.
//
// Object names: "Leaderboard" (the panel), "LoginButton", "LogoutButton", "LoadingText",
// "StatusText", "CoinHint", "Row1" to "Row3" (each with "Picture", "Name" and "Score").
// Look next: FBTopPlayerUI.h, FBController.h, FBGraph.h, services/WWWServer.h.
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace pv
{
class Text;
}
class FBTopPlayerUI;

class FBLeaderboardUI : public pv::Component
{
  public:
    static FBLeaderboardUI* instance;

    pv::Handle<pv::GameObject> loginButton;
    pv::Handle<pv::Text> loadingText;
    pv::Handle<pv::Text> getCoinText;
    std::array<pv::Handle<FBTopPlayerUI>, 3> fbTopPlayerUI;
    pv::Handle<pv::Text> statusText; // what the panel has to say: log in, out of reach
    pv::Handle<pv::GameObject> logoutButton;
    pv::Handle<pv::GameObject> loggedOutParts; // the friends' mark and heading beside the log-in

    // Claims the instance; a later panel removes its own object while the first one lives.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The ranking of the current level, for the logged-in player (nothing without a token).
    pv::Routine RankFriends();
    // Starts the ranking, in place of one still running.
    void StartRanking();

    void LoginButtonClick();
    void LogoutButtonClick();
    void ShowLoggedOut(const std::string& why);
    void ShowLoading();
    void ShowFriendsUnreachable();

    // Builds the panel (its component included) under parent.
    static pv::GameObject* MakePanel(pv::GameObject* parent, pv::Vector3 at);

  private:
    void ShowRows(int count);
    void SetStatus(const std::string& text, bool underRows);
    pv::RoutineHandle ranking;
};
