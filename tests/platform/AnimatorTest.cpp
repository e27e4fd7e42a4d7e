// The animation controller: default state, triggers, passing on to the next state, and the
// sampling of a clip's keys on virtual time.
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"

using namespace pv;

namespace
{
// Open grows the object over 0.5 s; Pressed dips it and passes on to Normal; Close shrinks it.
Animator* MakeAnimated(GameObject*& o)
{
    o = GameObject::Create("Box");
    auto* animator = o->AddComponent<Animator>();
    animator->AddState("Open", {{AnimationKey::Scale(Vector3{0, 0, 1}, {1, 1, 1}, 0.5f)}});
    animator->AddState("Normal", {});
    animator->AddState("Pressed", {{AnimationKey::Scale(std::nullopt, {0.5f, 0.5f, 1}, 0.1f)}}, "Normal");
    animator->AddState("Close", {{AnimationKey::Scale(std::nullopt, {0, 0, 1}, 0.25f)}});
    animator->AddTransition("", "Pressed", "Pressed");
    animator->AddTransition("Open", "Close", "Close");
    return animator;
}
} // namespace

TEST(Animator, StartsInItsDefaultStateAndPlaysItsClip)
{
    Engine e;
    GameObject* o;
    Animator* animator = MakeAnimated(o);
    EXPECT_EQ(animator->CurrentStateName(), "Open"); // before the first update too
    e.Steps(15);                                    // 0.25 s of a linear 0.5 s grow
    EXPECT_NEAR(o->localScale.x, 0.5f, 0.02f);
    e.Steps(30);
    EXPECT_FLOAT_EQ(o->localScale.x, 1);
    EXPECT_TRUE(animator->IsInState("Open")); // no next state: it stays
}

TEST(Animator, TriggersFollowOnlyTransitionsFromTheCurrentState)
{
    Engine e;
    GameObject* o;
    Animator* animator = MakeAnimated(o);
    e.Steps(40);
    animator->SetTrigger("Unknown");
    EXPECT_TRUE(animator->IsInState("Open"));
    animator->SetTrigger("Pressed"); // from any state
    EXPECT_TRUE(animator->IsInState("Pressed"));
    animator->SetTrigger("Close"); // only from Open
    EXPECT_TRUE(animator->IsInState("Pressed"));
    e.Steps(3);
    EXPECT_LT(o->localScale.x, 1);
    e.Steps(6); // past the 0.1 s clip: on to Normal, which leaves the scale where it is
    EXPECT_TRUE(animator->IsInState("Normal"));
    EXPECT_FLOAT_EQ(o->localScale.x, 0.5f);
}

TEST(Animator, PlayRestartsAStateAndKeysStartFromTheValueTheyFind)
{
    Engine e;
    GameObject* o;
    Animator* animator = MakeAnimated(o);
    e.Steps(15);
    const float reached = o->localScale.x;
    animator->Play("Close");
    EXPECT_FLOAT_EQ(animator->StateTime(), 0);
    EXPECT_FLOAT_EQ(o->localScale.x, reached); // shrinks from where the grow stopped
    e.Steps(16);
    EXPECT_FLOAT_EQ(o->localScale.x, 0);
    animator->Play("Missing");
    EXPECT_TRUE(animator->IsInState("Close"));
}

TEST(Animator, KeysReachChildrenDelaysAndFades)
{
    Engine e;
    GameObject* o = GameObject::Create("Panel");
    GameObject* child = GameObject::Create("Glow", o);
    GameObject* grandchild = GameObject::Create("Spark", child);
    child->AddComponent<Image>();
    grandchild->AddComponent<Text>()->text = "!";
    auto* animator = o->AddComponent<Animator>();
    animator->AddState("Shine", {{AnimationKey::Fade(0.0f, 1, 0.2f, Ease::Linear, 0.1f).Of("Glow"),
                                  AnimationKey::Move(std::nullopt, {0, 10, 0}, 0.2f).Of("Glow/Spark")}});
    e.Steps(3); // 0.05 s: the fade waits for its delay
    EXPECT_FLOAT_EQ(GetAlpha(child), 1);
    e.Steps(9); // 0.2 s: half way through the fade, of the child and its own children
    EXPECT_NEAR(GetAlpha(child), 0.5f, 0.05f);
    EXPECT_NEAR(GetAlpha(grandchild), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(grandchild->localPosition.y, 10);
}
