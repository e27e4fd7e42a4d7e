// ShopPopups.h: the templates of the coin economy's dialogs, built with the dialog toolkit: the
// coin shop of the map (its own top bar with the balance over the dimmed map) and of the play
// scene (opened from the lose popup and from a booster popup short of coins), the eight booster
// purchase popups (the three begin boosters' under MapPopups::BeginBoosterPopup, the five in-play
// boosters' under TurnPopups::BoosterPopup), the boosters overview and the video-unavailable popup.
//
// Object names a player's taps reach: "BuyButton1" to "BuyButton5" and "WatchVideoButton" in the
// shops; "BuyButton1" and "BuyButton2" in a booster popup; "WatchVideoButton" in
// "VideoTimeoutPopup(Clone)"; "Close" in each. Look next: ShopManager.h, UIBoosterPopup.h,
// Package.h, VideoTimeout.h; tools/art/make_shop_art.py draws the pictures named here.
#pragma once

#include <string>

#include "vocabulary/Enums.h"

struct ShopPopups
{
    // Registers every template (once per run).
    static void Register();

    static std::string ShopPopupPlay() { return "Prefabs/PlayScene/Popups/ShopPopupPlay"; }
    static std::string VideoTimeoutPopup() { return "Prefabs/MapScene/Popups/VideoTimeoutPopup"; }

    // Pictures.
    static std::string VideoGlyph() { return "UI/glyph_video"; }
    // Coin pack n's heap of coins, bigger with each pack.
    static std::string PackPicture(int pack);
    // The picture and the name of a booster.
    static std::string BoosterPicture(BOOSTER_TYPE type);
    static std::string BoosterName(BOOSTER_TYPE type);
};
