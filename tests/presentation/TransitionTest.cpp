// Scene transitions on virtual time: the layer made once, the two halves of the fade with the
// scene change between them, and the start screen's two buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "meta/SplashScene.h"
#include "presentation/Transition.h"
#include "vocabulary/SettingsKeys.h"
#include "services/AdmobManager.h"
#include "services/FakeAdvertNetwork.h"
#include "support/Links.h"

using namespace pv;

namespace
{
// Each scene holds one object with a name of its own, so finding that name tells which scene is
// loaded.
void RegisterScenes()
{
    Transition::RegisterTemplates();
    SceneManager::Register("fade-from", [] { GameObject::Create("FromScreen"); });
    SceneManager::Register("fade-to", [] { GameObject::Create("ToScreen"); });
}

float AlphaOf(const char* name)
{
    GameObject* o = GameObject::Find(name);
    // -1 lies outside the alpha range, so a missing object cannot pass for a fully transparent
    // one.
    return o ? GetAlpha(o) : -1;
}

float LoadingAlpha()
{
    GameObject* o = GameObject::Find("Loading Image(Clone)");
    // The alpha is read from the Text child, not from the loading object itself.
    return o ? GetAlpha(o->FindChild("Text")) : -1;
}
} // namespace

TEST(Transition, FadesInOverTheFirstHalfChangesSceneAndFadesOutOverTheSecond)
{
    RegisterScenes();
    Engine e;
    e.LoadSceneNow("fade-from");
    Transition::LoadLevel("fade-to", 1.0f, Color::black());
    EXPECT_TRUE(e.log.Contains("fade-toloadlevel"));

    GameObject* layer = GameObject::Find("TransitionCanvas");
    ASSERT_NE(layer, nullptr);
    // The three children are there as soon as LoadLevel returns, before any frame has run, with
    // the cover still clear.
    ASSERT_EQ(layer->ChildCount(), 3);
    EXPECT_EQ(layer->GetChild(0)->name, "Background Layer");
    EXPECT_EQ(layer->GetChild(1)->name, "Loading Image(Clone)");
    EXPECT_EQ(layer->GetChild(2)->name, "Transition");
    EXPECT_FLOAT_EQ(AlphaOf("Background Layer"), 0);

    // A transition of 1 s has 30 frames in each half, so 15 frames give 0.5.
    e.Steps(15);
    EXPECT_NEAR(AlphaOf("Background Layer"), 0.5f, 0.01f);
    EXPECT_NEAR(LoadingAlpha(), 0.5f, 0.01f);
    // 29 frames: one short of full cover, so the old scene must still be active.
    e.Steps(14);
    EXPECT_EQ(e.activeScene, "fade-from");
    e.Step(); // 0.5 s: fully covered, and the scene changes at the end of this frame
    EXPECT_EQ(e.activeScene, "fade-to");
    EXPECT_NE(GameObject::Find("ToScreen"), nullptr);
    EXPECT_EQ(GameObject::Find("FromScreen"), nullptr);
    EXPECT_FLOAT_EQ(AlphaOf("Background Layer"), 1);

    // The second half runs the same way back: 15 of its 30 frames leave 1 - 0.5 = 0.5.
    e.Steps(15);
    EXPECT_NEAR(AlphaOf("Background Layer"), 0.5f, 0.01f);
    e.Steps(15);
    EXPECT_EQ(GameObject::Find("Transition"), nullptr);
    EXPECT_EQ(GameObject::Find("Background Layer"), nullptr);
    // Only the children go. The layer outlives the scene change and is used by the next
    // transition, so the pointer stays good for the checks below.
    EXPECT_EQ(layer->ChildCount(), 0);

    Transition::LoadLevel("fade-from", 0.5f, Color::white()); // the same layer again
    EXPECT_EQ(GameObject::Find("TransitionCanvas"), layer);
    // At 0.5 s each half lasts 15 frames: the scene changes on the last of these, and the next 15
    // clear the layer.
    e.Steps(15);
    EXPECT_EQ(e.activeScene, "fade-from");
    e.Steps(15);
    EXPECT_EQ(layer->ChildCount(), 0);
}

TEST(Transition, TheFadeTakesTheScreensTaps)
{
    RegisterScenes();
    Engine e;
    e.LoadSceneNow("fade-from");
    Transition::LoadLevel("fade-to", 1.0f, Color::black());
    // No frame has run, so the cover catches taps even while its alpha is 0.
    EXPECT_EQ(UiHitTest({0, 0}), GameObject::Find("Background Layer"));
}

TEST(SplashScene, TouchStartStoresReplayShowsTheBannerAndGoesToTheMap)
{
    RegisterScenes();
    SceneManager::Register("splash", [] { SplashScene::Build("fade-to"); });
    Engine e;
    // Starts at 1 so that the 0 found later must have been written by the tap.
    PlayerPrefs::SetInt(SettingsKeys::REPLAY, 1);
    e.LoadSceneNow("splash");
    auto network = std::make_unique<FakeAdvertNetwork>();
    // The raw pointer is taken before the network's ownership moves into the manager, and is good
    // only as long as the network lives.
    FakeAdvertNetwork* adverts = network.get();
    GameObject::Create("AdmobManager")->AddComponent<AdmobManager>(std::move(network));
    e.Steps(5);
    ASSERT_NE(adverts->banner, nullptr);
    const int before = adverts->banner->shows;
    // A reference, so it follows the banner's counter, while the copy above keeps the starting
    // value. Their difference is the number of shows since the tap.
    const int& shows = adverts->banner->shows;

    Input::PushUI(PointerEvent::Type::Down, {0, 200}); // anywhere on the screen
    Input::PushUI(PointerEvent::Type::Up, {0, 200});
    // Covers the button's six-frame delay before its action.
    e.Steps(8);
    EXPECT_EQ(PlayerPrefs::GetInt(SettingsKeys::REPLAY), 0);
    EXPECT_EQ(shows - before, 1);
    EXPECT_TRUE(e.log.Contains("fade-toloadlevel"));
    // Called directly while the transition is running. The count below must stay at 1, so the
    // second tap may not show the banner again.
    GameObject::Find("SplashScene")->GetComponent<SplashScene>()->TouchStartClick(); // a second tap
    e.Steps(60);
    EXPECT_EQ(e.activeScene, "fade-to");
    EXPECT_EQ(shows - before, 1);
}

TEST(SplashScene, MoreOpensTheDevelopersPageAndTheMusicFadesIn)
{
    SceneManager::Register("splash", [] { SplashScene::Build("fade-to"); });
    Engine e;
    RecordedLinks links;
    // A reference to the live list, so addresses opened after this point appear in it.
    const std::vector<std::string>& opened = links.opened;
    e.LoadSceneNow("splash");
    e.Step();
    auto& audio = static_cast<RecordingAudio&>(Application::Audio());
    // One frame into the one-second fade the volume is only about 0.02.
    EXPECT_LT(audio.musicVolume, 0.1f);
    GameObject* more = GameObject::Find("MoreButton");
    Input::PushUI(PointerEvent::Type::Down, {more->Position().x, more->Position().y});
    Input::PushUI(PointerEvent::Type::Up, {more->Position().x, more->Position().y});
    // Enough for both the button's delay and the rest of the music's fade, 61 frames with the step
    // above.
    e.Steps(60);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("?id=Tessmoor"), std::string::npos) << opened[0];
    EXPECT_EQ(e.activeScene, "splash"); // the tap went to the button, not to the screen behind it
    EXPECT_FLOAT_EQ(audio.musicVolume, 1);
}
