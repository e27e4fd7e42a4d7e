// Pictures of the coin economy and the level's end, drawn offscreen at the window's size into the
// build folder (pictures/), to be looked at by eye: the map's video buttons and the panel after a
// video, the map's shop and the store's sheet over it, a begin booster's purchase popup, the
// boosters overview and the popup of no video; in play, the lose popup with its offers, the play
// scene's shop, an in-play booster's popup, and the win popup with its gift, a star's burst and
// the note of a share that failed.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "meta/ShopPopups.h"
#include "meta/UIWinPopup.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scenes.h"
#include "play/TurnPopups.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "progress/GameData.h"
#include "services/AdmobManager.h"
#include "services/HouseStore.h"
#include "support/LevelText.h"
#include "support/MapWorld.h"
#include "support/Shots.h"
#include "support/Taps.h"
#include "vocabulary/Configure.h"

using namespace pv;

TEST(Pictures, TheMapsShopVideosAndBoosterPopups)
{
    MapWorld w;
    Services::Install(std::make_unique<HouseStore>());
    GameData::instance->playerCoin = 140;
    GameData::instance->openedLevel = 12;
    GameData::instance->rowBreaker = 3;
    GameData::instance->beginRainbow = 2;
    w.EnterMap();
    w.Step(30);
    ShootPicture(w.engine, "map_video_buttons.png");
    w.Map().WatchedVideoSuccess();
    ShootPicture(w.engine, "map_video_count.png");
    w.Press("VideoCountOkButton");
    w.Map().WatchVideoFailed();
    w.Step(40);
    ShootPicture(w.engine, "map_no_video.png");
    w.CloseDialog("VideoTimeoutPopup(Clone)");

    w.Press("CoinButton");
    ShootPicture(w.engine, "map_shop.png");
    w.Press("BuyButton3");
    ShootPicture(w.engine, "store_sheet.png");
    w.Press("StoreCancelButton");
    w.CloseDialog("ShopPopup(Clone)");

    w.Press("PackageButton");
    ShootPicture(w.engine, "package.png");
    w.CloseDialog("PackagePopup(Clone)");

    OpenDialog(w.engine, MapPopups::BeginBoosterPopup(2));
    ShootPicture(w.engine, "begin_booster_popup.png");
}

TEST(Pictures, TheLevelsEndAndThePlayShop)
{
    TestWorld w;
    AdmobManager::instance->isInterstitialEnable = false;
    GameData::instance->playerCoin = 75;
    GameData::instance->openedLevel = 7;
    ASSERT_TRUE(w.Load(LevelText(5, 5).Build()));
    w.Loader().level = 7;
    Board& b = w.Build();
    b.losePopup->OpenPopup();
    w.Step(40);
    ShootPicture(w.engine, "lose_popup.png");
    GameObject::Find("ShopButton")->GetComponent<AnimatedButton>()->InvokeOnClickAction();
    w.Step(40);
    ShootPicture(w.engine, "play_shop.png");
    GameObject::Find("ShopPopupPlay(Clone)")->GetComponent<Popup>()->Close();
    GameObject::Find("LosePopup(Clone)")->GetComponent<Popup>()->Close();
    w.Step(40);

    OpenDialog(w.engine, TurnPopups::BoosterPopup(BOOSTER_TYPE::OVEN_BREAKER));
    ShootPicture(w.engine, "booster_popup.png");
    GameObject::Find("BoosterPopup5(Clone)")->GetComponent<Popup>()->Close();
    w.Step(40);

    b.score = 100000;
    b.SaveLevelInfo(); // level 7 was the current one: its gift comes with the win
    b.winPopup->OpenPopup();
    w.Step(60 + 12);
    ShootPicture(w.engine, "win_star_burst.png");
    w.Step(240);
    ShootPicture(w.engine, "win_gift.png");
    GameObject::Find("ShareButton")->GetComponent<AnimatedButton>()->InvokeOnClickAction();
    w.Step(40);
    ShootPicture(w.engine, "win_share_failed.png");
}
