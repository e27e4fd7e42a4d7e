// The board as referee: target accounting and the flights to the target panel, the target
// intro's timing, the encouraging banners, the pieces the bonus phase draws on, and the record of
// a won level (stars, coins, the opened level, "LevelMax"). Small inline levels, virtual time.
#include <gtest/gtest.h>

#include <set>

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "progress/GameData.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Storage.h"
#include "play/UITarget.h"
#include "presentation/AudioManager.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"
#include "support/LevelText.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using pv::GameObject;

namespace
{

// A level with these four targets ("type,amount[,colour]", empty for none) on a small board,
// with the board's counters copied from the level as the level start does.
Board& Level(TestWorld& w, std::vector<std::string> targets, LevelText t = LevelText(4, 3))
{
    targets.resize(4);
    for (int k = 0; k < 4; ++k)
        t.properties["target_" + std::to_string(k + 1)] = targets[static_cast<size_t>(k)];
    EXPECT_TRUE(w.Load(t.Build()));
    Board& board = w.Build();
    const LevelLoader& l = w.Loader();
    board.moveLeft = l.moves;
    board.target1Left = l.target1Amount;
    board.target2Left = l.target2Amount;
    board.target3Left = l.target3Amount;
    board.target4Left = l.target4Amount;
    return board;
}

// A piece of the board turned into the type asked for (only its type and colour matter here).
Item& Piece(TestWorld& w, ITEM_TYPE type, int i = 0, int j = 0)
{
    Item& item = *w.NodeAt(i, j).item;
    item.type = type;
    item.color = ItemColor(type);
    return item;
}

std::string Amount(Board& b, int slot)
{
    const pv::Text* texts[] = {b.UITarget->target1Amount.Get(), b.UITarget->target2Amount.Get(),
                               b.UITarget->target3Amount.Get(), b.UITarget->target4Amount.Get()};
    return texts[slot - 1]->text;
}

} // namespace

TEST(Targets, APieceCountsForTheFirstSlotOfItsFamilyThatStillNeedsSome)
{
    TestWorld w;
    // Two orange cookie targets: the first is already done, so the second is lowered.
    Board& b = Level(w, {"2,5,3", "2,5,3", "2,5,1"});
    b.target1Left = 0;
    b.CollectItem(&Piece(w, ITEM_TYPE::COOKIE_3));
    EXPECT_EQ(b.target1Left, 0);
    EXPECT_EQ(b.target2Left, 4);
    EXPECT_EQ(b.target3Left, 5);
    GameObject* flying = GameObject::Find("Flying Cookie");
    ASSERT_NE(flying, nullptr);
    auto* sprite = flying->GetComponent<pv::SpriteRenderer>();
    EXPECT_EQ(sprite->picture, Configure::Cookie3());
    EXPECT_EQ(sprite->sortingLayer, DrawingLayer::Flying);

    // A cookie of a colour no slot asks for, and a piece of another family, count for nothing.
    b.CollectItem(&Piece(w, ITEM_TYPE::COOKIE_2, 0, 1));
    b.CollectItem(&Piece(w, ITEM_TYPE::COOKIE_3_COLUMN_BREAKER, 0, 2));
    EXPECT_EQ(b.target2Left, 4);
    EXPECT_EQ(b.target3Left, 5);
    EXPECT_EQ(w.CountRoots("Flying Cookie"), 1);
}

