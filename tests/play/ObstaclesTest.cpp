// Obstacles: the hits a clearing gives the blockers beside it (once per clearing, never from
// blockers, never in the bonus phase), chocolate layers and rock candy colours, waffle layers,
// cages that break instead of their piece, and the marshmallow supply of the refill. Boards whose
// top row is holes get no new pieces, so what happens is fixed.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/Cage.h"
#include "board/Node.h"
#include "board/Waffle.h"
#include "level/LevelLoader.h"
#include "board/Item.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "presentation/AudioManager.h"
#include "support/Boards.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

using T = ITEM_TYPE;

namespace
{

// The rows as a level with these targets ("type,amount[,colour]").
Board& Grid(TestWorld& w, const std::vector<std::string>& rows, const std::vector<std::string>& targets,
            const std::function<void(LevelText&)>& more = {})
{
    LevelText t = GridText(rows);
    for (size_t k = 0; k < 4; ++k)
        t.properties["target_" + std::to_string(k + 1)] = k < targets.size() ? targets[k] : "";
    if (more) more(t);
    EXPECT_TRUE(w.Load(t.Build()));
    return w.Build();
}

// Clears the piece of the cell, waits for the clearings, lets the board fall and waits for that.
void Hit(TestWorld& w, int i, int j)
{
    Board& b = w.GetBoard();
    PieceAt(b, i, j)->Destroy(false);
    do w.Step();
    while (b.destroyingItems > 0);
    b.Drop();
    while (b.droppingItems > 0) w.Step();
}

T TypeAt(const Board& b, int i, int j)
{
    const Item* p = PieceAt(b, i, j);
    return p ? p->type : T::NONE;
}

int Played(TestWorld& w, const std::string& clip)
{
    return static_cast<pv::RecordingAudio&>(*w.engine.audio).CountOf(clip);
}

} // namespace

TEST(Obstacles, AChocolateLosesOneLayerPerClearingBesideItAndCountsEachLayer)
{
    TestWorld w;
    Board& b = Grid(w, {". . . . . .", "b g b o p c6", "g r c3 r o y", "o p r y b g"}, {"12,8"});
    // Four neighbours clearing at once are one hit.
    for (auto [i, j] : {std::pair{2, 1}, {2, 3}, {1, 2}, {3, 2}}) PieceAt(b, i, j)->Destroy(false);
    RunUntilStill(w);
    EXPECT_EQ(TypeAt(b, 2, 2), T::CHOCOLATE_2_LAYER);
    EXPECT_EQ(b.target1Left, 7);
    EXPECT_GE(Played(w, AudioManager::instance->chocolateExplode), 1);

    // Six layers take six hits, each counted; the last leaves the cell empty.
    for (int k = 0; k < 6; ++k) Hit(w, 1, 5);
    EXPECT_EQ(TypeAt(b, 1, 5), T::NONE);
    EXPECT_EQ(b.target1Left, 1);
}

TEST(Obstacles, ALineHitsOnlyTheRockCandyOfItsColour)
{
    TestWorld w;
    Board& b = Grid(w, {". . . . .", "kr r r r kb", "g o b p y"}, {"13,3"});
    b.dropTime = 1;
    b.FindMatches();
    RunUntilStill(w);
    EXPECT_EQ(GridOf(b)[1], "0 0 0 0 kb");
    EXPECT_EQ(b.target1Left, 2);
}

TEST(Obstacles, BlockersDoNotHitTheBlockersBesideThem)
{
    TestWorld w;
    Board& b = Grid(w, {". . . . .", "m m b c2 kb", "o p r kb y"}, {"3,5"});
    Hit(w, 1, 2); // takes the marshmallow on its left and a layer of the chocolate on its right
    RunUntilStill(w);
    EXPECT_EQ(GridOf(b)[1], "m 0 0 c1 kb");
    EXPECT_EQ(GridOf(b)[2], "o p r kb y");
    EXPECT_EQ(b.target1Left, 4);
    // Nor does a blue rock candy hit the one below it, or a chocolate its neighbours.
    Hit(w, 1, 4);
    Hit(w, 1, 3);
    EXPECT_EQ(GridOf(b)[1], "m 0 0 0 0");
    EXPECT_EQ(GridOf(b)[2], "o p r kb y");
}

TEST(Obstacles, InTheBonusPhaseOnlyTheBreakersOwnAreaIsHit)
{
    for (GAME_STATE state : {GAME_STATE::WAITING_USER_SWAP, GAME_STATE::PRE_WIN_AUTO_PLAYING})
    {
        TestWorld w;
        Board& b = Grid(w, {". . . .", "m b| m g", "o m r y", "g p b o"}, {"3,10"});
        b.state = state;
        PieceAt(b, 1, 1)->Destroy(false);
        w.Step(2); // the breaker starts, then its column
        const bool bonus = state == GAME_STATE::PRE_WIN_AUTO_PLAYING;
        EXPECT_EQ(PieceAt(b, 1, 0)->destroying, !bonus) << bonus;
        EXPECT_EQ(PieceAt(b, 1, 2)->destroying, !bonus) << bonus;
        EXPECT_TRUE(PieceAt(b, 2, 1)->destroying) << bonus;
    }
}

