// What the level's end offers beyond replay and the map: keep playing (five moves for coins, the
// board and its hint given back) and skip (the level recorded as a win records it), with too few
// coins doing nothing; the lose popup's prices and balance, which a purchase in the play shop
// refreshes; the win popup's gift, paid the one time its level is won as the current one; the
// interstitial from level 5 on, before the stars; a star's burst; the share, and the note that
// tells the player why it failed when the game has no social network to tell it.
#include <gtest/gtest.h>

#include <optional>

#include "board/Board.h"
#include "board/UITop.h"
#include "level/LevelLoader.h"
#include "meta/UILosePopup.h"
#include "meta/UIWinPopup.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "platform/World.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "progress/GameData.h"
#include "services/AdmobManager.h"
#include "services/HouseSocialNetwork.h"
#include "services/HouseStore.h"
#include "support/Boards.h"
#include "support/Links.h"
#include "support/MapWorld.h"
#include "support/Taps.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

constexpr const char* kLose = "LosePopup(Clone)";
constexpr const char* kWin = "WinPopup(Clone)";

// A board with a move (the top row's blue pair and the blue under the red), lost on its last move.
Board& Lost(TestWorld& w, int level = 999)
{
    Board& b = BuildGrid(w, {"b b r", "g g b", "r y o"});
    w.Loader().level = level;
    b.moveLeft = 0;
    b.state = GAME_STATE::OPENING_POPUP;
    b.losePopup->OpenPopup();
    w.Step(30);
    return b;
}

std::string Label(const char* dialog, const char* path)
{
    return GameObject::Find(dialog)->FindChild(path)->GetComponent<Text>()->text;
}

int& Coins()
{
    return GameData::instance->playerCoin;
}

} // namespace

TEST(LoseOffers, KeepPlayingBuysFiveMovesAndGivesTheBoardBackWithItsHint)
{
    TestWorld w;
    Coins() = Configure::instance->keepPlayingCost; // exactly enough
    Board& b = Lost(w);
    EXPECT_EQ(Label(kLose, "KeepButton/Cost"), std::to_string(Configure::instance->keepPlayingCost));
    EXPECT_EQ(Label(kLose, "SkipButton/Cost"), std::to_string(Configure::instance->skipLevelCost));
    EXPECT_EQ(Label(kLose, "Coins/CoinText"), std::to_string(Coins()));
    Configure::instance->showHint = true;
    b.checkHintCall = 1; // the loss left the hint check raised

    TapIn(w.engine, kLose, "KeepButton");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(b.moveLeft, 5);
    EXPECT_EQ(b.UITop->movesText->text, "5");
    EXPECT_EQ(b.state, GAME_STATE::WAITING_USER_SWAP);
    w.Step(2);
    EXPECT_EQ(b.checkHintCall, 0);
    EXPECT_FALSE(b.hintItems.empty()) << "the hint found the board's move again";
    w.Step(40);
    EXPECT_EQ(MapWorld::Dialog(kLose), nullptr);
}

TEST(LoseOffers, WithTooFewCoinsNeitherOfferDoesAnything)
{
    TestWorld w;
    Coins() = Configure::instance->keepPlayingCost - 1;
    Board& b = Lost(w);
    TapIn(w.engine, kLose, "KeepButton");
    TapIn(w.engine, kLose, "SkipButton", 70);
    EXPECT_EQ(Coins(), Configure::instance->keepPlayingCost - 1);
    EXPECT_EQ(b.moveLeft, 0);
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    EXPECT_TRUE(GameData::instance->levelStatistics.empty());
    EXPECT_NE(MapWorld::Dialog(kLose), nullptr);
    EXPECT_EQ(w.engine.activeScene, "play");
    EXPECT_EQ(static_cast<RecordingAudio*>(w.engine.audio.get())->CountOf("Sounds/coinPay"), 0);
}

