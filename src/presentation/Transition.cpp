// Transition.cpp: the transition layer, the fade routine and the loading picture's template.
#include "presentation/Transition.h"

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scenes.h"
#include "platform/Tween.h"
#include "presentation/Dialogs.h"
#include "vocabulary/Configure.h"

using namespace pv;

// Fades a full-screen colour and a loading picture in, loads the scene at the midpoint and fades
// them out, all from one coroutine on an object made for that transition. The layer that carries
// them is shared by successive transitions, while the objects made on it are destroyed at the end
// of each. The loading picture's template must be registered before the first LoadLevel, because
// Fade instantiates it by name.
Handle<GameObject> Transition::m_canvas;

// Above every other layer of the game.
static constexpr int kTransitionLayerOrder = 1 << 20;

static GameObject* TransitionLayer()
{
    if (!Transition::m_canvas)
    {
        GameObject* layer = GameObject::Create("TransitionCanvas");
        layer->AddComponent<Canvas>()->sortingOrder = kTransitionLayerOrder;
        // LoadScene runs in the middle of Fade, so the layer has to outlive the old scene, or the
        // coroutine's own object and both pictures would go with it.
        DontDestroyOnLoad(layer);
        Transition::m_canvas = Handle<GameObject>(layer);
    }
    return Transition::m_canvas.Get();
}

void Transition::LoadLevel(const std::string& level, float duration, Color color)
{
    GameObject* layer = TransitionLayer();
    Log::Write(level + "loadlevel");
    GameObject* o = GameObject::Create("Transition", layer);
    o->SetAsLastSibling();
    auto* transition = o->AddComponent<Transition>();
    transition->StartCoroutine(transition->Fade(level, duration, color));
}

// The level name is taken by value because the coroutine runs on after LoadLevel has returned,
// when a reference to the caller's string could dangle.
Routine Transition::Fade(std::string level, float duration, Color color)
{
    GameObject* layer = m_canvas.Get();
    GameObject* overlay = GameObject::Create("Background Layer", layer);
    overlay->SetAsFirstSibling();
    auto* image = overlay->AddComponent<Image>();
    image->picture = kSolidPicture;
    image->color = color.WithAlpha(0);
    // A little larger than the screen, so no edge shows while the picture is fitted to a window.
    image->size = {kReferenceWidth + 8, kReferenceHeight + 8};
    m_overlay = Handle<GameObject>(overlay);

    GameObject* loading = Templates::Instantiate(Configure::LoadingImage(), layer);
    if (auto* picture = loading->GetComponentInChildren<Image>()) picture->picture = "Loading/loading_0";
    loading->SetSiblingIndex(overlay->GetSiblingIndex() + 1);
    SetAlphaInChildren(loading, 0);
    Handle<GameObject> picture(loading);

    // Both objects are looked up through their handles at each call, so one that has gone away
    // between frames is skipped.
    auto show = [&](float alpha) {
        if (GameObject* o = m_overlay.Get()) SetAlpha(o, alpha);
        if (GameObject* o = picture.Get()) SetAlphaInChildren(o, alpha);
    };
    const float half = duration / 2;
    // The clamp absorbs the last frame's overshoot: with a duration of 1, half is 0.5, and a t of
    // 0.58 gives 1.16, shown as 1. A duration of 0 skips both loops, so nothing is divided by
    // zero.
    for (float t = 0; t < half;)
    {
        co_await WaitEndOfFrame();
        t += Time::deltaTime();
        show(Clamp01(t / half));
    }
    SceneManager::LoadScene(level);
    for (float t = 0; t < half;)
    {
        co_await WaitEndOfFrame();
        t += Time::deltaTime();
        show(1 - Clamp01(t / half));
    }
    show(0);
    Destroy(m_overlay.Get());
    Destroy(picture.Get());
    // Destroyed last, because this object runs the coroutine.
    Destroy(gameObject);
}

void Transition::RegisterTemplates()
{
    Templates::Register(Configure::LoadingImage(), [] {
        GameObject* root = GameObject::Create("Loading Image");
        root->localPosition = {0, 40, 0};
        GameObject* cookie = GameObject::Create("Picture", root);
        auto* image = cookie->AddComponent<Image>();
        image->picture = "Loading/loading_0";
        image->size = {230, 230};
        image->raycastTarget = false;
        // The cookie turns slowly while the next screen is made.
        Tweens::RotateBy(cookie, -360, 2.4f).SetLoops(-1);
        Dialogs::Label(root, "Loading...", {0, -175, 0}, 46, LabelStyle::Number)->name = "Text";
        return root;
    });
}
