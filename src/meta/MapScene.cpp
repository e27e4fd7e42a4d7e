// MapScene.cpp: the map's start, its frame, the scroll to a level, the automatic level popup and
// the map's buttons.
#include "meta/MapScene.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "board/Help.h"
#include "level/LevelLoader.h"
#include "meta/FBInvite.h"
#include "meta/FBRequest.h"
#include "meta/Life.h"
#include "meta/FortuneWheelManager.h"
#include "meta/MapLayout.h"
#include "meta/MapPopups.h"
#include "meta/TapGuard.h"
#include "meta/UILevel.h"
#include "meta/UIScrollContent.h"
#include "meta/UIScrollViewport.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "presentation/AudioManager.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "progress/GameData.h"
#include "services/AdmobManager.h"
#include "services/Services.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"
#include "vocabulary/StoreLinks.h"

using namespace pv;

namespace
{
// Read from the saved settings at each call, so a mode changed while the map is open counts at
// once. A missing key means 0, the numbered levels.
bool Classic()
{
    return PlayerPrefs::GetInt(LevelLoader::MODES, 0) == 1;
}

// The dialog of a panel, while it is open and not on its way out.
Popup* OpenPanel(const Handle<GameObject>& panel)
{
    // A handle may be empty or lead to an object already removed. Both count as no dialog, and so
    // does one that is closing, so ShowPanel opens a new copy instead of writing into one that is
    // on its way out.
    GameObject* p = panel.Get();
    Popup* popup = p && !p->IsRemoved() ? p->GetComponent<Popup>() : nullptr;
    return popup && !popup->Closing() ? popup : nullptr;
}

// Opens the panel's dialog, unless it is open, and writes the message into it.
void ShowPanel(const Handle<PopupOpener>& opener, Handle<GameObject>& panel, Handle<Text>& text,
               const std::string& message)
{
    if (!OpenPanel(panel))
    {
        // The new copy and its label replace the old handles, so a later message reuses this
        // dialog while it stays open. A copy without a "Text" child leaves the text handle empty,
        // and the message is dropped.
        PopupOpener* o = opener.Get();
        if (!o) return;
        GameObject* copy = o->OpenPopup();
        panel = Handle<GameObject>(copy);
        GameObject* label = copy->FindChild("Text");
        text = Handle<Text>(label ? label->GetComponent<Text>() : nullptr);
    }
    if (Text* t = text.Get()) t->text = message;
}

void ClosePanel(const Handle<GameObject>& panel)
{
    if (Popup* popup = OpenPanel(panel)) popup->Close();
}
} // namespace

// Looks the map up by its object's name. The confirm buttons of the video panels depend on this at
// each tap, because they are built from a template that holds no map.
MapScene* MapScene::Find()
{
    GameObject* o = GameObject::Find("MapScene");
    return o ? o->GetComponent<MapScene>() : nullptr;
}

float MapScene::StripY() const
{
    const GameObject* strip = scrollContent.Get();
    return strip ? strip->localPosition.y : 0;
}

// The strip never shows what lies past its pictures.
void MapScene::PlaceStrip(float y)
{
    // With a UIScrollContent on the strip, y is first held to the range its pictures cover;
    // without one it is used as given.
    GameObject* strip = scrollContent.Get();
    if (!strip) return;
    if (const auto* content = strip->GetComponent<UIScrollContent>()) y = content->Clamp(y, canvasHeight);
    strip->localPosition = {0, y, 0};
}

void MapScene::Start()
{
    // Runs before the coin label is filled, so a balance changed here is already in the first
    // number shown.
    FortuneWheelManager::PayUnfinishedTurn();
    // The canvas is 720 units wide, and its height follows the reference screen's proportions. It
    // must be set before PlaceStrip below, which uses it both to centre and to clamp.
    canvasHeight = kReferenceHeight / kReferenceWidth * 720;
    UpdateCoinAmountLabel();
    // 0 means that no popup was asked for. A number past the last level starts nothing either:
    // with maxLevel 100, an autoPopup of 101 is ignored.
    const Configure* tuning = Configure::instance;
    if (tuning && tuning->autoPopup >= 1 && tuning->autoPopup <= tuning->maxLevel)
        StartCoroutine(OpenLevelPopup());

    // The total counts levels 1 to openedLevel, three stars each: with 5 levels opened and 11
    // stars won the label reads "11/15". Without game data it reads "0/3".
    const GameData* data = GameData::instance;
    const int opened = data ? data->openedLevel : 1;
    int stars = 0;
    for (int n = 1; n <= opened; ++n) stars += data ? data->GetLevelStar(n) : 0;
    if (Text* t = starText.Get()) t->text = std::to_string(stars) + "/" + std::to_string(3 * opened);

    // Coming back from a level: that level (or the classic stall) in the middle; on arrival, the
    // current level.
    float y = TargetPosition().y;
    const int back = LevelLoader::instance ? LevelLoader::instance->level : 0;
    if (back != 0)
    {
        // Classic mode is tested first because the loader then holds maxLevel, which would
        // otherwise scroll the map to the last numbered button.
        if (Classic())
        {
            if (const GameObject* stall = classic.Get()) y = stall->localPosition.y;
        }
        else if (const GameObject* list = levels.Get(); list && back < list->ChildCount())
            y = list->GetChild(back)->localPosition.y;
    }
    // A level at height y on the strip is centred when the strip stands at half the canvas height
    // minus y. With a canvas 1280 high and a level at 2000 that is 640 - 2000 = -1360, before
    // clamping.
    PlaceStrip(canvasHeight * 0.5f - y);

    if (AdmobManager::instance) AdmobManager::instance->ShowBanner();
}

