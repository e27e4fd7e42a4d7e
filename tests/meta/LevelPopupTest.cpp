// The level popups: what they show when they open, the begin boosters offered from their
// levels on (chosen, bought or locked), and Play with and without lives, in numbered and in
// classic play.
#include <gtest/gtest.h>

#include "level/LevelLoader.h"
#include "progress/GameData.h"
#include "meta/MapPopups.h"
#include "meta/MapScene.h"
#include "meta/UILevelPopup.h"
#include "meta/UILevelPopupClassic.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "presentation/PopupOpener.h"
#include "support/LevelText.h"
#include "support/MapWorld.h"
#include "vocabulary/Configure.h"

using namespace pv;

namespace
{

// The map with an inline level of this number loaded, as a tap on its button leaves it.
void Loaded(MapWorld& w, int level, int cake)
{
    w.EnterMap();
    LevelText t(5, 5);
    t.properties["cake"] = std::to_string(cake);
    t.properties["target_text"] = "Bake them all!";
    // ASSERT_TRUE returns only from the function it stands in, which must return void. A failed
    // load ends this helper, not the test that called it.
    ASSERT_TRUE(w.Load(t.Build()));
    // Set by hand after the load. The numbered popup takes its title, its star record and its
    // booster locks from this number.
    w.Loader().level = level;
}

// Opens the numbered or the classic popup through the map's own opener, so Loaded must have run
// first. Kind has to be the component which that popup carries, since the result is dereferenced
// at once.
template <class Kind> Kind& Open(MapWorld& w, bool classic = false)
{
    MapScene& map = w.Map();
    GameObject* popup = (classic ? map.levelPopupClassic : map.levelPopup)->OpenPopup();
    w.Step(30); // opened and grown
    return *popup->GetComponent<Kind>();
}

// Reads the object's own flag. A booster's count is switched through the object that holds it, so
// the tests look at the count's Parent() instead.
bool Shown(const Handle<GameObject>& o)
{
    return o->activeSelf();
}

// Begin boosters from levels 5, 10 and 15; stocks of 2, 0 and 4.
void Stock()
{
    // The settings and stocks are shared singletons read when a popup opens, so call this after
    // the MapWorld is built and before Open. At level 12, for example, 5 and 10 are reached and 15
    // is not: the first booster has stock, the second is offered but empty, the third is locked.
    Configure& c = *Configure::instance;
    c.beginFiveMovesLevel = 5;
    c.beginRainbowLevel = 10;
    c.beginBombBreakerLevel = 15;
    GameData& d = *GameData::instance;
    d.beginFiveMoves = 2;
    d.beginRainbow = 0;
    d.beginBombBreaker = 4;
}

} // namespace

TEST(LevelPopup, ShowsTheLevelItsStarsCakeAndTargets)
{
    MapWorld w;
    // The record holds level, score and stars, so two of the three stars must show.
    GameData::instance->levelStatistics = {{12, 5000, 2}};
    Loaded(w, 12, 3);
    Configure::instance->beginRainbow = true; // a choice left from an earlier popup
    auto& popup = Open<UILevelPopup>(w);
    EXPECT_EQ(popup.levelText->text, "Level 12");
    EXPECT_TRUE(Shown(popup.star1));
    EXPECT_TRUE(Shown(popup.star2));
    EXPECT_FALSE(Shown(popup.star3));
    EXPECT_EQ(popup.cake->picture, "Cakes/cake_3_4");
    EXPECT_EQ(popup.targetText->text, "Bake them all!");
    // Opening clears the old choice, or the next level would start with a booster nobody picked
    // this time.
    EXPECT_FALSE(Configure::instance->beginRainbow);
}

TEST(LevelPopup, ALevelWithoutACakeShowsTheFirstOne)
{
    MapWorld w;
    Loaded(w, 4, 0);
    EXPECT_EQ(Open<UILevelPopup>(w).cake->picture, "Cakes/cake_1_4");
}

TEST(LevelPopup, BeginBoostersAreOfferedFromTheirLevelsWithTheirStock)
{
    MapWorld w;
    Stock();
    Loaded(w, 12, 1);
    auto& popup = Open<UILevelPopup>(w);
    const auto& moves = popup.slots[0];
    EXPECT_TRUE(popup.avaialbe1);
    EXPECT_EQ(moves.count->text, "2");
    EXPECT_FALSE(Shown(moves.add));
    EXPECT_FALSE(Shown(moves.tick));
    const auto& rainbow = popup.slots[1];
    EXPECT_TRUE(popup.avaialbe2);
    EXPECT_EQ(rainbow.count->text, "0");
    EXPECT_TRUE(Shown(rainbow.add));
    const auto& bomb = popup.slots[2];
    EXPECT_FALSE(popup.avaialbe3);
    // A locked slot reads 0 although the stock is 4, and both its count and its add button stay
    // hidden.
    EXPECT_EQ(bomb.count->text, "0");
    EXPECT_TRUE(Shown(bomb.locked));
    EXPECT_FALSE(Shown(bomb.booster));
    EXPECT_FALSE(bomb.count->gameObject->Parent()->activeSelf());
    EXPECT_FALSE(Shown(bomb.add));
    EXPECT_EQ(bomb.lockedText->text, "Require\nLevel 15");
}

