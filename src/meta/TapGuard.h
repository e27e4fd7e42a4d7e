// TapGuard.h: the guard of the buttons that start a purchase or a video. A tap that is accepted
// sets the owner's clicking flag and a routine of the owner clears it a second later; taps while
// it is set are ignored, so a quick second tap never starts a second purchase or video.
// Look next: ShopManager.h, VideoTimeout.h, UIBoosterPopup.h and MapScene.h use it.
#pragma once

namespace pv
{
class Component;
}

// True when the tap is accepted (clicking was clear; it is set now).
bool AcceptTap(pv::Component& owner, bool& clicking);
