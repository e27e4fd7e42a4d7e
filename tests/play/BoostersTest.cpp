// The boosters: the bar (buttons by level, arming, disarming, the purchase popup when the stock is
// empty, the tutorial's overlay over its button), each in-play booster on a small fixed board
// through the player's pointer (what it accepts, what it clears and when, its sound, the stock
// saved at once, no move spent, the turn settled), and the begin boosters chosen before a level.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/Board.h"
#include "board/Help.h"
#include "board/Item.h"
#include "board/Node.h"
#include "board/Prefabs.h"
#include "board/UITop.h"
#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "play/Booster.h"
#include "presentation/AnimatedButton.h"
#include "presentation/AudioManager.h"
#include "progress/GameData.h"
#include "progress/NrbfString.h"
#include "support/Boards.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using pv::GameObject;
using pv::PointerEvent;
using enum BOOSTER_TYPE;

namespace
{

// The rows as level `level` (its number decides the buttons shown; 26 shows all five and has no
// tutorial), with the player's stock of every in-play booster set first.
Board& Play(TestWorld& w, const std::vector<std::string>& rows, int stock = 1, int level = 26,
            LevelText t = LevelText(0, 0))
{
    GameData& data = *GameData::instance;
    data.singleBreaker = data.rowBreaker = data.columnBreaker = data.rainbowBreaker = data.ovenBreaker =
        stock;
    if (!rows.empty()) t = GridText(rows);
    EXPECT_TRUE(w.Load(t.Build()));
    // The number is set after loading and before building, because the build chooses the buttons
    // and the tutorial by it.
    w.Loader().level = level;
    return w.Build();
}

// Null when there is no booster bar or the bar has no such button. Press turns that into a test
// failure, while Interactable relies on the button being there.
GameObject* ButtonOf(BOOSTER_TYPE type)
{
    GameObject* bar = Booster::instance ? Booster::instance->gameObject : nullptr;
    return bar ? bar->FindChild(Booster::ButtonName(type)) : nullptr;
}

// A press and release on the button through the pointer, then the click 0.1 s later.
void Press(TestWorld& w, BOOSTER_TYPE type)
{
    GameObject* button = ButtonOf(type);
    ASSERT_NE(button, nullptr);
    const pv::Vector3 at = button->Position();
    pv::Input::PushUI(PointerEvent::Type::Down, {at.x, at.y});
    w.Step();
    pv::Input::PushUI(PointerEvent::Type::Up, {at.x, at.y});
    // Eight frames are about 0.133 s, enough to pass the delay before the click.
    w.Step(8);
}

// A press and release on the piece of cell (i, j).
void Tap(TestWorld& w, int i, int j)
{
    Board& b = w.GetBoard();
    // i is the row from the top and j the column from the left, both from 0. The point comes from
    // the cell, not the piece, so a moving or missing piece does not change where the press lands.
    const pv::Vector3 at = w.NodeAt(i, j).gameObject->TransformPoint(b.NodeLocalPosition(i, j));
    pv::Input::PushWorld(PointerEvent::Type::Down, at);
    w.Step();
    pv::Input::PushWorld(PointerEvent::Type::Up, at);
    w.Step();
}

// The payload of the game data file as it is on disk now.
std::string Stored(TestWorld& w)
{
    std::string why;
    const auto bytes = w.engine.data.ReadAll(Configure::game_data);
    // A file that cannot be decoded yields the reader's reason in place of a payload, so a failed
    // check can print it. Two calls without a file compare equal.
    return bytes ? ReadNrbfString(*bytes, why).value_or(why) : "<no file>";
}

bool Interactable(BOOSTER_TYPE type)
{
    return ButtonOf(type)->GetComponent<AnimatedButton>()->interactable;
}

int PlayedCount(TestWorld& w, const std::string& clip)
{
    // The cast is unchecked: the world's audio must be the recording one.
    return static_cast<pv::RecordingAudio&>(*w.engine.audio).CountOf(clip);
}

// The board after a use: still, waiting for the player, with the moves it had.
void ExpectSettled(TestWorld& w, int moves)
{
    // A stuck turn is caught by the frame limit. The callers pass the level's starting number of
    // moves, since a booster must not cost one.
    Board& b = w.GetBoard();
    EXPECT_LT(RunUntilStill(w), 1200) << "the turn never settled";
    EXPECT_EQ(b.state, GAME_STATE::WAITING_USER_SWAP);
    EXPECT_FALSE(b.lockSwap);
    EXPECT_EQ(b.booster, NONE);
    EXPECT_EQ(b.moveLeft, moves);
}

// Each row is the one above moved on by one cell, so no two neighbours share a colour: nothing
// clears until a booster is used, and comparing the grid later shows any unwanted change.
const std::vector<std::string> kPlain = {"b g r y o", "g r y o b", "r y o b g", "y o b g r"};

} // namespace

