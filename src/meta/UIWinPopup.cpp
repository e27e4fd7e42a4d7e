// UIWinPopup.cpp: filling the win popup and its stars.
#include "meta/UIWinPopup.h"

#include <algorithm>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "presentation/AudioManager.h"
#include "services/Services.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"
#include "vocabulary/StoreLinks.h"

using namespace pv;

static Board* FindBoard()
{
    GameObject* o = GameObject::Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}

void UIWinPopup::Start()
{
    const LevelLoader* level = LevelLoader::instance;
    const Configure* tuning = Configure::instance;
    const Board* board = FindBoard();
    star = board ? board->star : 0;
    const int score = board ? board->score : 0;
    const int number = level ? level->level : 0;
    if (PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 0)
        if (Text* t = levelText.Get()) t->text = "Level " + std::to_string(number);
    for (const Handle<GameObject>& s : {star1, star2, star3})
        if (GameObject* o = s.Get()) o->SetActive(false);
    StartCoroutine(ShowStars());
    if (Text* t = buttonText.Get()) t->gameObject->Parent()->SetActive(false);
    if (Text* t = bonusText.Get())
    {
        const int bonus[] = {0, tuning ? tuning->bonus1Star : 0, tuning ? tuning->bonus2Star : 0,
                             tuning ? tuning->bonus3Star : 0};
        t->text = std::to_string(bonus[std::clamp(star, 0, 3)]);
    }
    if (Text* t = scoreText.Get()) t->text = "Score: " + std::to_string(score);
    if (Image* picture = cake.Get()) picture->picture = Configure::CakePicture(level ? level->cake : 0, 4);
    if (tuning && number == tuning->maxLevel)
        if (Text* t = buttonText.Get()) t->text = "Close";
    // Winning gives back the life spent on starting the level.
    if (Configure* lives = Configure::instance) lives->life = std::min(lives->life + 1, lives->maxLife);
}

Routine UIWinPopup::ShowStars()
{
    co_await WaitSeconds(1.0);
    const Handle<GameObject> stars[] = {star1, star2, star3};
    AudioManager* audio = AudioManager::instance;
    for (int k = 0; k < std::min(star, 3); ++k)
    {
        if (k > 0) co_await WaitSeconds(0.5);
        if (GameObject* s = stars[k].Get())
        {
            s->SetActive(true);
            s->localScale = {0.2f, 0.2f, 1};
            Tweens::ScaleTo(s, {1, 1, 1}, 0.35f).SetEase(Ease::EaseOutBack);
        }
        if (audio) (k == 0 ? audio->Star1Audio() : k == 1 ? audio->Star2Audio() : audio->Star3Audio());
    }
    co_await WaitSeconds(1.0);
    co_await WaitSeconds(1.0);
    if (Text* t = buttonText.Get()) t->gameObject->Parent()->SetActive(true);
}

void UIWinPopup::MapAutoPopup()
{
    Configure* tuning = Configure::instance;
    if (!tuning) return;
    if (PlayerPrefs::GetInt(SettingsKeys::MODES, 0) == 1)
    {
        tuning->autoPopup = tuning->maxLevel;
        PlayerPrefs::SetInt(SettingsKeys::REPLAY, 0);
    }
    else
        tuning->autoPopup = (LevelLoader::instance ? LevelLoader::instance->level : 0) + 1;
}

void UIWinPopup::MapAutoPopupRate()
{
    if (Configure* tuning = Configure::instance)
        tuning->autoPopup = (LevelLoader::instance ? LevelLoader::instance->level : 0) + 1;
    rateGame();
}

void UIWinPopup::rateGame()
{
    Services::Links().Open(StoreLinks::GamePage());
    PlayerPrefs::SetInt(SettingsKeys::RATE_B, 1);
}
