// LifePopup.cpp: the lives popup's text and its refill.
#include "meta/LifePopup.h"

#include "progress/GameData.h"
#include "meta/Life.h"
#include "meta/MapScene.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "vocabulary/Configure.h"

using namespace pv;

void LifePopup::Start()
{
    const Configure* lives = Configure::instance;
    if (!lives) return;
    if (lives->life < lives->maxLife)
    {
        if (Text* t = text.Get())
            t->text = "Life: " + std::to_string(lives->life) + "/" + std::to_string(lives->maxLife);
        // With 3 of 5 lives and a price of 10 a life this gives 2 * 10 = 20. RecoveryButtonClick
        // charges this stored number.
        cost = (lives->maxLife - lives->life) * lives->recoveryCostPerLife;
        if (Text* t = costText.Get()) t->text = std::to_string(cost);
    }
    else
        ShowFull();
}

// Reached from Start when no life is missing and again after a paid refill, so both leave the
// popup in the same state.
void LifePopup::ShowFull()
{
    const Configure* lives = Configure::instance;
    const int most = lives ? lives->maxLife : 0;
    if (Text* t = text.Get()) t->text = "Life: " + std::to_string(most) + "/" + std::to_string(most);
    if (GameObject* b = recoveryButton.Get()) b->SetActive(false);
    if (GameObject* b = okButton.Get()) b->SetActive(true);
    // Hiding the parent row takes the coin picture away together with the number.
    if (Text* t = costText.Get())
        if (GameObject* row = t->gameObject->Parent()) row->SetActive(false);
}

void LifePopup::RecoveryButtonClick()
{
    GameData* data = GameData::instance;
    Configure* lives = Configure::instance;
    // The balance is tested before anything changes, so a refill that is refused leaves coins and
    // lives alone.
    if (!data || !lives || data->playerCoin < cost) return;
    data->SavePlayerCoin(data->playerCoin - cost);
    if (AudioManager::instance) AudioManager::instance->CoinPayAudio();
    if (MapScene* map = MapScene::Find()) map->UpdateCoinAmountLabel();
    GameObject* bar = GameObject::Find("LifeBar");
    // AddLife stops at maxLife, so adding maxLife fills the bar from any count, and it saves.
    // Without a bar the branch below has to do both itself.
    if (Life* life = bar ? bar->GetComponent<Life>() : nullptr)
        life->AddLife(lives->maxLife);
    else
    {
        lives->life = lives->maxLife;
        lives->SaveLifeInfo();
    }
    ShowFull();
}

void LifePopup::ButtonClickAudio()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
}