// ---- the bar --------------------------------------------------------------------------------

TEST(BoosterBar, ShowsTheButtonsOfferedOnTheLevelWithTheirStocks)
{
    // The pairs 6 and 7, 14 and 15, and 24 and 25 stand on either side of a level that adds a
    // button, so a threshold off by one fails.
    const struct
    {
        int level;
        int shown; // the first shown buttons in bar order
    } cases[] = {{6, 0}, {7, 1}, {14, 2}, {15, 3}, {18, 4}, {24, 4}, {25, 5}, {60, 5}};
    const BOOSTER_TYPE order[] = {SINGLE_BREAKER, ROW_BREAKER, COLUMN_BREAKER, RAINBOW_BREAKER, OVEN_BREAKER};
    for (const auto& c : cases)
    {
        TestWorld w;
        GameData& data = *GameData::instance;
        Play(w, kPlain, 0, c.level);
        // The stocks change after the board was built with 0, so ShowAmount refreshes the two
        // labels concerned and the row's keeps its 0. The labels are checked on level 6 too, where
        // no button is shown.
        data.singleBreaker = 3;
        data.ovenBreaker = 12;
        Booster::instance->ShowAmount(SINGLE_BREAKER);
        Booster::instance->ShowAmount(OVEN_BREAKER);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(ButtonOf(order[k])->activeSelf(), k < c.shown)
                << "level " << c.level << ", button " << k;
        EXPECT_EQ(Booster::instance->singleAmount->text, "3");
        EXPECT_EQ(Booster::instance->rowAmount->text, "0");
        EXPECT_EQ(Booster::instance->ovenAmount->text, "12");
        EXPECT_FALSE(Booster::instance->singleActive->activeSelf());
    }
}

TEST(BoosterBar, ArmingStopsTheOtherButtonsAndASecondPressDisarmsWithoutUse)
{
    TestWorld w;
    Board& b = Play(w, kPlain);
    const std::string before = Stored(w);

    Press(w, ROW_BREAKER);
    EXPECT_EQ(b.booster, ROW_BREAKER);
    EXPECT_TRUE(Booster::instance->rowActive->activeSelf());
    EXPECT_TRUE(Interactable(ROW_BREAKER));
    for (BOOSTER_TYPE other : {SINGLE_BREAKER, COLUMN_BREAKER, RAINBOW_BREAKER, OVEN_BREAKER})
        EXPECT_FALSE(Interactable(other));
    Press(w, COLUMN_BREAKER); // does not answer
    EXPECT_EQ(b.booster, ROW_BREAKER);

    Press(w, ROW_BREAKER);
    EXPECT_EQ(b.booster, NONE);
    EXPECT_FALSE(Booster::instance->rowActive->activeSelf());
    for (BOOSTER_TYPE other : {SINGLE_BREAKER, COLUMN_BREAKER, RAINBOW_BREAKER, OVEN_BREAKER})
        EXPECT_TRUE(Interactable(other));
    EXPECT_EQ(GameData::instance->rowBreaker, 1);
    EXPECT_EQ(Stored(w), before);
    EXPECT_EQ(GridOf(b), kPlain);
}

