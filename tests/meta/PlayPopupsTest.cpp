// The popups at a level's end and the settings during play: what the win popup shows and when,
// the rate popup's store link, where replay and the map buttons lead, and the settings button
// that only works while the board waits for the player.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Dumps.h"
#include "board/Board.h"
#include "level/LevelLoader.h"
#include "meta/UISettings.h"
#include "meta/UIWinPopup.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "presentation/AnimatedButton.h"
#include "presentation/AudioManager.h"
#include "presentation/PopupOpener.h"
#include "services/AdmobManager.h"
#include "support/Boards.h"
#include "support/Links.h"
#include "support/LevelText.h"
#include "support/Links.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"
#include "vocabulary/StoreLinks.h"

using pv::GameObject;

namespace
{

// Level 7 (star scores 1000, 2000, 3000), won with the score given.
Board& Won(TestWorld& w, int score)
{
    EXPECT_TRUE(w.Load(LevelText(3, 3).Build()));
    w.Loader().level = 7;
    Board& b = w.Build();
    b.score = score;
    b.SaveLevelInfo();
    return b;
}

void Click(GameObject* popup, const char* button)
{
    GameObject* o = popup->FindChild(button);
    ASSERT_NE(o, nullptr) << button;
    o->GetComponent<AnimatedButton>()->InvokeOnClickAction();
}

} // namespace

TEST(WinPopup, ShowsTheResultAndItsStarsOneByOneThenTheWayToTheMap)
{
    TestWorld w;
    AdmobManager::instance->isInterstitialEnable = false; // the advert before the stars: WinAdvert
    Board& b = Won(w, 2500);
    GameObject* popup = b.winPopup->OpenPopup();
    w.Step();
    auto& win = *popup->GetComponent<UIWinPopup>();
    EXPECT_EQ(win.levelText->text, "Level 7");
    EXPECT_EQ(win.scoreText->text, "Score: 2500");
    EXPECT_EQ(win.bonusText->text, std::to_string(Configure::instance->bonus2Star));
    EXPECT_EQ(win.cake->picture, "Cakes/cake_1_4");
    EXPECT_FALSE(win.star1->activeSelf());
    GameObject* button = win.buttonText->gameObject->Parent();
    EXPECT_FALSE(button->activeSelf());

    w.Step(60); // 1 s: the first star
    EXPECT_TRUE(win.star1->activeSelf());
    EXPECT_FALSE(win.star2->activeSelf());
    w.Step(30);
    EXPECT_TRUE(win.star2->activeSelf());
    w.Step(119);
    EXPECT_FALSE(button->activeSelf());
    w.Step(1); // two seconds after the last star
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(win.star3->activeSelf());

    // A headless run reports the result through its state dump.
    const nlohmann::json state = plumvale::Dump(w.engine, "state");
    EXPECT_EQ(state["popup"], "WinPopup(Clone)");
    EXPECT_EQ(state["star"], 2);
    EXPECT_EQ(state["score"], 2500);
    EXPECT_EQ(state["levelStatistics"].size(), 1u);

    Click(popup, "ContinueButton");
    EXPECT_EQ(Configure::instance->autoPopup, 8); // the map opens the next level's popup
    w.Step(61);
    EXPECT_EQ(w.engine.activeScene, "map");
}

