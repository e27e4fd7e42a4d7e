// Life.h: the lives counter on the map (the object "LifeBar"). Lives come back one at a time on
// the wall clock: while the map is shown the countdown runs on the frame time, and time spent in
// a level, in the background or with the game closed is caught up from the moment the lives
// were last saved or spent (Configure::exitDateTime). The lives state itself lives in Configure,
// which outlives the map; every change of the count is saved at once, so a game killed at any
// moment comes back with the lives it showed.
// Look next: vocabulary/Configure.h for the state, LifePopup.h for refilling with coins.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace pv
{
class Text;
}

class Life : public pv::Component
{
  public:
    static Life* instanse; // the latest lives bar made

    float oneLifeRecoveryTime = 0;  // seconds per life, from Configure when the bar starts
    bool runTimer = false;          // the countdown runs; cleared on start, on resume and when full
    pv::Handle<pv::Text> lifeText;  // the lives
    pv::Handle<pv::Text> timerText; // the countdown, or the lives twice ("5/5") when full

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;
    // On resume the countdown stops; the next frame catches up on the time away (Configure has
    // read the lives state back by then).
    void OnApplicationPause(bool paused) override;

    // Lives up by count, never above maxLife; saved.
    void AddLife(int count);
    // One life less (whatever count is), never below 0; the offline catch-up counts from now,
    // and a countdown starts when none runs. Saved.
    void ReduceLife(int count);
    // Catches up on the time since exitDateTime; false when that filled the lives.
    bool CheckRecoveryTime();
    // Moves the countdown on by duration seconds, giving the lives that time earned.
    void CalculateTimer(float duration);

    // The countdown as the label shows it: "hh:mm:ss" when a life takes an hour or more, else "mm:ss".
    static std::string FormatTimer(float timer, bool withHours);

  private:
    // AddLife without the save: the countdown saves once it has set its new timer.
    void GainLives(int count);
    void UpdateLifeLabel();
};