TEST(LoseOffers, SkippingTheCurrentLevelWithZeroStarsRecordsItAsAWinAndOpensTheNext)
{
    TestWorld w;
    GameData::instance->openedLevel = 4;
    Coins() = Configure::instance->skipLevelCost + 7;
    Board& b = Lost(w, 4);
    b.score = 600; // below the first star's 1000
    TapIn(w.engine, kLose, "SkipButton");
    EXPECT_EQ(Coins(), 7) << "no star, no star coins";
    ASSERT_EQ(GameData::instance->levelStatistics.size(), 1u);
    EXPECT_EQ(GameData::instance->levelStatistics[0], (LevelRecord{4, 600, 0}));
    EXPECT_EQ(GameData::instance->openedLevel, 5);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::LevelMax), 4);
    EXPECT_EQ(Configure::instance->autoPopup, 5);
    w.Step(61);
    EXPECT_EQ(w.engine.activeScene, "map");
}

TEST(LoseOffers, SkippingAClassicLevelDrawsANewOne)
{
    TestWorld w;
    PlayerPrefs::SetInt(SettingsKeys::MODES, 1);
    PlayerPrefs::SetInt(SettingsKeys::REPLAY, 1);
    Coins() = Configure::instance->skipLevelCost;
    Board& b = BuildGrid(w, {"b b r", "g g b", "r y o"});
    w.Loader().level = Configure::instance->maxLevel;
    b.losePopupClassic->OpenPopup();
    w.Step(30);
    TapIn(w.engine, "LosePopupClassic(Clone)", "SkipButton");
    EXPECT_EQ(Configure::instance->autoPopup, Configure::instance->maxLevel);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::REPLAY), 0);
}

TEST(LoseOffers, ACoinPackBoughtInThePlayShopShowsOnTheLosePopup)
{
    TestWorld w;
    HouseStoreSettings settings;
    settings.answer = HouseStoreSettings::Answer::Succeed;
    settings.answerSeconds = 0.2f;
    Services::Install(std::make_unique<HouseStore>(settings));
    Coins() = 5;
    Lost(w);
    TapIn(w.engine, kLose, "Coins/ShopButton", 40);
    const char* shop = "ShopPopupPlay(Clone)";
    ASSERT_NE(MapWorld::Dialog(shop), nullptr);
    TapIn(w.engine, shop, "Pack1/BuyButton1", 60);
    EXPECT_EQ(Coins(), 5 + Configure::instance->product1Coin);
    EXPECT_EQ(Label(kLose, "Coins/CoinText"), std::to_string(Coins()));
    EXPECT_EQ(Label(shop, "Balance/Value"), std::to_string(Coins()));
    Services::Install(MakeHouseStore());
}

namespace
{

// Level n won with a score of three stars; the win popup open.
UIWinPopup& Won(TestWorld& w, Board& b, int level)
{
    w.Loader().level = level;
    b.score = 5000;
    b.SaveLevelInfo();
    GameObject* popup = b.winPopup->OpenPopup();
    w.Step();
    return *popup->GetComponent<UIWinPopup>();
}

void Close(TestWorld& w, const char* dialog)
{
    GameObject::Find(dialog)->GetComponent<Popup>()->Close();
    w.Step(40);
}

bool GiftShown(const UIWinPopup& win)
{
    return win.item_image->gameObject->Parent()->activeSelf();
}

} // namespace

TEST(WinRewards, ALevelsGiftIsPaidTheOneTimeItIsWonAsTheCurrentLevel)
{
    TestWorld w;
    AdmobManager::instance->isInterstitialEnable = false;
    GameData& d = *GameData::instance;
    d.openedLevel = 7;
    Board& b = BuildGrid(w, {"b b r", "g g b", "r y o"});

    UIWinPopup& first = Won(w, b, 7); // level 7's button carries two rainbow breakers
    EXPECT_TRUE(GiftShown(first));
    EXPECT_EQ(first.item_number->text, "+2");
    EXPECT_EQ(first.item_image->picture, Configure::CookieRainbow());
    EXPECT_EQ(d.rainbowBreaker, 2);
    Close(w, kWin);

    for (const int again : {3, 7}) // a level before it, then level 7 itself again
    {
        UIWinPopup& later = Won(w, b, again);
        EXPECT_FALSE(GiftShown(later)) << again;
        EXPECT_EQ(d.rainbowBreaker, 2) << again;
        EXPECT_EQ(d.rowBreaker, 0) << again;
        Close(w, kWin);
    }

    // The last level stays current when won: no gift, and the popup closes to the map.
    d.openedLevel = Configure::instance->maxLevel;
    UIWinPopup& last = Won(w, b, Configure::instance->maxLevel);
    EXPECT_FALSE(GiftShown(last));
    EXPECT_EQ(last.buttonText->text, "Close");
    EXPECT_EQ(d.openedLevel, Configure::instance->maxLevel);
}

