// Taps.h: dialogs opened and a player's taps on their buttons, through the pointer, for tests: the press and
// release on the place the button is drawn, then the frames it takes (a button clicks 0.1 s after
// its press). And the house adverts a test's game meets: waiting for them to load, watching the
// rewarded video to its end or closing it early, closing the interstitial.
#pragma once

#include <string>

namespace pv
{
class Engine;
class GameObject;
} // namespace pv

// Opens a template's dialog on the scene's interface ("Canvas") and steps while it grows in.
pv::GameObject* OpenDialog(pv::Engine& e, const std::string& path);

// Taps the button at path under the open dialog named dialog ("ShopPopup(Clone)"); a failed test
// assertion when either is missing or the button is not shown.
void TapIn(pv::Engine& e, const std::string& dialog, const std::string& button, int frames = 10);

// Steps the seconds of virtual time.
void StepSeconds(pv::Engine& e, double seconds);
// The house rewarded video that is up plays to its end and is collected, or is closed early.
void FinishVideo(pv::Engine& e, bool toTheEnd);
void CloseInterstitial(pv::Engine& e);

inline constexpr const char* kHouseVideo = "HouseRewardedVideo(Clone)";
inline constexpr const char* kHouseInterstitial = "HouseInterstitial(Clone)";
