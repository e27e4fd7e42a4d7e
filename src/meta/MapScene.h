// MapScene.h: the level map's controller (the object "MapScene"). When the map has been made it
// shows the coin balance and the star total, scrolls the strip so the level the player comes
// back from (or, on arrival, the current level) sits in the middle of the screen, and opens the
// popup of Configure::autoPopup by itself when the win or lose popup asked for one. Every frame
// it shows the arrow that scrolls back to the current level while that level is out of view,
// and the back key closes an open dialog or quits the game. Its buttons open the shop, the lives
// popup, the daily rewards, the lucky spin and the boosters overview (each once at a time), ask
// for the social invite and challenge, rate the game, and play the rewarded videos that pay a
// life or coins, at most thirty a day ("VideoLifeButton", "VideoCoinButton"; the dialogs after
// them, "VideoCountPopup(Clone)" and "VideoInfoPopup(Clone)", confirm with "VideoCountOkButton"
// and "VideoInfoOkButton").
// Look next: MapScreen.h builds the map, UILevel.h, Life.h, MapPopups.h.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace pv
{
class Text;
}
class PopupOpener;
class UIScrollViewport;
class UIScrollContent;

class MapScene : public pv::Component
{
  public:
    // The popups the map opens.
    pv::Handle<PopupOpener> levelPopup, levelPopupClassic;
    pv::Handle<PopupOpener> mapShop, lifePopup, dailyRewards, luckySpin, packagePopup;
    pv::Handle<PopupOpener> note; // a short note with a title, a picture and a text
    pv::Handle<pv::Text> coinText, starText;
    pv::Handle<pv::GameObject> foundTarget; // the arrow back to the current level
    pv::Handle<pv::GameObject> levels;      // parent of the numbered buttons: level n is child n
    pv::Handle<pv::GameObject> classic;     // the classic stall
    pv::Handle<pv::GameObject> scrollContent;
    pv::Handle<pv::GameObject> panel_rate;
    pv::Handle<UIScrollViewport> viewport;
    float canvasHeight = 0;

    // The map's rewarded videos: a life, or coins, per video, at most kVideosADay a day. The
    // reward of the video being watched waits in life and coin until the counter panel that
    // follows the video is confirmed.
    static constexpr int kVideosADay = 30;
    int life = 0, coin = 0;
    bool clicking = false; // a video was asked for less than a second ago
    pv::Handle<PopupOpener> videoInfo, videoCount; // the dialogs after a video
    // Their open copies and texts; gone, or closing, when none is open.
    pv::Handle<pv::GameObject> panel_video_infor, panel_video_count;
    pv::Handle<pv::Text> text_video_infor, text_video_count;
    pv::Handle<PopupOpener> videoTimeout; // the video-unavailable popup

    // The map of the loaded scene, or null.
    static MapScene* Find();

    void Start() override;
    void Update() override;

    // Where the current level's button stands on the strip; zero when no button is current.
    pv::Vector3 TargetPosition() const;
    pv::Routine OpenLevelPopup();
    // Scrolls the strip to target over about a second, on the fixed steps.
    pv::Routine ScrollContent(pv::Vector3 target);
    void UpdateCoinAmountLabel();

    void CoinButtonClick();
    void LifeButtonClick();
    void DailyRewardsButtonClick();
    void LuckySpinButtonClick();
    void PackageButtonClick();
    void InviteFriendClick();
    void RequestFriendClick();
    void FoundTargetButtonClick();
    void RatingClick();
    void RatingClick_Ok();
    void RatingClick_No();
    void ButtonClickAudio();

    // The video buttons: coin_number 0 for a life, else the coins the button offers.
    void WatchVideoForCoinButtonClick(int coin_number);
    void WatchedVideoSuccess();
    void WatchVideoFailed();
    void check_video_reward(); // the counter panel's confirm: pays the reward
    void ok_video_reward();    // the information panel's confirm
    // The videos watched today (the settings key of the day of the year).
    int getVideo_Count() const;
    void setVideo_Count(int value);

    // A level that cannot be played yet (its file is missing or refused): a short note.
    void LevelStillBaking(int level);
    // Opens the note with its title, text and picture (once at a time); returns its copy or null.
    pv::GameObject* OpenNote(const std::string& title, const std::string& text, const std::string& picture);

  private:
    void OpenOnce(const pv::Handle<PopupOpener>& opener);
    float StripY() const;
    void PlaceStrip(float y);
    pv::RoutineHandle scrolling;
};
