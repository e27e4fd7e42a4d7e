// UITop.cpp: the top bar's set-up and animations.
#include "board/UITop.h"

#include <cstring>
#include <string>

#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"

using namespace pv;

namespace
{

// "00" to "99", for writing numbers two digits a step.
struct DigitPairs
{
    char text[200];
    constexpr DigitPairs() : text()
    {
        for (int k = 0; k < 100; ++k)
        {
            text[2 * k] = static_cast<char>('0' + k / 10);
            text[2 * k + 1] = static_cast<char>('0' + k % 10);
        }
    }
};
constexpr DigitPairs kPairs;

} // namespace

// The number written over the label's old text, as std::to_string writes it, two digits a step:
// a count-up rewrites the score nearly every frame, and a new string each time cost more than the
// count-up itself.
static void WriteNumber(std::string& text, int value)
{
    char digits[12];
    char* const end = digits + sizeof digits;
    char* p = end;
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    for (; magnitude >= 100; magnitude /= 100)
    {
        p -= 2;
        std::memcpy(p, kPairs.text + 2 * (magnitude % 100), 2);
    }
    if (magnitude >= 10)
    {
        p -= 2;
        std::memcpy(p, kPairs.text + 2 * magnitude, 2);
    }
    else
        *--p = static_cast<char>('0' + magnitude);
    if (value < 0) *--p = '-';
    const auto length = static_cast<size_t>(end - p);
    if (text.size() == length) // mostly: a count-up's numbers keep their width
        std::memcpy(text.data(), p, length);
    else
        text.assign(p, length);
}

