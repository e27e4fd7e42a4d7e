// Pictures of the start screen, a dialog built with the toolkit and a transition half way, drawn
// offscreen at the window's size into the build folder (pictures/), to be looked at by eye.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/SdlRenderer.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Dialogs.h"
#include "presentation/PopupOpener.h"
#include "meta/SplashScene.h"
#include "presentation/Transition.h"

using namespace pv;

namespace
{
// The folder sits beside the executable named by PLUMVALE_EXE. Creating it again when it exists
// does no harm.
std::string PicturePath(const std::string& name)
{
    const auto folder = std::filesystem::path(PLUMVALE_EXE).parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// Runs one more frame itself, so a picture shows the frame after those the caller has stepped. A
// failed ASSERT leaves only this function; the calling test goes on.
void Shoot(Engine& e, const std::string& name)
{
    auto renderer = SdlRenderer::Offscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    e.renderer = renderer.get();
    e.Step();
    // The engine only borrows the renderer, so its pointer is cleared before the local owner
    // destroys it.
    e.renderer = nullptr;
    EXPECT_TRUE(renderer->SavePng(PicturePath(name)));
}

// A dialog with every part of the toolkit.
GameObject* SampleDialog()
{
    GameObject* d = Dialogs::MakeDialog("SamplePopup", {600, 780});
    Dialogs::Title(d, "Level 12");
    Dialogs::CloseButton(d);
    Dialogs::Label(d, "Collect the treats before your moves run out!", {0, 250, 0}, 36, LabelStyle::Body, 480);
    for (int k = 0; k < 3; ++k)
    {
        // Places the three at x = -170, 0 and 170; their labels read 10, 15 and 20.
        const Vector3 at{(k - 1) * 170.0f, 100, 0};
        Dialogs::ImageSlot(d, "Target", SplashScene::TreatPicture(k + 1), at, {140, 140});
        Dialogs::Label(d, std::to_string(10 + 5 * k), at + Vector3{0, -95, 0}, 44, LabelStyle::Number);
    }
    Dialogs::SoundSwitch(d, {-110, -110, 0}, 100);
    Dialogs::Label(d, "Sound", {-110, -200, 0}, 34, LabelStyle::Heading);
    Dialogs::MusicSwitch(d, {110, -110, 0}, 100);
    Dialogs::Label(d, "Music", {110, -200, 0}, 34, LabelStyle::Heading);
    Dialogs::Button(d, "Play", "Play", {0, -300, 0}, {340, 116}, ButtonColor::Green);
    return d;
}
} // namespace

TEST(Pictures, StartScreenDialogAndTransition)
{
    Transition::RegisterTemplates();
    Templates::Register("Prefabs/Test/SamplePopup", SampleDialog);
    SceneManager::Register("picture-start", [] { SplashScene::Build("picture-start"); });
    Engine e;
    e.LoadSceneNow("picture-start");
    e.Steps(30);
    Shoot(e, "start.png");

    auto* opener = GameObject::Create("Opener")->AddComponent<PopupOpener>();
    opener->popupPrefab = "Prefabs/Test/SamplePopup";
    GameObject* dialog = opener->OpenPopup();
    // Long enough for the dialog to finish opening.
    e.Steps(40);
    Shoot(e, "dialog.png");
    dialog->FindChild("Play")->GetComponent<AnimatedButton>()->Press();
    // With the frame in Shoot this is four frames after the press, before the six that the
    // button's action takes, so the button is caught pressed.
    e.Steps(3);
    Shoot(e, "dialog_pressed.png");

    Transition::LoadLevel("picture-start", 1.0f, Color::Rgb8(58, 26, 40));
    // Frame 16 of the 30 in the first half, with the cover a little over half opaque.
    e.Steps(15);
    Shoot(e, "transition.png");
    // 15 + 1 + 13 + 1 = 30 frames, so this picture falls on full cover.
    e.Steps(13);
    Shoot(e, "loading.png");
}
