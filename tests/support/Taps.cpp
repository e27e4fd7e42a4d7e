// Taps.cpp: taps through the pointer and the house adverts.
#include "support/Taps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "presentation/PopupOpener.h"

using namespace pv;

GameObject* OpenDialog(Engine& e, const std::string& path)
{
    auto* opener = GameObject::Create("Opener")->AddComponent<PopupOpener>();
    opener->popupPrefab = path;
    GameObject* o = opener->OpenPopup();
    e.Steps(30);
    return o;
}

void TapIn(Engine& e, const std::string& dialog, const std::string& button, int frames)
{
    GameObject* d = GameObject::Find(dialog);
    // A failed ASSERT returns from this function only, so a caller such as FinishVideo still goes
    // on to its next steps.
    ASSERT_NE(d, nullptr) << dialog;
    GameObject* b = d->FindChild(button);
    ASSERT_NE(b, nullptr) << button;
    ASSERT_TRUE(b->ActiveInHierarchy()) << button;
    const Vector3 at = b->Position();
    Input::PushUI(PointerEvent::Type::Down, {at.x, at.y});
    Input::PushUI(PointerEvent::Type::Up, {at.x, at.y});
    // The click comes 0.1 s after the press, which is 6 frames at 60 a second, so the default of
    // 10 covers it; at 120 a second it would take 12.
    e.Steps(frames);
}

void StepSeconds(Engine& e, double seconds)
{
    // Rounding keeps a product that lands just under a whole number from losing a frame; 5.5 s at
    // 60 frames a second gives 330 steps.
    e.Steps(static_cast<int>(std::lround(seconds * e.options.fps)));
}

void FinishVideo(Engine& e, bool toTheEnd)
{
    ASSERT_NE(GameObject::Find(kHouseVideo), nullptr) << "no video is up";
    StepSeconds(e, toTheEnd ? 5.5 : 1.0);
    TapIn(e, kHouseVideo, toTheEnd ? "CollectButton" : "Close");
    StepSeconds(e, 0.6); // gone
}

void CloseInterstitial(Engine& e)
{
    TapIn(e, kHouseInterstitial, "Close");
    StepSeconds(e, 0.6);
}
