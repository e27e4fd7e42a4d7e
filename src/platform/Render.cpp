// Render.cpp: the draw list (world sorted by layer and order, then the canvases in tree order)
// and the UI hit test over the engine's list of images.
#include "platform/Render.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"

namespace pv
{

// A layer's place in this list is its rank: BuildDrawList draws lower indices first.
static std::vector<std::string>& LayerNames()
{
    static std::vector<std::string> names{"Default"};
    return names;
}

// The first layer drawn over the canvases. A name that matches no layer leaves all world drawing
// beneath them.
static std::string& FirstAboveInterface()
{
    static std::string name;
    return name;
}

void SortingLayers::Set(std::vector<std::string> names) { LayerNames() = std::move(names); }
void SortingLayers::SetFirstAboveInterface(std::string name) { FirstAboveInterface() = std::move(name); }

int SortingLayers::IndexOf(const std::string& name)
{
    const auto& names = LayerNames();
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k] == name) return static_cast<int>(k);
    // An unknown name sorts with the first layer instead of failing, so a misspelt layer shows up
    // as wrong stacking.
    return 0;
}

SpriteRenderer::SpriteRenderer() { receivesUpdates = false; }
SpriteMask::SpriteMask() { receivesUpdates = false; }
void SpriteMask::Awake()
{
    // The engine's list holds plain pointers that CollectMasks follows, so OnDestroy has to take
    // the mask out again.
    Engine::Current().masks.push_back(this);
}
void SpriteMask::OnDestroy()
{
    auto& list = Engine::Current().masks;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
Image::Image()
{
    // Unlike masks and canvases, an image joins its list on construction. It remembers its slot so
    // that leaving needs no search, and the callback updates the slot when the list moves it.
    receivesUpdates = false;
    Engine& e = Engine::Current();
    // As the touch areas: a removed image leaves a hole, closed once they are half the list.
    slot = JoinList(e.images, e.imageHoles, this, [](Image& im, size_t at) { im.slot = at; });
}

Image::~Image()
{
    // An image may outlive the engine; with none current there is no list left to leave.
    if (Engine::HasCurrent()) LeaveList(Engine::Current().images, Engine::Current().imageHoles, slot, this);
}
Text::Text() { receivesUpdates = false; }
Canvas::Canvas() { receivesUpdates = false; }

void Canvas::Awake() { Engine::Current().canvases.push_back(this); }

void Canvas::OnDestroy()
{
    auto& list = Engine::Current().canvases;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
Camera::Camera() { receivesUpdates = false; }

void Camera::Awake()
{
    // The first camera to awake stays the main one; later ones do not replace it.
    if (!Engine::Current().mainCamera) Engine::Current().mainCamera = this;
}

void Camera::OnDestroy()
{
    // No other camera is promoted here. Until another one awakes there is no main camera, and
    // Builder falls back to a fixed view.
    if (Engine::Current().mainCamera == this) Engine::Current().mainCamera = nullptr;
}

Camera* Camera::main() { return Engine::Current().mainCamera; }

Vector3 Camera::ReferenceToWorld(Vector2 ref) const
{
    // Undoes WorldToReference for x and y, with z set to 0. Reference y runs down and world y up,
    // hence the swapped subtraction: at 80 reference units per world unit, a point 160 right of
    // and 80 above the centre is the camera's position plus (2, 1).
    const float k = 1.0f / ReferencePerUnit();
    const Vector3 c = gameObject->Position();
    return {c.x + (ref.x - kReferenceWidth / 2) * k, c.y + (kReferenceHeight / 2 - ref.y) * k, 0};
}

Vector2 Camera::WorldToReference(Vector3 world) const
{
    const float k = ReferencePerUnit();
    const Vector3 c = gameObject->Position();
    return {kReferenceWidth / 2 + (world.x - c.x) * k, kReferenceHeight / 2 - (world.y - c.y) * k};
}

// Reads one component, looking for a sprite, then an image, then a text; an object with none of
// them counts as opaque. SetAlpha writes to all of them, so the two agree after a SetAlpha.
float GetAlpha(const GameObject* o)
{
    if (auto* s = o->GetComponent<SpriteRenderer>()) return s->color.a;
    if (auto* i = o->GetComponent<Image>()) return i->color.a;
    if (auto* t = o->GetComponent<Text>()) return t->color.a;
    return 1;
}

void SetAlpha(GameObject* o, float alpha)
{
    for (auto& c : o->Components())
    {
        if (auto* s = ComponentAs<SpriteRenderer>(c.get())) s->color.a = alpha;
        else if (auto* i = ComponentAs<Image>(c.get())) i->color.a = alpha;
        else if (auto* t = ComponentAs<Text>(c.get()))
        {
            t->color.a = alpha;
            // By width, not by the outline's alpha, so an outline faded out comes back.
            if (t->outlineWidth > 0) t->outlineColor.a = alpha;
        }
    }
}

// Writes the same absolute alpha through the whole subtree, inactive objects included; differences
// in alpha between the children are lost.
void SetAlphaInChildren(GameObject* o, float alpha)
{
    SetAlpha(o, alpha);
    for (auto& ch : o->Children()) SetAlphaInChildren(ch.get(), alpha);
}

namespace
{

struct WorldItem
{
    int layer;
    int order;
    int sequence;
    DrawCommand cmd;
};

// Gathers one frame's commands. CollectMasks must run before Visit, because Clip tests sprites
// against the finished mask list, and camera and out must be set before either.
struct Builder
{
    const Camera* camera;
    std::vector<Rect> masks; // reference units, top-left corner
    DrawList* out = nullptr;
    std::vector<WorldItem> world;
    std::vector<std::pair<int, std::vector<DrawCommand>>> canvases; // sorting order, commands
    int sequence = 0;

    // Fills in the centre, size and turn in reference units. The scale's sign is dropped from the
    // size and a negative x scale toggles flipX instead: a 1 by 1 sprite with x scale -2 at 80
    // units per world unit is 160 wide and mirrored, or unmirrored if it was flipped already.
    void Place(DrawCommand& d, const GameObject* o, Vector2 size, bool ui)
    {
        const Vector3 p = o->Position();
        const Vector3 s = o->LossyScale();
        Vector2 ref;
        float k;
        if (ui)
        {
            ref = UiToReference({p.x, p.y});
            k = 1;
        }
        else
        {
            // Without a camera the world origin sits at the centre of the view, at 80 reference
            // units per world unit.
            ref = camera ? camera->WorldToReference(p) : Vector2{kReferenceWidth / 2 + p.x * 80, kReferenceHeight / 2 - p.y * 80};
            k = camera ? camera->ReferencePerUnit() : 80;
        }
        d.cx = ref.x;
        d.cy = ref.y;
        d.w = size.x * std::fabs(s.x) * k;
        d.h = size.y * std::fabs(s.y) * k;
        // The sign turns because reference y points down.
        d.rotation = -o->WorldRotation();
        if (s.x < 0) d.flipX = !d.flipX;
    }

    void Visit(const GameObject* o, std::vector<DrawCommand>* canvas)
    {
        // An inactive object hides its whole subtree, whereas a disabled component is skipped on
        // its own and the children are still visited.
        if (!o->activeSelf()) return;
        std::vector<DrawCommand>* target = canvas;
        for (auto& c : o->Components())
        {
            if (!c->enabled) continue;
            if (auto* cv = ComponentAs<Canvas>(c.get()))
            {
                // Only the outermost canvas opens a command list; a nested one draws into it, and
                // its own sorting order has no effect. This also keeps target valid: another
                // push_back during the walk of this subtree could move the vector's elements.
                if (!canvas)
                {
                    canvases.push_back({cv->sortingOrder, {}});
                    target = &canvases.back().second;
                }
            }
        }
        const bool ui = target != nullptr;
        for (auto& c : o->Components())
        {
            if (!c->enabled) continue;
            if (auto* s = ComponentAs<SpriteRenderer>(c.get()))
            {
                if (s->picture.empty() || s->color.a <= 0) continue;
                DrawCommand d;
                // The command borrows the component's string, as it does for images, emitters and
                // texts, so the draw list must be used before those components change or go away.
                d.picture = &s->picture;
                d.color = s->color;
                d.flipX = s->flipX;
                Place(d, o, s->size, ui);
                // Masks are world things: under a canvas the flag is ignored and the sprite is
                // drawn whole.
                if (s->visibleInsideMask && !ui && !Clip(d)) continue;
                Emit(d, ui ? target : nullptr, SortingLayers::IndexOf(s->sortingLayer), s->sortingOrder);
            }
            else if (auto* im = ComponentAs<Image>(c.get()))
            {
                if (im->color.a <= 0 || (im->fillMethod != FillMethod::None && im->fillAmount <= 0)) continue;
                DrawCommand d;
                d.picture = &im->picture;
                d.color = im->color;
                d.fillMethod = im->fillMethod;
                d.fillAmount = im->fillAmount;
                d.fillOrigin = im->fillOrigin;
                Place(d, o, im->size, ui);
                // An image outside any canvas joins the world at layer 0, order 0.
                Emit(d, ui ? target : nullptr, 0, 0);
            }
            else if (auto* ps = ComponentAs<ParticleSystem>(c.get()))
            {
                const int layer = SortingLayers::IndexOf(ps->sortingLayer);
                const float k = camera ? camera->ReferencePerUnit() : 80;
                // Particles carry their own world positions, so Place is not used, and they go to
                // the world list even when their object is under a canvas.
                for (const auto& p : ps->Live())
                {
                    const Emitter& em = ps->emitters[static_cast<size_t>(p.emitter)];
                    // A life of 0 counts as finished, which avoids dividing by it. Halfway through
                    // its life, with an endScale of 0.3, a particle is drawn at 0.65 of its size.
                    const float t = p.life > 0 ? Clamp01(p.age / p.life) : 1;
                    DrawCommand d;
                    d.picture = &em.picture;
                    d.color = {Lerp(em.startColor.r, em.endColor.r, t), Lerp(em.startColor.g, em.endColor.g, t),
                               Lerp(em.startColor.b, em.endColor.b, t), Lerp(em.startColor.a, em.endColor.a, t)};
                    const Vector2 ref = camera ? camera->WorldToReference(p.position)
                                               : Vector2{kReferenceWidth / 2 + p.position.x * 80, kReferenceHeight / 2 - p.position.y * 80};
                    const float size = p.size * Lerp(1, em.endScale, t) * k;
                    d.cx = ref.x;
                    d.cy = ref.y;
                    d.w = d.h = size;
                    d.rotation = -p.rotation;
                    Emit(d, nullptr, layer, ps->sortingOrder);
                }
            }
            else if (auto* t = ComponentAs<Text>(c.get()))
            {
                if (t->text.empty() || t->color.a <= 0) continue;
                DrawCommand d;
                d.kind = DrawCommand::Kind::Label;
                d.text = &t->text;
                d.color = t->color;
                d.align = t->align;
                d.bold = t->bold;
                d.bestFit = t->bestFit;
                d.outlineColor = t->outlineColor;
                Place(d, o, {t->maxWidth, t->fontSize}, ui);
                // Recovers the total vertical scale from the placed height, so that the limits and
                // the outline grow with the letters: font size 0.5 placed at 40 gives 80, and a
                // maxWidth of 3 becomes 240. A font size of 0 divides by 1 and gives 0.
                const float k = d.h / (t->fontSize > 0 ? t->fontSize : 1);
                d.fontSize = d.h;
                d.maxWidth = t->maxWidth * k;
                d.maxHeight = t->maxHeight * k;
                d.outlineWidth = t->outlineWidth * k;
                Emit(d, ui ? target : nullptr, SortingLayers::IndexOf(t->sortingLayer), t->sortingOrder);
            }
        }
        for (auto& ch : o->Children()) Visit(ch.get(), target);
    }

    // Finds the masks a masked sprite overlaps; false when it overlaps none (nothing to draw).
    bool Clip(DrawCommand& d)
    {
        d.masked = true;
        // The command refers to a run in the shared clips list, so its masks must be appended
        // together. A sprite that overlaps none adds nothing. The boxes are compared unrotated,
        // and merely touching edges do not count as overlap.
        d.clipBegin = static_cast<int>(out->clips.size());
        const float x0 = d.cx - d.w / 2, x1 = d.cx + d.w / 2, y0 = d.cy - d.h / 2, y1 = d.cy + d.h / 2;
        for (const Rect& m : masks)
            if (m.x < x1 && m.x + m.w > x0 && m.y < y1 && m.y + m.h > y0) out->clips.push_back(m);
        d.clipCount = static_cast<int>(out->clips.size()) - d.clipBegin;
        return d.clipCount > 0;
    }

    void CollectMasks(const std::vector<SpriteMask*>& all)
    {
        for (const SpriteMask* m : all)
        {
            if (!m->enabled || !m->gameObject->ActiveInHierarchy()) continue;
            DrawCommand d;
            // Place gives a centre; the stored rectangle starts at the top-left corner, as Clip
            // expects.
            Place(d, m->gameObject, m->size, false);
            masks.push_back({d.cx - d.w / 2, d.cy - d.h / 2, d.w, d.h});
        }
    }

    void Emit(const DrawCommand& d, std::vector<DrawCommand>* canvas, int layer, int order)
    {
        if (canvas) canvas->push_back(d);
        else world.push_back({layer, order, sequence++, d});
    }
};

} // namespace

void BuildDrawList(DrawList& out)
{
    Engine& e = Engine::Current();
    Builder b;
    b.camera = e.mainCamera;
    b.out = &out;
    // Emptied before the walk, since Clip appends to it; the commands are rebuilt only after
    // sorting.
    out.clips.clear();
    b.CollectMasks(e.masks);
    for (auto& r : e.world.Roots()) b.Visit(r.get(), nullptr);
    // A stable sort keeps tree order among equal layers and orders, so later siblings cover
    // earlier ones. The canvases below rely on the same.
    std::stable_sort(b.world.begin(), b.world.end(), [](const WorldItem& x, const WorldItem& y) {
        if (x.layer != y.layer) return x.layer < y.layer;
        return x.order < y.order;
    });
    std::stable_sort(b.canvases.begin(), b.canvases.end(), [](auto& x, auto& y) { return x.first < y.first; });
    out.clear = b.camera ? b.camera->backgroundColor : Color::black();
    out.commands.clear();
    const auto& names = LayerNames();
    const auto first = std::find(names.begin(), names.end(), FirstAboveInterface());
    // With layers Default, Pieces, Top and Top named as the first above, this is 2: layers 0 and 1
    // are drawn before the canvases and layer 2 after them.
    const int above = static_cast<int>(first - names.begin()); // names.size() when there is none
    for (auto& w : b.world)
        if (w.layer < above) out.commands.push_back(w.cmd);
    for (auto& c : b.canvases)
        for (auto& d : c.second) out.commands.push_back(d);
    for (auto& w : b.world)
        if (w.layer >= above) out.commands.push_back(w.cmd);
}

namespace
{

// Where an object stands in the depth-first order of the tree: its sibling indices from the root.
void TreePath(const GameObject* o, std::vector<int>& path)
{
    path.clear();
    for (; o; o = o->Parent()) path.push_back(o->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}

// Whether a comes before b in the depth-first order of the tree.
bool Before(const GameObject* a, const GameObject* b)
{
    // Kept between calls to reuse their memory, and never freed, so no destructor runs at exit.
    // Sharing them means Before must not run on two threads at once.
    static std::vector<int>& pa = *new std::vector<int>();
    static std::vector<int>& pb = *new std::vector<int>();
    TreePath(a, pa);
    TreePath(b, pb);
    // The comparison is lexicographic, so {0, 2} comes before {0, 2, 1}, a parent before its
    // child, and that before {0, 3}, the next sibling.
    return pa < pb;
}

// The canvas an object is drawn on: the outermost object on its chain whose first canvas is
// enabled gives the order; false when there is none (the object is not user interface).
bool CanvasOrderOf(const GameObject* o, int& order)
{
    // The climb goes on after a match, so the outermost canvas overwrites inner ones, in step with
    // how Visit picks the list to draw into.
    bool found = false;
    for (; o; o = o->Parent())
        if (const Canvas* cv = o->GetComponent<Canvas>(); cv && cv->enabled)
        {
            order = cv->sortingOrder;
            found = true;
        }
    return found;
}

} // namespace

GameObject* UiHitTest(Vector2 ui)
{
    // Only an object's first image, raycast and active, can be hit: the engine's list of images
    // holds them all, and most are not under the point. Of those that are, the topmost is drawn
    // on the canvas of the highest order, and within it the latest in tree order.
    GameObject* top = nullptr;
    int topOrder = 0;
    for (Image* im : Engine::Current().images)
    {
        // Removed images leave null holes in the list.
        if (!im || !im->enabled || !im->raycastTarget) continue;
        GameObject* o = im->gameObject;
        if (!o || !o->ActiveInHierarchy() || o->GetComponent<Image>() != im) continue;
        const Vector3 p = o->Position();
        const Vector3 s = o->LossyScale();
        const float w = im->size.x * std::fabs(s.x), h = im->size.y * std::fabs(s.y);
        // The position is the centre, and the box ignores rotation. Rect::Contains includes its
        // edges, so an image of zero size has to be ruled out separately.
        if (!(w > 0 && h > 0 && Rect{p.x - w / 2, p.y - h / 2, w, h}.Contains(ui))) continue;
        int order = 0;
        if (!CanvasOrderOf(o, order)) continue;
        // Before climbs both parent chains, so it runs only on equal orders. Canvases of equal
        // order are drawn in tree order, so the comparison holds across them too.
        if (!top || order > topOrder || (order == topOrder && Before(top, o)))
        {
            top = o;
            topOrder = order;
        }
    }
    return top;
}

} // namespace pv
