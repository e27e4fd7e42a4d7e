// Dialogs.cpp: the toolkit's builders and the SVG of its panels, ribbons, slots and buttons.
#include "presentation/Dialogs.h"

#include <algorithm>
#include <cstdio>

#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Pictures.h"
#include "platform/Render.h"
#include "presentation/AnimatedButton.h"
#include "presentation/MusicButton.h"
#include "presentation/Popup.h"
#include "presentation/SoundButton.h"
#include "presentation/SpriteSwapper.h"

using namespace pv;

namespace
{

// The bakery palette.
constexpr const char* kChocolate = "#6e3b22";
// The same colour as kChocolate, #6e3b22, in the form the Text component takes; change the two
// together.
const Color kChocolateText = Color::Rgb8(110, 59, 34);
const Color kBodyText = Color::Rgb8(122, 74, 46);
const Color kRibbonDark = Color::Rgb8(122, 26, 48);
constexpr float kPanelShadow = Dialogs::kPanelShadow;

// The colours of one button: top and bottom are the ends of the body's gradient, outline paints
// the rim and the lip, and text outlines the label. In PaintOf, text repeats outline as a Color,
// because the SVG needs a string: #1e6a2c is 30, 106, 44.
struct ButtonPaint
{
    const char* top;
    const char* bottom;
    const char* outline;
    Color text;
};

ButtonPaint PaintOf(ButtonColor c)
{
    switch (c)
    {
        case ButtonColor::Green: return {"#a3ec74", "#41b449", "#1e6a2c", Color::Rgb8(30, 106, 44)};
        case ButtonColor::Orange: return {"#ffd36e", "#f2892e", "#8c4512", Color::Rgb8(140, 69, 18)};
        case ButtonColor::Blue: return {"#92ddff", "#3996e4", "#1b4c86", Color::Rgb8(27, 76, 134)};
        case ButtonColor::Red: return {"#ff8d96", "#e03f59", "#7c1d34", Color::Rgb8(124, 29, 52)};
        case ButtonColor::Plum: return {"#e590dc", "#9a45a3", "#4f1d55", Color::Rgb8(79, 29, 85)};
    }
    // Reached only by a value outside the enum, which is then painted green; NameOf falls back the
    // same way, so key and paint still agree.
    return PaintOf(ButtonColor::Green);
}

// These names become part of the picture keys, so each colour needs its own: two colours with one
// name would share whichever picture was registered first.
const char* NameOf(ButtonColor c)
{
    switch (c)
    {
        case ButtonColor::Green: return "green";
        case ButtonColor::Orange: return "orange";
        case ButtonColor::Blue: return "blue";
        case ButtonColor::Red: return "red";
        case ButtonColor::Plum: return "plum";
    }
    return "green";
}

// Writes numbers for both the SVG text and the picture keys with one decimal, so finer differences
// vanish: 0.08 becomes 0.1, and widths of 200.01 and 200.04 lead to the same key.
std::string N(float v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

std::string SizeKey(Vector2 size) { return N(size.x) + "x" + N(size.y); }

// The viewBox equals the size, so the drawing functions work in the picture's own units from its
// top left corner. The element is left open; each of them must append the closing tag.
std::string Open(Vector2 size)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(size.x) + "\" height=\"" + N(size.y) +
           "\" viewBox=\"0 0 " + N(size.x) + " " + N(size.y) + "\">";
}

// A vertical gradient (coordinates as percentages, which the rasteriser needs).
std::string Vertical(const std::string& id, const std::string& top, const std::string& bottom, float topOpacity = 1,
                     float bottomOpacity = 1)
{
    // The id is what a shape's fill names as url(#id), so the two must be changed together.
    return "<linearGradient id=\"" + id + "\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\"><stop offset=\"0%\" stop-color=\"" +
           top + "\" stop-opacity=\"" + N(topOpacity) + "\"/><stop offset=\"100%\" stop-color=\"" + bottom +
           "\" stop-opacity=\"" + N(bottomOpacity) + "\"/></linearGradient>";
}

std::string Rect(float x, float y, float w, float h, float r, const std::string& attributes)
{
    return "<rect x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) + "\" height=\"" + N(h) + "\" rx=\"" + N(r) +
           "\" ry=\"" + N(r) + "\" " + attributes + "/>";
}

// Draws a picture the first time its key is asked for; later calls return the key without drawing.
// The key must therefore name everything the drawing depends on: kind, size and, for buttons,
// colour. The other drawing functions ignore the colour, so the default serves them.
std::string Registered(const std::string& key, std::string (*draw)(Vector2, ButtonColor), Vector2 size,
                       ButtonColor color = ButtonColor::Green)
{
    if (!Pictures::RegisteredSvg(key)) Pictures::RegisterSvg(key, draw(size, color));
    return key;
}

std::string DrawPanel(Vector2 s, ButtonColor)
{
    // The size passed in includes the shadow's strip, which is taken off again here. A picture of
    // 600 by 652 gives a panel 640 high, and its corner radius is the smaller of 48 and 600 / 4 =
    // 150, so 48.
    const float drop = kPanelShadow, w = s.x, h = s.y - drop;
    const float r = std::min(48.0f, std::min(w, h) / 4);
    std::string svg = Open(s) + "<defs>" + Vertical("band", "#fbc980", "#d9863f") + Vertical("body", "#fffbf2", "#fae0bc") +
                      "</defs>";
    // Later shapes cover earlier ones, so the shadow comes first. It has the panel's size but lies
    // 12 lower, and only its lower edge stays visible.
    svg += Rect(0, drop, w, h, r, "fill=\"#3c1a0a\" fill-opacity=\"0.28\"");
    svg += Rect(0, 0, w, h, r, std::string("fill=\"") + kChocolate + "\"");
    // Inset by 6 on each side, which leaves the chocolate below showing as an outline. The radius
    // shrinks by the same 6 so that the corners stay parallel.
    svg += Rect(6, 6, w - 12, h - 12, r - 6, "fill=\"url(#band)\"");
    svg += Rect(9.5f, 9.5f, w - 19, h - 19, r - 9, "fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.45\" stroke-width=\"2.5\"");
    // The floor of 8 keeps the cream area's corners rounded on small panels, where r - 22 would
    // approach zero or go below it.
    svg += Rect(22, 22, w - 44, h - 44, std::max(8.0f, r - 22), "fill=\"url(#body)\" stroke=\"#c4843f\" stroke-width=\"3\"");
    svg += "</svg>";
    return svg;
}

// Builds the ribbon from back to front: tails, folds, band, highlight. Measures are mostly
// fractions of the size, so the shape scales with it; the strokes and small insets are fixed.
std::string DrawRibbon(Vector2 s, ButtonColor)
{
    const float w = s.x, h = s.y;
    const float x0 = w * 0.09f, x1 = w * 0.91f, y0 = h * 0.14f, band = h * 0.62f, arch = h * 0.1f;
    const float tail = w * 0.13f;
    // Ends with a space, so that points can be strung together in the path data.
    auto P = [](float x, float y) { return N(x) + " " + N(y) + " "; };
    std::string svg = Open(s) + "<defs>" + Vertical("band", "#ff8493", "#d5304c") + Vertical("tail", "#c93a52", "#9a2139") +
                      "</defs>";
    const std::string stroke = "stroke=\"#7a1a30\" stroke-width=\"5\" stroke-linejoin=\"round\"";
    // The tails, folded behind the band.
    svg += "<path d=\"M" + P(x0 + tail, y0 + h * 0.22f) + "L" + P(2.5f, y0 + h * 0.22f) + "L" + P(w * 0.055f, y0 + h * 0.5f) +
           "L" + P(2.5f, h - 3) + "L" + P(x0 + tail, h - 3) + "Z\" fill=\"url(#tail)\" " + stroke + "/>";
    // The left tail mirrored about the middle: x1 - tail for x0 + tail, 0.945 for 0.055. The outer
    // edge stays 2.5 inside the picture, half the stroke's width, so that the outline is not cut
    // off.
    svg += "<path d=\"M" + P(x1 - tail, y0 + h * 0.22f) + "L" + P(w - 2.5f, y0 + h * 0.22f) + "L" + P(w * 0.945f, y0 + h * 0.5f) +
           "L" + P(w - 2.5f, h - 3) + "L" + P(x1 - tail, h - 3) + "Z\" fill=\"url(#tail)\" " + stroke + "/>";
    // The folds where the band turns under.
    svg += "<path d=\"M" + P(x0, y0 + band) + "L" + P(x0 + tail * 0.75f, h - 3) + "L" + P(x0 + tail * 0.75f, y0 + band) +
           "Z\" fill=\"#5e1024\"/>";
    svg += "<path d=\"M" + P(x1, y0 + band) + "L" + P(x1 - tail * 0.75f, h - 3) + "L" + P(x1 - tail * 0.75f, y0 + band) +
           "Z\" fill=\"#5e1024\"/>";
    // The band, arched a little.
    svg += "<path d=\"M" + P(x0, y0 + arch) + "Q" + P(w / 2, y0 - arch) + P(x1, y0 + arch) + "L" + P(x1, y0 + arch + band) +
           "Q" + P(w / 2, y0 - arch + band) + P(x0, y0 + arch + band) + "Z\" fill=\"url(#band)\" " + stroke + "/>";
    // The highlight covers the upper 30% of the band and follows the same curve, moved 7 down and
    // 10 in from the ends to clear the outline. The curve's control point lies 2 * arch above its
    // ends, which lifts the middle by arch: 13 units on a ribbon 130 high.
    const float g = band * 0.3f;
    svg += "<path d=\"M" + P(x0 + 10, y0 + arch + 7) + "Q" + P(w / 2, y0 - arch + 7) + P(x1 - 10, y0 + arch + 7) + "L" +
           P(x1 - 10, y0 + arch + 7 + g) + "Q" + P(w / 2, y0 - arch + 7 + g) + P(x0 + 10, y0 + arch + 7 + g) +
           "Z\" fill=\"#ffffff\" fill-opacity=\"0.3\"/>";
    svg += "</svg>";
    return svg;
}

// Buttons sit on a lip of their outline colour that shows their depth; pressed, they sink on it.
std::string DrawButton(Vector2 s, ButtonColor color)
{
    const ButtonPaint p = PaintOf(color);
    // This must stay the same formula as LipOf, by which the labels and icons are centred on the
    // face. For a button 300 by 110 the lip is 8.8 and the face 101.2 high; r is half of that,
    // which makes the ends semicircles.
    const float lip = std::max(6.0f, s.y * 0.08f), w = s.x, h = s.y - lip, r = h / 2, in = 5;
    std::string svg = Open(s) + "<defs>" + Vertical("body", p.top, p.bottom) +
                      Vertical("gloss", "#ffffff", "#ffffff", 0.7f, 0.08f) + "</defs>";
    svg += Rect(0, lip, w, h, r, std::string("fill=\"") + p.outline + "\"");
    svg += Rect(0, 0, w, h, r, std::string("fill=\"") + p.outline + "\"");
    svg += Rect(in, in, w - 2 * in, h - 2 * in, r - in, "fill=\"url(#body)\"");
    // The gloss takes 42% of the body's height and starts gx from either side. At 300 by 110 that
    // is 38.3 high and 5 + min(25.3, 36) = 30.3 in, so it keeps clear of the round ends.
    const float gh = (h - 2 * in) * 0.42f, gx = in + std::min(r * 0.5f, w * 0.12f);
    svg += Rect(gx, in + 3, w - 2 * gx, gh, gh / 2, "fill=\"url(#gloss)\"");
    svg += "</svg>";
    return svg;
}

std::string DrawSlot(Vector2 s, ButtonColor)
{
    const float r = std::min(26.0f, std::min(s.x, s.y) / 4);
    std::string svg = Open(s) + "<defs>" + Vertical("shade", "#b9824a", "#b9824a", 0.45f, 0) + "</defs>";
    // The inset of 1.5 is half the stroke's width, so the border lies wholly inside the picture.
    svg += Rect(1.5f, 1.5f, s.x - 3, s.y - 3, r, "fill=\"#f3d5a8\" stroke=\"#c98d52\" stroke-width=\"3\"");
    // The shade is strongest at the top and fades to nothing downwards, which makes the slot look
    // sunk in.
    svg += Rect(4, 4, s.x - 8, s.y * 0.4f, r - 3, "fill=\"url(#shade)\"");
    svg += "</svg>";
    return svg;
}

// The common base of the pictures made here. Only the panel, the buttons and the close picture
// pass true for takesTaps; labels' ribbons, icons and slots pass false, so they do not become tap
// targets over what they decorate.
GameObject* MakePicture(GameObject* parent, const std::string& name, const std::string& picture, Vector3 at,
                        Vector2 size, bool takesTaps)
{
    GameObject* o = GameObject::Create(name, parent);
    o->localPosition = at;
    auto* image = o->AddComponent<Image>();
    image->picture = picture;
    image->size = size;
    image->raycastTarget = takesTaps;
    return o;
}

float LipOf(Vector2 size) { return std::max(6.0f, size.y * 0.08f); }

// The size of a dialog's panel without its shadow.
Vector2 PanelSizeOf(const GameObject* dialog)
{
    // Relies on the child name "Panel" and the picture size that MakeDialog sets: a picture 652
    // high gives back 640. A dialog without such a child is treated as 600 by 600.
    if (GameObject* panel = dialog->FindChild("Panel"))
        if (auto* image = panel->GetComponent<Image>()) return {image->size.x, image->size.y - kPanelShadow};
    return {600, 600};
}

} // namespace