TEST(LevelPopup, TappingABoosterTwiceUndoesTheChoiceAndAnEmptyStockOpensItsShop)
{
    MapWorld w;
    Stock();
    Loaded(w, 12, 1);
    auto& popup = Open<UILevelPopup>(w);
    const auto& moves = popup.slots[0];
    w.Tap(moves.booster->Parent());
    EXPECT_TRUE(Configure::instance->beginFiveMoves);
    EXPECT_TRUE(Shown(moves.tick));
    EXPECT_FALSE(moves.count->gameObject->Parent()->activeSelf());
    w.Tap(moves.booster->Parent());
    EXPECT_FALSE(Configure::instance->beginFiveMoves);
    EXPECT_FALSE(Shown(moves.tick));
    EXPECT_TRUE(moves.count->gameObject->Parent()->activeSelf());
    EXPECT_EQ(GameData::instance->beginFiveMoves, 2); // spent only when the level starts

    // Clicks count boosters from 1 while slots count from 0, so this is slots[1], whose stock is
    // 0. It opens the shop and chooses nothing.
    popup.BeginBoosterClick(2);
    EXPECT_FALSE(Configure::instance->beginRainbow);
    w.Step();
    EXPECT_NE(MapWorld::Dialog(MapPopups::CopyName(MapPopups::BeginBoosterPopup(2))), nullptr);

    popup.BeginBoosterClick(3); // not offered yet
    // There are boosters 1 to 3 only; a number past them must be ignored.
    popup.BeginBoosterClick(4);
    EXPECT_FALSE(Configure::instance->beginBombBreaker);
}

TEST(LevelPopup, TheClassicPopupNeverLocksABooster)
{
    MapWorld w;
    Stock();
    Loaded(w, 1, 2); // a classic button's number below every booster's level
    auto& popup = Open<UILevelPopupClassic>(w, true);
    EXPECT_TRUE(popup.avaialbe1); // by design
    EXPECT_FALSE(popup.avaialbe2);
    EXPECT_FALSE(popup.avaialbe3);
    for (const auto& slot : popup.slots)
    {
        EXPECT_FALSE(Shown(slot.locked));
        EXPECT_TRUE(Shown(slot.booster));
    }
    EXPECT_EQ(popup.slots[2].count->text, "4");
    EXPECT_EQ(popup.levelText->text, "Classic");
    // An unlocked look and a stock of 4 are not enough: with avaialbe3 false the click chooses
    // nothing, whereas the first booster can be taken.
    popup.BeginBoosterClick(3);
    EXPECT_FALSE(Configure::instance->beginBombBreaker);
    popup.BeginBoosterClick(1);
    EXPECT_TRUE(Configure::instance->beginFiveMoves);
}

TEST(LevelPopup, PlaySpendsALifeAndStartsTheLevel)
{
    MapWorld w;
    Loaded(w, 3, 1);
    auto& popup = Open<UILevelPopup>(w);
    const int lives = Configure::instance->life;
    popup.PlayButtonClick();
    popup.PlayButtonClick(); // a second tap while the screen fades
    // Two taps cost one life.
    EXPECT_EQ(Configure::instance->life, lives - 1);
    w.Step(40);
    EXPECT_EQ(w.engine.activeScene, "play");
}

TEST(LevelPopup, PlayWithoutLivesOpensTheLivesPopupAndStays)
{
    MapWorld w;
    Loaded(w, 3, 1);
    // Set after loading and before the click, which is when the lives are checked.
    Configure::instance->life = 0;
    Open<UILevelPopup>(w).PlayButtonClick();
    w.Step(40);
    EXPECT_EQ(w.engine.activeScene, "map");
    EXPECT_NE(MapWorld::Dialog(MapPopups::CopyName(MapPopups::LifePopup())), nullptr);
}

TEST(LevelPopup, ClassicPlayCostsNoLife)
{
    MapWorld w;
    Loaded(w, 100, 1);
    Configure::instance->life = 0;
    Open<UILevelPopupClassic>(w, true).PlayButtonClick();
    w.Step(40);
    EXPECT_EQ(w.engine.activeScene, "play");
    // Still 0, so nothing was taken and the count did not drop below zero.
    EXPECT_EQ(Configure::instance->life, 0);
}

TEST(LevelPopup, TheFriendsPanelIsHiddenWithoutTheLeaderboard)
{
    for (bool leaderboard : {true, false})
    {
        // A new world for each pass, with the flag set before the map is entered and the popups
        // open.
        MapWorld w;
        Configure::instance->FBLeaderboard = leaderboard;
        Loaded(w, 3, 1);
        EXPECT_EQ(Shown(Open<UILevelPopup>(w).leaderboard), leaderboard);
        EXPECT_EQ(Shown(Open<UILevelPopupClassic>(w, true).leaderboard), leaderboard);
    }
}
