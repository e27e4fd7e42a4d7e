// The top bar and the target panel: the set-up from the level, the score counting up, the moves
// never below zero, the progress bar's bands with their one-time celebrations (a score that jumps
// over a band does not celebrate it), the icons by target type, and the count down to the tick.
#include <gtest/gtest.h>

#include "board/Board.h"
#include "board/UITop.h"
#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "play/UITarget.h"
#include "progress/GameData.h"
#include "support/LevelText.h"
#include "support/TestWorld.h"
#include "vocabulary/Configure.h"

namespace
{

// Star scores 1000, 2000 and 3000, cake 4, 20 moves.
UITop& TopBar(TestWorld& w)
{
    LevelText t(3, 3);
    t.properties["cake"] = "4";
    EXPECT_TRUE(w.Load(t.Build()));
    return *w.Build().UITop;
}

std::string CakeStage(int stage)
{
    return Configure::CakePicture(4, stage);
}

// A new score given inside a fixed step, where the pieces' clearings give it.
pv::Routine ScoreInFixedStep(UITop& top, int score)
{
    co_await pv::WaitFixedStep();
    top.UpdateScoreAmount(score);
    top.UpdateProgressBar(score);
}

// What a count-up from `from` to `to`, begun in the frame before the first of `frames`, shows
// at the end of each of them (and a fill from `fillFrom` to `fillTo` beside it).
void ExpectCountUp(TestWorld& w, const UITop& top, int from, int to, float fillFrom, float fillTo, int frames)
{
    float timer = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        w.Step(1);
        timer += pv::Time::deltaTime();
        const float t = timer / top.duration;
        const bool going = timer < top.duration;
        const int value =
            going ? static_cast<int>(pv::Lerp(static_cast<float>(from), static_cast<float>(to), t)) : to;
        EXPECT_EQ(top.scoreText->text, std::to_string(value)) << "frame " << frame;
        EXPECT_FLOAT_EQ(top.progess->fillAmount, going ? pv::Lerp(fillFrom, fillTo, t) : fillTo)
            << "frame " << frame;
    }
}

} // namespace

TEST(TopBar, StartsFromTheLevelAndCountsTheScoreUp)
{
    TestWorld w;
    Configure::instance->beginFiveMoves = true; // five moves bought before the level
    GameData::instance->beginFiveMoves = 1;
    UITop& top = TopBar(w);
    EXPECT_EQ(top.levelText->text, "999");
    EXPECT_EQ(top.scoreText->text, "0");
    EXPECT_EQ(top.movesText->text, "25");
    EXPECT_EQ(w.GetBoard().moveLeft, 25); // the board and the bar agree
    EXPECT_EQ(top.star2, 2000);
    EXPECT_FLOAT_EQ(top.progess->fillAmount, 0);
    EXPECT_EQ(top.cake->picture, CakeStage(1));

    top.UpdateScoreAmount(400);
    w.Step(15);
    const int midway = std::stoi(top.scoreText->text);
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 300);
    // A second update while the first counts takes over: the label counts on from what it shows
    // to the newest score, and nothing else writes it meanwhile.
    top.UpdateScoreAmount(600);
    EXPECT_EQ(top.start, midway);
    int last = midway;
    for (int frame = 0; frame < 31; ++frame)
    {
        w.Step(1);
        const int now = std::stoi(top.scoreText->text);
        EXPECT_GE(now, last) << "frame " << frame;
        last = now;
    }
    EXPECT_EQ(top.scoreText->text, "600");
    EXPECT_EQ(top.start, 600);
    // Many scores in quick succession (a cascade) leave one count-up running, not one a score.
    const size_t before = w.engine.scheduler.Count();
    for (int score = 700; score <= 1600; score += 100)
    {
        top.UpdateScoreAmount(score);
        w.Step(1);
    }
    EXPECT_LE(w.engine.scheduler.Count(), before + 1);
    w.Step(31);
    EXPECT_EQ(top.scoreText->text, "1600");
}

TEST(TopBar, ANewScoreCountsUpFrameByFrameAsIfTheCountUpBeganAnew)
{
    TestWorld w;
    UITop& top = TopBar(w);
    top.UpdateScoreAmount(400);
    top.UpdateProgressBar(400);
    w.Step(12);
    const int midway = std::stoi(top.scoreText->text);
    const float fill = top.progess->fillAmount;
    // Between frames: the next frame is the count-up's first step.
    top.UpdateScoreAmount(900);
    top.UpdateProgressBar(900);
    EXPECT_EQ(top.scoreText->text, std::to_string(midway));
    ExpectCountUp(w, top, midway, 900, fill, top.progress, 10);

    // Inside a fixed step, before the count-up's own turn in that frame: the frame of the new
    // score is not one of its steps.
    top.StartCoroutine(ScoreInFixedStep(top, 1500));
    const uint64_t steps = w.engine.time.fixedStepCount;
    while (w.engine.time.fixedStepCount == steps)
    {
        const std::string shown = top.scoreText->text;
        const float filled = top.progess->fillAmount;
        w.Step(1);
        if (w.engine.time.fixedStepCount != steps)
        {
            EXPECT_EQ(top.scoreText->text, shown);
            EXPECT_FLOAT_EQ(top.progess->fillAmount, filled);
            ExpectCountUp(w, top, std::stoi(shown), 1500, filled, top.progress, 40);
        }
    }
}