TEST(Obstacles, AWaffleLosesALayerPerPieceClearedOnItButNotForABlocker)
{
    TestWorld w;
    Board& b = Grid(w, {". . .", "o b y", "b p r", "g r m"}, {"4,4"},
                    [](LevelText& t)
                    {
                        t.waffles[9] = "waffle_3";
                        t.waffles[11] = "waffle_1";
                    });
    const Node& cell = w.NodeAt(3, 0);
    const WAFFLE_TYPE left[] = {WAFFLE_TYPE::WAFFLE_2, WAFFLE_TYPE::WAFFLE_1};
    const std::string pictures[] = {Configure::Waffle2(), Configure::Waffle1()};
    for (int k = 0; k < 2; ++k)
    {
        Hit(w, 3, 0);
        // The sound of a waffle plays once a throttle window: each hit gets its own.
        w.Step(static_cast<int>(AudioManager::instance->delay * 60) + 1);
        ASSERT_TRUE(cell.waffle) << k;
        EXPECT_EQ(cell.waffle->type, left[k]);
        EXPECT_EQ(cell.waffle->gameObject->GetComponent<pv::SpriteRenderer>()->picture, pictures[k]);
    }
    Hit(w, 3, 0);
    w.Step();
    EXPECT_FALSE(cell.waffle);
    EXPECT_EQ(cell.gameObject->FindChild("Waffle"), nullptr);
    EXPECT_EQ(b.target1Left, 1);
    EXPECT_EQ(Played(w, AudioManager::instance->waffleExplode), 3);

    Hit(w, 3, 2); // the marshmallow
    EXPECT_EQ(b.MarshmallowOnBoard(), 0);
    ASSERT_TRUE(w.NodeAt(3, 2).waffle);
    EXPECT_EQ(b.target1Left, 1);
}

TEST(Obstacles, ABreakerThroughACageBreaksItAndLeavesThePiece)
{
    TestWorld w;
    Board& b = Grid(w, {". . . .", "b b| g o", "o p# r y-", "g r b p"}, {"9,2", "2,5,4"});
    Item* caged = PieceAt(b, 2, 1);
    PieceAt(b, 1, 1)->Destroy(false);
    w.Step(2); // the column breaker's beam reaches the cage
    EXPECT_FALSE(w.NodeAt(2, 1).cage);
    EXPECT_EQ(b.target1Left, 1);
    EXPECT_EQ(Played(w, AudioManager::instance->cageExplode), 1);
    // A row breaker within a clearing's time finds the freed piece still marked and passes it by.
    PieceAt(b, 2, 3)->Destroy(false);
    w.Step(2);
    EXPECT_EQ(PieceAt(b, 2, 1), caged);
    EXPECT_TRUE(PieceAt(b, 2, 0)->destroying) << "the row went off";
    RunUntilStill(w);
    pv::Handle<Item> freed(caged);
    ASSERT_TRUE(freed) << "the freed piece is never cleared by the breakers";
    EXPECT_FALSE(freed->destroying);
    EXPECT_EQ(b.target2Left, 5) << "a caged piece counts for nothing";
    EXPECT_EQ(b.target1Left, 1);
}

TEST(Obstacles, TheRefillMakesMarshmallowsUntilTheTargetsAndTheMarginAreOnTheBoard)
{
    TestWorld w(3);
    // Six marshmallows, one target of 5 left and a margin of 2: the board may hold 7.
    Board& b = Grid(w, {"m m m ? ?", "m m m ? ?", "? ? ? ? ?", "? ? ? ? ?"}, {"3,5"},
                    [](LevelText& t) { t.properties["marshmallow_more_than_target"] = 2; });
    EXPECT_EQ(b.MarshmallowOnBoard(), 6);
    EXPECT_TRUE(b.CheckGenerateMarshmallow());
    // Clears every other piece and lets the board refill.
    auto refill = [&]
    {
        // Cleared as in the bonus phase, where a clearing hits nothing beside it.
        b.state = GAME_STATE::PRE_WIN_AUTO_PLAYING;
        for (const pv::Handle<Node>& n : b.nodes)
            if (Item* p = n->item.Get(); p && !p->IsMarshmallow()) p->Destroy(false);
        do w.Step();
        while (b.destroyingItems > 0);
        b.state = GAME_STATE::WAITING_USER_SWAP;
        b.Drop();
        while (b.droppingItems > 0) w.Step();
    };
    int refills = 0;
    for (int before = 6; refills < 40 && before < 7; ++refills)
    {
        refill();
        const int now = b.MarshmallowOnBoard();
        EXPECT_LE(now - before, 1) << "one marshmallow a refill at most";
        before = now;
    }
    EXPECT_EQ(b.MarshmallowOnBoard(), 7);
    EXPECT_FALSE(b.CheckGenerateMarshmallow());
    for (int k = 0; k < 5; ++k) refill();
    EXPECT_EQ(b.MarshmallowOnBoard(), 7);
    // Without a marshmallow target nothing is made, whatever the margin.
    b.target1Left = 0;
    w.Loader().target1Type = TARGET_TYPE::COOKIE;
    EXPECT_FALSE(b.CheckGenerateMarshmallow());
}