// Depends on the status the level buttons hold at the time of the call. The trail, child 0 of the
// same parent, has no UILevel and is passed over.
Vector3 MapScene::TargetPosition() const
{
    if (const GameObject* list = levels.Get())
        for (const auto& child : list->Children())
            if (const UILevel* button = child->GetComponent<UILevel>();
                button && button->status == MAP_LEVEL_STATUS::CURRENT)
                return child->localPosition;
    return {};
}

void MapScene::Update()
{
    UIScrollViewport* drag = viewport.Get();
    if (drag && drag->Dragging() && scrolling) scrolling.Stop(); // the player's finger wins

    if (GameObject* arrow = foundTarget.Get())
    {
        // c is where the strip would centre the current level, so b - c is the level's distance
        // above the middle of the screen. It counts as in view from 200 above the bottom edge to
        // 250 below the top. With a canvas 1280 high and c = -1360, that is b between -1800 and
        // -970.
        const float c = canvasHeight * 0.5f - TargetPosition().y;
        const float b = StripY();
        const bool inView = c - canvasHeight * 0.5f + 200 < b && b < c + canvasHeight * 0.5f - 250;
        if (!inView && !arrow->activeSelf()) arrow->localScale = {1, 1, 1};
        arrow->SetActive(!inView);
        // The strip above where it centres the level puts the level above the screen.
        if (GameObject* icon = arrow->FindChild("Icon"); icon && !inView)
            icon->localRotation = b > c ? 0.0f : 180.0f;
    }

    if (Input::GetBackKeyDown())
    {
        // A panel after a video answers the back key as its button does.
        if (OpenPanel(panel_video_count))
        {
            // Closing the panel through the general loop below would leave the reward unpaid, so
            // the two video panels are handled before any other dialog.
            check_video_reward();
            return;
        }
        if (OpenPanel(panel_video_infor))
        {
            ok_video_reward();
            return;
        }
        // Handled apart from the other dialogs because a help overlay may lie over the level popup
        // and has to be hidden with it.
        if (GameObject* popup = MapPopups::OpenLevelPopupCopy())
        {
            popup->GetComponent<Popup>()->Close();
            if (Help::instance)
                if (GameObject* overlay = Help::instance->current.Get()) overlay->SetActive(false);
            return;
        }
        // Any other dialog of the map closes first; with none open the back key leaves the game.
        if (GameObject* canvas = GameObject::Find("Canvas"))
            for (int k = canvas->ChildCount() - 1; k >= 0; --k)
                if (Popup* dialog = canvas->GetChild(k)->GetComponent<Popup>())
                {
                    // One press closes one dialog. The children are walked from last to first, so
                    // the one added latest goes first.
                    dialog->Close();
                    return;
                }
        Application::Quit();
    }
}

Routine MapScene::OpenLevelPopup()
{
    co_await WaitSeconds(0.5);
    Configure* tuning = Configure::instance;
    LevelLoader* loader = LevelLoader::instance;
    if (!tuning || !loader) co_return;
    const int level = tuning->autoPopup;
    loader->level = level;
    const bool loaded = loader->LoadLevel(false);
    // Cleared whether or not the level loaded, so the same request does not open a popup again the
    // next time the map starts.
    tuning->autoPopup = 0;
    if (MapPopups::OpenLevelPopupCopy()) co_return; // the player tapped a level meanwhile
    if (!loaded)
    {
        // The level after the last one that exists: no popup of another level's targets.
        LevelStillBaking(level);
        co_return;
    }
    const Handle<PopupOpener>& opener = Classic() ? levelPopupClassic : levelPopup;
    if (PopupOpener* popup = opener.Get()) popup->OpenPopup();
    co_await WaitSeconds(0.5);
    if (Help::instance)
    {
        Help::instance->help = true;
        Help::instance->ShowOnMap();
    }
}

