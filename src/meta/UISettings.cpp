// UISettings.cpp: opening the settings during play.
#include "meta/UISettings.h"

#include "board/Board.h"
#include "presentation/AudioManager.h"
#include "presentation/PopupOpener.h"

void UISettings::SettingsClick()
{
    Board* b = board.Get();
    if (!b || b->state != GAME_STATE::WAITING_USER_SWAP) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    if (PopupOpener* opener = settingsPopup.Get()) opener->OpenPopup();
    b->state = GAME_STATE::OPENING_POPUP;
}