GameObject* Dialogs::Picture(GameObject* parent, const std::string& name, const std::string& picture, Vector3 at,
                             Vector2 size)
{
    return MakePicture(parent, name, picture, at, size, false);
}

std::string Dialogs::PanelPicture(Vector2 size) { return Registered("#dialog/panel/" + SizeKey(size), DrawPanel, size); }
std::string Dialogs::RibbonPicture(Vector2 size) { return Registered("#dialog/ribbon/" + SizeKey(size), DrawRibbon, size); }
std::string Dialogs::SlotPicture(Vector2 size) { return Registered("#dialog/slot/" + SizeKey(size), DrawSlot, size); }
std::string Dialogs::ButtonPicture(Vector2 size, ButtonColor color)
{
    // A green button of 300 by 110 gets the key "#dialog/button/green/300.0x110.0".
    return Registered("#dialog/button/" + std::string(NameOf(color)) + "/" + SizeKey(size), DrawButton, size, color);
}

void Dialogs::AddOpenCloseAnimation(GameObject* dialog)
{
    auto* animator = dialog->GetComponent<Animator>();
    if (!animator) animator = dialog->AddComponent<Animator>();
    // Popup::Close looks for the state "Open" and plays "Close" by these names. The closing time
    // of 0.25 s must stay below the 0.5 s after which Popup::Close removes the dialog, or the
    // shrinking would be cut short.
    animator->AddState("Open", {{AnimationKey::Scale(Vector3{0, 0, 1}, {1, 1, 1}, 0.4f, Ease::EaseOutBack)}});
    animator->AddState("Close", {{AnimationKey::Scale(std::nullopt, {0, 0, 1}, 0.25f, Ease::EaseInBack)}});
    animator->AddTransition("", "Open", "Open");
    animator->AddTransition("", "Close", "Close");
}