TEST(Targets, EachFamilyCountsForItsOwnTargetType)
{
    struct Case
    {
        ITEM_TYPE piece;
        std::string target; // type and amount of the one slot of the level
        const char* flyingName;
        std::string icon;
    };
    const Case cases[] = {
        {ITEM_TYPE::GINGERBREAD_4, "11,3", "Flying Gingerbread", Configure::GingerbreadGeneric()},
        {ITEM_TYPE::MARSHMALLOW, "3,3", "Flying Marshmallow", Configure::Marshmallow()},
        {ITEM_TYPE::CHOCOLATE_4_LAYER, "12,3", "Flying Chocolate", Configure::Chocolate1()},
        {ITEM_TYPE::COOKIE_5_ROW_BREAKER, "6,3", "Flying Column Row Breaker", Configure::ColumnRowBreaker()},
        {ITEM_TYPE::COOKIE_1_COLUMN_BREAKER, "6,3", "Flying Column Row Breaker",
         Configure::ColumnRowBreaker()},
        {ITEM_TYPE::COOKIE_2_BOMB_BREAKER, "7,3", "Flying Bomb Breaker", Configure::GenericBombBreaker()},
        {ITEM_TYPE::COOKIE_6_X_BREAKER, "8,3", "Flying X Breaker", Configure::GenericXBreaker()},
        {ITEM_TYPE::COOKIE_RAINBOW, "10,3", "Flying Rainbow", Configure::CookieRainbow()},
        {ITEM_TYPE::ROCK_CANDY_2, "13,3", "Flying Rock Candy", Configure::RockCandyGeneric()},
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        // The slot of the piece's family comes last, after slots of the other families.
        const std::string other = c.target.rfind("3,", 0) == 0 ? "11,3" : "3,3";
        Board& b = Level(w, {"2,3,1", other, c.target});
        b.CollectItem(&Piece(w, c.piece));
        EXPECT_EQ(b.target3Left, 2) << c.flyingName;
        EXPECT_EQ(b.target1Left + b.target2Left, 6) << c.flyingName;
        GameObject* flying = GameObject::Find(c.flyingName);
        ASSERT_NE(flying, nullptr) << c.flyingName;
        EXPECT_EQ(flying->GetComponent<pv::SpriteRenderer>()->picture, c.icon);
    }
}

TEST(Targets, WafflesAndCagesFlySmallerAndScoreTargetsNeverComplete)
{
    TestWorld w;
    LevelText t(3, 2);
    t.waffles[0] = "waffle_2";
    t.cages = {1};
    Board& b = Level(w, {"4,2", "9,1", "1,1000"}, t);
    b.CollectWaffle(w.NodeAt(0, 0).waffle.Get());
    b.CollectCage(w.NodeAt(0, 1).cage.Get());
    b.CollectCage(w.NodeAt(0, 1).cage.Get()); // a surplus cage counts for nothing
    EXPECT_EQ(b.target1Left, 1);
    EXPECT_EQ(b.target2Left, 0);
    EXPECT_EQ(w.CountRoots("Flying Cage"), 1);
    GameObject* waffle = GameObject::Find("Flying Waffle");
    ASSERT_NE(waffle, nullptr);
    EXPECT_FLOAT_EQ(waffle->localScale.x, 0.75f);
    EXPECT_EQ(waffle->GetComponent<pv::SpriteRenderer>()->picture, Configure::Waffle1());
    EXPECT_FLOAT_EQ(GameObject::Find("Flying Cage")->localScale.y, 0.75f);

    b.CollectWaffle(w.NodeAt(0, 0).waffle.Get());
    b.score = 5000;
    EXPECT_FALSE(b.IsLevelCompleted()); // the score slot keeps its amount
    b.target3Left = 0;
    EXPECT_TRUE(b.IsLevelCompleted());
}

TEST(Flight, ALoneFlightTakesNineTenthsOfASecondAndASecondInFlightOneSecond)
{
    TestWorld w;
    Board& b = Level(w, {"2,3,1"});
    Piece(w, ITEM_TYPE::COOKIE_1, 0, 0);
    Piece(w, ITEM_TYPE::COOKIE_1, 2, 3);
    b.CollectItem(w.NodeAt(0, 0).item.Get());
    b.CollectItem(w.NodeAt(2, 3).item.Get());
    EXPECT_EQ(b.target1Left, 1);  // the counter drops at once ...
    EXPECT_EQ(Amount(b, 1), "3"); // ... the panel when the piece arrives

    double launched = -1, first = -1, second = -1;
    for (int frame = 0; frame < 120 && second < 0; ++frame)
    {
        w.Step();
        const double now = pv::Time::time();
        if (b.flyingItems == 2 && launched < 0) launched = now;
        if (b.flyingItems == 1 && first < 0 && launched >= 0)
        {
            first = now;
            EXPECT_EQ(Amount(b, 1), "2");
        }
        if (b.flyingItems == 0 && launched >= 0) second = now;
    }
    const double frame = 1.0 / 60;
    EXPECT_NEAR(first - launched, 0.9, frame + 1e-6);
    EXPECT_NEAR(second - launched, 1.0, frame + 1e-6);
    EXPECT_EQ(Amount(b, 1), "1");
    EXPECT_EQ(
        static_cast<pv::RecordingAudio&>(*w.engine.audio).CountOf(AudioManager::instance->collectTarget), 2);
    w.Step();
    EXPECT_EQ(w.CountRoots("Flying Cookie"), 0);
}

