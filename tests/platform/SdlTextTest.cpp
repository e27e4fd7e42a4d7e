// Labels as the renderer lays them out: a label that fits itself stays in its box however long it
// grows, a wrapped one in its height, and one shrunk away is not drawn at all.
#include <gtest/gtest.h>

#include "platform/SdlText.h"

using namespace pv;

TEST(LabelLayout, ALabelThatFitsItselfStaysInItsBoxAndOneTooSmallIsNotDrawn)
{
    LabelBox count{.lineHeight = 34, .maxWidth = 98, .outlineWidth = 3, .outlined = true, .bestFit = true};
    const Rect short_ = MeasureLabelInk("7", count);
    for (const char* n : {"999999", "1000009", "123456789012"})
    {
        const Rect ink = MeasureLabelInk(n, count);
        EXPECT_GT(ink.w, short_.w) << n;
        EXPECT_LE(ink.w, count.maxWidth + 1) << n;
        EXPECT_GE(ink.x, -count.maxWidth / 2 - 1) << n; // centred in the box
    }
    count.bestFit = false; // the same number, left to itself, breaks onto a second line
    EXPECT_GT(MeasureLabelInk("123456789012", count).h, 1.5f * short_.h);

    const LabelBox goal{.lineHeight = 32, .maxWidth = 520, .maxHeight = 140, .bold = false, .bestFit = true};
    const std::string words = "Chocolate loses a layer when you clear a cookie beside it, rock candy breaks beside "
                              "a cookie of its colour. Clear 16 chocolate layers and 5 rock candies! Twice over.";
    const Rect wrapped = MeasureLabelInk(words, goal);
    EXPECT_LE(wrapped.h, goal.maxHeight + 1);
    EXPECT_LE(wrapped.w, goal.maxWidth + 1);
    EXPECT_GT(wrapped.h, 2 * goal.lineHeight * 0.6f); // still several lines, not one squeezed line

    LabelBox closing = goal;
    closing.lineHeight = 3; // a dialog shrunk almost to nothing
    closing.maxWidth = 40;
    EXPECT_EQ(MeasureLabelInk(words, closing).w, 0);
    EXPECT_EQ(MeasureLabelMetrics(words, closing).px, 0);
}