void Dialogs::AddPressedAnimation(GameObject* button)
{
    auto* animator = button->GetComponent<Animator>();
    if (!animator) animator = button->AddComponent<Animator>();
    animator->AddState("Normal", {});
    // The press shrinks the button to 0.88 in 0.07 s, and the second key brings it back. That
    // key's last value repeats the first key's length, so change both together.
    animator->AddState("Pressed",
                       {{AnimationKey::Scale(std::nullopt, {0.88f, 0.88f, 1}, 0.07f, Ease::EaseOutQuad),
                         AnimationKey::Scale(Vector3{0.88f, 0.88f, 1}, {1, 1, 1}, 0.22f, Ease::EaseOutBack, 0.07f)}},
                       "Normal");
    animator->AddTransition("", "Pressed", "Pressed");
}

GameObject* Dialogs::MakeDialog(const std::string& name, Vector2 size)
{
    GameObject* dialog = GameObject::Create(name);
    dialog->localPosition = {0, kDialogCentreY, 0};
    dialog->AddComponent<Popup>();
    AddOpenCloseAnimation(dialog);
    // The panel's picture is taller than the panel by its shadow.
    const Vector2 picture{size.x, size.y + kPanelShadow};
    // Moved down by half the shadow, so that the panel itself, not its picture, is centred on the
    // dialog. A panel 640 high reaches from 320 to -320, with the shadow down to -332.
    MakePicture(dialog, "Panel", PanelPicture(picture), {0, -kPanelShadow / 2, 0}, picture, true);
    return dialog;
}

