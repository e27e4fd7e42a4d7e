// UISettings.cpp: opening the settings during play.
#include "meta/UISettings.h"

#include "board/Board.h"
#include "platform/Input.h"
#include "presentation/AnimatedButton.h"
#include "presentation/AudioManager.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"

using namespace pv;

void UISettings::Update()
{
    if (Input::GetBackKeyDown()) BackKey();
}

// Works only while the board is in WAITING_USER_SWAP, and leaves it in OPENING_POPUP, so a second
// press before the board is given back opens nothing.
void UISettings::SettingsClick()
{
    Board* b = board.Get();
    if (!b || b->state != GAME_STATE::WAITING_USER_SWAP) return;
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    if (PopupOpener* opener = settingsPopup.Get()) opener->OpenPopup();
    b->state = GAME_STATE::OPENING_POPUP;
}

// Kept out of Update, which asks for the key every frame.
[[gnu::noinline]] void UISettings::BackKey()
{
    Board* b = board.Get();
    if (b && b->FinalPopupOpened()) return; // closing it would leave the player at a finished board
    // Dialogs are looked for among this object's siblings, from the last child down. One that is
    // already closing is passed over, and the return after the first match means one key press
    // closes at most one dialog.
    if (GameObject* canvas = gameObject->Parent())
        for (int k = canvas->ChildCount() - 1; k >= 0; --k)
        {
            GameObject* d = canvas->GetChild(k);
            Popup* dialog = d->GetComponent<Popup>();
            if (!dialog || dialog->Closing()) continue;
            GameObject* close = d->FindChild("Close");
            AnimatedButton* button = close ? close->GetComponent<AnimatedButton>() : nullptr;
            // A close button that is hidden, disabled or not interactable is not pressed; the
            // dialog is then closed directly.
            if (button && button->IsActiveAndEnabled() && button->interactable)
                button->Press();
            else
                dialog->Close();
            return;
        }
    // Reached when no dialog is open. SettingsClick tests the board's state itself, so the key
    // does nothing while the board is busy.
    SettingsClick();
}
