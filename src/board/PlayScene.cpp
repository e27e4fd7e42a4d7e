// PlayScene.cpp: the play scene. The camera shows 9 x 16 world units (the 9:16 picture), a
// little more for a board taller than nine rows; the board's grid is centred on x = 0 and
// y = -1, leaving room above it for the top bar.
#include "board/PlayScene.h"

#include "board/Board.h"
#include "board/Prefabs.h"
#include "level/LevelLoader.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

using namespace pv;

void BuildPlayScene()
{
    RegisterBoardPrefabs();
    // Nine rows fill the room between the target panel and the buttons below. A taller board is
    // shown smaller, in the same room: its top and bottom edges where a nine-row board's are.
    const int rows = LevelLoader::instance ? LevelLoader::instance->row : 9;
    const float zoom = rows > 9 ? 9.0f / static_cast<float>(rows) : 1.0f;
    const float nineRowTop = -1 + 9 * 0.48f;
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->orthographicSize = 8 / zoom;
    if (rows > 9) camera->localPosition = {0, (-1 + static_cast<float>(rows) * 0.48f) - nineRowTop / zoom, 0};

    GameObject* background = GameObject::Create("Background");
    background->localPosition = camera->localPosition;
    auto* sprite = background->AddComponent<SpriteRenderer>();
    sprite->picture = "Backgrounds/play";
    sprite->size = {9 / zoom, 16 / zoom};
    sprite->sortingLayer = DrawingLayer::Background;

    GameObject::Create("Board")->AddComponent<Board>();
}