GameObject* Dialogs::Title(GameObject* dialog, const std::string& text)
{
    const Vector2 panel = PanelSizeOf(dialog);
    // The ribbon takes 74% of the panel's width within limits: a panel of 600 gives 444, one of
    // 400 gives 320 instead of 296, and one of 900 gives 600 instead of 666.
    const Vector2 size{std::clamp(panel.x * 0.74f, 320.0f, 600.0f), 130};
    GameObject* ribbon = MakePicture(dialog, "Title", RibbonPicture(size), {0, panel.y / 2 - 4, 0}, size, false);
    // The text is raised because the tails hang below the band, which puts the band above the
    // picture's middle. Its 70% limit keeps it within the band, which spans 82% of the width.
    Label(ribbon, text, {0, 14, 0}, 58, LabelStyle::Title, size.x * 0.7f)->name = "Text";
    return ribbon;
}

GameObject* Dialogs::Label(GameObject* parent, const std::string& text, Vector3 at, float size, LabelStyle style,
                           float maxWidth)
{
    GameObject* o = GameObject::Create("Label", parent);
    o->localPosition = at;
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->maxWidth = maxWidth;
    // Outline widths grow with the font size: a title of 58 gets about 5.2. Only Body turns bold
    // off; the other styles keep the Text component's own setting.
    switch (style)
    {
        case LabelStyle::Title:
            t->color = Color::white();
            t->outlineColor = kRibbonDark;
            t->outlineWidth = size * 0.09f;
            break;
        case LabelStyle::Heading: t->color = kChocolateText; break;
        case LabelStyle::Body:
            t->color = kBodyText;
            t->bold = false;
            break;
        case LabelStyle::Number:
            t->color = Color::Rgb8(255, 214, 92);
            t->outlineColor = Color::Rgb8(140, 69, 18);
            t->outlineWidth = size * 0.1f;
            break;
        case LabelStyle::Button:
            t->color = Color::white();
            t->outlineColor = kChocolateText;
            t->outlineWidth = size * 0.1f;
            break;
    }
    return o;
}

