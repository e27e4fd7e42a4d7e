// Pointer input, touch areas and UI dispatch.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"

using namespace pv;

// Feeds pointer events to the engine and checks which frame sees them and which object they reach.
// Events are queued with PushWorld or PushUI and take effect only as frames are stepped, with a
// press and its release kept in separate frames. Touch areas in the world are asked through
// Physics2D::OverlapPoint, canvas images through UiHitTest, and clicks are counted by a handler.
// Most of the work lies in overlaps: objects are stacked on one point, then removed, reordered or
// switched off to see which one wins.
TEST(Input, APressAndItsReleaseLandInSeparateFrames)
{
    Engine e;
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    Input::PushWorld(PointerEvent::Type::Down, {1, 2, 0});
    Input::PushWorld(PointerEvent::Type::Move, {1.5f, 2, 0});
    Input::PushWorld(PointerEvent::Type::Up, {1.5f, 2, 0});
    e.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetMouseButtonUp());
    // The move to 1.5 was queued before this frame too, but the frame stops at the press, so code
    // reacting to it sees the place that was pressed.
    EXPECT_NEAR(Input::PointerWorld().x, 1, 1e-4);
    e.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_NEAR(Input::PointerWorld().x, 1.5f, 1e-4);
    EXPECT_NEAR(Input::PointerWorld().y, 2, 1e-4);
    e.Step();
    EXPECT_FALSE(Input::GetMouseButtonUp());
}

TEST(Input, TouchAreaQuery)
{
    Engine e;
    GameObject* a = GameObject::Create("a");
    a->localPosition = {1, 1, 0};
    a->AddComponent<TouchArea>()->size = {0.96f, 0.96f};
    GameObject* b = GameObject::Create("b");
    b->AddComponent<TouchArea>()->radius = 0.5f;
    // The square reaches 0.48 from its centre at (1, 1), and this point is 0.4 away on both axes.
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0.6f, 0})->gameObject, a);
    EXPECT_EQ(Physics2D::OverlapPoint({0.3f, 0.3f, 0})->gameObject, b);
    // Inside a box of half-width 0.5 but about 0.64 from the centre, so a circle of radius 0.5
    // misses it; the square begins only at 0.52.
    EXPECT_EQ(Physics2D::OverlapPoint({0.45f, 0.45f, 0}), nullptr);
    a->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1, 0}), nullptr);
}

TEST(Input, OfOverlappingTouchAreasTheLastMadeWinsThroughRemovalsAndNewOnes)
{
    Engine e;
    // Removed areas leave holes that later areas close: the order of the rest must hold.
    std::vector<GameObject*> made;
    for (int k = 0; k < 6; ++k)
    {
        made.push_back(GameObject::Create("area"));
        made.back()->AddComponent<TouchArea>();
    }
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0, 0})->gameObject, made[5]);
    // Two go from the end and two from the middle, which leaves 0 and 3 with holes between and
    // after them.
    for (int k : {5, 4, 1, 2}) e.world.RemoveNow(made[static_cast<size_t>(k)]);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0, 0})->gameObject, made[3]);
    GameObject* later = GameObject::Create("later");
    later->AddComponent<TouchArea>()->size = {0.5f, 0.5f};
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0, 0})->gameObject, later);
    // The new area reaches only 0.25 from the centre, so at 0.4 the older one beneath it answers.
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0, 0})->gameObject, made[3]);
    e.world.RemoveNow(made[3]);
    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0, 0})->gameObject, made[0]);
    // The list counts its holes as well, so the live areas are the difference: the first one made
    // and the latest.
    EXPECT_EQ(e.touchAreas.size() - e.touchAreaHoles, 2u);
}

TEST(Input, UiPressesGoToTheTopmostHandler)
{
    Engine e;
    struct Clicks : PointerHandler
    {
        int clicks = 0;
        void OnPointerClick() override { ++clicks; }
    };
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* under = GameObject::Create("under", canvas);
    under->AddComponent<Image>()->size = {400, 400};
    auto* underClicks = under->AddComponent<Clicks>();
    GameObject* button = GameObject::Create("button", canvas);
    button->AddComponent<Image>()->size = {100, 50};
    GameObject* label = GameObject::Create("label", button); // a raycast child picks its parent's handler
    label->AddComponent<Image>()->size = {40, 20};
    auto* buttonClicks = button->AddComponent<Clicks>();

    Input::PushUI(PointerEvent::Type::Down, {0, 0});
    Input::PushUI(PointerEvent::Type::Up, {0, 0});
    // Two frames, because the press and the release are never taken in the same one.
    e.Steps(2);
    EXPECT_EQ(buttonClicks->clicks, 1);
    EXPECT_EQ(underClicks->clicks, 0);

    // Within the large image, which reaches 200, but clear of the button, which reaches 50 by 25.
    Input::PushUI(PointerEvent::Type::Down, {150, 150});
    Input::PushUI(PointerEvent::Type::Up, {0, 0}); // released elsewhere: no click
    e.Steps(2);
    EXPECT_EQ(underClicks->clicks, 0);
    EXPECT_TRUE(Input::IsPointerOverUI());
}

