// Pictures of the house adverts over the start screen: the banner, the interstitial, and the
// rewarded video as it plays and once it has paid out, drawn offscreen at the window's size into
// the build folder (pictures/), to be looked at by eye.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scenes.h"
#include "platform/SdlRenderer.h"
#include "presentation/Popup.h"
#include "meta/SplashScene.h"
#include "services/AdmobManager.h"
#include "services/HouseAdNetwork.h"

using namespace pv;

namespace
{
void Shoot(Engine& e, const std::string& name)
{
    const auto folder = std::filesystem::path(PLUMVALE_EXE).parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    auto renderer = SdlRenderer::Offscreen(540, 960);
    ASSERT_NE(renderer, nullptr);
    e.renderer = renderer.get();
    e.Step();
    e.renderer = nullptr;
    EXPECT_TRUE(renderer->SavePng((folder / name).string()));
}
} // namespace

TEST(Pictures, HouseAdverts)
{
    SceneManager::Register("picture-adverts", [] { SplashScene::Build("picture-adverts"); });
    Engine e;
    e.LoadSceneNow("picture-adverts");
    auto* ads =
        GameObject::Create("AdmobManager")->AddComponent<AdmobManager>(std::make_unique<HouseAdNetwork>());
    e.Steps(70);
    Shoot(e, "advert_banner.png");

    ads->ShowAdfull(nullptr);
    e.Steps(30);
    Shoot(e, "advert_interstitial.png");
    GameObject::Find("HouseInterstitial(Clone)")->GetComponent<Popup>()->Close();
    e.Steps(40);

    ads->RequestRewardVideo(nullptr, nullptr);
    e.Steps(90);
    Shoot(e, "advert_video.png");
    e.Steps(240);
    Shoot(e, "advert_video_rewarded.png");
}
