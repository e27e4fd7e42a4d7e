// UILosePopup.cpp: the lose popup's buttons.
#include "meta/UILosePopup.h"

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "presentation/SceneTransition.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

void UILosePopup::Start()
{
    GameObject* o = GameObject::Find("Board");
    const Board* board = o ? o->GetComponent<Board>() : nullptr;
    if (Text* t = scoreText.Get()) t->text = "Score: " + std::to_string(board ? board->score : 0);
}

void UILosePopup::ExitButtonClick()
{
    PlayerPrefs::SetInt(SettingsKeys::REPLAY, 0);
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    if (SceneTransition* t = toMap.Get()) t->PerformTransition();
}

void UILosePopup::PrepareReplay()
{
    Configure* tuning = Configure::instance;
    if (!tuning) return;
    if (PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 1)
    {
        tuning->autoPopup = tuning->maxLevel;
        PlayerPrefs::SetInt(SettingsKeys::REPLAY, 1);
    }
    else
        tuning->autoPopup = LevelLoader::instance ? LevelLoader::instance->level : 0;
}

void UILosePopup::ReplayButtonClick()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    PrepareReplay();
    if (SceneTransition* t = toMap.Get()) t->PerformTransition();
}
