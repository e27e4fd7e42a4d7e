// VideoTimeout.cpp: trying a video again from the video-unavailable popup.
#include "meta/VideoTimeout.h"

#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "meta/TapGuard.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "presentation/AudioManager.h"
#include "presentation/PopupOpener.h"
#include "progress/GameData.h"
#include "services/AdmobManager.h"
#include "vocabulary/Configure.h"

using namespace pv;

// A tap that AcceptTap refuses asks for no video. Both callbacks go through a handle, so one that
// arrives after this component is gone does nothing.
void VideoTimeout::WatchVideoForCoinButtonClick()
{
    if (!AcceptTap(*this, clicking)) return;
    const Handle<VideoTimeout> self(this);
    AdmobManager::RewardedVideo(
        [self]
        {
            if (VideoTimeout* v = self.Get()) v->WatchedVideoSuccess();
        },
        [self]
        {
            if (VideoTimeout* v = self.Get()) v->WatchedVideoFailed();
        });
}

void VideoTimeout::WatchedVideoSuccess()
{
    const int coins = Configure::instance ? Configure::instance->watchVideoCoin : 0;
    Log::Write("WatchedVideoSuccess" + std::to_string(coins));
    // SavePlayerCoin is given the new total, not the increase: a balance of 100 and a reward of 20
    // pass 120. Without a Configure the reward is 0.
    if (GameData* data = GameData::instance) data->SavePlayerCoin(data->playerCoin + coins);
    if (AudioManager::instance) AudioManager::instance->CoinAddAudio();
    UpdateCoinAmountLabel();
    if (Text* t = message.Get()) t->text = "Thanks for watching!\n+" + std::to_string(coins) + " coins";
}

void VideoTimeout::WatchedVideoFailed()
{
    Log::Write("WatchedVideoFailed");
    PopupOpener* opener = videoTimeout.Get();
    // Two cases meet here. If no copy of the popup is in the scene, it is opened and the work
    // ends; if one is already up, the code falls through and changes the message instead.
    if (opener && !GameObject::Find(MapPopups::CopyName(opener->popupPrefab)))
    {
        opener->OpenPopup();
        return;
    }
    // This is the popup: it tells the player again.
    if (Text* t = message.Get())
    {
        t->text = "Still no video to watch.\nPlease try again in a little while.";
        // The tween's name lets a failure that comes within the 0.4 seconds of the last punch be
        // recognised, so that a second punch is not started on top of it.
        if (!Tweens::IsTweening(t->gameObject, "again"))
            Tweens::PunchScale(t->gameObject, {0.12f, 0.12f, 0}, 0.4f).SetName("again");
    }
}

// Does nothing when no MapScene is found.
void VideoTimeout::UpdateCoinAmountLabel()
{
    if (MapScene* map = MapScene::Find()) map->UpdateCoinAmountLabel();
}
