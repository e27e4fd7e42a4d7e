// UILevelClassic.cpp: a classic list button's start and its tap.
#include "meta/UILevelClassic.h"

#include "level/LevelLoader.h"
#include "progress/GameData.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "presentation/PopupOpener.h"

using namespace pv;

// No level is compared with the opened one: every button in this list is OPENED, which is why
// LevelClick tests neither status nor availability.
void UILevelClassic::Start()
{
    PlayerPrefs::SetInt(LevelLoader::MODES, 1);
    GameData::levels.push_back(Handle<UILevel>(this));
    level = gameObject->GetSiblingIndex();
    if (Text* t = number.Get()) t->text = std::to_string(level);
    status = MAP_LEVEL_STATUS::OPENED;
    SetFace(openedBackgroundSprite);
    DrawStars(GameData::instance ? GameData::instance->GetLevelStar(level) : 0);
}

void UILevelClassic::LevelClick()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    // One level popup at a time; a tap under an open one must not change the loader's level.
    if (LevelPopupOpen()) return;
    LevelLoader* loader = LevelLoader::instance;
    if (!loader) return;
    loader->level = level;
    // When the load fails, no popup opens and no hint is started.
    if (!loader->LoadLevel(false)) return;
    if (PopupOpener* popup = levelPopup.Get()) popup->OpenPopup();
    ShowHelp(level);
}
