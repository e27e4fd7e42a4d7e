// VideoTimeout.h: the map's popup for when no video could be shown: it says so and offers to try
// again for watchVideoCoin coins. A video that fails again leaves the popup as it is (it is the
// video-unavailable popup itself, which is never opened twice) and says it once more.
// Buttons: "WatchVideoButton" and "Close" in "VideoTimeoutPopup(Clone)".
// Look next: MapScene.h opens it when a map video fails, ShopPopups.h builds it.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Text;
}
class PopupOpener;

class VideoTimeout : public pv::Component
{
  public:
    bool clicking = false;                // a video was asked for less than a second ago
    pv::Handle<PopupOpener> videoTimeout; // the video-unavailable popup
    pv::Handle<pv::Text> message;

    void WatchVideoForCoinButtonClick();
    void WatchedVideoSuccess();
    void WatchedVideoFailed();
    void UpdateCoinAmountLabel();
};