TEST(BoosterBar, AnEmptyStockOpensThePurchasePopupInstead)
{
    TestWorld w;
    Board& b = Play(w, kPlain, 0);
    Press(w, RAINBOW_BREAKER);
    EXPECT_EQ(b.booster, NONE);
    EXPECT_EQ(b.state, GAME_STATE::OPENING_POPUP);
    EXPECT_NE(GameObject::Find("BoosterPopup4(Clone)"), nullptr);
    // The purchase arms the booster and shows the stock it bought.
    GameData::instance->rainbowBreaker = 3;
    // The test plays the shop's part: it raises the stock, returns the board to waiting by hand
    // and calls ActiveBooster itself.
    b.state = GAME_STATE::WAITING_USER_SWAP;
    Booster::instance->ActiveBooster(RAINBOW_BREAKER);
    EXPECT_EQ(b.booster, RAINBOW_BREAKER);
    EXPECT_EQ(Booster::instance->rainbowAmount->text, "3");
}

TEST(BoosterBar, TheTutorialOfTheLevelSitsOverItsButtonAndEndsWithTheUse)
{
    TestWorld w;
    Board& b = Play(w, kPlain, 1, 7);
    Help* help = Help::instance;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->gameObject->Parent(), Booster::instance->gameObject);
    // Both are children of the bar, so equal local positions put the tutorial right on the button.
    EXPECT_EQ(help->gameObject->localPosition, ButtonOf(SINGLE_BREAKER)->localPosition);
    // The first step's overlay lights the button and shades the rest.
    EXPECT_EQ(help->step, 1);
    ASSERT_NE(help->current.Get(), nullptr);
    EXPECT_EQ(help->current->name, "Level 7 Step 1");
    // World positions are compared here, because the window and the button have different parents.
    const pv::Vector3 window = help->current->FindChild("Window")->Position();
    const pv::Vector3 button = ButtonOf(SINGLE_BREAKER)->Position();
    EXPECT_NEAR(window.x, button.x, 1);
    EXPECT_NEAR(window.y, button.y, 1);

    Press(w, SINGLE_BREAKER);
    EXPECT_EQ(help->step, 2);
    ASSERT_NE(help->current.Get(), nullptr);
    EXPECT_EQ(help->current->name, "Level 7 Step 2");
    EXPECT_EQ(b.booster, SINGLE_BREAKER);
    Tap(w, 1, 1);
    EXPECT_FALSE(help->help);
    EXPECT_FALSE(help->gameObject->activeSelf());
}

TEST(BoosterBar, ALessonGivesAPlayerWithoutTheBoosterOneToTry)
{
    TestWorld w;
    // The stock starts at 0 and is raised to 1 and saved by the time the board is built; the test
    // runs no frame of its own before checking.
    Play(w, kPlain, 0, 12);
    EXPECT_EQ(Booster::Stock(ROW_BREAKER), 1) << "the row breaker's lesson";
    EXPECT_NE(Stored(w).find("\"row_breaker\":1"), std::string::npos) << Stored(w);
    EXPECT_EQ(Booster::Stock(SINGLE_BREAKER), 0) << "only the booster the lesson is about";
}

TEST(BoosterBar, APassedLessonGivesNothing)
{
    TestWorld w;
    // The gift depends on the player's progress, so openedLevel is moved past 12 before the level
    // is built.
    GameData::instance->openedLevel = 13;
    Play(w, kPlain, 0, 12);
    EXPECT_EQ(Booster::Stock(ROW_BREAKER), 0);
}

// ---- the in-play boosters -------------------------------------------------------------------

TEST(InPlayBoosters, TheSingleBreakerClearsOnePieceSpendsItsStockAtOnceAndNoMove)
{
    TestWorld w;
    Board& b = Play(w, kPlain, 2);
    Press(w, SINGLE_BREAKER);
    // The handle is taken before the tap and turns false once its piece is freed. Looking at the
    // cell afterwards would not do, as another piece may have fallen into it.
    pv::Handle<Item> piece(PieceAt(b, 1, 2));
    Tap(w, 1, 2);
    EXPECT_TRUE(piece->destroying);
    EXPECT_TRUE(b.lockSwap);
    EXPECT_EQ(PlayedCount(w, AudioManager::instance->singleBooster), 1);
    EXPECT_EQ(GameData::instance->singleBreaker, 1);
    EXPECT_NE(Stored(w).find(R"("single_breaker":1)"), std::string::npos) << "saved at once";
    EXPECT_EQ(Booster::instance->singleAmount->text, "1");
    EXPECT_EQ(b.booster, NONE);
    EXPECT_TRUE(Interactable(OVEN_BREAKER));
    ExpectSettled(w, 20);
    EXPECT_FALSE(piece);
}

