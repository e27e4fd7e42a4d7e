// UITop.h: the top bar of the play scene: the level, the score counting up to its new value,
// the moves left, and the progress bar towards the three star scores with its star marks turning
// gold and the level's cake growing more decorated at each star. The bar's objects are made by
// PlayHud.cpp; this component fills and animates them. Look next: UITarget.h, PlayHud.h.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Image;
class Text;
} // namespace pv

class UITop : public pv::Component
{
  public:
    pv::Handle<pv::Text> levelText, scoreText, movesText;
    pv::Handle<pv::Image> progess; // the bar's fill, 0 to 1
    pv::Handle<pv::Image> cake;
    pv::Handle<pv::Image> progressStar1, progressStar2, progressStar3;

    float progress = 0;                                           // the fill last asked for
    float progress1 = 0.33f, progress2 = 0.66f, progress3 = 1.0f; // the fill at each star score
    int star1 = 0, star2 = 0, star3 = 0;
    bool greeting1 = false, greeting2 = false, greeting3 = false; // the stage has been celebrated
    float duration = 0.5f;                                        // of the score and bar animations, seconds
    int start = 0;                                                // the score the label counts from
    int shown = 0;                                                // the score the label shows
    int moves = 0;                                                // shown

    // The set-up: level, score 0, star scores, empty bar, the first cake picture. The moves are
    // the board's to decide: it sets them when the level starts.
    void Start() override;
    void SetMoves(int count);

    void UpdateScoreAmount(int score);
    // The top bar's count-up: the score's label and the bar's fill, each counted towards what it
    // was last asked for, while either has not reached it.
    pv::Routine StartUpdateScore();
    // One move less on the label (never below 0); effect: a ring bursts from the label.
    void DecreaseMoves(bool effect);
    // Five moves again, after buying more moves on a lost level.
    void Set5Moves();
    void UpdateProgressBar(int score);
    // The bar's fill counts from where it stands to progress, in the top bar's count-up.
    void StartUpdateProgress(float progress);
    pv::Routine Star2Gold(pv::Handle<pv::Image> progressStar);

  private:
    // The count-up under way, one routine for the label and the bar (a routine resumed every
    // frame costs more than both steps): a newer score takes either over from where it stands,
    // rewriting what it counts to and from and starting its clock again, as a count-up started
    // anew would (it makes its first step in the next frame: the frame of the restart is not
    // counted).
    pv::RoutineHandle countUp;
    bool counting = false, filling = false; // the label's count, the bar's fill under way
    // A count-up's clock: restarted in a frame, it counts from the next one.
    struct CountClock
    {
        float timer = 0;
        int64_t restartFrame = -1;
        void Restart();
        void Tick();
    };
    int countTo = 0;
    CountClock countClock;
    float fillFrom = 0, fillTo = 0;
    CountClock fillClock;
    int written = -1; // the number the score's label holds, written by the bar (-1: not known)
    void Write(pv::Text& label, int value); // the score's label
    void ShowCount();
    void ShowFill();
    void KeepCounting();
    void StepCount(); // a step of the label's count: its next number, or its last
    void StepFill();
    void RingAtMoves();
    void Greet(bool& greeting, int stage, pv::Handle<pv::Image> progressStar);
};