TEST(TopBar, MovesNeverShowBelowZero)
{
    TestWorld w;
    UITop& top = TopBar(w);
    top.moves = 1;
    top.DecreaseMoves(false);
    EXPECT_EQ(top.movesText->text, "0");
    top.DecreaseMoves(true);
    EXPECT_EQ(top.moves, 0);
    EXPECT_EQ(top.movesText->text, "0");
    EXPECT_EQ(pv::EffectPool::PooledCount(Configure::RingExplosion()), 1); // the ring still bursts
    top.Set5Moves();
    EXPECT_EQ(top.moves, 5);
    EXPECT_EQ(top.movesText->text, "5");
}

TEST(TopBar, EachStarBandIsCelebratedOnceWhenItsScoreIsReached)
{
    TestWorld w;
    UITop& top = TopBar(w);
    top.UpdateProgressBar(500);
    EXPECT_FLOAT_EQ(top.progress, 0.165f);
    EXPECT_FALSE(top.greeting1);
    w.Step(31);
    EXPECT_FLOAT_EQ(top.progess->fillAmount, 0.165f);

    top.UpdateProgressBar(1000); // exactly the first star score
    EXPECT_FLOAT_EQ(top.progress, 0.33f);
    EXPECT_TRUE(top.greeting1);
    EXPECT_EQ(top.cake->picture, CakeStage(2));
    EXPECT_NE(top.progressStar1->picture, Configure::ProgressGoldStar());
    w.Step(30); // the mark turns gold after the bar's animation
    EXPECT_EQ(top.progressStar1->picture, Configure::ProgressGoldStar());

    top.UpdateProgressBar(1500);
    EXPECT_FLOAT_EQ(top.progress, 0.495f);
    EXPECT_EQ(top.cake->picture, CakeStage(2));

    top.UpdateProgressBar(3200); // over the second band at once: only the third is celebrated
    EXPECT_FLOAT_EQ(top.progress, 1.0f);
    EXPECT_FALSE(top.greeting2);
    EXPECT_TRUE(top.greeting3);
    EXPECT_EQ(top.cake->picture, CakeStage(4));
    w.Step(31);
    EXPECT_NE(top.progressStar2->picture, Configure::ProgressGoldStar());
    EXPECT_EQ(top.progressStar3->picture, Configure::ProgressGoldStar());
    EXPECT_FLOAT_EQ(top.progess->fillAmount, 1.0f);
}

TEST(TargetPanel, IconsByTargetTypeAndTheCountDownToTheTick)
{
    TestWorld w;
    LevelText t(3, 3);
    t.properties["target_1"] = "2,2,5";  // red cookies
    t.properties["target_2"] = "1,3000"; // a score: no slot
    t.properties["target_3"] = "9,4";    // cages, shown smaller
    t.properties["target_4"] = "7,1";    // bomb breakers, at the icon's own scale
    ASSERT_TRUE(w.Load(t.Build()));
    UITarget& panel = *w.Build().UITarget;

    EXPECT_EQ(panel.target1->picture, Configure::Cookie5());
    EXPECT_EQ(panel.target1Amount->text, "2");
    EXPECT_FALSE(panel.target1Tick->gameObject->activeSelf());
    EXPECT_FALSE(panel.target2->gameObject->Parent()->activeSelf());
    EXPECT_EQ(panel.target3->picture, Configure::Cage1());
    EXPECT_FLOAT_EQ(panel.target3->gameObject->localScale.x, 0.75f);
    EXPECT_EQ(panel.target4->picture, Configure::GenericBombBreaker());
    EXPECT_FLOAT_EQ(panel.target4->gameObject->localScale.x, 1);

    panel.UpdateTargetAmount(1);
    EXPECT_EQ(panel.target1Amount->text, "1");
    EXPECT_FALSE(panel.target1Tick->gameObject->activeSelf());
    panel.UpdateTargetAmount(1);
    EXPECT_FALSE(panel.target1Amount->gameObject->activeSelf());
    EXPECT_TRUE(panel.target1Tick->gameObject->activeSelf());

    EXPECT_EQ(UITarget::IconOf(TARGET_TYPE::COLLECTIBLE, 20), Configure::Collectible20());
    EXPECT_EQ(UITarget::IconOf(TARGET_TYPE::COLLECTIBLE, 21), "");
    EXPECT_EQ(UITarget::IconOf(TARGET_TYPE::COOKIE, 0), "");
}
