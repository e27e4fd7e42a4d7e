// MapWorld.cpp: the headless map for tests.
#include "support/MapWorld.h"

#include <stdexcept>

#include "app/Game.h"
#include "meta/MapScene.h"
#include "meta/UILevel.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "presentation/Popup.h"

using namespace pv;

MapWorld::MapWorld() = default;

void MapWorld::EnterMap()
{
    engine.LoadSceneNow(plumvale::kMapScene);
    engine.Step();
}

MapScene& MapWorld::Map() const
{
    // Throws when no map is found, so a test that skipped EnterMap stops here with a message.
    MapScene* map = MapScene::Find();
    if (!map) throw std::logic_error("no map in the scene");
    return *map;
}

UILevel& MapWorld::Button(int level) const
{
    GameObject* levels = Map().levels.Get();
    // The child index is the level number itself, with no shift by one: level 3 is child 3.
    GameObject* o = levels ? levels->GetChild(level) : nullptr;
    UILevel* b = o ? o->GetComponent<UILevel>() : nullptr;
    if (!b) throw std::logic_error("no button of level " + std::to_string(level));
    return *b;
}

GameObject* MapWorld::Strip() const
{
    return Map().scrollContent.Get();
}

VirtualClock& MapWorld::Clock() const
{
    // The cast is to a reference, so an engine with another kind of clock throws std::bad_cast.
    return dynamic_cast<VirtualClock&>(*engine.clock);
}

void MapWorld::Tap(const GameObject* o, int frames)
{
    if (!o) throw std::logic_error("nothing to tap");
    // Only x and y of the position are kept, and they are taken as UI coordinates.
    const Vector3 p = o->Position();
    Tap(Vector2{p.x, p.y}, frames);
}

void MapWorld::Tap(Vector2 ui, int frames)
{
    // Press and release are both pushed before the first step; with frames at 0 they are left for
    // a later one.
    Input::PushUI(PointerEvent::Type::Down, ui);
    Input::PushUI(PointerEvent::Type::Up, ui);
    engine.Steps(frames);
}

void MapWorld::Press(const std::string& name, int frames)
{
    GameObject* o = GameObject::Find(name);
    if (!o) throw std::logic_error("nothing named " + name + " to press");
    Tap(o, frames);
}

void MapWorld::CloseDialog(const std::string& copyName)
{
    GameObject* o = Dialog(copyName);
    if (!o) throw std::logic_error("no dialog " + copyName + " to close");
    o->GetComponent<Popup>()->Close();
    // Closing takes some frames, so the dialog is given 40 to go.
    engine.Steps(40);
}

GameObject* MapWorld::Dialog(const std::string& copyName)
{
    GameObject* o = GameObject::Find(copyName);
    // An object already marked as removed can still be found by name, and counts as closed.
    return o && !o->IsRemoved() ? o : nullptr;
}
