// MapWorld.h: the level map for tests: a headless game whose player data and tuning are set
// before the map is entered, the map's level buttons by number, and taps through the pointer on
// the place an object is drawn at.
//
//   MapWorld w;
//   GameData::instance->openedLevel = 3;
//   w.EnterMap();
//   w.Tap(w.Button(2).button.Get());
#pragma once

#include <string>

#include "platform/Math.h"
#include "support/TestWorld.h"

class MapScene;
class UILevel;
namespace pv
{
class GameObject;
class VirtualClock;
} // namespace pv

class MapWorld : public TestWorld
{
  public:
    MapWorld();
    // Enters the map and steps its first frame, in which the buttons and the map start.
    void EnterMap();
    MapScene& Map() const;
    UILevel& Button(int level) const;
    pv::GameObject* Strip() const; // the scrolled content
    pv::VirtualClock& Clock() const;
    // Presses and releases on the object's place, then steps the frames (a button acts 0.1 s
    // after its press).
    void Tap(const pv::GameObject* o, int frames = 10);
    void Tap(pv::Vector2 ui, int frames = 10);
    // Taps the active object of this name (a button), then steps the frames.
    void Press(const std::string& name, int frames = 40);
    // Closes the open copy of a dialog and steps until it is gone.
    void CloseDialog(const std::string& copyName);
    // The open copy of a dialog ("LevelPopup(Clone)"), or null.
    static pv::GameObject* Dialog(const std::string& copyName);
};