TEST(InPlayBoosters, TheRowAndColumnBreakersClearTheirLineOneCellEveryTenthOfASecond)
{
    const struct
    {
        BOOSTER_TYPE type;
        int i, j;                                 // the pressed piece
        std::vector<std::pair<int, int>> cleared; // in order, one every 0.1 s
        std::vector<int> waits;                   // tenths of a second before each
        const char* clip;
    } cases[] = {
        // The row from the left, the collectible in it left standing (its wait still counts).
        {ROW_BREAKER, 1, 3, {{1, 0}, {1, 1}, {1, 3}, {1, 4}}, {0, 1, 3, 4}, "Sounds/rowBooster"},
        // The column from the top.
        {COLUMN_BREAKER, 2, 1, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {0, 1, 2, 3}, "Sounds/columnBooster"},
    };
    for (const auto& c : cases)
    {
        TestWorld w;
        // The $1 stands at (1, 2), so the four pieces of the row go at 0, 0.1, 0.3 and 0.4 s, with
        // nothing cleared at 0.2 s.
        Board& b = Play(w, {"b g r y o", "g r $1 o b", "r y o b g", "y o b g r"});
        pv::Handle<Item> collectible(PieceAt(b, 1, 2));
        std::vector<pv::Handle<Item>> line;
        for (auto [i, j] : c.cleared) line.emplace_back(PieceAt(b, i, j));
        Press(w, c.type);
        std::vector<double> started(line.size(), -1);
        const pv::Vector3 at = w.NodeAt(c.i, c.j).gameObject->TransformPoint(b.NodeLocalPosition(c.i, c.j));
        // Press and release are queued for the same frame, unlike in Tap, so that no frame passes
        // before the loop starts watching.
        pv::Input::PushWorld(PointerEvent::Type::Down, at);
        pv::Input::PushWorld(PointerEvent::Type::Up, at);
        for (int frame = 0; frame < 60; ++frame)
        {
            w.Step();
            // A piece already freed counts as started, since its handle then reads false. The time
            // kept is that of the first frame in which the clearing is seen.
            for (size_t k = 0; k < line.size(); ++k)
                if (started[k] < 0 && (!line[k] || line[k]->destroying)) started[k] = w.engine.time.time;
        }
        for (size_t k = 0; k < line.size(); ++k)
        {
            ASSERT_GE(started[k], 0) << "piece " << k << " was not cleared";
            // Times are measured from the first piece, not from the press. The slack of 1.5 / 60
            // is 0.025 s, enough for one late frame: a wait of 0.3 s must fall between 0.3 and
            // 0.325 s.
            const double after = started[k] - started[0], expected = 0.1 * c.waits[k];
            EXPECT_GE(after, expected - 1e-6) << "piece " << k;
            EXPECT_LE(after, expected + 1.5 / 60) << "piece " << k;
        }
        EXPECT_EQ(PlayedCount(w, c.clip), 1);
        ExpectSettled(w, 20);
        EXPECT_TRUE(collectible);
        // Both stocks began at 1, so a sum of 1 means that one unit was spent, whichever line was
        // cleared.
        EXPECT_EQ(GameData::instance->rowBreaker + GameData::instance->columnBreaker, 1);
    }
}

