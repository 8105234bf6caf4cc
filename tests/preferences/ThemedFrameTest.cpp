#include "preferences/ThemedFrame.h"
#include "preferences/ThemeTable.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
// Frames are painted ten times enlarged so that the outline, the highlight
// line and the gradient each cover whole device pixels that can be read
// back without anti-aliasing at their edges.
constexpr float zoom = 10.0f;
const juce::Rectangle<float> frameBounds { 0.0f, 0.0f, 40.0f, 30.0f };

// Device pixels of the frame above, with frame' = (0.5, 0.5, 39, 29).
constexpr int middleX = 200;
constexpr int leftOutlineX = 5; // on the left edge, inside the thinnest outline
constexpr int highlightY = 13; // below the thickest outline, on the highlight line
constexpr int topInsideY = 16; // just below the highlight line
constexpr int bottomInsideY = 284; // just above the thickest outline
constexpr int middleY = 150;

// The renderer's own blending of a translucent colour rounds differently
// from juce::Colour::overlaidWith.
constexpr int blendTolerance = 2;

struct PaintedFrame
{
    juce::Image image { juce::Image::ARGB, 420, 320, true, juce::SoftwareImageType() };
    juce::Rectangle<float> shrunk;
    juce::Colour fillAfterReturn;
};

PaintedFrame paintFrame (bool on, bool emphasised, juce::Colour outline)
{
    PaintedFrame painted;
    juce::Graphics g (painted.image);
    g.addTransform (juce::AffineTransform::scale (zoom));

    painted.shrunk = frameBounds;
    drawThemedFrame (g, painted.shrunk, on, emphasised, outline);

    // What the painter leaves as the context's fill, read back through a
    // patch outside the frame.
    g.fillRect (juce::Rectangle<float> (41.0f, 0.0f, 1.0f, 1.0f));
    painted.fillAfterReturn = painted.image.getPixelAt (415, 5);
    return painted;
}

void expectNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toDisplayString (true) << " vs " << expected.toDisplayString (true);
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toDisplayString (true) << " vs " << expected.toDisplayString (true);
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toDisplayString (true) << " vs " << expected.toDisplayString (true);
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toDisplayString (true) << " vs " << expected.toDisplayString (true);
}

struct FrameCase
{
    const char* description;
    bool on, emphasised;
    juce::uint32 outline;
    juce::uint32 top, bottom;
    juce::uint32 expectedOutline; // 0 stands for the current theme's accent
};

const FrameCase frameCases[] = {
    { "inactive", false, false, 0x00000000, 0xFF0F0F14, 0xFF0A0A10, 0xFF252530 },
    { "inactive, emphasised", false, true, 0x00000000, 0xFF141420, 0xFF0F0F18, 0xFF3A3A48 },
    { "inactive ignores its outline colour", false, false, 0xFF0000FF, 0xFF0F0F14, 0xFF0A0A10, 0xFF252530 },
    { "active, transparent outline", true, false, 0x00000000, 0xFF0F0F14, 0xFF0A0A10, 0 },
    { "active, transparent red outline", true, false, 0x00FF0000, 0xFF0F0F14, 0xFF0A0A10, 0 },
    { "active, own colour", true, false, 0xFF0000FF, 0xFF0F0F14, 0xFF0A0A10, 0xFF0000FF },
    { "active, emphasised, own colour", true, true, 0xFF0000FF, 0xFF141420, 0xFF0F0F18, 0xFF0000FF },
    { "active, emphasised, accent", true, true, 0x00000000, 0xFF141420, 0xFF0F0F18, 0 },
};

void PrintTo (const FrameCase& c, std::ostream* os)
{
    *os << c.description;
}

class ThemedFramePixels : public testing::TestWithParam<FrameCase>
{
};
} // namespace

TEST_P (ThemedFramePixels, PaintsGradientHighlightAndOutline)
{
    const auto& c = GetParam();
    const auto painted = paintFrame (c.on, c.emphasised, juce::Colour (c.outline));
    const auto outline = c.expectedOutline != 0 ? juce::Colour (c.expectedOutline) : getCurrentAccent();
    const auto top = juce::Colour (c.top);
    const auto bottom = juce::Colour (c.bottom);

    // The gradient changes by a few levels over 290 device rows, so rows near
    // its ends are within one level of its end colours.
    expectNear (painted.image.getPixelAt (middleX, topInsideY), top, 1);
    expectNear (painted.image.getPixelAt (middleX, bottomInsideY), bottom, 1);
    expectNear (painted.image.getPixelAt (middleX, highlightY), top.overlaidWith (juce::Colour (0x10FFFFFF)), blendTolerance);

    EXPECT_EQ (painted.image.getPixelAt (leftOutlineX, middleY).getARGB(), outline.getARGB());
    EXPECT_EQ (painted.fillAfterReturn.getARGB(), outline.getARGB());
}

