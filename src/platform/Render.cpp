// Render.cpp: the draw list (world sorted by layer and order, then the canvases in tree order)
// and the UI hit test, which walks the same order backwards.
#include "platform/Render.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"

namespace pv
{

static std::vector<std::string>& LayerNames()
{
    static std::vector<std::string> names{"Default"};
    return names;
}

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
    return 0;
}

SpriteRenderer::SpriteRenderer() { receivesUpdates = false; }
SpriteMask::SpriteMask() { receivesUpdates = false; }
void SpriteMask::Awake()
{
    Engine::Current().masks.push_back(this);
}
void SpriteMask::OnDestroy()
{
    auto& list = Engine::Current().masks;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
Image::Image() { receivesUpdates = false; }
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
    if (!Engine::Current().mainCamera) Engine::Current().mainCamera = this;
}

void Camera::OnDestroy()
{
    if (Engine::Current().mainCamera == this) Engine::Current().mainCamera = nullptr;
}

Camera* Camera::main() { return Engine::Current().mainCamera; }

Vector3 Camera::ReferenceToWorld(Vector2 ref) const
{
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

struct Builder
{
    const Camera* camera;
    std::vector<Rect> masks; // reference units, top-left corner
    DrawList* out = nullptr;
    std::vector<WorldItem> world;
    std::vector<std::pair<int, std::vector<DrawCommand>>> canvases; // sorting order, commands
    int sequence = 0;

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
            ref = camera ? camera->WorldToReference(p) : Vector2{kReferenceWidth / 2 + p.x * 80, kReferenceHeight / 2 - p.y * 80};
            k = camera ? camera->ReferencePerUnit() : 80;
        }
        d.cx = ref.x;
        d.cy = ref.y;
        d.w = size.x * std::fabs(s.x) * k;
        d.h = size.y * std::fabs(s.y) * k;
        d.rotation = -o->WorldRotation();
        if (s.x < 0) d.flipX = !d.flipX;
    }

    void Visit(const GameObject* o, std::vector<DrawCommand>* canvas)
    {
        if (!o->activeSelf()) return;
        std::vector<DrawCommand>* target = canvas;
        for (auto& c : o->Components())
        {
            if (!c->enabled) continue;
            if (auto* cv = ComponentAs<Canvas>(c.get()))
            {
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
                d.picture = &s->picture;
                d.color = s->color;
                d.flipX = s->flipX;
                Place(d, o, s->size, ui);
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
                Emit(d, ui ? target : nullptr, 0, 0);
            }
            else if (auto* ps = ComponentAs<ParticleSystem>(c.get()))
            {
                const int layer = SortingLayers::IndexOf(ps->sortingLayer);
                const float k = camera ? camera->ReferencePerUnit() : 80;
                for (const auto& p : ps->Live())
                {
                    const Emitter& em = ps->emitters[static_cast<size_t>(p.emitter)];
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
    out.clips.clear();
    b.CollectMasks(e.masks);
    for (auto& r : e.world.Roots()) b.Visit(r.get(), nullptr);
    std::stable_sort(b.world.begin(), b.world.end(), [](const WorldItem& x, const WorldItem& y) {
        if (x.layer != y.layer) return x.layer < y.layer;
        return x.order < y.order;
    });
    std::stable_sort(b.canvases.begin(), b.canvases.end(), [](auto& x, auto& y) { return x.first < y.first; });
    out.clear = b.camera ? b.camera->backgroundColor : Color::black();
    out.commands.clear();
    const auto& names = LayerNames();
    const auto first = std::find(names.begin(), names.end(), FirstAboveInterface());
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

// The topmost hit so far: the highest canvas order, and within it the latest in tree order.
struct Hit
{
    int canvasOrder = 0;
    int sequence = 0;
    GameObject* object = nullptr;
};

void CollectHits(GameObject* o, Vector2 ui, bool inCanvas, int canvasOrder, int& sequence, Hit& top)
{
    if (!o->activeSelf()) return;
    // The object's first canvas and first image, in one pass over its components.
    Canvas* cv = nullptr;
    Image* im = nullptr;
    for (auto& c : o->Components())
    {
        if (!cv) cv = ComponentAs<Canvas>(c.get());
        if (!im) im = ComponentAs<Image>(c.get());
    }
    if (!inCanvas && cv && cv->enabled)
    {
        inCanvas = true;
        canvasOrder = cv->sortingOrder;
    }
    // A later hit is above an earlier one unless its canvas is drawn below.
    if (inCanvas && im && im->enabled && im->raycastTarget && (!top.object || canvasOrder >= top.canvasOrder))
    {
        const Vector3 p = o->Position();
        const Vector3 s = o->LossyScale();
        const float w = im->size.x * std::fabs(s.x), h = im->size.y * std::fabs(s.y);
        if (w > 0 && h > 0 && Rect{p.x - w / 2, p.y - h / 2, w, h}.Contains(ui))
            top = {canvasOrder, sequence, o};
    }
    ++sequence;
    for (auto& ch : o->Children()) CollectHits(ch.get(), ui, inCanvas, canvasOrder, sequence, top);
}

// Where an object stands in the depth-first order of the tree: its sibling indices from the root.
void TreePath(const GameObject* o, std::vector<int>& path)
{
    path.clear();
    for (; o; o = o->Parent()) path.push_back(o->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}

struct Top
{
    std::vector<int> path;
    GameObject* object;
    bool operator<(const Top& o) const { return path != o.path ? path < o.path : object < o.object; }
};

} // namespace

GameObject* UiHitTest(Vector2 ui)
{
    // Only the subtrees of the outermost active canvases can be hit: visit those, in tree order,
    // rather than the whole scene. The list is kept from call to call (no allocation a press).
    static std::vector<Top>& tops = *new std::vector<Top>();
    size_t count = 0;
    for (Canvas* cv : Engine::Current().canvases)
    {
        GameObject* o = cv->gameObject;
        if (!cv->enabled || !o || !o->ActiveInHierarchy()) continue;
        bool nested = false;
        for (const GameObject* up = o->Parent(); up && !nested; up = up->Parent())
            if (const Canvas* outer = up->GetComponent<Canvas>(); outer && outer->enabled) nested = true;
        if (nested) continue;
        if (count == tops.size()) tops.emplace_back();
        tops[count++].object = o;
    }
    if (count > 1)
    {
        for (size_t k = 0; k < count; ++k) TreePath(tops[k].object, tops[k].path);
        std::sort(tops.begin(), tops.begin() + static_cast<std::ptrdiff_t>(count));
    }
    Hit top;
    int sequence = 0;
    for (size_t k = 0; k < count; ++k) CollectHits(tops[k].object, ui, false, 0, sequence, top);
    return top.object;
}

} // namespace pv