TEST(InPlayBoosters, ARainbowCaughtByTheRowBreakerDoesNotEndTheTurnBeforeTheRowIsDone)
{
    // The rainbow second in the row sweeps its colour and cascades while the row still clears.
    TestWorld w;
    Board& b = Play(w, {"b g r y o b g", "g @ y o b g r", "r y o b g r y", "y o b g r y o"});
    std::vector<pv::Handle<Item>> row;
    // The handles follow the seven original pieces, so pieces that fall into the row during the
    // cascade are not mistaken for ones still waiting.
    for (int j = 0; j < 7; ++j) row.emplace_back(PieceAt(b, 1, j));
    Press(w, ROW_BREAKER);
    Tap(w, 1, 3);
    for (int frame = 0; frame < 60 * 3; ++frame)
    {
        // While an original piece is neither gone nor clearing, the row is not done and the lock
        // must hold. Once the last has begun, this test no longer minds when the board opens.
        const bool waiting = std::any_of(row.begin(), row.end(), [](const pv::Handle<Item>& h) { return h && !h->destroying; });
        if (waiting)
        {
            ASSERT_TRUE(b.lockSwap) << "the board opened while the row still cleared, frame " << frame;
            // The row counts as a timed clear, so the rainbow's own cascade leaves the turn to it.
            ASSERT_GT(b.sweeping, 0) << "frame " << frame;
        }
        w.Step();
    }
    ExpectSettled(w, 20);
}

TEST(InPlayBoosters, TheRainbowBreakerRefusesPiecesThatAreNotPlainAndClearsAColour)
{
    TestWorld w;
    Board& b = Play(w, {"b| g @ y", "g m b c1", "b b* y kb", "Gb o b r"});
    Press(w, RAINBOW_BREAKER);
    const std::vector<std::string> before = GridOf(b);
    for (auto [i, j] : {std::pair{0, 0}, {0, 2}, {1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 0}})
    {
        Tap(w, i, j);
        // The half second gives a wrongly accepted press time to show. A refused one leaves the
        // booster armed and the board open, so the next cell is tried with the same unit.
        w.Step(30);
        EXPECT_EQ(b.booster, RAINBOW_BREAKER) << "cell " << i << ", " << j;
        EXPECT_FALSE(b.lockSwap);
    }
    EXPECT_EQ(GridOf(b), before);
    EXPECT_EQ(GameData::instance->rainbowBreaker, 1);

    // These are held before the tap, because cascades refill the cells and the grid afterwards
    // could show new blue pieces.
    std::vector<pv::Handle<Item>> blue;
    for (auto [i, j] : {std::pair{1, 2}, {2, 0}, {3, 2}}) blue.emplace_back(PieceAt(b, i, j));
    Tap(w, 2, 0);
    EXPECT_EQ(GameData::instance->rainbowBreaker, 0);
    EXPECT_EQ(PlayedCount(w, AudioManager::instance->rainbowBooster), 1);
    ExpectSettled(w, 20);
    for (const auto& piece : blue) EXPECT_FALSE(piece) << "every plain blue piece is cleared";
}

TEST(InPlayBoosters, TheSingleBreakerOnARainbowPieceClearsADrawnColourAndTheRainbow)
{
    TestWorld w;
    Board& b = Play(w, kPlain);
    Item* rainbow = PieceAt(b, 1, 1);
    rainbow->ChangeToRainbow();
    const pv::Handle<Item> watched(rainbow);
    std::vector<pv::Handle<Item>> pieces; // the others, with their colours
    std::vector<int> colours;
    for (const auto& piece : b.GetListItems())
        if (piece && piece.Get() != rainbow)
        {
            pieces.push_back(piece);
            // The colour is copied now, because a freed piece cannot be asked for it later.
            colours.push_back(piece->color);
        }
    // The watch starts before the booster is used, so that the list holds its clearings from the
    // first one on.
    std::vector<ClearSeen>& seen = WatchClearings(w);
    Press(w, SINGLE_BREAKER);
    Tap(w, 1, 1);
    ExpectSettled(w, 20);
    EXPECT_FALSE(watched);
    // The drawn colour is the first seen clearing after the rainbow; every piece of it is gone.
    int colour = 0;
    // Once found, the colour is kept, so clearings of later cascades do not replace it; a type
    // whose ItemColor is 0 is passed over.
    for (const ClearSeen& s : seen)
        if (s.type != ITEM_TYPE::COOKIE_RAINBOW && !colour) colour = ItemColor(s.type);
    ASSERT_NE(colour, 0);
    // Just the pieces that stood on the board before the booster are checked, since ones that fell
    // in later may share the colour.
    for (size_t k = 0; k < pieces.size(); ++k)
        if (colours[k] == colour)
        {
            EXPECT_FALSE(pieces[k]) << "piece " << k << " of the drawn colour " << colour;
        }
}