GameObject* Dialogs::ImageSlot(GameObject* parent, const std::string& name, const std::string& picture, Vector3 at,
                               Vector2 size)
{
    GameObject* slot = MakePicture(parent, name, SlotPicture(size), at, size, false);
    // The inner picture is 78% of the slot's size, leaving a rim of 11% on each side.
    GameObject* inner = MakePicture(slot, "Picture", picture.empty() ? kSolidPicture : picture, {0, 0, 0}, size * 0.78f, false);
    // Hides the solid picture used for an empty slot. Code that sets the real picture later must
    // raise this alpha as well, or nothing will show.
    if (picture.empty()) inner->GetComponent<Image>()->color.a = 0;
    return slot;
}

AnimatedButton* Dialogs::Button(GameObject* parent, const std::string& name, const std::string& text, Vector3 at,
                                Vector2 size, ButtonColor color)
{
    GameObject* o = MakePicture(parent, name, ButtonPicture(size, color), at, size, true);
    auto* button = o->AddComponent<AnimatedButton>();
    AddPressedAnimation(o);
    // The font follows the height up to a limit: 110 gives 50.6, and from about 113 upwards it
    // stays at 52.
    const float fontSize = std::min(size.y * 0.46f, 52.0f);
    // Half the lip upwards is the centre of the face, since the lip takes up the bottom of the
    // picture.
    GameObject* label = Label(o, text, {0, LipOf(size) / 2 + 2, 0}, fontSize, LabelStyle::Button, size.x * 0.9f);
    label->name = "Text";
    // Replaces the chocolate outline that LabelStyle::Button has just set, so this must come after
    // Label.
    label->GetComponent<Text>()->outlineColor = PaintOf(color).text;
    return button;
}

