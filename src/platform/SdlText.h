// SdlText.h: the game's labels through SDL_ttf, shared by the renderer and by what reads the
// screen from outside: the game's font (Comfortaa from fonts-comfortaa) opened at a size, the
// size a label is drawn at, the picture of its lines, and where its letters fall. The renderer
// draws exactly the picture measured here, so a label measured to fit its frame fits it on screen.
//
// Implements: wrapping, alignment of wrapped lines, the outline, labels that shrink to their box
// (Text::bestFit), labels too small to see (not drawn).
// Lacks: without the font (or SDL_ttf) nothing is drawn and extents are estimated from an average
// letter advance.
#pragma once

#include <string>

#include "platform/Math.h"
#include "platform/Render.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace pv
{

// A label as it is shown: its Text's sizes already scaled to output pixels.
struct LabelBox
{
    float lineHeight = 0;   // the Text's fontSize
    float maxWidth = 0;     // wrap width, or the box of a label that fits itself; 0 for none
    float maxHeight = 0;    // the height a wrapped label that fits itself may take; 0 for one line
    float outlineWidth = 0; // drawn only when outlined
    bool outlined = false, bold = true, bestFit = false;
    TextAlign align = TextAlign::Center;
};
// The box of a Text, or of a label of the draw list (which has the same fields), shown at scale.
template <class Label> LabelBox LabelBoxOf(const Label& label, float scale)
{
    LabelBox b;
    b.lineHeight = label.fontSize * scale;
    b.maxWidth = label.maxWidth * scale;
    b.maxHeight = label.maxHeight * scale;
    b.outlineWidth = label.outlineWidth * scale;
    b.outlined = label.outlineWidth > 0 && label.outlineColor.a > 0;
    b.bold = label.bold;
    b.bestFit = label.bestFit;
    b.align = label.align;
    return b;
}

// How a label is drawn at one output scale: its pixel size, its wrap width and outline in pixels.
struct LabelMetrics
{
    int px = 0;      // the font's pixel size; 0: too small to draw
    int wrap = 0;    // wrap width in pixels; 0 for one line per line of the text
    int outline = 0; // outline width in pixels; 0 for none
    float box = 0;   // the label's box width in pixels (its maxWidth), for alignment
};

// The game's font at a pixel size, with an outline of that many pixels (0 for none); null
// without the font. Fonts live for the whole run.
TTF_Font* GameFont(int px, bool bold, int outline = 0);
// The game's font is installed and SDL_ttf works.
bool GameFontAvailable();

LabelMetrics MeasureLabelMetrics(const std::string& text, const LabelBox& box);
// The picture of a label's lines in white (with the outline in outlineColor and the fill in
// fillColor baked in, when outlined); null when nothing is drawn. The caller frees it.
SDL_Surface* RenderLabel(const std::string& text, const LabelMetrics& m, bool bold, TextAlign align,
                         Color fillColor, Color outlineColor);
// Where the picture of a label stands: the x of its left edge, in output pixels from the label's
// anchor, for a picture pictureWidth wide.
float LabelPictureLeft(const LabelMetrics& m, TextAlign align, float pictureWidth);

// Where a label's letters fall around its anchor, in output pixels, y down: the box of the
// columns and rows that hold ink. Empty (w = h = 0) when nothing is drawn.
Rect MeasureLabelInk(const std::string& text, const LabelBox& box);

} // namespace pv