Routine MapScene::ScrollContent(Vector3 target)
{
    GameObject* strip = scrollContent.Get();
    if (!strip) co_return;
    // At 0 the strip's foot meets the bottom of the screen, and a higher value would bare the
    // space under it. A level at height 300 on a canvas 1280 high asks for 340 and gets 0, so it
    // stays below the middle.
    if (target.y > 0) target.y = 0;
    if (const auto* content = strip->GetComponent<UIScrollContent>())
        target.y = content->Clamp(target.y, canvasHeight);
    const Vector3 from = strip->localPosition;
    const float step = Time::fixedDeltaTime();
    // t is the share of the way covered and also the seconds passed, as it grows by one fixed step
    // per step. With steps of 0.02 the strip moves a fiftieth of the way each time. The last step
    // may pass 1, hence the cap.
    float t = step;
    strip->localPosition = Vector3::Lerp(from, target, std::min(t, 1.0f));
    co_await WaitFixedStep();
    while (t <= 1)
    {
        t += step;
        strip->localPosition = Vector3::Lerp(from, target, std::min(t, 1.0f));
        co_await WaitFixedStep();
    }
    strip->localPosition = target;
}

void MapScene::FoundTargetButtonClick()
{
    ButtonClickAudio();
    // The earlier scroll and the viewport's own motion are stopped first; otherwise they and the
    // new routine would all write the strip's position.
    if (scrolling) scrolling.Stop();
    if (UIScrollViewport* drag = viewport.Get()) drag->Stop();
    scrolling = StartCoroutine(ScrollContent({0, canvasHeight * 0.5f - TargetPosition().y, 0}));
}

void MapScene::UpdateCoinAmountLabel()
{
    Text* t = coinText.Get();
    if (!t) return;
    const std::string coins = std::to_string(GameData::instance ? GameData::instance->playerCoin : 0);
    // A balance that changes gives the label a little bounce.
    if (!t->text.empty() && t->text != coins && !Tweens::IsTweening(t->gameObject, "bounce"))
        Tweens::PunchScale(t->gameObject, {0.35f, 0.35f, 0}, 0.5f).SetName("bounce");
    t->text = coins;
}

void MapScene::OpenOnce(const Handle<PopupOpener>& opener)
{
    // An open copy is recognised by name: a path ending in "/ShopPopup" gives "ShopPopup(Clone)".
    // Two templates with the same last part would therefore block each other.
    PopupOpener* popup = opener.Get();
    if (!popup || GameObject::Find(MapPopups::CopyName(popup->popupPrefab))) return;
    popup->OpenPopup();
}

void MapScene::CoinButtonClick()
{
    OpenOnce(mapShop);
}

void MapScene::LifeButtonClick()
{
    // The lives popup does not open over the shop: while a shop copy exists the tap does nothing.
    if (PopupOpener* shop = mapShop.Get(); shop && GameObject::Find(MapPopups::CopyName(shop->popupPrefab)))
        return;
    OpenOnce(lifePopup);
}

void MapScene::DailyRewardsButtonClick()
{
    OpenOnce(dailyRewards);
}
void MapScene::LuckySpinButtonClick()
{
    OpenOnce(luckySpin);
}
void MapScene::PackageButtonClick()
{
    OpenOnce(packagePopup);
}

void MapScene::InviteFriendClick()
{
    FBInvite::AppInvite();
}

void MapScene::RequestFriendClick()
{
    FBRequest::RequestChallenge();
}

void MapScene::RatingClick()
{
    Services::Links().Open(StoreLinks::GamePage());
    PlayerPrefs::SetInt(SettingsKeys::RATE_B, 1);
}

void MapScene::RatingClick_Ok()
{
    Services::Links().Open(StoreLinks::GamePage());
    if (GameObject* panel = panel_rate.Get()) panel->SetActive(false);
}

void MapScene::RatingClick_No()
{
    if (GameObject* panel = panel_rate.Get()) panel->SetActive(false);
}

void MapScene::ButtonClickAudio()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
}

void MapScene::LevelStillBaking(int level)
{
    OpenNote("Level " + std::to_string(level),
             "This level is still in the oven.\nNew levels are coming soon!", MapLayout::SoonPicture());
}

// While a note is open a second request changes nothing, not even its text, and returns null.
// ShowPanel, in contrast, rewrites the dialog that is open.
GameObject* MapScene::OpenNote(const std::string& title, const std::string& text, const std::string& picture)
{
    PopupOpener* opener = note.Get();
    if (!opener || GameObject::Find(MapPopups::CopyName(opener->popupPrefab))) return nullptr;
    GameObject* copy = opener->OpenPopup();
    MapPopups::FillNote(copy, title, text, picture);
    return copy;
}