TEST(WinPopup, AWinWithNoStarStillSaysAndSoundsSo)
{
    TestWorld w;
    LevelText text = WonByOneMove();
    text.properties["score_1_star"] = "100000";
    text.properties["score_2_star"] = "200000";
    text.properties["score_3_star"] = "300000";
    ASSERT_TRUE(w.Load(text.Build()));
    Board& b = w.Build();
    AdmobManager::instance->isInterstitialEnable = false; // the advert before the stars: WinAdvert
    Drag(w, 1, 2, SWAP_DIRECTION::TOP);
    for (int k = 0; k < 3600 && !b.FinalPopupOpened(); ++k) w.Step();
    ASSERT_TRUE(b.FinalPopupOpened());
    w.Step(240);
    GameObject* popup = GameObject::Find("WinPopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(b.star, 0);
    const pv::Text* said = popup->FindChild("Complete")->GetComponent<pv::Text>();
    EXPECT_EQ(said->text, "Level complete!");
    EXPECT_TRUE(said->gameObject->activeSelf());
    const auto& audio = static_cast<pv::RecordingAudio&>(pv::Application::Audio());
    EXPECT_EQ(audio.CountOf(AudioManager::instance->UIPopupWin), 1);
    EXPECT_EQ(audio.CountOf(AudioManager::instance->UIPopupLose), 0);
    EXPECT_TRUE(popup->FindChild("ContinueButton")->activeSelf());
}

TEST(WinPopup, TheRatePopupOpensTheStorePageAndRemembersIt)
{
    TestWorld w;
    Board& b = Won(w, 500);
    RecordedLinks links;
    const std::vector<std::string>& opened = links.opened;
    GameObject* popup = b.ratePopup->OpenPopup();
    w.Step();
    EXPECT_EQ(popup->name, "RatePopup(Clone)");
    EXPECT_EQ(popup->GetComponent<UIWinPopup>()->bonusText->text, "0"); // no star, no coins
    Click(popup, "RateButton");
    EXPECT_EQ(opened, std::vector<std::string>{StoreLinks::GamePage()});
    EXPECT_EQ(pv::PlayerPrefs::GetInt(SettingsKeys::RATE_B), 1);
    EXPECT_EQ(Configure::instance->autoPopup, 8);
}

TEST(LosePopup, ReplayAsksTheMapForTheSameLevel)
{
    for (const int classic : {0, 1})
    {
        TestWorld w;
        EXPECT_TRUE(w.Load(LevelText(3, 3).Build()));
        w.Loader().level = 12;
        pv::PlayerPrefs::SetInt(SettingsKeys::MODES, classic);
        Board& b = w.Build();
        GameObject* popup = (classic ? b.losePopupClassic : b.losePopup)->OpenPopup();
        w.Step();
        Click(popup, "ReplayButton");
        EXPECT_EQ(Configure::instance->autoPopup, classic ? Configure::instance->maxLevel : 12);
        EXPECT_EQ(pv::PlayerPrefs::GetInt(SettingsKeys::REPLAY), classic);
        w.Step(61);
        EXPECT_EQ(w.engine.activeScene, "map");
    }
}

TEST(PlaySettings, OpenOnlyWhileTheBoardWaitsAndResumeGivesItBack)
{
    TestWorld w;
    EXPECT_TRUE(w.Load(LevelText(3, 3).Build()));
    Board& b = w.Build();
    UISettings& settings = *GameObject::Find("SettingsButton")->GetComponent<UISettings>();
    b.state = GAME_STATE::DESTROYING_ITEMS;
    settings.SettingsClick();
    EXPECT_EQ(GameObject::Find("SettingsPopup(Clone)"), nullptr);

    b.state = GAME_STATE::WAITING_USER_SWAP;
    settings.SettingsClick();
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    GameObject* popup = GameObject::Find("SettingsPopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->FindChild("SoundButton"), nullptr);
    EXPECT_NE(popup->FindChild("MusicButton"), nullptr);
    w.Step(30);
    Click(popup, "ResumeButton");
    EXPECT_EQ(b.state, GAME_STATE::WAITING_USER_SWAP);
    w.Step(31);
    EXPECT_EQ(GameObject::Find("SettingsPopup(Clone)"), nullptr);
}

TEST(PlaySettings, TheBackKeyClosesTheDialogOnTopOrPausesAndASecondPressResumes)
{
    TestWorld w;
    EXPECT_TRUE(w.Load(LevelText(3, 3).Build()));
    Board& b = w.BuildGrid();
    auto back = [&]
    {
        w.engine.input.Push({pv::PointerEvent::Type::Back, {}});
        w.Step();
    };
    // The target intro on the screen: the key closes it, and the level begins as after the intro.
    w.Step(50);
    ASSERT_NE(GameObject::Find("TargetPopup(Clone)"), nullptr);
    back();
    EXPECT_EQ(GameObject::Find("SettingsPopup(Clone)"), nullptr);
    w.Step(31);
    EXPECT_EQ(GameObject::Find("TargetPopup(Clone)"), nullptr);
    w.Step(120);
    ASSERT_EQ(b.state, GAME_STATE::WAITING_USER_SWAP);

    // Nothing open: the pause; again: resumed, through the popup's close button.
    back();
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    ASSERT_NE(GameObject::Find("SettingsPopup(Clone)"), nullptr);
    w.Step(30);
    back();
    w.Step(10);
    EXPECT_EQ(b.state, GAME_STATE::WAITING_USER_SWAP);
    w.Step(31);
    EXPECT_EQ(GameObject::Find("SettingsPopup(Clone)"), nullptr);

    // At the level's end the key leaves the final popup to its buttons.
    b.state = GAME_STATE::OPENING_POPUP;
    GameObject* lose = b.losePopup->OpenPopup();
    b.finalPopup = pv::Handle<GameObject>(lose); // as the turn flow does when it opens it
    w.Step(30);
    back();
    w.Step(40);
    EXPECT_EQ(GameObject::Find("LosePopup(Clone)"), lose);
    EXPECT_EQ(GameObject::Find("SettingsPopup(Clone)"), nullptr);
}
