// UiObjects.cpp: a walk over the canvases in tree order, their rectangles and buttons.
#include "app/UiObjects.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/PlayRun.h"
#include "board/Board.h"
#include "board/HelpPopup.h"
#include "board/Node.h"
#include "board/Tile.h"
#include "meta/UIScrollContent.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/SdlText.h"
#include "presentation/AnimatedButton.h"
#include "presentation/Popup.h"
#include "presentation/Transition.h"

using namespace pv;
using nlohmann::json;

namespace plumvale
{

namespace
{

// Visits every active object under an enabled canvas, depth first in sibling order, with its path.
template <class F> void VisitUi(const GameObject& o, bool inCanvas, std::string& path, F& visit)
{
    // An inactive object ends the walk here for its whole subtree, so children that are active
    // themselves are skipped with it.
    if (!o.activeSelf()) return;
    // One string serves the whole walk: each level appends its name and cuts back to this length
    // at the end, so a sibling starts from the parent's path again.
    const size_t before = path.size();
    if (!path.empty()) path += '/';
    path += o.name;
    // inCanvas is passed by value, so turning it on covers this object and its descendants, never
    // its siblings or parent.
    if (!inCanvas)
        if (const Canvas* c = o.GetComponent<Canvas>(); c && c->enabled) inCanvas = true;
    if (inCanvas) visit(o, path);
    for (const auto& child : o.Children()) VisitUi(*child, inCanvas, path, visit);
    path.resize(before);
}

// The path handed to visit is the walk's own buffer and changes as soon as visit returns, so a
// visitor that keeps it must copy it.
template <class F> void ForEachUiObject(F visit)
{
    std::string path;
    for (const auto& root : Engine::Current().world.Roots()) VisitUi(*root, false, path, visit);
}

// A handler that is not an AnimatedButton counts as soon as it is enabled; only a button has the
// further interactable flag to pass.
bool Interactable(const GameObject& o)
{
    const PointerHandler* h = o.GetComponent<PointerHandler>();
    if (!h || !h->enabled) return false;
    const auto* button = dynamic_cast<const AnimatedButton*>(h);
    return !button || button->interactable;
}

// Asks the same hit test for the object's own position and accepts only this very button as the
// answer, so one whose centre is covered by another handler gives null.
AnimatedButton* ReachableButton(const GameObject& o)
{
    AnimatedButton* b = o.GetComponent<AnimatedButton>();
    if (!b || !b->IsActiveAndEnabled() || !b->interactable) return nullptr;
    const Vector3 centre = o.Position();
    return UiHandlerAt({centre.x, centre.y}) == b ? b : nullptr;
}

// Whether any dialog on a canvas (where dialogs open) passes the test.
template <class F> bool AnyDialog(F test)
{
    for (const Canvas* canvas : Engine::Current().canvases)
        for (const auto& child : canvas->gameObject->Children())
            if (child->activeSelf() && child->GetComponent<Popup>() && test(*child)) return true;
    return false;
}

double Rounded(float v)
{
    return std::round(static_cast<double>(v) * 100) / 100;
}

json RectJson(const Rect& r)
{
    return {Rounded(r.x), Rounded(r.y), Rounded(r.w), Rounded(r.h)};
}

// On the strip the player drags (the map), so it passes under whatever stands still over it.
bool Scrolls(const GameObject& o)
{
    // The search starts at the object itself, so the strip counts as scrolling too.
    for (const GameObject* up = &o; up; up = up->Parent())
        if (up->GetComponent<UIScrollContent>()) return true;
    return false;
}

// The board's playable cells on the reference screen, or nothing without a board.
std::optional<Rect> BoardRect()
{
    Board* board = PlayBoard();
    const Camera* camera = Camera::main();
    if (!board || !camera) return std::nullopt;
    // The bounds start inside out, so the first playable cell replaces all four; if no cell does,
    // x1 stays below x0 and the function returns nothing.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const float half = board->NodeSize() / 2;
    for (const Handle<Node>& n : board->nodes)
    {
        if (!n || !n->tile || n->tile->type == TILE_TYPE::NONE) continue;
        const Vector3 p = n->gameObject->TransformPoint(board->NodeLocalPosition(n->i, n->j));
        // World y points up and reference y down, so the upper left corner adds half to y and
        // gives the smallest reference y. Half is added after the transform, in world units, so
        // the cell object's scale does not affect it.
        const Vector2 a = camera->WorldToReference({p.x - half, p.y + half, 0});
        const Vector2 b = camera->WorldToReference({p.x + half, p.y - half, 0});
        x0 = std::min(x0, a.x);
        y0 = std::min(y0, a.y);
        x1 = std::max(x1, b.x);
        y1 = std::max(y1, b.y);
    }
    if (x1 < x0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

std::optional<Rect> TextExtent(const GameObject& o)
{
    const Text* t = o.GetComponent<Text>();
    if (!t || !t->enabled || t->color.a <= 0) return std::nullopt;
    // The absolute value keeps the measured size positive when the object is mirrored.
    const float k = std::fabs(o.LossyScale().y);
    const Rect ink = MeasureLabelInk(t->text, LabelBoxOf(*t, k));
    if (ink.w <= 0 || ink.h <= 0) return std::nullopt;
    const Vector3 p = o.Position();
    const Vector2 anchor = UiToReference({p.x, p.y});
    // The ink's offset is added after the anchor's conversion, so it must already be in reference
    // units with y down.
    return Rect{anchor.x + ink.x, anchor.y + ink.y, ink.w, ink.h};
}

Rect ScreenRect(const GameObject& o)
{
    const Vector3 p = o.Position(), s = o.LossyScale();
    Vector2 size;
    if (const Image* im = o.GetComponent<Image>())
        size = im->size;
    else if (const Text* t = o.GetComponent<Text>())
        size = {t->maxWidth, t->fontSize};
    // The position is taken as the rectangle's middle: a 100 x 40 picture at scale 0.5 gives 50 x
    // 20, with its corner 25 left of and 10 above the position. Only the corner is converted, so
    // the size relies on UI units and reference units being equally long.
    const float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    const Vector2 topLeft = UiToReference({p.x - w / 2, p.y + h / 2});
    return {topLeft.x, topLeft.y, w, h};
}

json DumpUi()
{
    json objects = json::array(), popups = json::array();
    ForEachUiObject(
        [&](const GameObject& o, const std::string& path)
        {
            // A tutorial overlay is a modal layer of its own, as a dialog is.
            if ((o.GetComponent<Popup>() || o.GetComponent<HelpPopup>()) && !o.IsRemoved())
                popups.push_back(o.name);
            const Text* text = o.GetComponent<Text>();
            // This return must stay after the popup check above, or a dialog root with no picture,
            // text or handler of its own would be missing from popups.
            if (!text && !o.GetComponent<Image>() && !o.GetComponent<PointerHandler>()) return;
            const Rect r = ScreenRect(o);
            json entry = {{"name", o.name}, {"path", path}};
            if (text) entry["text"] = text->text;
            entry["rect"] = RectJson(r);
            if (text)
                if (const auto ink = TextExtent(o)) entry["extent"] = RectJson(*ink);
            entry["interactable"] = Interactable(o);
            if (const Image* im = o.GetComponent<Image>(); im && im->enabled && im->raycastTarget)
                entry["raycastTarget"] = true;
            if (Scrolls(o)) entry["scrolls"] = true;
            // Turns of up to 0.01 degrees count as none, so rounding noise adds no rotation key.
            if (const float turn = o.WorldRotation(); std::fabs(turn) > 0.01f)
                entry["rotation"] = Rounded(turn);
            objects.push_back(std::move(entry));
        });
    json ui = {{"objects", std::move(objects)}, {"popups", std::move(popups)}};
    if (const auto board = BoardRect()) ui["board"] = RectJson(*board);
    return ui;
}

bool ScreenAtRest()
{
    // Any child left under the transition's layer counts as a transition still running.
    if (const GameObject* layer = Transition::m_canvas.Get(); layer && layer->ChildCount() > 0) return false;
    return !AnyDialog(
        [](const GameObject& d)
        { return std::fabs(d.localScale.x - 1) > 1e-4f || std::fabs(d.localScale.y - 1) > 1e-4f; });
}

bool DialogOpen()
{
    return AnyDialog([](const GameObject&) { return true; });
}

AnimatedButton* PressableButton(const std::string& name)
{
    AnimatedButton* found = nullptr;
    ForEachUiObject(
        [&](const GameObject& o, const std::string&)
        {
            // Testing reachability before settling on a match lets a covered button be passed over
            // for a later one of the same name. The walk itself does not stop at a match; it only
            // skips further hit tests.
            if (!found && o.name == name) found = ReachableButton(o);
        });
    return found;
}

std::vector<std::string> PressableButtonNames()
{
    std::vector<std::string> names;
    ForEachUiObject(
        [&](const GameObject& o, const std::string&)
        {
            // The linear search drops repeated names while keeping tree order, which a set would
            // lose.
            if (ReachableButton(o) && std::find(names.begin(), names.end(), o.name) == names.end())
                names.push_back(o.name);
        });
    return names;
}

} // namespace plumvale
