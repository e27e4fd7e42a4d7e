// UIScrollViewport.cpp: sizing, dragging and inertia.
#include "meta/UIScrollViewport.h"

#include <algorithm>
#include <cmath>

#include "meta/UIScrollContent.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"

using namespace pv;

Vector2 UIScrollViewport::ViewportSize(Vector2 screen)
{
    if (screen.x < 500) return screen * 3;
    return screen;
}

void UIScrollViewport::Start()
{
    Resize();
}

void UIScrollViewport::Resize()
{
    const Vector2 size = ViewportSize(screenSize);
    if (Image* image = gameObject->GetComponent<Image>()) image->size = size;
    gameObject->localPosition = {0, size.y * 0.5f, 0};
}

void UIScrollViewport::MoveContent(float y)
{
    UIScrollContent* strip = content.Get();
    if (!strip) return;
    const float clamped = strip->Clamp(y, kReferenceHeight);
    if (clamped != y) velocity = 0;
    strip->gameObject->localPosition.y = clamped;
}

void UIScrollViewport::Update()
{
    UIScrollContent* strip = content.Get();
    if (!strip) return;
    const float dt = Time::deltaTime();
    const float pointer = Input::PointerUI().y;
    if (Input::GetMouseButtonDown())
    {
        // Only presses on the strip itself or on the viewport behind it: dialogs, the transition's
        // fade and the buttons around the map keep theirs.
        GameObject* hit = UiHitTest(Input::PointerUI());
        tracking =
            hit && (hit == gameObject || hit == strip->gameObject || hit->IsChildOf(strip->gameObject));
        dragging = false;
        if (tracking)
        {
            pressY = lastY = pointer;
            startY = strip->gameObject->localPosition.y;
            velocity = 0;
        }
    }
    if (tracking && (Input::GetMouseButton() || Input::GetMouseButtonUp()))
    {
        if (!dragging && std::fabs(pointer - pressY) > dragThreshold)
        {
            dragging = true;
            Engine::Current().pressedHandler.Reset(); // the button under the press never clicks
        }
        if (dragging)
        {
            // The speed is smoothed over the last frames, so a pause before letting go stops it.
            if (dt > 0) velocity = velocity * 0.5f + (pointer - lastY) / dt * 0.5f;
            MoveContent(startY + (pointer - pressY));
        }
        lastY = pointer;
        if (Input::GetMouseButtonUp())
        {
            tracking = dragging = false;
            velocity = std::clamp(velocity, -4000.0f, 4000.0f);
        }
        return;
    }
    tracking = false;
    if (velocity != 0 && dt > 0)
    {
        MoveContent(strip->gameObject->localPosition.y + velocity * dt);
        velocity *= std::exp(-deceleration * dt);
        if (std::fabs(velocity) < 20) velocity = 0;
    }
}
