// Dialogs and buttons: opening and closing with the dimming background, the close rule, and the
// animated button's delayed click, on virtual time.
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "presentation/Popup.h"
#include "presentation/PopupOpener.h"

using namespace pv;

namespace
{
// A screen with a user-interface layer that already shows something, and an opener of a
// small dialog built with the toolkit.
struct Screen
{
    // Built before the constructor body, which creates objects and steps a frame. The raw pointers
    // below are good only while this engine lives.
    Engine engine;
    GameObject* canvas;
    PopupOpener* opener;

    Screen()
    {
        // The opener finds the template by this string, so it must equal the popupPrefab set
        // below.
        Templates::Register("Prefabs/Test/QuizPopup", [] {
            GameObject* d = Dialogs::MakeDialog("QuizPopup", {500, 400});
            Dialogs::Title(d, "Quiz");
            Dialogs::CloseButton(d);
            return d;
        });
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // Gives the canvas one child from the start, so the tests can check that a dialog goes
        // after existing content and that closing leaves that content alone.
        GameObject::Create("TopBar", canvas);
        opener = GameObject::Create("Opener")->AddComponent<PopupOpener>();
        opener->popupPrefab = "Prefabs/Test/QuizPopup";
        engine.Step();
    }
};

// Nothing is checked for null, so call this only while the dialog is open and its background
// exists.
float BackgroundAlpha(GameObject* popup) { return GetAlpha(popup->GetComponent<Popup>()->m_background.Get()); }
} // namespace

TEST(Popup, OpensOnTheLayerBehindItsDimmingBackgroundAndGrows)
{
    Screen s;
    GameObject* popup = s.opener->OpenPopup();
    EXPECT_EQ(popup->name, "QuizPopup(Clone)");
    EXPECT_EQ(popup->Parent(), s.canvas);
    EXPECT_EQ(popup->localScale.x, 0);
    // Child order is the existing content, then the background, then the dialog, so the dimming
    // covers the screen but not the dialog.
    ASSERT_EQ(s.canvas->ChildCount(), 3);
    EXPECT_EQ(s.canvas->GetChild(0)->name, "TopBar");
    EXPECT_EQ(s.canvas->GetChild(1)->name, "PopupBackground");
    EXPECT_EQ(s.canvas->GetChild(2), popup);
    EXPECT_FLOAT_EQ(BackgroundAlpha(popup), 0);
    EXPECT_EQ(GameObject::Find("QuizPopup(Clone)"), popup);

    // Half of the fade to 0.6 gives 0.3. One frame changes the alpha by 0.025, so the tolerance is
    // about one frame.
    s.engine.Steps(12); // 0.2 s of the 0.4 s fade to the dimming colour's own alpha
    EXPECT_NEAR(BackgroundAlpha(popup), 0.3f, 0.03f);
    EXPECT_GT(popup->localScale.x, 0.5f);
    // 26 frames in all, two past the 24 of the fade, so both end values can be compared exactly.
    s.engine.Steps(14);
    EXPECT_FLOAT_EQ(BackgroundAlpha(popup), 0.6f);
    EXPECT_FLOAT_EQ(popup->localScale.x, 1);
    EXPECT_TRUE(popup->GetComponent<Animator>()->IsInState("Open"));
}

TEST(Popup, CloseShrinksFadesAndRemovesBothAfterHalfASecond)
{
    Screen s;
    GameObject* popup = s.opener->OpenPopup();
    s.engine.Steps(30);
    // Handles turn false once their object is gone, while the raw popup pointer would dangle. They
    // are taken before Close, while the background can still be reached through the popup.
    Handle<GameObject> dialog(popup), background(popup->GetComponent<Popup>()->m_background);
    popup->GetComponent<Popup>()->Close();
    EXPECT_TRUE(popup->GetComponent<Animator>()->IsInState("Close"));
    // The background is clear after 0.2 s, half the time it took to dim, and well before the
    // objects are removed.
    s.engine.Steps(12);
    EXPECT_FLOAT_EQ(GetAlpha(background.Get()), 0);
    s.engine.Steps(4);
    EXPECT_FLOAT_EQ(popup->localScale.x, 0);
    // 12 + 4 + 13 = 29 frames since Close; the next one makes 30, which is 0.5 s.
    s.engine.Steps(13); // just before 0.5 s: still there
    EXPECT_TRUE(dialog);
    s.engine.Step();
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(background);
    EXPECT_EQ(s.canvas->ChildCount(), 1);
}