TEST(InPlayBoosters, TheOvenSwapsTwoPiecesAcrossTheBoardEvenWithoutALine)
{
    TestWorld w;
    Board& b = Play(w, kPlain);
    // The swap brings blue to the bottom right and red to the top left, where neither has a
    // neighbour of its colour. Nothing clears, so both pieces can be looked for in their new
    // cells.
    pv::Handle<Item> corner(PieceAt(b, 0, 0)), opposite(PieceAt(b, 3, 4));
    Press(w, OVEN_BREAKER);
    EXPECT_EQ(b.dropTime, 0);
    Tap(w, 0, 0);
    EXPECT_EQ(b.ovenTouchItem.Get(), corner.Get());
    EXPECT_TRUE(w.NodeAt(0, 0).ovenActive);
    EXPECT_FALSE(b.lockSwap);
    Tap(w, 3, 4);
    EXPECT_TRUE(b.lockSwap);
    EXPECT_TRUE(w.NodeAt(3, 4).ovenActive);
    EXPECT_EQ(PlayedCount(w, AudioManager::instance->ovenBooster), 1);
    ExpectSettled(w, 20);
    EXPECT_EQ(PieceAt(b, 3, 4), corner.Get());
    EXPECT_EQ(PieceAt(b, 0, 0), opposite.Get());
    // The piece's object must hang on its new cell and rest exactly on that cell's point, not
    // merely be listed there.
    EXPECT_EQ(corner->gameObject->Parent(), w.NodeAt(3, 4).gameObject);
    EXPECT_EQ(corner->gameObject->Position(),
              w.NodeAt(3, 4).gameObject->TransformPoint(b.NodeLocalPosition(3, 4)));
    EXPECT_FALSE(w.NodeAt(0, 0).ovenActive);
    EXPECT_FALSE(w.NodeAt(3, 4).ovenActive);
    EXPECT_FALSE(b.ovenTouchItem);
    EXPECT_EQ(GameData::instance->ovenBreaker, 0);
    EXPECT_EQ(b.CheckInvariants(), "");
}

TEST(InPlayBoosters, TheFirstWaveAfterAnOvenSwapScoresNothing)
{
    TestWorld w;
    // The red at the bottom right completes the top row's line once it is swapped into the gap.
    Board& b = Play(w, {"r r b g", "g y g y", "y g y r"});
    Press(w, OVEN_BREAKER);
    Tap(w, 0, 2);
    Tap(w, 2, 3);
    // The swap makes the top row r r r g and no other line. The first loop waits for that wave to
    // begin, the second for it to end, and they share one counter, so the second gives up at 240
    // frames in total.
    int frames = 0;
    while (b.destroyingItems == 0 && frames++ < 120) w.Step();
    ASSERT_GT(b.destroyingItems, 0);
    while (b.destroyingItems > 0 && frames++ < 240) w.Step();
    // The score is read before the board settles, since a later wave may add to it. The empty
    // corner shows that the reds were really cleared.
    EXPECT_EQ(b.score, 0) << "the three reds of the first wave";
    EXPECT_EQ(PieceAt(b, 0, 0), nullptr);
    ExpectSettled(w, 20);
}

TEST(InPlayBoosters, DisarmingTheOvenAfterItsFirstPickDropsThePick)
{
    TestWorld w;
    Board& b = Play(w, kPlain);
    Press(w, OVEN_BREAKER);
    Tap(w, 1, 1);
    ASSERT_TRUE(w.NodeAt(1, 1).ovenActive);
    Press(w, OVEN_BREAKER);
    EXPECT_EQ(b.booster, NONE);
    EXPECT_FALSE(b.ovenTouchItem);
    w.Step();
    EXPECT_FALSE(w.NodeAt(1, 1).ovenActive);

    // Armed again, the next press is a first pick, not the second half of a swap.
    Press(w, OVEN_BREAKER);
    Tap(w, 2, 2);
    EXPECT_EQ(b.ovenTouchItem.Get(), PieceAt(b, 2, 2));
    EXPECT_FALSE(b.lockSwap);
    // A press on the first pick again takes it back.
    Tap(w, 2, 2);
    EXPECT_FALSE(b.ovenTouchItem);
    EXPECT_EQ(b.booster, OVEN_BREAKER);
    EXPECT_EQ(GridOf(b), kPlain);
    EXPECT_EQ(GameData::instance->ovenBreaker, 1);
}

