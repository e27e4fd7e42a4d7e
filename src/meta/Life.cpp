// Life.cpp: the lives bar's start, its countdown and the offline catch-up. Every change of the
// count is saved as it happens (Configure::SaveLifeInfo); the countdown between changes is not,
// since the catch-up recomputes it from the saved time.
#include "meta/Life.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "vocabulary/Configure.h"

using namespace pv;

Life* Life::instanse = nullptr;

void Life::Awake()
{
    instanse = this;
}

void Life::OnDestroy()
{
    if (instanse == this) instanse = nullptr;
}

namespace
{
float RecoverySeconds(const Configure& lives)
{
    return static_cast<float>(lives.lifeRecoveryHour * 3600 + lives.lifeRecoveryMinute * 60 +
                              lives.lifeRecoverySecond);
}
} // namespace

void Life::Start()
{
    Configure* lives = Configure::instance;
    if (!lives) return;
    runTimer = false;
    if (!PlayerPrefs::HasKey(Configure::stringLife))
    {
        lives->life = lives->maxLife;
        if (Text* t = lifeText.Get()) t->text = std::to_string(lives->life);
        if (Text* t = timerText.Get())
            t->text = std::to_string(lives->life) + "/" + std::to_string(lives->life);
        PlayerPrefs::SetInt(Configure::stringLife, lives->life);
        PlayerPrefs::Save();
    }
    // No countdown set up in this run yet: the saved state is the one to continue from.
    if (lives->timer == 0)
    {
        lives->exitDateTime = PlayerPrefs::GetString(Configure::exit_date_time, DateTime::Zero().ToString());
        lives->timer = PlayerPrefs::GetFloat(Configure::stringTimer, 0);
        lives->life = PlayerPrefs::GetInt(Configure::stringLife, lives->maxLife);
    }
    oneLifeRecoveryTime = RecoverySeconds(*lives);
    UpdateLifeLabel();
}

void Life::OnApplicationPause(bool paused)
{
    if (!paused) runTimer = false;
}

void Life::Update()
{
    Configure* lives = Configure::instance;
    if (!lives) return;
    const int before = lives->life;
    if (!runTimer && lives->life < lives->maxLife && CheckRecoveryTime()) runTimer = true;
    if (runTimer)
    {
        CalculateTimer(Time::deltaTime());
        // The countdown is current: the time the catch-up counts from is now. On the map it
        // runs on the frame time, so time spent here is not counted again on the way back.
        lives->exitDateTime = Clock::Now().ToString();
    }
    if (lives->life != before) lives->SaveLifeInfo();
    if (lives->life < lives->maxLife)
    {
        if (Text* t = timerText.Get()) t->text = FormatTimer(lives->timer, lives->lifeRecoveryHour >= 1);
    }
    else
    {
        UpdateLifeLabel();
        if (Text* t = timerText.Get())
            t->text = std::to_string(lives->life) + "/" + std::to_string(lives->life);
        runTimer = false;
        lives->timer = 0;
    }
}

std::string Life::FormatTimer(float timer, bool withHours)
{
    const int h = static_cast<int>(std::floor(timer / 3600));
    const int m = static_cast<int>(std::floor((timer - 3600.0f * h) / 60));
    const int s = static_cast<int>(std::floor(timer - 3600.0f * h - 60.0f * m));
    char text[32];
    if (withHours)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", m, s);
    return text;
}

bool Life::CheckRecoveryTime()
{
    Configure* lives = Configure::instance;
    if (!lives) return false;
    const DateTime now = Clock::Now();
    // Never set (or unreadable): the catch-up starts now.
    if (lives->exitDateTime == DateTime::Zero().ToString() || !DateTime::Parse(lives->exitDateTime))
        lives->exitDateTime = now.ToString();
    // A clock turned back gives no time at all rather than a longer countdown.
    const int64_t elapsed = std::max<int64_t>(0, now.SecondsSince(*DateTime::Parse(lives->exitDateTime)));
    if (static_cast<double>(elapsed) >
        static_cast<double>(oneLifeRecoveryTime) * (lives->maxLife - lives->life))
    {
        lives->life = lives->maxLife;
        UpdateLifeLabel();
        lives->timer = 0;
        return false;
    }
    CalculateTimer(static_cast<float>(elapsed));
    return true;
}

void Life::CalculateTimer(float d)
{
    Configure* lives = Configure::instance;
    if (!lives) return;
    float& timer = lives->timer;
    if (d < 1 && timer <= 0) timer = oneLifeRecoveryTime; // a new countdown begins
    if (timer > d)
    {
        timer -= d;
        UpdateLifeLabel();
    }
    else if (d < 1) // an ordinary frame
    {
        GainLives(1);
        timer = oneLifeRecoveryTime;
    }
    else if (oneLifeRecoveryTime > d)
    {
        GainLives(1);
        timer = oneLifeRecoveryTime - (d - timer);
    }
    else
    {
        // Whole seconds. A rest at or below zero means the life after those periods came too.
        const int D = static_cast<int>(d), P = static_cast<int>(oneLifeRecoveryTime);
        if (P > 0)
        {
            int gained = D / P;
            float rest = timer - static_cast<float>(D % P);
            if (rest <= 0)
            {
                ++gained;
                rest += static_cast<float>(P);
            }
            GainLives(gained);
            timer = rest;
        }
    }
}

void Life::GainLives(int count)
{
    Configure* lives = Configure::instance;
    if (!lives) return;
    lives->life = std::min(lives->life + count, lives->maxLife);
    UpdateLifeLabel();
}

void Life::AddLife(int count)
{
    GainLives(count);
    if (Configure* lives = Configure::instance) lives->SaveLifeInfo();
}

void Life::ReduceLife(int)
{
    Configure* lives = Configure::instance;
    if (!lives) return;
    lives->life = std::max(lives->life - 1, 0);
    UpdateLifeLabel();
    // The countdown to the next life starts with the spending, as the next frame on the map
    // would start it; saved so, a game killed before that frame gives no life early.
    if (lives->timer <= 0) lives->timer = RecoverySeconds(*lives);
    lives->exitDateTime = Clock::Now().ToString();
    lives->SaveLifeInfo();
}

void Life::UpdateLifeLabel()
{
    if (Configure::instance)
        if (Text* t = lifeText.Get()) t->text = std::to_string(Configure::instance->life);
}
