// WebText.cpp: where a label's letters fall, for the web build, whose text the browser draws
// (WebRenderer.cpp). What reads the screen from outside (the interface dump) only needs an
// estimate there: an average letter advance of the game's rounded font, one line per line of text.
// Implements: MeasureLabelInk of SdlText.h. Lacks: wrapping and the font's real metrics.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/SdlText.h"

namespace pv
{

Rect MeasureLabelInk(const std::string& text, const LabelBox& box)
{
    if (text.empty() || box.lineHeight <= 0) return {};
    int lines = 1, longest = 0, run = 0;
    for (unsigned char c : text)
    {
        if (c == '\n')
        {
            ++lines;
            run = 0;
            continue;
        }
        if ((c & 0xC0) != 0x80) longest = std::max(longest, ++run); // count letters, not bytes
    }
    float width = 0.56f * box.lineHeight * static_cast<float>(longest);
    if (box.maxWidth > 0) width = std::min(width, box.maxWidth);
    const float height = box.lineHeight * static_cast<float>(lines);
    const float left = box.align == TextAlign::Left    ? -std::max(box.maxWidth, width) / 2
                       : box.align == TextAlign::Right ? std::max(box.maxWidth, width) / 2 - width
                                                       : -width / 2;
    return Rect{left, -height / 2, width, height};
}

} // namespace pv
