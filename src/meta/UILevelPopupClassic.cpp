// UILevelPopupClassic.cpp: filling the classic popup and Play without a life.
#include "meta/UILevelPopupClassic.h"

#include "level/LevelLoader.h"
#include "presentation/SceneTransition.h"

// avaialbe1 is not computed here; it keeps the value it was built with.
void UILevelPopupClassic::Start()
{
    ClearChoices();
    ShowCake();
    const int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    avaialbe2 = level >= RequiredLevel(2);
    avaialbe3 = level >= RequiredLevel(3);
    // ShowCount is used for all three, so a booster not yet offered still shows its stock;
    // BeginBoosterClick ignores the tap.
    for (int k = 1; k <= 3; ++k) ShowCount(k);
    ShowLeaderboard();
}

void UILevelPopupClassic::PlayButtonClick()
{
    ButtonClickAudio();
    if (starting) return;
    // Blocks a second transition.
    starting = true;
    if (SceneTransition* t = toPlay.Get()) t->PerformTransition();
}