TEST(Input, OnlyCanvasesAreTouchedAndTheLaterCanvasInTheTreeWinsATie)
{
    Engine e;
    // An image outside any canvas is no touch target; of two canvases of the same order, the one
    // later in the tree is on top, wherever the canvases were made.
    GameObject* stray = GameObject::Create("stray");
    stray->AddComponent<Image>()->size = {500, 500};
    GameObject* holder = GameObject::Create("holder");
    GameObject* late = GameObject::Create("late", holder);
    GameObject* early = GameObject::Create("early");
    // The roots now stand as early, stray, holder, so the canvas under holder is the later one in
    // the tree.
    early->SetSiblingIndex(0);
    // The canvases are added in the opposite order, so going by when they were made would pick the
    // wrong one.
    for (GameObject* c : {late, early})
    {
        c->AddComponent<Canvas>();
        GameObject::Create("panel", c)->AddComponent<Image>()->size = {300, 300};
    }
    EXPECT_EQ(UiHitTest({0, 0}), late->GetChild(0));
    // The panels reach 150 from the centre, so nothing on a canvas lies here.
    EXPECT_EQ(UiHitTest({260, 0}), nullptr);
    late->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(UiHitTest({0, 0}), early->GetChild(0));
    holder->SetActive(false);
    // The higher order would win, but an inactive parent takes the canvas out of the test
    // altogether.
    late->GetComponent<Canvas>()->sortingOrder = 5;
    EXPECT_EQ(UiHitTest({0, 0}), early->GetChild(0));
}

TEST(Input, TheTouchTestCountsTheOutermostCanvasAndEachObjectsFirstImage)
{
    Engine e;
    // A canvas nested in one of order 1 draws at order 1, whatever its own order says.
    GameObject* back = GameObject::Create("back");
    back->AddComponent<Canvas>()->sortingOrder = 1;
    GameObject* inner = GameObject::Create("inner", back);
    inner->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* deep = GameObject::Create("deep", inner);
    deep->AddComponent<Image>()->size = {300, 300};
    GameObject* front = GameObject::Create("front");
    front->AddComponent<Canvas>()->sortingOrder = 2;
    GameObject* plate = GameObject::Create("plate", front);
    plate->AddComponent<Image>()->size = {100, 100};
    // Only an object's first image is asked: a second one that would be hit is not.
    GameObject* cover = GameObject::Create("cover", front);
    cover->AddComponent<Image>()->raycastTarget = false;
    cover->AddComponent<Image>()->size = {400, 400};

    // Both plate and deep lie under this point. The front canvas wins with order 2, because the
    // nested one counts as 1 and not as its own 10.
    EXPECT_EQ(UiHitTest({0, 0}), plate);
    // Past the plate's reach of 50 but within the 150 of the deep image. The cover's second image,
    // reaching 200, would win if it were asked.
    EXPECT_EQ(UiHitTest({120, 0}), deep);
    // Only the cover's second image reaches this far, so the answer is nothing.
    EXPECT_EQ(UiHitTest({170, 0}), nullptr);
    Destroy(plate);
    e.Step();
    EXPECT_EQ(UiHitTest({0, 0}), deep); // a removed image is gone from the test
    back->GetComponent<Canvas>()->enabled = false;
    EXPECT_EQ(UiHitTest({0, 0}), deep); // the nested canvas now counts on its own
    inner->GetComponent<Canvas>()->enabled = false;
    EXPECT_EQ(UiHitTest({0, 0}), nullptr);
    inner->GetComponent<Canvas>()->enabled = true;
    // Unlike switching off the canvas component alone, this takes the whole subtree out, the
    // enabled nested canvas included.
    back->SetActive(false);
    EXPECT_EQ(UiHitTest({0, 0}), nullptr);
}
