// SplashScene.cpp: the start screen's buttons and its objects.
#include "meta/SplashScene.h"

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Tween.h"
#include "presentation/AnimatedButton.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/Dialogs.h"
#include "presentation/SceneTransition.h"
#include "services/AdmobManager.h"
#include "services/Services.h"
#include "vocabulary/Configure.h"
#include "vocabulary/SettingsKeys.h"
#include "vocabulary/StoreLinks.h"

using namespace pv;

// The music object is made in Build; without one the screen simply starts silent.
void SplashScene::Start()
{
    if (BackgroundMusic::Instance) BackgroundMusic::Instance->FadeIn();
}

// The first tap does its work in order: it clears the replay setting and asks for the banner
// before the scene change is started.
void SplashScene::TouchStartClick()
{
    if (started) return;
    started = true;
    PlayerPrefs::SetInt(SettingsKeys::REPLAY, 0);
    if (AdmobManager::instance) AdmobManager::instance->ShowBanner();
    if (SceneTransition* t = transition.Get()) t->PerformTransition();
}

// Colours 1 to 5 have their own case; 6 and every other number give the sixth piece, so the result
// is always a picture.
std::string SplashScene::TreatPicture(int color)
{
    switch (color)
    {
        case 1: return Configure::Cookie1();
        case 2: return Configure::Cookie2();
        case 3: return Configure::Cookie3();
        case 4: return Configure::Cookie4();
        case 5: return Configure::Cookie5();
        default: return Configure::Cookie6();
    }
}

void SplashScene::more() { Services::Links().Open(StoreLinks::DeveloperPage()); }

// Places the camera, the canvas and the scene object first, then draws from back to front:
// background, title, pieces, prompt and the extra button.
void SplashScene::Build(const std::string& nextScene)
{
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->backgroundColor = Color::Rgb8(255, 214, 186);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();

    GameObject* scene = GameObject::Create("SplashScene");
    auto* splash = scene->AddComponent<SplashScene>();
    auto* transition = scene->AddComponent<SceneTransition>();
    transition->scene = nextScene;
    splash->transition = Handle<SceneTransition>(transition);
    // The listeners below hold this handle and look the screen up at each tap, so a tap after it
    // has gone does nothing.
    Handle<SplashScene> self(splash);
    // After the screen, so its fade-in sets the volume before the loop starts.
    BackgroundMusic::Make();

    // The whole screen is the start button; the buttons drawn over it take their own taps.
    GameObject* background = GameObject::Create("Background", canvas);
    auto* image = background->AddComponent<Image>();
    image->picture = BackgroundPicture();
    image->size = {kReferenceWidth, kReferenceHeight};
    background->AddComponent<AnimatedButton>()->AddListener([self] {
        if (SplashScene* s = self.Get()) s->TouchStartClick();
    });

    GameObject* title = GameObject::Create("Title", canvas);
    title->localPosition = {0, 300, 0};
    auto* art = title->AddComponent<Image>();
    art->picture = TitlePicture();
    art->size = {654, 404};
    // The title takes no taps, so a tap on it reaches the start button behind; the pieces below do
    // the same.
    art->raycastTarget = false;
    // Rises by 14 and sinks back, 1.6 seconds each way, without end.
    Tweens::MoveBy(title, {0, 14, 0}, 1.6f).SetEase(Ease::EaseInOutSine).SetLoops(-1, LoopType::PingPong);

    GameObject* tagline = Dialogs::Label(canvas, "a sweet bakery puzzle", {0, 70, 0}, 44, LabelStyle::Title);
    tagline->name = "Tagline";
    tagline->GetComponent<Text>()->outlineColor = Color::Rgb8(143, 36, 119);

    // Six pieces, one of each colour, bobbing on an arch between the title and the prompt.
    for (int k = 0; k < 6; ++k)
    {
        // Runs evenly from -1 at the left piece to 1 at the right one: k = 0 gives -1, k = 2 gives
        // -0.2, k = 5 gives 1.
        const float u = (k - 2.5f) / 2.5f;
        GameObject* treat = GameObject::Create("Piece", canvas);
        // A parabola: the outer pieces are at x = -270 and 270 with y = -150, while k = 2 is at x
        // = -54 and y = -102.
        treat->localPosition = {u * 270, -150 + 50 * (1 - u * u), 0};
        // The tilt runs from 12 at the left end to -12 at the right, following the arch.
        treat->localRotation = -u * 12;
        auto* picture = treat->AddComponent<Image>();
        picture->picture = TreatPicture(k + 1);
        picture->size = {124, 124};
        picture->raycastTarget = false;
        // Each piece starts 0.17 seconds after its neighbour, the last one after 0.85, so the
        // bobbing travels along the arch as a wave.
        Tweens::MoveBy(treat, {0, 18, 0}, 1.1f).SetEase(Ease::EaseInOutSine).SetDelay(0.17f * k).SetLoops(-1, LoopType::PingPong);
    }

    GameObject* prompt = Dialogs::Label(canvas, "Tap to start", {0, -330, 0}, 72, LabelStyle::Title);
    prompt->name = "TapToStart";
    prompt->GetComponent<Text>()->outlineColor = Color::Rgb8(91, 26, 72);
    Tweens::ScaleTo(prompt, {1.1f, 1.1f, 1}, 0.9f).SetEase(Ease::EaseInOutSine).SetLoops(-1, LoopType::PingPong);

    // Clear of the banner advert along the bottom of the screen.
    AnimatedButton* moreButton = Dialogs::Button(canvas, "MoreButton", "More games", {0, -470, 0}, {330, 104}, ButtonColor::Orange);
    moreButton->AddListener([self] {
        if (SplashScene* s = self.Get()) s->more();
    });
}
