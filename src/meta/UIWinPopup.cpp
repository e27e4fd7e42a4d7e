// UIWinPopup.cpp: filling the win popup, its stars, the item bonus, the advert and the share.
#include "meta/UIWinPopup.h"

#include <algorithm>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "meta/BoosterStock.h"
#include "meta/FBShare.h"
#include "meta/MapLayout.h"
#include "meta/MapPopups.h"
#include "meta/PlayPopups.h"
#include "meta/UILevel.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "presentation/AudioManager.h"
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

// Null when there is no object named "Board" or it has no Board component; Start then shows zero
// stars and a zero score.
Board* FindBoard()
{
    GameObject* o = GameObject::Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}

int LevelNumber()
{
    return LevelLoader::instance ? LevelLoader::instance->level : 0;
}

// The stock an item bonus adds to, in the bonus's own numbering.
BOOSTER_TYPE StockOfBonus(int stt)
{
    switch (stt)
    {
        case 1:
            return BOOSTER_TYPE::SINGLE_BREAKER;
        case 2:
            return BOOSTER_TYPE::ROW_BREAKER;
        case 3:
            return BOOSTER_TYPE::COLUMN_BREAKER;
        case 4:
            return BOOSTER_TYPE::RAINBOW_BREAKER;
        case 5:
            return BOOSTER_TYPE::OVEN_BREAKER;
        case 6:
            return BOOSTER_TYPE::BEGIN_FIVE_MOVES;
        case 7:
            return BOOSTER_TYPE::BEGIN_BOMB_BREAKER;
        case 8:
            return BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER;
        default:
            return BOOSTER_TYPE::NONE;
    }
}

// The bonus of level n's map button. The buttons register in GameData::levels while the map is
// shown; in the play scene they are gone, and the map's design they were made from answers.
MapLayout::Bonus BonusOfButton(int level)
{
    // A registered button is preferred to the layout. Handles whose button is gone give null and
    // are passed over, so stale entries in the list do no harm here.
    for (const Handle<UILevel>& b : GameData::levels)
        if (const UILevel* button = b.Get(); button && button->level == level)
            return {button->bouns_item, button->bouns_sl, button->bouns_stt};
    return MapLayout::BonusOf(level);
}

} // namespace

void UIWinPopup::Start()
{
    const LevelLoader* level = LevelLoader::instance;
    const Configure* tuning = Configure::instance;
    const int number = LevelNumber();
    if (number >= 5)
    {
        // Raised before the advert is asked for, so that a callback arriving during the call
        // itself still has the last word. Set afterwards, the flag could stay up and hold back the
        // stars. The callback keeps a handle instead of this, because the popup may be gone when
        // it runs.
        waitingForAdvert = true;
        const Handle<UIWinPopup> self(this);
        AdmobManager::Interstitial(
            [self]
            {
                if (UIWinPopup* w = self.Get()) w->waitingForAdvert = false;
            });
    }

    ShowItemBonus();
    const Board* board = FindBoard();
    star = board ? board->star : 0;
    const int score = board ? board->score : 0;
    if (PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 0)
        if (Text* t = levelText.Get()) t->text = "Level " + std::to_string(number);
    for (const Handle<GameObject>& s : {star1, star2, star3})
        if (GameObject* o = s.Get()) o->SetActive(false);
    // The star count must be set and the three star objects hidden before this, since ShowStars
    // reads the first and reveals the second. The continue button is hidden just below, and the
    // routine brings it back at its end.
    StartCoroutine(ShowStars());
    if (Text* t = buttonText.Get()) t->gameObject->Parent()->SetActive(false);
    if (Text* t = bonusText.Get())
    {
        // Indexed by the star count: 2 stars pay bonus2Star and none pays 0. The clamp keeps the
        // index inside the four entries, and without a Configure every entry is 0.
        const int bonus[] = {0, tuning ? tuning->bonus1Star : 0, tuning ? tuning->bonus2Star : 0,
                             tuning ? tuning->bonus3Star : 0};
        t->text = std::to_string(bonus[std::clamp(star, 0, 3)]);
    }
    if (Text* t = scoreText.Get()) t->text = "Score: " + std::to_string(score);
    if (Image* picture = cake.Get()) picture->picture = Configure::CakePicture(level ? level->cake : 0, 4);
    if (tuning && number == tuning->maxLevel)
        if (Text* t = buttonText.Get()) t->text = "Close";
    // Winning gives back the life spent on starting the level.
    if (Configure* lives = Configure::instance)
    {
        // The cap keeps a full stock full: with a maxLife of 5, 4 lives become 5 and 5 stay 5.
        lives->life = std::min(lives->life + 1, lives->maxLife);
        lives->SaveLifeInfo();
    }
}

