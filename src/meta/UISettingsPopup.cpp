// UISettingsPopup.cpp: the settings popup's buttons.
#include "meta/UISettingsPopup.h"

#include "board/Board.h"
#include "meta/UILosePopup.h"
#include "platform/Storage.h"
#include "presentation/AudioManager.h"
#include "presentation/Popup.h"
#include "presentation/SceneTransition.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

void UISettingsPopup::ButtonClickAudio()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
}

// Runs the same toMap transition as Replay. The difference lies in what is stored before it
// starts: REPLAY is 0 here, while Replay leaves the preparation to UILosePopup.
void UISettingsPopup::GoToMap()
{
    PlayerPrefs::SetInt(SettingsKeys::REPLAY, 0);
    ButtonClickAudio();
    if (SceneTransition* t = toMap.Get()) t->PerformTransition();
}

void UISettingsPopup::Replay()
{
    ButtonClickAudio();
    UILosePopup::PrepareReplay();
    if (SceneTransition* t = toMap.Get()) t->PerformTransition();
}

void UISettingsPopup::CloseButtonClick()
{
    ButtonClickAudio();
    PlayerPrefs::SetInt(SettingsKeys::REPLAY, 0);
    // The popup holds no handle to the board, so it finds it by name. The state must go back to
    // WAITING_USER_SWAP because UISettings::SettingsClick opens the settings in that state alone.
    if (GameObject* o = GameObject::Find("Board"))
        if (Board* board = o->GetComponent<Board>()) board->state = GAME_STATE::WAITING_USER_SWAP;
    if (Popup* popup = gameObject->GetComponent<Popup>()) popup->Close();
}