TEST(WinRewards, FromLevelFiveTheInterstitialComesFirstAndTheStarsAfterIt)
{
    TestWorld w;
    Board& b = BuildGrid(w, {"b b r", "g g b", "r y o"});
    StepSeconds(w.engine, 1.2); // the interstitial has loaded

    UIWinPopup& early = Won(w, b, 4);
    EXPECT_EQ(MapWorld::Dialog(kHouseInterstitial), nullptr);
    StepSeconds(w.engine, 1.1);
    EXPECT_TRUE(early.star1->activeSelf());
    Close(w, kWin);

    UIWinPopup& win = Won(w, b, 5);
    w.Step();
    ASSERT_NE(MapWorld::Dialog(kHouseInterstitial), nullptr);
    StepSeconds(w.engine, 3);
    EXPECT_FALSE(win.star1->activeSelf()) << "the stars wait for the advert";
    CloseInterstitial(w.engine);
    StepSeconds(w.engine, 1.0);
    EXPECT_TRUE(win.star1->activeSelf());
    ASSERT_NE(win.star1->FindChild("StarExplode(Clone)"), nullptr) << "each star bursts as it comes";
    Close(w, kWin);

    // A game without adverts: the stars come all the same.
    Destroy(AdmobManager::instance->gameObject);
    w.Step();
    UIWinPopup& plain = Won(w, b, 6);
    StepSeconds(w.engine, 1.1);
    EXPECT_TRUE(plain.star1->activeSelf());
    EXPECT_TRUE(w.engine.log.Contains("no advert manager: no interstitial is shown"));
}

namespace
{

// A social network that shares whatever it is given and refuses everything else.
class Sharing : public RefusingSocialNetwork
{
  public:
    struct Shared
    {
        std::string url, title, description, picture;
    };
    std::optional<Shared>& into;
    explicit Sharing(std::optional<Shared>& into_) : into(into_) {}
    void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                   const std::string& picture, std::function<void(const SocialResult&)> d) override
    {
        into = Shared{url, title, description, picture};
        d({"", false, R"({"postId":"42"})"});
    }
};

} // namespace

TEST(WinRewards, TheShareButtonPostsTheResultOrSaysWhyItCouldNot)
{
    TestWorld w;
    AdmobManager::instance->isInterstitialEnable = false;
    Board& b = BuildGrid(w, {"b b r", "g g b", "r y o"});
    Won(w, b, 8);
    StepSeconds(w.engine, 4);

    // A game without a social network: the player is told so in a note.
    Services::Install(std::unique_ptr<SocialNetwork>());
    TapIn(w.engine, kWin, "ShareButton", 40);
    for (const char* line :
         {"ShareOnFacebookClicked", "ShareCallback", "the social network cannot be reached"})
        EXPECT_TRUE(w.engine.log.Contains(line)) << line;
    GameObject* note = MapWorld::Dialog("NotePopup(Clone)");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->FindChild("Message")->GetComponent<Text>()->text,
              "Your result could not be shared: the social network cannot be reached.");
    Close(w, "NotePopup(Clone)");

    std::optional<Sharing::Shared> shared;
    Services::Install(std::make_unique<Sharing>(shared));
    TapIn(w.engine, kWin, "ShareButton", 40);
    Services::Install(std::make_unique<HouseSocialNetwork>()); // the game's own again
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->title, "Great, checkout my score!");
    EXPECT_EQ(shared->description,
              "I am on a roll! I earned 3 stars when completing level 8 in Plumvale! Play for "
              "free and see how you measure up!");
    EXPECT_TRUE(w.engine.log.Contains(R"({"postId":"42"})"));
    EXPECT_EQ(MapWorld::Dialog("NotePopup(Clone)"), nullptr);
}
