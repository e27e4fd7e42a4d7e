// UILevel.cpp: a level button's start and its tap.
#include "meta/UILevel.h"

#include "level/LevelLoader.h"
#include "progress/GameData.h"
#include "board/Help.h"
#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "presentation/AudioManager.h"
#include "presentation/PopupOpener.h"
#include "presentation/ScrolledButton.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{
// One marker unit: the map is laid out in interface units, eighty to a unit of the board.
constexpr float kUnit = 80;
} // namespace

// The classic stall's button takes the short way out; a numbered one has to set level before
// ShowStatus, which compares it with the opened level and looks up its stars.
void UILevel::Start()
{
    // Returning here keeps this button out of GameData::levels and leaves its given level alone.
    // The sibling index would otherwise overwrite that level.
    if (classic == LEVEL_STATUS::CLASSIC)
    {
        status = MAP_LEVEL_STATUS::OPENED;
        SetFace(openedBackgroundSprite);
        return;
    }
    GameData::levels.push_back(Handle<UILevel>(this));
    level = gameObject->GetSiblingIndex();
    if (Text* t = number.Get()) t->text = std::to_string(level);
    ShowStatus();
    // This runs after ShowStatus because it paints over the face and stars set there. A locked
    // button keeps its locked look even when its file is missing.
    if (!available && status != MAP_LEVEL_STATUS::LOCKED) ShowUnavailable();
}

// Without GameData the opened level counts as 1, so button 1 is current and the higher ones are
// locked.
void UILevel::ShowStatus()
{
    const GameData* data = GameData::instance;
    const int opened = data ? data->openedLevel : 1;
    const int stars = data ? data->GetLevelStar(level) : 0;
    if (level == opened)
    {
        status = MAP_LEVEL_STATUS::CURRENT;
        SetFace(currentBackgroundSprite);
        // The last level stays current once it is beaten, so it shows its stars.
        if (Configure::instance && level == Configure::instance->maxLevel) DrawStars(stars);
        if (GameObject* person = GameObject::Find("Person"))
        {
            // Any bobbing left from an earlier placement has to stop first, or it would go on
            // moving the marker away from its new spot.
            Tweens::StopAll(person);
            person->SetPosition(gameObject->Position() + Vector3{0, kUnit, 0});
            person->SetParent(gameObject->Parent(), true);
            // The marker rises 0.2 * 80 = 16 interface units in a second and comes back, without
            // end.
            Tweens::MoveBy(person, {0, 0.2f * kUnit, 0}, 1.0f).SetLoops(-1, LoopType::PingPong);
        }
    }
    else if (level < opened)
    {
        status = MAP_LEVEL_STATUS::OPENED;
        SetFace(openedBackgroundSprite);
        DrawStars(stars);
    }
    else
    {
        status = MAP_LEVEL_STATUS::LOCKED;
        SetFace(lockedBackgroundSprite);
        if (GameObject* b = button.Get())
        {
            // The button must not look pressable; the tap itself is refused by the status test in
            // LevelClick.
            if (auto* animator = b->GetComponent<Animator>()) animator->enabled = false;
            if (auto* press = b->GetComponent<ScrolledButton>()) press->pressAnimation = false;
        }
        SetStarsActive(false);
        if (GameObject* lock = lockMark.Get()) lock->SetActive(true);
    }
}

void UILevel::ShowUnavailable()
{
    SetFace(unavailableBackgroundSprite);
    SetStarsActive(false);
    if (GameObject* soon = soonLabel.Get()) soon->SetActive(true);
}

void UILevel::SetFace(const std::string& picture)
{
    // An empty picture name leaves the designed face in place.
    if (Image* face = background.Get(); face && !picture.empty()) face->picture = picture;
}

void UILevel::DrawStars(int stars)
{
    // For example, 2 stars give gold, gold, grey.
    if (stars < 1 || stars > 3) return; // no stars: the faces stay as designed
    const Handle<Image> images[] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k)
        if (Image* s = images[k].Get()) s->picture = k < stars ? starGoldSprite : starGreySprite;
}

void UILevel::SetStarsActive(bool active)
{
    for (const Handle<Image>& s : {star1, star2, star3})
        if (Image* image = s.Get()) image->gameObject->SetActive(active);
}

bool UILevel::LevelPopupOpen() const
{
    return MapPopups::OpenLevelPopupCopy() != nullptr;
}

void UILevel::LevelClick()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    // The click sound has already played, so a refused tap is still heard.
    if (status == MAP_LEVEL_STATUS::LOCKED || LevelPopupOpen()) return;
    MapScene* map = MapScene::Find();
    if (!available)
    {
        if (map) map->LevelStillBaking(level);
        return;
    }
    // The mode is stored before the load, and stays stored if the load fails.
    PlayerPrefs::SetInt(LevelLoader::MODES, classic == LEVEL_STATUS::CLASSIC ? 1 : 0);
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return;
    // LoadLevel takes no level number, and the popup later reads its own from the loader, so this
    // is set before both.
    loader->level = level;
    // A file that went bad since the map was made: the popup would show another level's targets.
    if (!loader->LoadLevel(false))
    {
        if (map) map->LevelStillBaking(level);
        return;
    }
    if (PopupOpener* popup = levelPopup.Get()) popup->OpenPopup();
    ShowHelp(level);
}

void UILevel::ShowHelp(int)
{
    StartCoroutine(StartShowHelp());
}

Routine UILevel::StartShowHelp()
{
    // Help::instance is looked up only after the wait, so a tutorial that is gone by then is
    // skipped.
    co_await WaitSeconds(0.5);
    if (Help::instance)
    {
        Help::instance->help = true;
        Help::instance->ShowOnMap();
    }
}
