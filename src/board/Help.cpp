// Help.cpp: which overlay each tutorial level shows at each step, the guided swaps, and when the
// tutorial ends.
#include "board/Help.h"

#include <algorithm>
#include <initializer_list>

#include "board/Board.h"
#include "board/HelpPopup.h"
#include "board/Item.h"
#include "level/LevelLoader.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "presentation/AudioManager.h"
#include "progress/GameData.h"
#include "vocabulary/Configure.h"

using namespace pv;

Help* Help::instance = nullptr;

namespace
{

int CurrentLevel()
{
    return LevelLoader::instance ? LevelLoader::instance->level : 0;
}

bool OneOf(int level, std::initializer_list<int> levels)
{
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

} // namespace

const Help::GuidedSwap* Help::Guided(int level, int step)
{
    using enum SWAP_DIRECTION;
    // The shipped levels 1 to 6 are built around these swaps (tools/levels/tutorial.py checks
    // that each one does what its level's description says).
    static const GuidedSwap guided[] = {
        {1, 2, 5, BOTTOM, 14, TOP},  {2, 1, 10, BOTTOM, 17, TOP}, {2, 2, 19, BOTTOM, 26, TOP},
        {3, 1, 14, BOTTOM, 22, TOP}, {3, 2, 38, BOTTOM, 46, TOP}, {3, 3, 18, BOTTOM, 26, TOP},
        {3, 4, 26, BOTTOM, 34, TOP}, {4, 1, 36, RIGHT, 37, LEFT}, {4, 2, 52, RIGHT, 53, LEFT},
        {5, 1, 42, RIGHT, 43, LEFT}, {6, 1, 45, RIGHT, 46, LEFT},
    };
    for (const GuidedSwap& g : guided)
        if (g.level == level && g.step == step) return &g;
    return nullptr;
}

bool Help::HasSteps(int level)
{
    return !Configure::HelpStep(level, 1).empty();
}

void Help::Awake()
{
    instance = this;
    // A touch held on an overlay of the scene left behind is not held here.
    if (Configure::instance) Configure::instance->touchIsSwallowed = false;
}

void Help::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

GameObject* Help::ShowOverlay(const std::string& path, const std::string& displayName)
{
    if (path.empty()) return nullptr;
    if (GameObject* old = current.Get()) old->SetActive(false);
    GameObject* overlay = Templates::Instantiate(path, gameObject);
    overlay->name = displayName;
    overlay->localScale = Vector3::one();
    current = Handle<GameObject>(overlay);
    // Laid out at once, so what it points at is right from its first frame.
    if (auto* popup = overlay->GetComponent<HelpPopup>()) popup->Place();
    return overlay;
}

void Help::Show()
{
    const int level = CurrentLevel();
    // The overlays teach a level the player has not passed yet: the highest opened level (or,
    // played from the command line, one beyond it). A replay of a passed level shows none.
    if (GameData::instance && GameData::instance->openedLevel > level)
    {
        SelfDisactive();
        return;
    }
    const int overlay = step + 1;
    const std::string path = Configure::HelpStep(level, overlay);
    if (path.empty())
    {
        // The level's sequence is over: the idle hint comes back.
        step = 0;
        SelfDisactive();
        return;
    }
    ShowOverlay(path, "Level " + std::to_string(level) + " Step " + std::to_string(overlay));
    step = overlay;
}

void Help::ShowOnMap()
{
    const int level = CurrentLevel();
    const int opened = GameData::instance ? GameData::instance->openedLevel : 0;
    if (OneOf(level, {10, 20, 23}) && step == 0 && opened <= level)
    {
        // Another level's popup may have ended the tutorial before; this one starts it again,
        // drawn over the popup just opened.
        gameObject->SetActive(true);
        gameObject->SetAsLastSibling();
        ShowOverlay(Configure::HelpBeginStep(level), "Level " + std::to_string(level) + " Begin Step 1");
        step = 1;
        return;
    }
    SelfDisactive();
}

void Help::Hide()
{
    const int level = CurrentLevel();
    if (OneOf(level, {1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 18, 25}))
        if (GameObject* shown = current.Get()) shown->SetActive(false);
    if (OneOf(level, {6, 9, 16, 31, 61, 76}) || (OneOf(level, {7, 12, 15, 18, 25}) && step == 2))
    {
        step = 0;
        SelfDisactive();
    }
}

void Help::HideOnSwapBack()
{
    if (!OneOf(CurrentLevel(), {2, 3})) return;
    step = 0;
    SelfDisactive();
}

void Help::SelfDisactive()
{
    if (GameObject* boardObject = GameObject::Find("Board"))
        if (Board* board = boardObject->GetComponent<Board>()) board->Hint();
    help = false;
    gameObject->SetActive(false);
    if (Configure::instance) Configure::instance->touchIsSwallowed = false;
}

void Help::Refused(Item& piece)
{
    if (!Tweens::IsTweening(piece.gameObject, "refused"))
        Tweens::ShakeRotation(piece.gameObject, 22, 0.4f).SetName("refused");
    if (AudioManager::instance) AudioManager::instance->SwapBackAudio();
    if (GameObject* shown = current.Get(); shown && shown->ActiveInHierarchy())
        if (auto* popup = shown->GetComponent<HelpPopup>()) popup->Replay();
}
