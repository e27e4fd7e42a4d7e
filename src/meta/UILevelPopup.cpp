// UILevelPopup.cpp: filling the level popup, its begin boosters and Play.
#include "meta/UILevelPopup.h"

#include "level/LevelLoader.h"
#include "progress/GameData.h"
#include "meta/Life.h"
#include "board/Help.h"
#include "meta/MapScene.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "presentation/PopupOpener.h"
#include "presentation/SceneTransition.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{
// Without a loader the number is 0, which has the popup titled "Level 0".
int LevelNumber()
{
    return LevelLoader::instance ? LevelLoader::instance->level : 0;
}

void Show(const Handle<GameObject>& o, bool shown)
{
    if (GameObject* g = o.Get()) g->SetActive(shown);
}
} // namespace

// Returns a reference so that Start can assign through it. Every k other than 1 and 2 means the
// third booster, so callers keep k within 1 to 3.
bool& UILevelPopup::Available(int k)
{
    return k == 1 ? avaialbe1 : k == 2 ? avaialbe2 : avaialbe3;
}

int UILevelPopup::Stock(int k)
{
    const GameData* data = GameData::instance;
    if (!data) return 0;
    return k == 1 ? data->beginFiveMoves : k == 2 ? data->beginRainbow : data->beginBombBreaker;
}

// Points straight at the flag in Configure, so a choice outlives the popup. It is null without
// Configure, and callers test for that.
bool* UILevelPopup::Chosen(int k)
{
    Configure* c = Configure::instance;
    if (!c) return nullptr;
    return k == 1 ? &c->beginFiveMoves : k == 2 ? &c->beginRainbow : &c->beginBombBreaker;
}

// Without Configure the requirement is 0, which any level from 0 up meets.
int UILevelPopup::RequiredLevel(int k)
{
    const Configure* c = Configure::instance;
    if (!c) return 0;
    return k == 1 ? c->beginFiveMovesLevel : k == 2 ? c->beginRainbowLevel : c->beginBombBreakerLevel;
}

// The flags are shared through Configure, so a choice made in an earlier popup would carry over to
// this level if it were not cleared.
void UILevelPopup::ClearChoices()
{
    for (int k = 1; k <= 3; ++k)
        if (bool* chosen = Chosen(k)) *chosen = false;
}

void UILevelPopup::ShowCake()
{
    const int number = LevelLoader::instance ? LevelLoader::instance->cake : 0;
    // Cake 7 gives "cake_7_4"; 0 or less, as without a loader, falls back to the first cake.
    const std::string name = number <= 0 ? "cake_1_4" : "cake_" + std::to_string(number) + "_4";
    if (Image* picture = cake.Get()) picture->picture = Configure::Cake(name);
    if (Text* t = targetText.Get()) t->text = LevelLoader::instance ? LevelLoader::instance->targetText : "";
}

void UILevelPopup::ShowLeaderboard()
{
    // This only ever hides the panel; otherwise it stays as designed.
    if (Configure::instance && !Configure::instance->FBLeaderboard) Show(leaderboard, false);
}

void UILevelPopup::Start()
{
    const int level = LevelNumber();
    if (Text* t = levelText.Get()) t->text = "Level " + std::to_string(level);
    ClearChoices();
    const int stars = GameData::instance ? GameData::instance->GetLevelStar(level) : 0;
    // Each star has its own threshold: 2 stars show the first and second and hide the third.
    Show(star1, stars >= 1);
    Show(star2, stars >= 2);
    Show(star3, stars >= 3);
    ShowCake();
    for (int k = 1; k <= 3; ++k)
    {
        // Set before ShowBooster, which reads it to pick the offered or the locked look. A booster
        // required from level 10 is offered at 10 itself.
        Available(k) = level >= RequiredLevel(k);
        ShowBooster(k);
    }
    ShowLeaderboard();
}

void UILevelPopup::ShowBooster(int k)
{
    BeginBoosterSlot& slot = slots[static_cast<size_t>(k - 1)];
    if (Available(k))
    {
        ShowCount(k);
        return;
    }
    if (Text* t = slot.count.Get())
    {
        t->text = "0";
        // Hiding the text's parent takes the whole badge away, not just the number.
        if (GameObject* badge = t->gameObject->Parent()) badge->SetActive(false);
    }
    Show(slot.add, false);
    Show(slot.tick, false);
    Show(slot.booster, false);
    Show(slot.locked, true);
    if (Text* t = slot.lockedText.Get()) t->text = "Require\nLevel " + std::to_string(RequiredLevel(k));
}

// Shows the slot as not chosen without touching the flag in Configure; both Start methods clear
// the flags first, so tick and flag agree.
void UILevelPopup::ShowCount(int k)
{
    BeginBoosterSlot& slot = slots[static_cast<size_t>(k - 1)];
    const int stock = Stock(k);
    if (Text* t = slot.count.Get()) t->text = stock >= 1 ? std::to_string(stock) : "0";
    Show(slot.add, stock < 1);
    Show(slot.tick, false);
}

void UILevelPopup::BeginBoosterClick(int k)
{
    // The range test also protects the slot and shop arrays, which are indexed with k - 1.
    if (k < 1 || k > 3 || !Available(k)) return;
    const int level = LevelNumber();
    // On these levels the tutorial points at this booster; a tap answers it.
    if ((level == 10 || level == 20 || level == 23) && Help::instance && Help::instance->step == 1)
        Help::instance->SelfDisactive();
    ButtonClickAudio();
    if (Stock(k) < 1)
    {
        const Handle<PopupOpener> shops[] = {beginBooster1Popup, beginBooster2Popup, beginBooster3Popup};
        if (PopupOpener* shop = shops[k - 1].Get()) shop->OpenPopup();
        return;
    }
    bool* chosen = Chosen(k);
    if (!chosen) return;
    *chosen = !*chosen;
    BeginBoosterSlot& slot = slots[static_cast<size_t>(k - 1)];
    // Tick and count badge swap places: choosing shows the tick and hides the badge, a second tap
    // reverses both. The stock is not changed here.
    Show(slot.tick, *chosen);
    if (Text* t = slot.count.Get())
        if (GameObject* badge = t->gameObject->Parent()) badge->SetActive(!*chosen);
}

void UILevelPopup::PlayButtonClick()
{
    ButtonClickAudio();
    if (starting) return;
    Configure* lives = Configure::instance;
    // Tested before starting is set, so a tap refused for lack of lives leaves Play usable once
    // there is a life again.
    if (!lives || lives->life < 1)
    {
        if (MapScene* map = MapScene::Find()) map->LifeButtonClick();
        return;
    }
    // Set before the life is spent, so a quick second tap cannot spend another while the
    // transition runs.
    starting = true;
    if (GameObject* bar = GameObject::Find("LifeBar"))
        if (Life* life = bar->GetComponent<Life>()) life->ReduceLife(1);
    if (SceneTransition* t = toPlay.Get()) t->PerformTransition();
}

void UILevelPopup::ButtonClickAudio()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
}