// The label holds the digits of `written` (the top bar alone writes it): the next number of a
// count-up mostly keeps its width and its high digits, so only the low digits that differ are
// written, from the right until what is left of both numbers is the same.
static void RewriteNumber(std::string& text, int value, int written)
{
    // The numbers of each width, 1 to 9 digits: [kLow, kHigh).
    static constexpr int kLow[] = {0, 0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    static constexpr int kHigh[] = {0,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};
    const size_t width = text.size();
    if (written < 0 || width == 0 || width > 9 || value < kLow[width] || value >= kHigh[width])
    {
        WriteNumber(text, value);
        return;
    }
    auto a = static_cast<unsigned>(value), b = static_cast<unsigned>(written);
    for (char* p = text.data() + width; a != b; a /= 10, b /= 10) *--p = static_cast<char>('0' + a % 10);
}

static int LevelCake()
{
    return LevelLoader::instance ? LevelLoader::instance->cake : 0;
}

void UITop::Start()
{
    const LevelLoader* level = LevelLoader::instance;
    if (Text* t = levelText.Get())
        t->text = PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 1 ? "Classic"
                                                                   : std::to_string(level ? level->level : 0);
    if (Text* t = scoreText.Get()) t->text = "0";
    shown = written = 0;
    if (level)
    {
        star1 = level->score1Star;
        star2 = level->score2Star;
        star3 = level->score3Star;
    }
    if (Image* bar = progess.Get()) bar->fillAmount = 0;
    if (Image* picture = cake.Get()) picture->picture = Configure::CakePicture(LevelCake(), 1);
}

void UITop::UpdateScoreAmount(int score)
{
    // One count-up at a time: a newer score counts on from what the label shows now.
    if (!countUp.Running()) filling = false; // a fill left by a stopped count-up is not resumed
    const bool going = counting && countUp.Running();
    if (going) start = shown;
    counting = true;
    countTo = score;
    countClock.Restart();
    if (going)
        ShowCount();
    else
        StepCount();
    KeepCounting();
}

void UITop::KeepCounting()
{
    if ((counting || filling) && !countUp.Running()) countUp = StartCoroutine(StartUpdateScore());
}

void UITop::CountClock::Restart()
{
    timer = 0;
    restartFrame = CurrentScheduler().frame;
}

// A count-up started anew makes its first step in the next frame: the frame of a restart is not
// counted.
void UITop::CountClock::Tick()
{
    if (restartFrame != CurrentScheduler().frame) timer += Time::deltaTime();
}

void UITop::ShowCount()
{
    const int value = static_cast<int>(
        Lerp(static_cast<float>(start), static_cast<float>(countTo), countClock.timer / duration));
    if (Text* t = scoreText.Get(); t && value != shown) Write(*t, value);
    shown = value;
}

void UITop::StepCount()
{
    if (countClock.timer < duration)
    {
        ShowCount();
        return;
    }
    counting = false;
    start = shown = countTo;
    if (Text* t = scoreText.Get()) Write(*t, countTo);
}

void UITop::Write(Text& label, int value)
{
    RewriteNumber(label.text, value, written);
    written = value;
}

void UITop::StepFill()
{
    if (fillClock.timer < duration)
    {
        ShowFill();
        return;
    }
    filling = false;
    // The last animation to end leaves its value, not one a frame short of it.
    if (Image* b = progess.Get()) b->fillAmount = fillTo;
}

Routine UITop::StartUpdateScore()
{
    while (counting || filling)
    {
        co_await WaitNextFrame();
        if (filling)
        {
            fillClock.Tick();
            StepFill();
        }
        if (counting)
        {
            countClock.Tick();
            StepCount();
        }
    }
}

void UITop::RingAtMoves()
{
    Text* label = movesText.Get();
    Camera* camera = Camera::main();
    if (!label || !camera) return;
    const Vector3 ui = label->gameObject->Position();
    EffectPool::Spawn(Configure::RingExplosion(), camera->ReferenceToWorld(UiToReference({ui.x, ui.y})));
}

void UITop::DecreaseMoves(bool effect)
{
    if (effect) RingAtMoves();
    if (moves >= 1)
    {
        moves -= 1;
        if (Text* t = movesText.Get()) t->text = std::to_string(moves);
    }
}

void UITop::SetMoves(int count)
{
    moves = count;
    if (Text* t = movesText.Get()) t->text = std::to_string(moves);
}

void UITop::Set5Moves()
{
    RingAtMoves();
    moves = 5;
    if (Text* t = movesText.Get()) t->text = "5";
}

void UITop::Greet(bool& greeting, int stage, Handle<Image> progressStar)
{
    if (greeting) return;
    greeting = true;
    if (Image* picture = cake.Get())
    {
        picture->picture = Configure::CakePicture(LevelCake(), stage);
        Tweens::PunchScale(picture->gameObject, {0.5f, 0.5f, 0}, 2.0f);
    }
    StartCoroutine(Star2Gold(progressStar));
}

void UITop::UpdateProgressBar(int score)
{
    const float s = static_cast<float>(score);
    if (score < star1)
        progress = star1 > 0 ? s / static_cast<float>(star1) * progress1 : 0;
    else if (score < star2)
    {
        progress = progress1 + (s - star1) / static_cast<float>(star2 - star1) * (progress2 - progress1);
        Greet(greeting1, 2, progressStar1);
    }
    else if (score < star3)
    {
        progress = progress2 + (s - star2) / static_cast<float>(star3 - star2) * (progress3 - progress2);
        Greet(greeting2, 3, progressStar2);
    }
    else
    {
        progress = progress3;
        Greet(greeting3, 4, progressStar3);
    }
    StartUpdateProgress(progress);
}

void UITop::ShowFill()
{
    if (Image* b = progess.Get()) b->fillAmount = Lerp(fillFrom, fillTo, fillClock.timer / duration);
}

// The newest fill is the one the bar shows: the one before it stops where it stands.
void UITop::StartUpdateProgress(float target)
{
    if (!countUp.Running()) counting = false;
    const bool going = filling && countUp.Running();
    const Image* bar = progess.Get();
    fillFrom = bar ? bar->fillAmount : 0;
    fillTo = target;
    fillClock.Restart();
    filling = true;
    if (going)
        ShowFill();
    else
        StepFill();
    KeepCounting();
}

Routine UITop::Star2Gold(Handle<Image> progressStar)
{
    co_await WaitSeconds(duration);
    if (Image* mark = progressStar.Get())
    {
        mark->picture = Configure::ProgressGoldStar();
        Tweens::PunchScale(mark->gameObject, {0.4f, 0.4f, 0}, 0.6f);
    }
}
