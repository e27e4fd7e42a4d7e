// Render.h: what can be drawn. Sprites (a picture with a colour, a named drawing layer and an
// order in it), text labels, user-interface images with a fill amount, the orthographic camera
// and the user-interface layer (Canvas) scaled to a 720 x 1280 reference. Each frame the engine
// turns the active objects into a list of DrawCommands in reference units (the 9:16 picture,
// origin at the top left, y down) and hands it to the render backend; headless runs skip it.
// Look next: SdlRenderer.h draws the list, Pictures.h says where pictures come from.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace pv
{

class GameObject;

inline constexpr float kReferenceWidth = 720;
inline constexpr float kReferenceHeight = 1280;

// The picture key of a plain rectangle of the draw colour.
inline constexpr const char* kSolidPicture = "#solid";

// Drawing layers, back to front. Unknown names draw in the first layer. The world is drawn
// below the user interface, except the layers from SetFirstAboveInterface's on (pictures that
// travel over the interface, such as pieces flying to a panel).
struct SortingLayers
{
    static void Set(std::vector<std::string> names);
    static int IndexOf(const std::string& name);
    // An unknown or empty name: every layer is drawn below the interface.
    static void SetFirstAboveInterface(std::string name);
};

class SpriteRenderer final : public Component
{
public:
    SpriteRenderer();
    std::string picture;          // resource key, for example "Prefabs/Cookies/blue"
    Color color = Color::white();
    Vector2 size{1, 1};           // in the units of its space (world units, or UI units on a canvas)
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    bool flipX = false;
    // Shown only where it overlaps a SpriteMask (pieces falling in from above stay hidden until
    // they enter the board).
    bool visibleInsideMask = false;
};

// A rectangle (size in world units, centred on its object) inside which masked sprites show.
class SpriteMask final : public Component
{
public:
    SpriteMask();
    void Awake() override; // the engine keeps a list of its masks for drawing
    void OnDestroy() override;
    Vector2 size{1, 1};
};

enum class FillMethod
{
    None,
    Horizontal, // fills from the left (origin 0) or the right (origin 1)
    Vertical,   // fills from the bottom (origin 0) or the top (origin 1)
    Radial360,  // fills clockwise from the top
};

// A user-interface picture. Also the touch target of buttons when raycastTarget is set.
class Image final : public Component
{
public:
    Image();
    ~Image() override;
    std::string picture = kSolidPicture;
    Color color = Color::white();
    Vector2 size{100, 100};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool raycastTarget = true;

  private:
    size_t slot = 0; // place in the engine's list of images, which the touch test walks
};

enum class TextAlign
{
    Left,
    Center,
    Right,
};

class Text final : public Component
{
public:
    Text();
    std::string text;
    float fontSize = 32;          // height of a line in the units of its space
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    bool bold = true;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;       // in the units of its space
    float maxWidth = 0;           // wrap width; 0 for no wrapping
    // Shrinks to fit its box rather than run out of it: one line maxWidth wide (counts, scores),
    // or, with a maxHeight, lines wrapped at maxWidth that take at most maxHeight (long texts).
    bool bestFit = false;
    float maxHeight = 0;
    std::string sortingLayer = "Default"; // used when the text is in the world
    int sortingOrder = 0;
};

class Camera final : public Component
{
public:
    Camera();
    void Awake() override;
    void OnDestroy() override;
    float orthographicSize = 8;   // half the picture height in world units
    Color backgroundColor = Color::Rgb8(40, 28, 24);
    static Camera* main();
    // Reference units (top-left origin, y down) to world, and back.
    Vector3 ReferenceToWorld(Vector2 ref) const;
    Vector2 WorldToReference(Vector3 world) const;
    float ReferencePerUnit() const { return kReferenceHeight / (2 * orthographicSize); }
};

// Marks its subtree as user interface: positions and sizes are in reference units, the origin at
// the centre of the picture, y up; drawn above the world, canvases in sortingOrder.
class Canvas final : public Component
{
public:
    Canvas();
    void Awake() override;     // the engine keeps a list of its canvases for the touch test
    void OnDestroy() override;
    int sortingOrder = 0;
};

// Touch targets of UI elements: the topmost raycast image under a point in UI units, or null.
GameObject* UiHitTest(Vector2 ui);
// UI units (centre origin, y up) from reference units (top-left origin, y down), and back.
inline Vector2 ReferenceToUi(Vector2 ref) { return {ref.x - kReferenceWidth / 2, kReferenceHeight / 2 - ref.y}; }
inline Vector2 UiToReference(Vector2 ui) { return {ui.x + kReferenceWidth / 2, kReferenceHeight / 2 - ui.y}; }

// Alpha of the sprites, images and texts on one object.
float GetAlpha(const GameObject* o);
void SetAlpha(GameObject* o, float alpha);
// The same over the object and all its children.
void SetAlphaInChildren(GameObject* o, float alpha);

struct DrawCommand
{
    enum class Kind : uint8_t
    {
        Picture,
        Label,
    } kind = Kind::Picture;
    const std::string* picture = nullptr;
    const std::string* text = nullptr;
    float cx = 0, cy = 0, w = 0, h = 0; // centre and size in reference units, y down
    float rotation = 0;                 // degrees, clockwise on screen
    Color color;
    bool flipX = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    float fontSize = 0, outlineWidth = 0, maxWidth = 0;
    Color outlineColor;
    TextAlign align = TextAlign::Center;
    bool bold = true;
    bool bestFit = false;
    float maxHeight = 0;
    // Masked sprites: draw only inside DrawList::clips[clipBegin .. clipBegin + clipCount).
    int clipBegin = 0, clipCount = 0;
    bool masked = false;
};

struct DrawList
{
    Color clear;
    std::vector<DrawCommand> commands;
    std::vector<Rect> clips; // reference units, x and y the top-left corner
};

// Builds the frame's draw list from the loaded scenes.
void BuildDrawList(DrawList& out);

class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    virtual void Present(const DrawList& list) = 0;
};

} // namespace pv