AnimatedButton* Dialogs::IconButton(GameObject* parent, const std::string& name, const std::string& icon, Vector3 at,
                                    float diameter, ButtonColor color)
{
    // The lip is added to the height to keep the face round: a diameter of 100 gives a picture 100
    // by 108, whose own lip of 8.64 leaves a face about 99.4 high.
    const Vector2 size{diameter, diameter + LipOf({diameter, diameter})};
    GameObject* o = MakePicture(parent, name, ButtonPicture(size, color), at, size, true);
    auto* button = o->AddComponent<AnimatedButton>();
    AddPressedAnimation(o);
    MakePicture(o, "Icon", icon, {0, LipOf(size) / 2, 0}, {diameter * 0.64f, diameter * 0.64f}, false);
    return button;
}

AnimatedButton* Dialogs::CloseButton(GameObject* dialog)
{
    const Vector2 panel = PanelSizeOf(dialog);
    // Measured from the dialog's centre: on a panel of 600 by 640 the button's centre is at 266,
    // 290, so it overlaps the corner.
    const Vector3 corner{panel.x / 2 - 34, panel.y / 2 - 30, 0};
    GameObject* o = MakePicture(dialog, "Close", ClosePicture(), corner, {92, 92}, true);
    auto* button = o->AddComponent<AnimatedButton>();
    AddPressedAnimation(o);
    return Closes(button, dialog);
}

AnimatedButton* Dialogs::Closes(AnimatedButton* button, GameObject* dialog)
{
    // The listener keeps a handle, not a bare pointer, and checks it on each press, because the
    // dialog may be gone by then. The Popup is also looked up only at the press, so it need not
    // exist yet here.
    Handle<GameObject> owner(dialog);
    button->AddListener([owner] {
        if (GameObject* d = owner.Get())
            if (auto* popup = d->GetComponent<Popup>()) popup->Close();
    });
    return button;
}

namespace
{

// A round switch showing the on or off picture, flipped by its Toggle component.
template <class Toggle>
AnimatedButton* Switch(GameObject* parent, const std::string& name, const std::string& on, const std::string& off,
                       Vector3 at, float diameter)
{
    // The icon begins with the on picture whatever is stored; for the music switch,
    // MusicButton::Start then shows the stored state through the swapper added below.
    AnimatedButton* button = Dialogs::IconButton(parent, name, on, at, diameter, ButtonColor::Blue);
    auto* swapper = button->gameObject->FindChild("Icon")->AddComponent<SpriteSwapper>();
    swapper->onPicture = on;
    swapper->offPicture = off;
    Handle<Toggle> toggle(button->gameObject->AddComponent<Toggle>());
    button->AddListener([toggle] {
        if (Toggle* t = toggle.Get()) t->Toggle();
    });
    return button;
}

} // namespace

AnimatedButton* Dialogs::SoundSwitch(GameObject* parent, Vector3 at, float diameter)
{
    return Switch<SoundButton>(parent, "SoundButton", SoundOnPicture(), SoundOffPicture(), at, diameter);
}

AnimatedButton* Dialogs::MusicSwitch(GameObject* parent, Vector3 at, float diameter)
{
    return Switch<MusicButton>(parent, "MusicButton", MusicOnPicture(), MusicOffPicture(), at, diameter);
}
