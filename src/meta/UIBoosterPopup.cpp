// UIBoosterPopup.cpp: the prices, a purchase and what it gives.
#include "meta/UIBoosterPopup.h"

#include "board/Board.h"
#include "meta/BoosterStock.h"
#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "meta/TapGuard.h"
#include "meta/UILevelPopup.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "play/Booster.h"
#include "play/TurnPopups.h"
#include "presentation/AudioManager.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "progress/GameData.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// Null when the scene has no board, as on the map, so callers check before they set its state.
Board* FindBoard()
{
    GameObject* o = GameObject::Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}

// Does nothing when no copy is open, when the copy is already removed or when it has no Popup
// component.
void ClosePopup(const std::string& path)
{
    if (GameObject* o = GameObject::Find(MapPopups::CopyName(path)); o && !o->IsRemoved())
        if (auto* popup = o->GetComponent<Popup>()) popup->Close();
}

bool IsBeginBooster(BOOSTER_TYPE t)
{
    return t == BOOSTER_TYPE::BEGIN_FIVE_MOVES || t == BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER ||
           t == BOOSTER_TYPE::BEGIN_BOMB_BREAKER;
}

} // namespace

// The price in coins of package 1 or 2. Without a Configure, or for another package or type, it is
// 0.
int UIBoosterPopup::Cost(BOOSTER_TYPE type, int package)
{
    const Configure* c = Configure::instance;
    if (!c || (package != 1 && package != 2)) return 0;
    const bool small = package == 1;
    switch (type)
    {
        case BOOSTER_TYPE::SINGLE_BREAKER:
            return small ? c->singleBreakerCost1 : c->singleBreakerCost2;
        case BOOSTER_TYPE::COLUMN_BREAKER:
            return small ? c->columnBreakerCost1 : c->columnBreakerCost2;
        case BOOSTER_TYPE::ROW_BREAKER:
            return small ? c->rowBreakerCost1 : c->rowBreakerCost2;
        case BOOSTER_TYPE::RAINBOW_BREAKER:
            return small ? c->rainbowBreakerCost1 : c->rainbowBreakerCost2;
        case BOOSTER_TYPE::OVEN_BREAKER:
            return small ? c->ovenBreakerCost1 : c->ovenBreakerCost2;
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES:
            return small ? c->beginFiveMovesCost1 : c->beginFiveMovesCost2;
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER:
            return small ? c->beginRainbowCost1 : c->beginRainbowCost2;
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER:
            return small ? c->beginBombBreakerCost1 : c->beginBombBreakerCost2;
        default:
            return 0;
    }
}

int UIBoosterPopup::Amount(int package)
{
    const Configure* c = Configure::instance;
    if (!c) return 0;
    return package == 1 ? c->package1Amount : package == 2 ? c->package2Amount : 0;
}

std::string UIBoosterPopup::TemplateOf(BOOSTER_TYPE type)
{
    // The begin boosters are numbered 6 to 8 in the enum and 1 to 3 on the map, hence the minus 5:
    // type 7 opens begin booster 2.
    if (IsBeginBooster(type)) return MapPopups::BeginBoosterPopup(static_cast<int>(type) - 5);
    return TurnPopups::BoosterPopup(type);
}

void UIBoosterPopup::Start()
{
    const int t = static_cast<int>(booster);
    if (t < 1 || t > 8) return; // the popup's own design stays
    if (Text* c = cost1.Get()) c->text = std::to_string(Cost(booster, 1));
    if (Text* c = cost2.Get()) c->text = std::to_string(Cost(booster, 2));
}

// Checks the balance, saves the payment with the new stock, then puts the booster to use at once:
// on the level popup for a begin booster, on the board for the others.
void UIBoosterPopup::BuyButtonClick(int package)
{
    if (!AcceptTap(*this, clicking)) return;
    const int amount = Amount(package), cost = Cost(booster, package);
    GameData* data = GameData::instance;
    if (!data) return;
    // A balance equal to the price is enough: 100 coins buy a package of 100 and leave 0.
    if (cost > data->playerCoin)
    {
        // Opens the shop unless a copy of it is already there. Nothing is bought on this path, so
        // the player has to press again after getting coins.
        if (PopupOpener* opener = shop.Get();
            opener && !GameObject::Find(MapPopups::CopyName(opener->popupPrefab)))
            opener->OpenPopup();
        return;
    }
    // The price and the package are saved together.
    const int stock = BoosterStock(booster) + amount;
    {
        // Lives until the closing brace, so both saves below must stay inside this block.
        const GameData::SaveTogether together;
        data->SavePlayerCoin(data->playerCoin - cost);
        // The popup is offered only with an empty stock, so the stock becomes the package; a
        // stock there would be is kept all the same.
        SaveBoosterStock(booster, stock);
    }
    if (AudioManager::instance) AudioManager::instance->CoinPayAudio();
    if (IsBeginBooster(booster))
        ChooseBeginBooster(static_cast<int>(booster) - 5, stock);
    else
        ArmInPlayBooster();
}

// k is 1 to 3 and stock is the total after the purchase, not just the package. Without an open
// level popup only the closing and the coin label remain to be done.
void UIBoosterPopup::ChooseBeginBooster(int k, int stock)
{
    if (GameObject* o = MapPopups::OpenLevelPopupCopy())
        if (auto* levelPopup = o->GetComponent<UILevelPopup>())
        {
            // The slots count from 0, the begin boosters from 1.
            UILevelPopup::BeginBoosterSlot& slot = levelPopup->slots[static_cast<size_t>(k - 1)];
            if (Text* count = slot.count.Get()) count->text = std::to_string(stock);
            // With a stock in hand the slot shows its count and no longer the add sign.
            if (GameObject* add = slot.add.Get()) add->SetActive(false);
            levelPopup->BeginBoosterClick(k); // the stock is there now: this chooses the booster
        }
    ClosePopup(TemplateOf(booster));
    // The price has just left the balance, so the map's coin label is brought up to date.
    if (MapScene* map = MapScene::Find()) map->UpdateCoinAmountLabel();
}

void UIBoosterPopup::ArmInPlayBooster()
{
    // The bar shows the new stock and the booster is armed for the next piece pressed.
    if (Booster* bar = Booster::instance)
    {
        bar->ShowAmount(booster);
        bar->ActiveBooster(booster);
    }
    // The board goes back to waiting for a move only when this popup was still open; otherwise its
    // state is left as it is.
    if (GameObject* o = GameObject::Find(MapPopups::CopyName(TemplateOf(booster))); o && !o->IsRemoved())
    {
        ClosePopup(TemplateOf(booster));
        if (Board* board = FindBoard()) board->state = GAME_STATE::WAITING_USER_SWAP;
    }
}

void UIBoosterPopup::CloseButtonClick()
{
    if (AudioManager::instance) AudioManager::instance->ButtonClickAudio();
    // Lets play go on after the popup is left without a purchase; on the map there is no board and
    // this does nothing.
    if (Board* board = FindBoard()) board->state = GAME_STATE::WAITING_USER_SWAP;
}