TEST(Flight, ThePieceEndsOnItsTargetIcon)
{
    TestWorld w;
    Board& b = Level(w, {"2,3,1", "2,3,2"});
    Piece(w, ITEM_TYPE::COOKIE_2, 1, 1);
    b.CollectItem(w.NodeAt(1, 1).item.Get());
    GameObject* flying = GameObject::Find("Flying Cookie");
    const pv::Vector3 start = flying->Position();
    pv::Handle<GameObject> watched(flying);
    pv::Vector3 last = start;
    for (w.Step(); watched; w.Step()) last = watched->Position();
    // The last frame it is seen in is one fixed step short of the end, where the curve is flat.
    const pv::Vector3 icon = b.target2->Position();
    EXPECT_NEAR(last.x, icon.x, 0.1);
    EXPECT_NEAR(last.y, icon.y, 0.1);
    EXPECT_GT(icon.y, start.y + 3); // the panel is above the board
}

TEST(TargetIntro, ThePopupShowsForASecondThenThePlayersTurnBegins)
{
    TestWorld w;
    Board& b = Level(w, {"2,3,1"});
    Configure::instance->beginFiveMoves = true;
    b.checkHintCall = 0; // hints are off: the level start's check stopped and kept its count

    b.TargetPopup();
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    w.Step(29);
    EXPECT_EQ(GameObject::Find("TargetPopup(Clone)"), nullptr);
    w.Step(1); // 0.5 s
    GameObject* popup = GameObject::Find("TargetPopup(Clone)");
    ASSERT_NE(popup, nullptr);
    auto& audio = static_cast<pv::RecordingAudio&>(*w.engine.audio);
    EXPECT_EQ(audio.CountOf(AudioManager::instance->UIPopupTarget), 2); // the level start's intro, then this one
    w.Step(60); // 1.5 s: closing
    pv::Handle<GameObject> watched(popup);
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    w.Step(29);
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    EXPECT_EQ(b.checkHintCall, 0);
    w.Step(1); // 2.0 s
    EXPECT_EQ(b.state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_EQ(b.checkHintCall, 1) << "the hint check started";
    w.Step(1);
    EXPECT_FALSE(watched);

    // The five extra moves bought before the level are announced once the turn begins.
    EXPECT_FALSE(Configure::instance->beginFiveMoves);
    EXPECT_NE(GameObject::Find("Plus5MovesPopup(Clone)"), nullptr);
    w.Step(60 + 30);
    EXPECT_EQ(GameObject::Find("Plus5MovesPopup(Clone)"), nullptr);
}

TEST(TargetIntro, ListsTheLevelsTargetsAndGoal)
{
    TestWorld w;
    LevelText t(4, 3);
    t.properties["target_text"] = "Bring down the acorns";
    Board& b = Level(w, {"2,12,4", "1,3000", "5,2,7"}, t);
    b.targetPopup->OpenPopup();
    GameObject* popup = GameObject::Find("TargetPopup(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->FindChild("Goal")->GetComponent<pv::Text>()->text, "Bring down the acorns");
    EXPECT_EQ(popup->FindChild("Title/Text")->GetComponent<pv::Text>()->text, "Level 999");
    ASSERT_NE(popup->FindChild("Target1"), nullptr);
    EXPECT_EQ(popup->FindChild("Target1/Picture")->GetComponent<pv::Image>()->picture, Configure::Cookie4());
    EXPECT_EQ(popup->FindChild("Target1/Amount")->GetComponent<pv::Text>()->text, "12");
    EXPECT_EQ(popup->FindChild("Target2"), nullptr); // a score has no slot
    EXPECT_EQ(popup->FindChild("Target3/Picture")->GetComponent<pv::Image>()->picture,
              Configure::Collectible7());
}

TEST(Encouragement, OneOfThreeBannersWithItsWordForTwoSeconds)
{
    const std::pair<const char*, std::string> banners[] = {{"AmazingPopup(Clone)", "Sounds/amazing"},
                                                           {"ExcellentPopup(Clone)", "Sounds/exellent"},
                                                           {"GreatPopup(Clone)", "Sounds/great"}};
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed)
    {
        TestWorld w(seed);
        Board& b = Level(w, {"2,3,1"});
        b.ShowInspiringPopup();
        EXPECT_TRUE(b.showingInspiringPopup);
        auto& audio = static_cast<pv::RecordingAudio&>(*w.engine.audio);
        int shown = 0;
        for (const auto& [name, clip] : banners)
            if (GameObject::Find(name))
            {
                ++shown;
                seen.insert(name);
                EXPECT_EQ(audio.CountOf(clip), 1) << name;
            }
        EXPECT_EQ(shown, 1);
        w.Step(60);
        EXPECT_TRUE(b.showingInspiringPopup);
        w.Step(31);
        int left = 0;
        for (const auto& [name, clip] : banners) left += GameObject::Find(name) != nullptr;
        EXPECT_EQ(left, 0);
        w.Step(29);
        EXPECT_FALSE(b.showingInspiringPopup);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Encouragement, EachBannerClosesItselfThoughAnEarlierOneOfItsWordsIsStillLeaving)
{
    TestWorld w;
    Board& b = Level(w, {"2,3,1"});
    b.StartCoroutine(b.InspiringPopup(b.amazingPopup, 0));
    w.Step(20); // a second banner of the same words while the first is up
    b.StartCoroutine(b.InspiringPopup(b.amazingPopup, 0));
    w.Step(60 + 31);
    EXPECT_EQ(GameObject::Find("AmazingPopup(Clone)"), nullptr);
}

TEST(BonusPhase, RandomItemsAreDistinctPlainPiecesAndNeverMoreThanTheBoardHas)
{
    TestWorld w;
    LevelText t(3, 2);
    t.items = {{0, "blue"},        {1, "marshmallow"}, {2, "red_row_breaker"},
               {3, "chocolate_2"}, {4, "green"},       {5, "rainbow"}};
    Board& b = Level(w, {"2,3,1"}, t);
    const auto items = b.GetRandomItems(7);
    ASSERT_EQ(items.size(), 2u);
    std::set<Item*> distinct{items[0].Get(), items[1].Get()};
    EXPECT_EQ(distinct, (std::set<Item*>{w.NodeAt(0, 0).item.Get(), w.NodeAt(1, 1).item.Get()}));
    EXPECT_EQ(b.GetRandomItems(1).size(), 1u);
    EXPECT_TRUE(b.GetRandomItems(0).empty());

    const auto special = b.GetAllSpecialItems();
    ASSERT_EQ(special.size(), 2u);
    EXPECT_EQ(special[0].Get(), w.NodeAt(0, 2).item.Get()); // board order
    EXPECT_EQ(special[1].Get(), w.NodeAt(1, 2).item.Get());

    w.NodeAt(0, 0).item->type = ITEM_TYPE::MARSHMALLOW;
    w.NodeAt(1, 1).item->type = ITEM_TYPE::COOKIE_2_X_BREAKER;
    EXPECT_TRUE(b.GetRandomItems(3).empty());
    EXPECT_EQ(b.GetAllSpecialItems().size(), 3u);
}

TEST(LevelRecord, StarsCoinsAndProgressOfAWin)
{
    struct Case
    {
        int level, opened, levelMax, score;
        int star, coins, openedAfter, levelMaxAfter;
    };
    // Star scores 1000, 2000, 3000; coins 5, 10, 20 for one, two, three stars; maxLevel 100.
    const Case cases[] = {
        {7, 7, 6, 999, 0, 0, 8, 7},     // won with no star: no coins, the next level opens
        {7, 7, 6, 1000, 1, 5, 8, 7},    // exactly the first star score
        {7, 9, 12, 2000, 2, 10, 9, 12}, // an older level: the opened level stays
        {7, 7, 7, 2999, 2, 10, 8, 7},
        {100, 100, 99, 3000, 3, 20, 100, 100}, // the last level opens nothing more
    };
    for (const Case& c : cases)
    {
        TestWorld w;
        LevelText t(3, 3);
        ASSERT_TRUE(w.Load(t.Build()));
        w.Loader().level = c.level;
        Board& b = w.Build();
        GameData& data = *GameData::instance;
        data.SaveOpendedLevel(c.opened);
        data.SavePlayerCoin(40);
        pv::PlayerPrefs::SetInt(SettingsKeys::LevelMax, c.levelMax);
        b.score = c.score;
        b.SaveLevelInfo();
        const std::string what = "level " + std::to_string(c.level) + " score " + std::to_string(c.score);
        EXPECT_EQ(b.star, c.star) << what;
        EXPECT_EQ(data.playerCoin, 40 + c.coins) << what;
        EXPECT_EQ(data.openedLevel, c.openedAfter) << what;
        EXPECT_EQ(pv::PlayerPrefs::GetInt(SettingsKeys::LevelMax), c.levelMaxAfter) << what;
        EXPECT_EQ(data.GetLevelScore(c.level), c.score) << what;
        EXPECT_EQ(data.GetLevelStar(c.level), c.star) << what;
    }
}
