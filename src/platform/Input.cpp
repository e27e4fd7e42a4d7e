// Input.cpp: pointer state, touch areas and UI pointer dispatch.
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

namespace pv
{

void InputState::BeginFrame()
{
    down = up = back = false;
    while (!queue.empty())
    {
        // A press or a release ends the frame's events: the frame sees the pointer where it was
        // pressed or released, and the next edge waits for the next frame.
        if (down || up) break;
        const PointerEvent e = queue.front();
        queue.pop_front();
        switch (e.type)
        {
            case PointerEvent::Type::Move: ref = e.ref; break;
            case PointerEvent::Type::Down:
                ref = e.ref;
                down = true;
                held = true;
                break;
            case PointerEvent::Type::Up:
                ref = e.ref;
                up = true;
                held = false;
                break;
            case PointerEvent::Type::Back: back = true; break;
        }
    }
}

bool Input::GetMouseButtonDown(int) { return Engine::Current().input.down; }
bool Input::GetMouseButtonUp(int) { return Engine::Current().input.up; }
bool Input::GetMouseButton(int) { return Engine::Current().input.held; }
bool Input::GetBackKeyDown() { return Engine::Current().input.back; }
Vector2 Input::PointerReference() { return Engine::Current().input.ref; }

Vector3 Input::PointerWorld()
{
    const Vector2 ref = PointerReference();
    if (const Camera* c = Camera::main()) return c->ReferenceToWorld(ref);
    return {(ref.x - kReferenceWidth / 2) / 80, (kReferenceHeight / 2 - ref.y) / 80, 0};
}

Vector2 Input::PointerUI() { return ReferenceToUi(PointerReference()); }

bool Input::IsPointerOverUI() { return UiHitTest(PointerUI()) != nullptr; }

void Input::PushWorld(PointerEvent::Type type, Vector3 world)
{
    Vector2 ref;
    if (const Camera* c = Camera::main()) ref = c->WorldToReference(world);
    else ref = {kReferenceWidth / 2 + world.x * 80, kReferenceHeight / 2 - world.y * 80};
    Engine::Current().input.Push({type, ref});
}

void Input::PushUI(PointerEvent::Type type, Vector2 ui)
{
    PushReference(type, UiToReference(ui));
}
void Input::PushReference(PointerEvent::Type type, Vector2 ref)
{
    Engine::Current().input.Push({type, ref});
}

// ---- touch areas --------------------------------------------------------------------------

static std::vector<TouchArea*>& Areas() { return Engine::Current().touchAreas; }

TouchArea::TouchArea()
{
    receivesUpdates = false;
    Engine& e = Engine::Current();
    // A removed area leaves a hole (no search, no shift a removal); they are closed once they are
    // half the list, keeping the order.
    slot = JoinList(e.touchAreas, e.touchAreaHoles, this, [](TouchArea& a, size_t at) { a.slot = at; });
}

TouchArea::~TouchArea()
{
    if (Engine::HasCurrent())
        LeaveList(Engine::Current().touchAreas, Engine::Current().touchAreaHoles, slot, this);
}

bool TouchArea::Contains(Vector3 world) const { return ContainsLocal(gameObject->InverseTransformPoint(world)); }

bool TouchArea::ContainsLocal(Vector3 local) const
{
    if (radius > 0) return local.x * local.x + local.y * local.y <= radius * radius;
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

TouchArea* Physics2D::OverlapPoint(Vector3 world)
{
    auto& list = Areas();
    // Areas sharing a grandparent (the pieces of a board, each under its cell) share the point in
    // its space: found once, the same values the full walk up gives.
    const GameObject* shared = nullptr;
    Vector3 inShared;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        TouchArea* area = *it;
        if (!area || !area->IsActiveAndEnabled()) continue;
        const GameObject* o = area->gameObject;
        const GameObject* p = o->Parent();
        const GameObject* g = p ? p->Parent() : nullptr;
        if (!g)
        {
            if (area->Contains(world)) return area;
            continue;
        }
        if (g != shared)
        {
            shared = g;
            inShared = g->InverseTransformPoint(world);
        }
        if (area->ContainsLocal(o->FromParentSpace(p->FromParentSpace(inShared)))) return area;
    }
    return nullptr;
}

// ---- UI dispatch --------------------------------------------------------------------------

PointerHandler* UiHandlerAt(Vector2 ui)
{
    for (GameObject* o = UiHitTest(ui); o; o = o->Parent())
        if (auto* h = o->GetComponent<PointerHandler>(); h && h->IsActiveAndEnabled()) return h;
    return nullptr;
}

void DispatchUiPointer()
{
    Engine& e = Engine::Current();
    if (!e.input.down && !e.input.up) return;
    // A release with nothing pressed asks nothing of what lies under the pointer (a drag on the
    // board): the hit test is only for a press, or for the click of a release on what was pressed.
    if (!e.input.down && !e.pressedHandler)
    {
        e.pressedHandler.Reset();
        return;
    }
    PointerHandler* h = UiHandlerAt(Input::PointerUI());
    if (e.input.down)
    {
        e.pressedHandler = Handle<PointerHandler>(h);
        if (h) h->OnPointerDown();
    }
    if (e.input.up)
    {
        PointerHandler* pressed = e.pressedHandler.Get();
        e.pressedHandler.Reset();
        if (pressed)
        {
            pressed->OnPointerUp();
            if (pressed == h) pressed->OnPointerClick();
        }
    }
}

} // namespace pv
