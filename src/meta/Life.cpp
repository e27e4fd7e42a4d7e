// Life.cpp: the lives bar's start, its countdown and the offline catch-up.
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
    // The countdown ran on the frame time while the map was shown; the catch-up on the way back
    // counts from here, so that time is not counted twice.
    if (Configure* lives = Configure::instance; lives && lives->life < lives->maxLife)
        lives->exitDateTime = Clock::Now().ToString();
}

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
    oneLifeRecoveryTime = static_cast<float>(lives->lifeRecoveryHour * 3600 + lives->lifeRecoveryMinute * 60 +
                                             lives->lifeRecoverySecond);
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
    if (!runTimer && lives->life < lives->maxLife && CheckRecoveryTime()) runTimer = true;
    if (runTimer) CalculateTimer(Time::deltaTime());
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
        AddLife(1);
        timer = oneLifeRecoveryTime;
    }
    else if (oneLifeRecoveryTime > d)
    {
        AddLife(1);
        timer = oneLifeRecoveryTime - (d - timer);
    }
    else
    {
        // Whole seconds; a negative rest becomes a full period on the next frame, without a life.
        const int D = static_cast<int>(d), P = static_cast<int>(oneLifeRecoveryTime);
        if (P > 0)
        {
            AddLife(D / P);
            timer = timer - static_cast<float>(D % P);
        }
    }
}

void Life::AddLife(int count)
{
    Configure* lives = Configure::instance;
    if (!lives) return;
    lives->life = std::min(lives->life + count, lives->maxLife);
    UpdateLifeLabel();
}

void Life::ReduceLife(int)
{
    Configure* lives = Configure::instance;
    if (!lives) return;
    lives->life = std::max(lives->life - 1, 0);
    UpdateLifeLabel();
    lives->exitDateTime = Clock::Now().ToString();
}

void Life::UpdateLifeLabel()
{
    if (Configure::instance)
        if (Text* t = lifeText.Get()) t->text = std::to_string(Configure::instance->life);
}
