// HouseAdScreens.h: what the house adverts look like: the banner strip, the full-screen
// interstitial poster and the rewarded video's dialog, built with the dialog toolkit over the
// pictures under assets/Adverts/ (drawn by tools/art/make_adverts.py). The builders only lay the
// screens out; HouseAdNetwork.cpp opens them, plays them and listens to their buttons, which it
// finds by the names below. Sizes are in user-interface units (720 across).
// Look next: HouseAdNetwork.h.
#pragma once

#include <string>

#include "platform/Math.h"

namespace pv
{
class GameObject;
}

struct HouseAdScreens
{
    // A standard banner: 320 by 50 points on a phone 360 points across. It fills the strip the
    // game keeps free for it (Dialogs::kBannerStrip).
    static constexpr pv::Vector2 kBannerSize{640, 100};

    // Registers the templates of the two full-screen adverts.
    static void RegisterTemplates();
    static std::string InterstitialScreen() { return "Adverts/HouseInterstitial"; }
    static std::string RewardedVideoScreen() { return "Adverts/HouseRewardedVideo"; }

    // The banner, inactive, first under the advert layer, so full-screen adverts cover it.
    static pv::GameObject* BuildBanner(pv::GameObject* layer);
    // Where a banner at a position (an AdPosition number) stands on the screen.
    static pv::Vector3 BannerPlace(int position);

    // The rewarded video dialog as it plays: the countdown of the seconds left and the bar of the
    // part watched (0 to 1); then as it has paid out.
    static void ShowVideoProgress(pv::GameObject* screen, float secondsLeft, float watched);
    static void ShowVideoRewarded(pv::GameObject* screen);

    // Pictures.
    static std::string BannerPicture() { return "Adverts/banner"; }
    static std::string InterstitialPicture() { return "Adverts/interstitial"; }
    static std::string VideoPicture() { return "Adverts/video"; }
    static std::string VideoBarPicture() { return "Adverts/video_bar"; }
};
