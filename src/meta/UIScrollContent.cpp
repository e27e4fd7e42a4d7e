// UIScrollContent.cpp: the strip's size and its bounds.
#include "meta/UIScrollContent.h"

#include <algorithm>

#include "platform/Render.h"

using namespace pv;

void UIScrollContent::Start()
{
    backgroundHeight = PicturesHeight();
    size = {kReferenceWidth, backgroundHeight + kReferenceHeight};
}

float UIScrollContent::PicturesHeight() const
{
    float h = 0;
    for (const Handle<Image>& b : backgrounds)
        if (const Image* image = b.Get()) h += image->size.y;
    return h;
}

float UIScrollContent::LowestPosition(float screenHeight) const
{
    // Also before the strip has started (the map places it in the same first frame).
    return std::min(0.0f, screenHeight - PicturesHeight());
}

float UIScrollContent::Clamp(float y, float screenHeight) const
{
    return std::clamp(y, LowestPosition(screenHeight), 0.0f);
}
