// Input.h: the primary pointer (mouse or touch) and the back key, read once at the start of each
// frame; the touch areas of pieces and the point query over them; pointer handlers of the user
// interface. Backends and tests feed it with PointerEvents in reference units.
#pragma once

#include <deque>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pv
{

class GameObject;

struct PointerEvent
{
    enum class Type : uint8_t
    {
        Move,
        Down,
        Up,
        Back,
    } type;
    Vector2 ref; // reference units, top-left origin, y down
};

class InputState
{
public:
    // Queued events are applied up to and including one press or release per frame, so a press
    // and its release never land in the same frame and the frame sees where the edge happened.
    void Push(PointerEvent e) { queue.push_back(e); }
    void BeginFrame();
    bool down = false, up = false, held = false, back = false;
    Vector2 ref{kNoPointer, kNoPointer};
    static constexpr float kNoPointer = -1e6f;
    bool Idle() const { return queue.empty() && !held; }
    // The events not applied yet, oldest first (a recording of the run reads what was queued).
    const std::deque<PointerEvent>& Queued() const { return queue; }

private:
    std::deque<PointerEvent> queue;
};

struct Input
{
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetBackKeyDown();
    static Vector2 PointerReference();
    static Vector3 PointerWorld(); // through the main camera
    static Vector2 PointerUI();
    static bool IsPointerOverUI();
    // Tests and the headless runner: a press, a move or a release at a world or UI point.
    static void PushWorld(PointerEvent::Type type, Vector3 world);
    static void PushUI(PointerEvent::Type type, Vector2 ui);
    static void PushReference(PointerEvent::Type type, Vector2 ref);
};

// The touch area of a piece: a box (size) or a circle (radius > 0) in the object's local units.
class TouchArea final : public Component
{
public:
    TouchArea();
    ~TouchArea() override;
    Vector2 size{1, 1};
    float radius = 0;
    bool Contains(Vector3 world) const;
    // The same, given the point in the object's own space.
    bool ContainsLocal(Vector3 local) const;

private:
    size_t slot = 0; // place in the engine's list of touch areas
};

struct Physics2D
{
    // The touch area at a world point (the last one in registration order when several overlap).
    static TouchArea* OverlapPoint(Vector3 world);
};

// UI elements that take the pointer: the topmost raycast Image under the pointer picks the
// nearest handler at or above it.
class PointerHandler : public Component
{
public:
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};

// The handler a press at this UI point reaches: the nearest active one at or above the topmost
// raycast image there; null when the point is over no image or no handler.
PointerHandler* UiHandlerAt(Vector2 ui);

// Dispatches the frame's press and release to the UI handlers.
void DispatchUiPointer();

} // namespace pv
