// PlayScene.cpp: the play scene. The camera shows 9 x 16 world units (the 9:16 picture); the
// board's grid is centred on x = 0 and y = -1, leaving room above it for the top bar.
#include "board/PlayScene.h"

#include "board/Board.h"
#include "board/Prefabs.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

using namespace pv;

void BuildPlayScene()
{
    RegisterBoardPrefabs();
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->orthographicSize = 8;

    GameObject* background = GameObject::Create("Background");
    auto* sprite = background->AddComponent<SpriteRenderer>();
    sprite->picture = "Backgrounds/play";
    sprite->size = {9, 16};
    sprite->sortingLayer = DrawingLayer::Background;

    GameObject::Create("Board")->AddComponent<Board>();
}
