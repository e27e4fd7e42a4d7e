// UILosePopup.cpp: the lose popup's labels and buttons.
#include "meta/UILosePopup.h"

#include "board/Board.h"
#include "board/UITop.h"
#include "level/LevelLoader.h"
#include "meta/MapPopups.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "presentation/SceneTransition.h"
#include "progress/GameData.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// Looked up by name on each use and null when the scene has no board, so every caller tests it.
Board* FindBoard()
{
    GameObject* o = GameObject::Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}

// A mode that was never stored reads as 0, a numbered level.
bool Classic()
{
    return PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 1;
}

void ClickAudio()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
}

// Takes cost coins with the coin-pay sound; false, and nothing taken, when the balance is short.
bool Pay(int cost)
{
    // A balance equal to the cost is enough: 10 coins pay a price of 10 and leave 0. The callers
    // refresh the shown balance themselves.
    GameData* data = GameData::instance;
    if (!data || cost > data->playerCoin) return false;
    if (AudioManager::instance) AudioManager::instance->CoinPayAudio();
    data->SavePlayerCoin(data->playerCoin - cost);
    return true;
}

} // namespace

void UILosePopup::Start()
{
    const Board* board = FindBoard();
    if (Text* t = scoreText.Get()) t->text = "Score: " + std::to_string(board ? board->score : 0);
    ShowCoins();
    const Configure* tuning = Configure::instance;
    if (Text* t = keepCost.Get()) t->text = std::to_string(tuning ? tuning->keepPlayingCost : 0);
    if (Text* t = skipCost.Get()) t->text = std::to_string(tuning ? tuning->skipLevelCost : 0);
}

void UILosePopup::ShowCoins()
{
    if (Text* t = coinText.Get())
        t->text = std::to_string(GameData::instance ? GameData::instance->playerCoin : 0);
}

void UILosePopup::KeepButtonClick()
{
    ClickAudio();
    // Payment comes first; when it is refused the popup stays open and the board is untouched.
    if (!Pay(Configure::instance ? Configure::instance->keepPlayingCost : 0)) return;
    ShowCoins();
    if (Board* board = FindBoard())
    {
        // The level was lost at no moves left: five, not five more.
        board->moveLeft = 5;
        // The top bar is told separately, since moveLeft is written directly on the board.
        if (UITop* top = board->UITop.Get()) top->Set5Moves();
        // The moves are in place before the board accepts swaps again, and the hint count restarts
        // before Hint is called.
        board->state = GAME_STATE::WAITING_USER_SWAP;
        board->checkHintCall = 0;
        board->Hint();
    }
    if (auto* popup = gameObject->GetComponent<Popup>()) popup->Close();
}

void UILosePopup::SkipButtonClick()
{
    ClickAudio();
    {
        // The inner block sets this object's lifetime: it spans both saves and ends before the map
        // is prepared. A refused payment leaves the block early, with no level recorded.
        const GameData::SaveTogether together; // the price and the level passed
        if (!Pay(Configure::instance ? Configure::instance->skipLevelCost : 0)) return;
        ShowCoins();
        if (Board* board = FindBoard()) board->SaveLevelInfo();
    }
    // After skipping numbered level 12, autoPopup is 13; a classic level uses maxLevel instead,
    // with REPLAY at 0 to ask for a new draw.
    if (Configure* tuning = Configure::instance)
    {
        if (Classic())
        {
            // As after a won classic level: the classic popup opens with a new classic level.
            tuning->autoPopup = tuning->maxLevel;
            PlayerPrefs::SetInt(SettingsKeys::REPLAY, 0);
        }
        else
            tuning->autoPopup = (LevelLoader::instance ? LevelLoader::instance->level : 0) + 1;
    }
    if (SceneTransition* t = toMap.Get()) t->PerformTransition();
}

// Leaves autoPopup alone, so this button asks for no particular popup on the map.
void UILosePopup::ExitButtonClick()
{
    PlayerPrefs::SetInt(SettingsKeys::REPLAY, 0);
    ClickAudio();
    if (SceneTransition* t = toMap.Get()) t->PerformTransition();
}

// Unlike a skip, numbered level 12 leaves autoPopup at 12. Being static, it needs no lose popup to
// exist.
void UILosePopup::PrepareReplay()
{
    Configure* tuning = Configure::instance;
    if (!tuning) return;
    if (Classic())
    {
        tuning->autoPopup = tuning->maxLevel;
        PlayerPrefs::SetInt(SettingsKeys::REPLAY, 1);
    }
    else
        tuning->autoPopup = LevelLoader::instance ? LevelLoader::instance->level : 0;
}

void UILosePopup::ReplayButtonClick()
{
    ClickAudio();
    // Done before the transition, so the request is already stored when the map comes up.
    PrepareReplay();
    if (SceneTransition* t = toMap.Get()) t->PerformTransition();
}

void UILosePopup::ShopButtonClick()
{
    ClickAudio();
    PopupOpener* opener = shop.Get();
    // Searches for an open copy by its name, so repeated taps do not stack a second shop on the
    // first.
    if (!opener || GameObject::Find(MapPopups::CopyName(opener->popupPrefab))) return;
    opener->OpenPopup();
}
