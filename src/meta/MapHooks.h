// MapHooks.h: the calls the level map makes into subsystems that come after it: the banner
// advert shown when the map is made, the tutorial's begin-booster hint on the level popup, and
// the social invite and challenge. The subsystem that owns a call fills its member of
// MapHooks::Installed() when it registers. While a member is empty the map does without it: no
// banner, no hint, and the social buttons show a short "coming soon" note.
// Look next: MapScene.h, UILevel.h and UILevelPopup.h, which make the calls.
#pragma once

#include <functional>

struct MapHooks
{
    static MapHooks& Installed();

    // The advert wrapper's banner.
    std::function<void()> ShowBanner;

    // The map's tutorial object Help: set its help flag and ask for its map hint (ShowOnMap); its
    // step; end it for now (SelfDisactive); hide the overlay it shows (its first child).
    std::function<void()> HelpShowOnMap;
    std::function<int()> HelpStep;
    std::function<void()> HelpSelfDisactive;
    std::function<void()> HelpHideFirstChild;

    // The social invite and challenge requests.
    std::function<void()> AppInvite;
    std::function<void()> RequestChallenge;
};