TEST(InPlayBoosters, ABoosterCanFinishTheLevel)
{
    TestWorld w;
    LevelText t = GridText(kPlain);
    t.properties["target_1"] = "2,1,6"; // one yellow piece
    Board& b = Play(w, {}, 1, 26, t);
    Press(w, SINGLE_BREAKER);
    Tap(w, 0, 3);
    // The limit is a minute of virtual time, three times that of an ordinary turn, because the
    // game runs on past the last clearing to its final popup.
    EXPECT_LT(RunUntilStill(w, 3600), 3600);
    EXPECT_TRUE(b.FinalPopupOpened());
    EXPECT_EQ(b.target1Left, 0);
}

// ---- the begin boosters ---------------------------------------------------------------------

TEST(BeginBoosters, EachIsAppliedWhenTheBoardIsBuiltAndSpendsOneUnit)
{
    // Six seeds repeat the check on differently drawn boards, as one lucky draw would prove
    // little.
    for (uint64_t seed = 1; seed <= 6; ++seed)
    {
        TestWorld w(seed);
        GameData& data = *GameData::instance;
        Configure& c = *Configure::instance;
        data.beginFiveMoves = data.beginRainbow = data.beginBombBreaker = 2;
        c.beginFiveMoves = c.beginRainbow = c.beginBombBreaker = true;
        // Three colours and a fixed blocker: the new board has many chance lines to mend.
        LevelText t(5, 5);
        t.items[12] = "chocolate_1";
        t.properties["cookies"] = "1,1,1,0,0,0";
        Board& b = Play(w, {}, 0, 30, t);

        // The level's 20 moves and the five extra ones.
        EXPECT_EQ(b.moveLeft, 25);
        EXPECT_EQ(b.UITop->movesText->text, "25");
        EXPECT_FALSE(c.beginRainbow);
        EXPECT_FALSE(c.beginBombBreaker);
        EXPECT_FALSE(c.beginFiveMoves) << "cleared by the announcement of the extra moves";
        EXPECT_EQ(data.beginFiveMoves, 1);
        EXPECT_EQ(data.beginRainbow, 1);
        EXPECT_EQ(data.beginBombBreaker, 1);
        EXPECT_NE(Stored(w).find(R"("begin_five_moves":1,"begin_rainbow":1,"begin_bomb_breaker":1)"),
                  std::string::npos);
        int rainbows = 0, bombs = 0;
        for (const auto& piece : b.GetListItems())
        {
            // Each comparison adds 0 or 1; the piece is tested first because the list can have
            // empty places.
            rainbows += piece && piece->type == ITEM_TYPE::COOKIE_RAINBOW;
            bombs += piece && Item::IsBombBreaker(piece->type);
        }
        EXPECT_EQ(rainbows, 1) << "seed " << seed;
        EXPECT_EQ(bombs, 1) << "seed " << seed << ": the bomb breaker survives the mending of chance lines";
    }
}

TEST(BeginBoosters, ABoardWithoutAMovablePlainPieceKeepsTheUnits)
{
    TestWorld w;
    GameData& data = *GameData::instance;
    Configure& c = *Configure::instance;
    data.beginRainbow = data.beginBombBreaker = 1;
    c.beginRainbow = c.beginBombBreaker = true;
    // No piece here can take a begin booster, so the choices are dropped while the units stay, and
    // the board must come out as written.
    Board& b = Play(w, {"m m m", "kb# b# c1"}, 0, 30);
    EXPECT_FALSE(c.beginRainbow);
    EXPECT_FALSE(c.beginBombBreaker);
    EXPECT_EQ(data.beginRainbow, 1);
    EXPECT_EQ(data.beginBombBreaker, 1);
    EXPECT_EQ(GridOf(b), (std::vector<std::string>{"m m m", "kb# b# c1"}));
    EXPECT_TRUE(w.engine.log.Contains("the begin rainbow has no movable plain piece to land on"));
}
