// Objects: finding, delayed removal, weak handles, order, transforms, scene survival and the
// frame order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/FreeLists.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scenes.h"

using namespace pv;

TEST(Objects, FindSkipsInactiveObjectsAndTheirChildren)
{
    Engine e;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    GameObject::Create("C", b);
    EXPECT_EQ(GameObject::Find("C"), b->GetChild(0));
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(a->FindChild("B/C"), b->GetChild(0)); // direct lookups still see inactive children
}

TEST(Objects, DelayedRemovalAndWeakHandles)
{
    Engine e;
    GameObject* a = GameObject::Create("A");
    GameObject* child = GameObject::Create("child", a);
    Handle<GameObject> ha(a), hc(child);
    Destroy(a, 0.5);
    e.Steps(29); // 0.5 s is reached at the end of frame 29 (the 30th)
    EXPECT_TRUE(ha);
    EXPECT_EQ(GameObject::Find("A"), a);
    e.Step();
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hc);
    EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST(Objects, RemovalIsAtTheEndOfTheFrame)
{
    Engine e;
    struct Remover : Component
    {
        Handle<GameObject> victim;
        bool sawVictim = false;
        void Update() override
        {
            Destroy(victim.Get());
            sawVictim = GameObject::Find("victim") != nullptr;
        }
    };
    GameObject* victim = GameObject::Create("victim");
    auto* r = GameObject::Create("remover")->AddComponent<Remover>();
    r->victim = victim;
    e.Step();
    EXPECT_TRUE(r->sawVictim);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST(Objects, SiblingOrderAndReparenting)
{
    Engine e;
    GameObject* p = GameObject::Create("P");
    p->localPosition = {1, 2, 0};
    p->localScale = {2, 2, 1};
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    b->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->localPosition = {1, 0, 0};
    EXPECT_EQ(a->Position(), (Vector3{3, 2, 0}));
    a->SetParent(nullptr, true);
    EXPECT_EQ(a->Position(), (Vector3{3, 2, 0}));
    EXPECT_EQ(a->localScale, (Vector3{2, 2, 1}));
    GameObject* q = GameObject::Create("Q");
    q->localRotation = 90;
    a->SetParent(q, false);
    EXPECT_NEAR(a->Position().y, 3, 1e-5); // local (3, 2) turned a quarter: (-2, 3)
    EXPECT_NEAR(a->Position().x, -2, 1e-5);
}

namespace
{
struct Single : Component
{
    static Single* instance;
    void Awake() override { ClaimSingleInstance(this); }
    void OnDestroy() override { ReleaseSingleInstance(this); }
};
Single* Single::instance = nullptr;
} // namespace

TEST(Objects, SingleInstancesSurviveScenesAndLaterCopiesRemoveThemselves)
{
    Engine e;
    SceneManager::Register("test-scene", [] {
        GameObject::Create("Single")->AddComponent<Single>();
        GameObject::Create("Scenery");
    });
    e.LoadSceneNow("test-scene");
    Single* first = Single::instance;
    ASSERT_NE(first, nullptr);
    SceneManager::LoadScene("test-scene"); // re-entered: a second copy is made and removes itself
    e.Step();
    e.Step();
    EXPECT_EQ(Single::instance, first);
    int singles = 0, scenery = 0;
    for (auto& r : e.world.Roots())
    {
        singles += r->name == "Single";
        scenery += r->name == "Scenery";
    }
    EXPECT_EQ(singles, 1);
    EXPECT_EQ(scenery, 1);
    EXPECT_EQ(SceneManager::ActiveScene(), "test-scene");
}

TEST(Frame, PhasesRunInTheirFixedOrder)
{
    Engine e;
    static std::vector<std::string> order;
    order.clear();
    struct Probe : Component
    {
        void Update() override
        {
            if (Time::frameCount() != 1) return;
            order.push_back("update");
            Tweens::ValueTo(gameObject, 0, 1, 1, [](float) {})
                .OnStart([] { order.push_back("tween start"); });
        }
        void FixedUpdate() override
        {
            if (Time::frameCount() == 1) order.push_back("fixed");
        }
    };
    GameObject* o = GameObject::Create("probe");
    o->AddComponent<Probe>();
    auto routine = [](WaitAwaiter w, const char* name) -> Routine {
        for (;;)
        {
            co_await w;
            if (Time::frameCount() == 1) order.push_back(name);
        }
    };
    o->GetComponent<Probe>()->StartCoroutine(routine(WaitEndOfFrame(), "end of frame"));
    o->GetComponent<Probe>()->StartCoroutine(routine(WaitNextFrame(), "next frame"));
    o->GetComponent<Probe>()->StartCoroutine(routine(WaitFixedStep(), "fixed routine"));
    e.Steps(3);
    EXPECT_EQ(order, (std::vector<std::string>{"fixed", "fixed routine", "update", "next frame", "tween start", "end of frame"}));
}

TEST(Frame, PauseResumeAndQuitReachEveryComponent)
{
    Engine e;
    struct Listener : Component
    {
        std::vector<std::string> heard;
        void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
        void OnApplicationQuit() override { heard.push_back("quit"); }
    };
    auto* l = GameObject::Create("listener")->AddComponent<Listener>();
    e.Pause(true);
    e.Pause(true); // a second loss of focus while paused is not news
    e.Pause(false);
    e.NotifyQuit();
    EXPECT_EQ(l->heard, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(e.quitRequested);
}

TEST(Frame, AScreenHoldingThePauseOutlastsTheWindowsOwnResume)
{
    Engine e;
    struct Listener : Component
    {
        std::vector<std::string> heard;
        void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    };
    auto* l = GameObject::Create("listener")->AddComponent<Listener>();
    e.HoldPause(true);  // an advert covers the game
    e.Pause(true);      // the window loses focus
    e.Pause(false);     // and gets it back while the advert is still up
    EXPECT_TRUE(e.paused);
    e.HoldPause(true);  // a second screen over the first
    e.HoldPause(false);
    EXPECT_TRUE(e.paused);
    e.HoldPause(false); // the last one closes
    EXPECT_FALSE(e.paused);
    e.HoldPause(false); // a release too many is ignored
    e.Pause(true);
    e.HoldPause(true);
    e.HoldPause(false); // the platform still has the game paused
    EXPECT_TRUE(e.paused);
    e.Pause(false);
    EXPECT_EQ(l->heard, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
}

TEST(Frame, OnlyComponentsWithSomethingToDoAreVisited)
{
    Engine e;
    struct Counts : Component
    {
        int starts = 0, updates = 0, fixed = 0;
    };
    struct StartOnly : Counts
    {
        void Start() override { ++starts; }
    };
    struct Both : Counts
    {
        void Start() override { ++starts; }
        void Update() override { ++updates; }
    };
    struct FixedOnly : Counts
    {
        void FixedUpdate() override { ++fixed; }
    };
    GameObject* o = GameObject::Create("o");
    auto* startOnly = o->AddComponent<StartOnly>();
    auto* both = o->AddComponent<Both>();
    auto* fixedOnly = o->AddComponent<FixedOnly>();
    e.Steps(5); // five frames of 1/60 s hold four fixed steps of 0.02 s
    EXPECT_EQ(startOnly->starts, 1);
    EXPECT_EQ(both->starts, 1);
    EXPECT_EQ(both->updates, 5);
    EXPECT_EQ(fixedOnly->fixed, 4);

    // A component can leave the frame and come back; it does not start again.
    both->SetReceivesUpdates(false);
    e.Steps(3);
    EXPECT_EQ(both->updates, 5);
    both->SetReceivesUpdates(true);
    e.Steps(2);
    EXPECT_EQ(both->updates, 7);
    EXPECT_EQ(both->starts, 1);
}

TEST(Frame, AComponentUnderAnObjectSwitchedOffOrMovedUnderOneIsNotUpdated)
{
    Engine e;
    struct Counted : Component
    {
        int updates = 0;
        void Update() override { ++updates; }
    };
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    auto* counted = leaf->AddComponent<Counted>();
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    // Each change above the component shows in the next frame, however often it was asked before.
    struct Step
    {
        std::function<void()> change;
        bool active;
    };
    const Step steps[] = {
        {[] {}, true},
        {[&] { root->SetActive(false); }, false},
        {[&] { root->SetActive(true); }, true},
        {[&] { leaf->SetParent(off); }, false},
        {[&] { off->SetActive(true); }, true},
        {[&] { mid->SetActive(false), leaf->SetParent(mid); }, false},
        {[&] { leaf->SetParent(nullptr); }, true},
    };
    int updates = 0;
    for (size_t k = 0; k < std::size(steps); ++k)
    {
        (void)leaf->ActiveInHierarchy(); // asked before the change: a kept answer would be stale
        steps[k].change();
        EXPECT_EQ(leaf->ActiveInHierarchy(), steps[k].active) << k;
        e.Step();
        if (steps[k].active) ++updates;
        EXPECT_EQ(counted->updates, updates) << k;
    }
}

TEST(Frame, ARestingComponentComesBackInItsPlaceInTheUpdateOrder)
{
    Engine e;
    std::string log;
    struct Logged : Component
    {
        char tag = '?';
        std::string* log = nullptr;
        std::function<void()> once; // run after this update, then dropped
        void Update() override
        {
            *log += tag;
            if (once) std::exchange(once, nullptr)();
        }
        void Rest(bool value) { SetResting(value); }
    };
    GameObject* o = GameObject::Create("o");
    const auto add = [&](char tag)
    {
        auto* c = o->AddComponent<Logged>();
        c->tag = tag;
        c->log = &log;
        return c;
    };
    Logged* a = add('a');
    Logged* r = add('r');
    add('b');
    e.Step();
    r->once = [&] { r->Rest(true); };
    e.Step();
    Logged* c = add('c'); // joins after the resting one
    e.Step();
    EXPECT_EQ(log, "arbarbabc");

    // Woken before its place in the pass: updated in this frame, where it stood.
    log.clear();
    a->once = [&] { r->Rest(false); };
    e.Step();
    EXPECT_EQ(log, "arbc");

    // Woken once the pass is past its place: from the next frame.
    r->once = [&] { r->Rest(true); };
    e.Step();
    log.clear();
    c->once = [&] { r->Rest(false); };
    e.Steps(2);
    EXPECT_EQ(log, "abcarbc");
}

namespace
{
// A single instance that counts what the frame gives it, the later copies apart.
struct Tally : Component
{
    static Tally* instance;
    static int strayCalls; // Start, Update or FixedUpdate of a copy that is not the instance
    int starts = 0, updates = 0;
    void Awake() override { ClaimSingleInstance(this); }
    void Start() override { instance == this ? ++starts : ++strayCalls; }
    void Update() override { instance == this ? ++updates : ++strayCalls; }
    void FixedUpdate() override { strayCalls += instance != this; }
    void OnDestroy() override { ReleaseSingleInstance(this); }
};
Tally* Tally::instance = nullptr;
int Tally::strayCalls = 0;
} // namespace

TEST(Objects, ALaterSingleInstanceCopyIsSwitchedOffAtOnceAndNeverRuns)
{
    Engine e;
    Tally* first = GameObject::Create("Single")->AddComponent<Tally>();
    e.Step();
    GameObject* copy = GameObject::Create("Single");
    copy->AddComponent<Tally>();
    const Handle<GameObject> copyHandle(copy);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(GameObject::Find("Single"), first->gameObject);
    e.Steps(3); // the copy is gone at the end of the first of these frames
    EXPECT_FALSE(copyHandle);
    EXPECT_EQ(Tally::instance, first);
    EXPECT_EQ(Tally::strayCalls, 0);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(first->updates, 4);
}

TEST(Frame, AStallOwesAtMostTenFixedStepsAndIsLoggedOnce)
{
    Engine e;
    struct Fixed : Component
    {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = GameObject::Create("fixed")->AddComponent<Fixed>();
    e.Step(1.0f / 60); // starts the component: fixed steps need a Start first
    f->steps = 0;
    e.Step(3.0f); // a stall of three seconds owes 150 steps: ten run, the rest are dropped
    EXPECT_EQ(f->steps, 10);
    e.Step(1.0f / 50); // the next ordinary frame owes one step, not a burst of catch-up
    EXPECT_EQ(f->steps, 11);
    e.Step(1.0f); // a second stall is dropped as quietly as the first
    EXPECT_EQ(f->steps, 21);
    int lines = 0;
    for (const std::string& line : e.log.Lines()) lines += line.find("fixed steps") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

namespace
{

// A part of the reusing template below: a value its template sets, one the game changes, and the
// frame's visits it has had.
struct Part final : Component
{
    int fromTemplate = 0;
    int changed = 0;
    int starts = 0;
    int ticks = 0;
    void Start() override { ++starts; }
};

Routine TickEachFrame(Part* part)
{
    for (;;)
    {
        co_await WaitNextFrame();
        ++part->ticks;
    }
}

// Its copies are a Part, given a new one's values again when a removed copy serves the next, and
// a touch area, made new again.
void RegisterReusedPart()
{
    const auto dress = [](GameObject& o, bool renew)
    {
        auto* part = renew ? o.ReuseComponent<Part>(0, true, [](Part& p) { p.changed = p.starts = p.ticks = 0; })
                           : o.AddComponent<Part>();
        part->fromTemplate = 7;
        (renew ? o.RenewComponent<TouchArea>(1) : o.AddComponent<TouchArea>())->size = {2, 2};
    };
    Templates::Register(
        "Tests/Reused Part",
        [dress]
        {
            GameObject* o = GameObject::Create("part");
            dress(*o, false);
            return o;
        },
        [dress](GameObject& o) { dress(o, true); });
}

} // namespace

TEST(Templates, ARemovedCopyServesTheNextOneAsANewCopyWouldBe)
{
    Engine e;
    RegisterReusedPart();
    GameObject* board = GameObject::Create("Board");
    GameObject* first = Templates::Instantiate("Tests/Reused Part", board, {1, 2, 0});
    // Made after it: the renewed copy's touch area must come after this one's, as a new copy's would.
    GameObject* other = Templates::Instantiate("Tests/Reused Part", board, {5, 0, 0});
    auto* part = first->GetComponent<Part>();
    part->changed = 5;
    part->StartCoroutine(TickEachFrame(part));
    first->localScale = {0.2f, 0.2f, 1};
    first->localRotation = 30;
    e.Step();
    ASSERT_EQ(part->starts, 1);
    ASSERT_EQ(part->ticks, 1);
    const Handle<GameObject> old(first);
    const Handle<Part> oldPart(part);
    part->enabled = false;
    Destroy(first);
    e.Step();
    ASSERT_FALSE(old);
    ASSERT_EQ(Physics2D::OverlapPoint({5, 0, 0}), other->GetComponent<TouchArea>());
    GameObject* again = Templates::Instantiate("Tests/Reused Part", board, {5, 0, 0});
    if (kReuseMemory)
    {
        EXPECT_EQ(again, first); // the same object, kept (the address checker frees it)
    }
    EXPECT_FALSE(old);       // handles to the removed copy stay gone
    EXPECT_FALSE(oldPart);
    EXPECT_TRUE(Handle<GameObject>(again));
    EXPECT_EQ(again->name, "Reused Part(Clone)");
    EXPECT_EQ(again->Parent(), board);
    EXPECT_EQ(board->GetChild(board->ChildCount() - 1), again);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_TRUE(again->ActiveInHierarchy());
    EXPECT_EQ(again->localPosition, (Vector3{5, 0, 0}));
    EXPECT_EQ(again->localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(again->localRotation, 0);
    auto* renewed = again->GetComponent<Part>();
    EXPECT_EQ(renewed->fromTemplate, 7);
    EXPECT_EQ(renewed->changed, 0);
    EXPECT_EQ(renewed->starts, 0);
    EXPECT_TRUE(renewed->enabled);
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0, 0}), again->GetComponent<TouchArea>());
    e.Step();
    EXPECT_EQ(renewed->starts, 1); // started again, as a new component is
    EXPECT_EQ(renewed->ticks, 0);  // the removed copy's routine does not come back
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0, 0}), again->GetComponent<TouchArea>());
}

TEST(Templates, ACopyThatNoLongerHasTheTemplatesShapeIsNotReused)
{
    const std::vector<std::pair<const char*, std::function<void(GameObject*)>>> changes = {
        {"a component added", [](GameObject* o) { o->AddComponent<Part>(); }},
        {"a child added", [](GameObject* o) { GameObject::Create("child", o); }},
    };
    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE(what);
        Engine e;
        RegisterReusedPart();
        GameObject* first = Templates::Instantiate("Tests/Reused Part");
        change(first);
        Destroy(first);
        e.Step();
        GameObject* next = Templates::Instantiate("Tests/Reused Part");
        EXPECT_EQ(next->ChildCount(), 0);
        EXPECT_EQ(next->Components().size(), 2u);
        EXPECT_EQ(next->GetComponent<Part>()->fromTemplate, 7);
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0, 0}), next->GetComponent<TouchArea>());
    }
}