INSTANTIATE_TEST_SUITE_P (Frames, ThemedFramePixels, testing::ValuesIn (frameCases), [] (const auto& info) { return juce::String (info.param.description).retainCharacters ("abcdefghijklmnopqrstuvwxyz ").replace (" ", "_").toStdString(); });

TEST (ThemedFrame, HighlightLineStopsTwoPixelsFromEachEnd)
{
    const auto painted = paintFrame (false, false, {});
    const auto top = juce::Colour (0xFF0F0F14);
    const auto highlighted = top.overlaidWith (juce::Colour (0x10FFFFFF));

    // The line spans x' + 2 .. x' + w' - 2, i.e. device columns 25 .. 375.
    expectNear (painted.image.getPixelAt (26, highlightY), highlighted, blendTolerance);
    expectNear (painted.image.getPixelAt (374, highlightY), highlighted, blendTolerance);
    expectNear (painted.image.getPixelAt (23, highlightY), top, 1);
    expectNear (painted.image.getPixelAt (377, highlightY), top, 1);
}

TEST (ThemedFrame, HalfTransparentOutlineIsDrawnAsItComes)
{
    const auto red = juce::Colour (0x80FF0000);
    const auto painted = paintFrame (true, false, red);

    // Over the fill the outline blends; beside the fill it stays half-transparent.
    const auto gradientAtMiddle = juce::Colour (0xFF0F0F14).interpolatedWith (juce::Colour (0xFF0A0A10), (middleY + 0.5f - 5.0f) / 290.0f);
    expectNear (painted.image.getPixelAt (7, middleY), gradientAtMiddle.overlaidWith (red), blendTolerance);
    expectNear (painted.image.getPixelAt (2, middleY), red, blendTolerance);
}

TEST (ThemedFrame, OutlineThicknessDependsOnlyOnBeingActive)
{
    // Active outlines are 1.5 thick and reach 0.75 outside the shrunk edge,
    // inactive ones 0.8 thick reach 0.4: device column 0 lies 0.5 outside.
    for (const bool emphasised : { false, true })
    {
        const auto active = paintFrame (true, emphasised, juce::Colour (0xFF0000FF));
        const auto inactive = paintFrame (false, emphasised, {});

        EXPECT_EQ (active.image.getPixelAt (0, middleY).getARGB(), 0xFF0000FFu);
        EXPECT_EQ (inactive.image.getPixelAt (0, middleY).getAlpha(), 0);
        EXPECT_EQ (active.image.getPixelAt (11, middleY).getARGB(), 0xFF0000FFu);
        EXPECT_NE (inactive.image.getPixelAt (11, middleY).getARGB(), inactive.image.getPixelAt (leftOutlineX, middleY).getARGB());
    }
}

namespace
{
struct ShrinkCase
{
    juce::Rectangle<float> in, out;
};

const ShrinkCase shrinkCases[] = {
    { { 0.0f, 0.0f, 0.0f, 0.0f }, { 0.5f, 0.5f, 0.0f, 0.0f } },
    { { 3.0f, 4.0f, 1.0f, 10.0f }, { 3.5f, 4.5f, 0.0f, 9.0f } },
    { { 0.0f, 0.0f, 0.5f, 0.25f }, { 0.5f, 0.5f, 0.0f, 0.0f } },
    { { -2.0f, 7.0f, 2.0f, 1.0f }, { -1.5f, 7.5f, 1.0f, 0.0f } },
    { { 10.0f, 10.0f, 300.0f, 170.0f }, { 10.5f, 10.5f, 299.0f, 169.0f } },
    { { 0.0f, 0.0f, 320.0f, 190.0f }, { 0.5f, 0.5f, 319.0f, 189.0f } },
};
} // namespace

TEST (ThemedFrame, WritesTheShrunkRectangleBack)
{
    juce::Image image (juce::Image::ARGB, 330, 200, true, juce::SoftwareImageType());
    juce::Graphics g (image);

    for (const auto& c : shrinkCases)
    {
        for (const bool on : { false, true })
        {
            auto r = c.in;
            drawThemedFrame (g, r, on, false, {});
            EXPECT_EQ (r, c.out) << c.in.toString() << " gave " << r.toString();
        }
    }
}