// Only the win of the current level (the board has just opened the next) pays its gift, and only
// once: a level won again, right away or later, pays nothing, whatever gift the last current level
// carried.
void UIWinPopup::ShowItemBonus()
{
    Image* picture = item_image.Get();
    GameObject* display = picture ? picture->gameObject->Parent() : nullptr;
    // Hidden first, so that each early return below leaves no gift on show.
    if (display) display->SetActive(false);
    const GameData* data = GameData::instance;
    const int level = LevelNumber();
    // Winning level 7 as the current one has already moved openedLevel to 8, and 8 - 1 matches.
    // Winning level 3 again at that point fails the first test; winning 7 again fails the second,
    // as GiftPaidLevel is then 7.
    if (!data || data->openedLevel - 1 != level ||
        level <= PlayerPrefs::GetInt(SettingsKeys::GiftPaidLevel, 0))
        return;
    // Recorded before the gift is looked up, so a level without a gift counts as settled too, and
    // the mark is in place before add_bouns raises any stock.
    PlayerPrefs::SetInt(SettingsKeys::GiftPaidLevel, level);
    const MapLayout::Bonus bonus = BonusOfButton(level);
    // These fields are static: they outlive this popup, and keep their earlier values when the
    // function returns above. They must be filled before add_bouns, which takes no arguments and
    // reads them.
    bouns_item = bonus.item;
    bouns_sl = bonus.sl;
    bouns_stt = bonus.stt;
    if (bouns_item.empty()) return;
    if (display) display->SetActive(true);
    if (picture) picture->picture = bouns_item;
    if (Text* t = item_number.Get()) t->text = "+" + std::to_string(bouns_sl);
    add_bouns();
}

// With bouns_stt 4 and bouns_sl 2, a rainbow breaker stock of 3 is saved as 5. A number outside 1
// to 8 maps to NONE and saves nothing.
void UIWinPopup::add_bouns()
{
    const BOOSTER_TYPE type = StockOfBonus(bouns_stt);
    if (type == BOOSTER_TYPE::NONE) return;
    SaveBoosterStock(type, BoosterStock(type) + bouns_sl);
}

// Runs over many frames. It first waits for the advert's callback, but only while an AdmobManager
// exists, so a missing one cannot hold the stars back. The fixed waits then add up to 3 seconds
// for one star and 4 for three, after which the continue button appears.
Routine UIWinPopup::ShowStars()
{
    while (waitingForAdvert && AdmobManager::instance) co_await WaitNextFrame();
    co_await WaitSeconds(1.0);
    const Handle<GameObject> stars[] = {star1, star2, star3};
    AudioManager* audio = AudioManager::instance;
    // The bound of 3 matches the stars array; with no stars earned the loop is skipped and only
    // the waits remain.
    for (int k = 0; k < std::min(star, 3); ++k)
    {
        if (k > 0) co_await WaitSeconds(0.5);
        if (GameObject* s = stars[k].Get())
        {
            // The small scale is set before the tween so that the star grows from 0.2 to full
            // size, and EaseOutBack carries it slightly past 1 before it settles.
            s->SetActive(true);
            s->localScale = {0.2f, 0.2f, 1};
            Tweens::ScaleTo(s, {1, 1, 1}, 0.35f).SetEase(Ease::EaseOutBack);
            Templates::Instantiate(Configure::StarExplode(), s, {0, 0, 0});
        }
        // Outside the test for the star object, so the sound plays even when that object is
        // missing.
        if (audio) (k == 0 ? audio->Star1Audio() : k == 1 ? audio->Star2Audio() : audio->Star3Audio());
    }
    co_await WaitSeconds(1.0);
    co_await WaitSeconds(1.0);
    if (Text* t = buttonText.Get()) t->gameObject->Parent()->SetActive(true);
}

// Chooses the level stored in autoPopup: after level 7 it is 8. When MODES is 1 it is maxLevel
// instead, and REPLAY is cleared.
void UIWinPopup::MapAutoPopup()
{
    Configure* tuning = Configure::instance;
    if (!tuning) return;
    if (PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 1)
    {
        tuning->autoPopup = tuning->maxLevel;
        PlayerPrefs::SetInt(SettingsKeys::REPLAY, 0);
    }
    else
        tuning->autoPopup = LevelNumber() + 1;
}

void UIWinPopup::MapAutoPopupRate()
{
    if (Configure* tuning = Configure::instance) tuning->autoPopup = LevelNumber() + 1;
    rateGame();
}

// RATE_B is set as soon as the page is asked for, whatever the player then does there.
void UIWinPopup::rateGame()
{
    Services::Links().Open(StoreLinks::GamePage());
    PlayerPrefs::SetInt(SettingsKeys::RATE_B, 1);
}

void UIWinPopup::ShareOnFacebook()
{
    Log::Write("ShareOnFacebookClicked");
    const Handle<UIWinPopup> self(this);
    // The social network's own sheet tells the player why a share failed; without one, a note.
    FBShare::ShareBrag(
        [self](const std::string& error)
        {
            // The note is used only when the social service is absent. The popup may have closed
            // before the answer comes, hence the handle, and the search by the copy's name keeps a
            // second note from opening over the first.
            if (!Services::SocialAbsent()) return;
            UIWinPopup* win = self.Get();
            PopupOpener* opener = win ? win->note.Get() : nullptr;
            if (!opener || GameObject::Find(MapPopups::CopyName(opener->popupPrefab))) return;
            MapPopups::FillNote(opener->OpenPopup(), "Share",
                                "Your result could not be shared: " + error + ".", PlayPopups::ShareGlyph());
        });
}