// ---- rewarded videos -------------------------------------------------------------------------

namespace
{
std::string DateText(const DateTime& t)
{
    // A date such as 2024-02-09 takes ten characters and the closing zero, which fits. The text is
    // only compared for equality, so its form must stay the same between writing and reading.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}
} // namespace

int MapScene::getVideo_Count() const
{
    // Say 30 videos were counted on 2024-02-09, day 40. A year later day 40 leads to the same key,
    // but the saved date differs, so the count is 0.
    const DateTime today = Clock::Now();
    // The day's key is used again a year later: a count written on another date is not today's.
    if (PlayerPrefs::HasKey(SettingsKeys::VideoCountDate) &&
        PlayerPrefs::GetString(SettingsKeys::VideoCountDate) != DateText(today))
        return 0;
    return PlayerPrefs::GetInt(SettingsKeys::VideosOnDay(today.DayOfYear()), 0);
}

void MapScene::setVideo_Count(int value)
{
    if (value == getVideo_Count()) return;
    const DateTime today = Clock::Now();
    // The count and its date are written together: with an older date left in place getVideo_Count
    // would go on answering 0, and the daily limit would not hold.
    PlayerPrefs::SetInt(SettingsKeys::VideosOnDay(today.DayOfYear()), value);
    PlayerPrefs::SetString(SettingsKeys::VideoCountDate, DateText(today));
}

void MapScene::WatchVideoForCoinButtonClick(int coin_number)
{
    const Configure* lives = Configure::instance;
    if (coin_number == 0 && lives && lives->life == lives->maxLife)
    {
        ShowPanel(videoInfo, panel_video_infor, text_video_infor,
                  "Your life is full so you can't get more life !");
        return;
    }
    // A count of 29 still allows one more video; 30 opens the panel instead.
    if (getVideo_Count() >= kVideosADay)
    {
        ShowPanel(
            videoInfo, panel_video_infor, text_video_infor,
            "Sorry but you viewed video 30 times.\nSo now you can't view more.\nPlease comeback tomorrow !");
        return;
    }
    // Asked only after the two refusals above, so a tap that merely opens a panel does not use up
    // the guard. A tap refused here leaves the waiting reward as it was.
    if (!AcceptTap(*this, clicking)) return;
    // Both fields are written at each request, so a reward left from an earlier video cannot be
    // added to this one. A 20-coin video sets coin 20 and life 0; the life video sets coin 0 and
    // life 1.
    coin = coin_number;
    life = coin_number == 0 ? 1 : 0;
    // The callbacks hold a handle, not this object, because the video may end after the map is
    // gone; they then do nothing.
    const Handle<MapScene> self(this);
    AdmobManager::RewardedVideo(
        [self]
        {
            if (MapScene* m = self.Get()) m->WatchedVideoSuccess();
        },
        [self]
        {
            if (MapScene* m = self.Get()) m->WatchVideoFailed();
        });
}

void MapScene::WatchedVideoSuccess()
{
    // The video counts as soon as it has been watched, before the reward is collected. With 29
    // counted, 30 is saved and the panel says 0 are left.
    const int c = getVideo_Count();
    setVideo_Count(c + 1);
    ShowPanel(videoCount, panel_video_count, text_video_count,
              "You have only " + std::to_string(kVideosADay - (c + 1)) +
                  " times to view video on day.\nUsing it be careful.");
}

void MapScene::check_video_reward()
{
    // Paid once: the reward waits no longer.
    const int lifeReward = std::exchange(life, 0), coinReward = std::exchange(coin, 0);
    // Both rewards go through here although one of them is 0. After a 20-coin video the life bar
    // is given 0 and a balance of 100 is saved as 120.
    if (GameObject* bar = GameObject::Find("LifeBar"))
        if (Life* lives = bar->GetComponent<Life>()) lives->AddLife(lifeReward);
    if (GameData* data = GameData::instance) data->SavePlayerCoin(data->playerCoin + coinReward);
    if (AudioManager::instance) AudioManager::instance->CoinAddAudio();
    // Has to follow the saving, since the label reads the balance from GameData.
    UpdateCoinAmountLabel();
    ClosePanel(panel_video_count);
}

void MapScene::WatchVideoFailed()
{
    // A failed video is not counted towards the day's limit.
    OpenOnce(videoTimeout);
}

void MapScene::ok_video_reward()
{
    ClosePanel(panel_video_infor);
}
