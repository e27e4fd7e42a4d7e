// Help.cpp: which overlay each tutorial level shows at each step, and when the tutorial ends.
#include "board/Help.h"

#include <algorithm>
#include <initializer_list>

#include "board/Board.h"
#include "level/LevelLoader.h"
#include "platform/Scenes.h"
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

void Help::Awake()
{
    instance = this;
}

void Help::OnDestroy()
{
    if (instance == this) instance = nullptr;
}

GameObject* Help::ShowOverlay(const std::string& path, const std::string& displayName)
{
    if (path.empty()) return nullptr;
    GameObject* overlay = Templates::Instantiate(path, gameObject);
    overlay->name = displayName;
    overlay->localScale = Vector3::one();
    current = Handle<GameObject>(overlay);
    return overlay;
}

void Help::Show()
{
    if (GameData::instance && GameData::instance->openedLevel >= 2)
    {
        SelfDisactive();
        return;
    }
    const int level = CurrentLevel();
    const int overlay = step + 1;
    const std::string path = Configure::HelpStep(level, overlay);
    if (path.empty()) return;
    ShowOverlay(path, "Level " + std::to_string(level) + " Step " + std::to_string(overlay));
    step = overlay;
}

void Help::ShowOnMap()
{
    const int level = CurrentLevel();
    const int opened = GameData::instance ? GameData::instance->openedLevel : 0;
    if (OneOf(level, {10, 20, 23}) && step == 0 && opened <= level)
    {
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
}
