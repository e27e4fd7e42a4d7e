// Placeholders.cpp: the map as a simple screen until its subsystem fills it.
#include "app/Placeholders.h"

#include "app/Game.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "presentation/BackgroundMusic.h"
#include "presentation/SplashScene.h"

using namespace pv;

namespace plumvale
{

namespace
{

// Puts up a plain screen made of a camera, a canvas, a background picture and two labels, and
// waits for a tap or the back key. Registration ties the start scene to SplashScene, which is
// given the map's name, and the map scene to Screen. Screen makes the objects and hands the next
// scene and the back key choice to this component, whose Update acts on them.
class TapToContinue : public Component
{
public:
    std::string next;
    bool quitOnBack = false;
    void Update() override
    {
        if (!next.empty() && Input::GetMouseButtonUp()) SceneManager::LoadScene(next);
        if (quitOnBack && Input::GetBackKeyDown()) Application::Quit();
    }
};

GameObject* MakeCamera()
{
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    return cam;
}

GameObject* MakeCanvas()
{
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    return canvas;
}

GameObject* Label(GameObject* parent, const std::string& text, Vector3 at, float size, Color color)
{
    GameObject* o = GameObject::Create("Label", parent);
    o->localPosition = at;
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->outlineColor = Color::Rgb8(92, 44, 24);
    // Scaled with the text: size 110 gets an outline of 8.8, size 44 one of 3.52.
    t->outlineWidth = size * 0.08f;
    return o;
}

// An empty next turns the tap off, which is how the map registration uses it: there the back key
// alone is acted on.
void Screen(const char* background, const std::string& title, const std::string& subtitle, const std::string& next, bool quitOnBack)
{
    MakeLongLivedObjects();
    BackgroundMusic::Make(); // every scene has its music object, which the music switch finds
    MakeCamera();
    GameObject* canvas = MakeCanvas();
    GameObject* bg = GameObject::Create("Background", canvas);
    auto* img = bg->AddComponent<Image>();
    img->picture = background;
    img->size = {kReferenceWidth, kReferenceHeight};
    // The tap is read from Input and not from this picture, which covers the whole reference area
    // and so stays out of pointer hits.
    img->raycastTarget = false;
    Label(canvas, title, {0, 180, 0}, 110, Color::Rgb8(255, 246, 232));
    Label(canvas, subtitle, {0, -360, 0}, 44, Color::Rgb8(255, 238, 214));
    GameObject* flow = GameObject::Create("SceneFlow");
    auto* tap = flow->AddComponent<TapToContinue>();
    tap->next = next;
    tap->quitOnBack = quitOnBack;
}

} // namespace

void RegisterPlaceholderScenes()
{
    SceneManager::Register(kStartScene, [] {
        MakeLongLivedObjects();
        SplashScene::Build(kMapScene);
    });
    SceneManager::Register(kMapScene, [] { Screen("Backgrounds/map", "Level map", "Back to quit", "", true); });
}

} // namespace plumvale