TEST(Popup, ADialogNotInOpenSkipsTheClosingAnimationButStillGoes)
{
    Screen s;
    GameObject* popup = s.opener->OpenPopup();
    s.engine.Steps(30);
    auto* animator = popup->GetComponent<Animator>();
    // Changes only the animator state. Popup::Close has not been called, so no removal is under
    // way yet.
    animator->Play("Close"); // already closing
    // 20 frames put the state at about 0.33 s. A restart by Close would set it back near 0 and
    // fail the 0.3 check below.
    s.engine.Steps(20);
    // The scale is put back by hand so that any further shrinking would show.
    popup->localScale = {1, 1, 1};
    Handle<GameObject> dialog(popup);
    popup->GetComponent<Popup>()->Close();
    EXPECT_GT(animator->StateTime(), 0.3f); // not restarted
    s.engine.Steps(10);
    EXPECT_FLOAT_EQ(popup->localScale.x, 1); // no shrink played
    // 30 frames since Close: the removal after 0.5 s does not depend on the animation.
    s.engine.Steps(20);
    EXPECT_FALSE(dialog);
}

TEST(Popup, TheCloseButtonClosesItsDialog)
{
    Screen s;
    GameObject* popup = s.opener->OpenPopup();
    s.engine.Steps(30);
    Handle<GameObject> dialog(popup);
    GameObject* close = popup->FindChild("Close");
    Input::PushUI(PointerEvent::Type::Down, {close->Position().x, close->Position().y});
    Input::PushUI(PointerEvent::Type::Up, {close->Position().x, close->Position().y});
    // The click waits 6 frames and the removal another 30, which leaves a few to spare.
    s.engine.Steps(40);
    EXPECT_FALSE(dialog);
}

TEST(AnimatedButton, FiresItsActionsATenthOfASecondAfterEachPress)
{
    Engine e;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    AnimatedButton* button = Dialogs::Button(canvas, "Play", "Play", {0, 0, 0}, {300, 110});
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    e.Step();

    Input::PushUI(PointerEvent::Type::Down, {0, 0});
    e.Step();
    EXPECT_TRUE(button->gameObject->GetComponent<Animator>()->IsInState("Pressed"));
    // The press is taken up in the step before, and the delay of six frames counts from there.
    // Five are too few; the sixth fires the action.
    e.Steps(5);
    EXPECT_EQ(clicks, 0);
    e.Step(); // 0.1 s after the press
    EXPECT_EQ(clicks, 1);
    Input::PushUI(PointerEvent::Type::Up, {0, 0});
    e.Steps(20);
    EXPECT_EQ(clicks, 1); // a release is not a second press
    EXPECT_TRUE(button->gameObject->GetComponent<Animator>()->IsInState("Normal"));
    EXPECT_FLOAT_EQ(button->gameObject->localScale.x, 1);

    // Two presses in one frame are not merged: each brings its own delayed click, so the count
    // goes from 1 to 3.
    button->Press();
    button->Press();
    e.Steps(7);
    EXPECT_EQ(clicks, 3);
}

TEST(AnimatedButton, ANotInteractableButtonIgnoresPresses)
{
    Engine e;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    AnimatedButton* button = Dialogs::Button(canvas, "Buy", "Buy", {0, 0, 0}, {300, 110}, ButtonColor::Plum);
    button->interactable = false;
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    Input::PushUI(PointerEvent::Type::Down, {0, 0});
    Input::PushUI(PointerEvent::Type::Up, {0, 0});
    // 20 frames are well past the 0.1 s delay, so a click that was merely late would be counted
    // too.
    e.Steps(20);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->gameObject->GetComponent<Animator>()->IsInState("Normal"));
}
