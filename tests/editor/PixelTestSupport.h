#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cmath>

// Helpers for tests that paint into an image with the software renderer and
// read back the pixels whose colour the geometry fixes.

inline juce::Image makeCanvas (int width, int height)
{
    return juce::Image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true, juce::SoftwareImageType());
}

// `top` painted with full coverage over `under`, as source-over compositing
// gives it.
inline juce::Colour blendedOver (juce::Colour top, juce::Colour under)
{
    const auto a = top.getFloatAlpha();
    const auto underWeight = under.getFloatAlpha() * (1.0f - a);
    const auto alpha = a + underWeight;

    if (alpha <= 0.0f)
        return juce::Colours::transparentBlack;

    const auto mix = [&] (juce::uint8 t, juce::uint8 u) { return (juce::uint8) std::lround (((float) t * a + (float) u * underWeight) / alpha); };

    return juce::Colour::fromRGBA (mix (top.getRed(), under.getRed()),
                                   mix (top.getGreen(), under.getGreen()),
                                   mix (top.getBlue(), under.getBlue()),
                                   (juce::uint8) std::lround (255.0f * alpha));
}

inline testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto near = [tolerance] (int x, int y) { return std::abs (x - y) <= tolerance; };

    // The colour of a (nearly) transparent pixel carries no information.
    const auto bothTransparent = actual.getAlpha() <= tolerance && expected.getAlpha() <= tolerance;

    if (bothTransparent)
        return testing::AssertionSuccess();

    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not within "
                                       << tolerance << " of " << expected.toDisplayString (true);
}

// What text (or anything else) left in an area of a canvas painted on
// transparent black: the bounds of every touched pixel, and how many pixels of
// at least half coverage do or don't carry the expected colour.
struct Ink
{
    juce::Rectangle<int> bounds;
    int solidPixels = 0;
    int offColourPixels = 0;
};

// What one pixel says of a drawing: whether the drawing touched it, whether it
// covers it by at least half, and whether it is off the drawing's colour there.
struct InkPixel
{
    bool touched = false;
    bool solid = false;
    bool offColour = false;
};

template <typename ReadPixel>
Ink gatherInk (juce::Rectangle<int> area, ReadPixel&& readPixel)
{
    Ink ink;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const InkPixel pixel = readPixel (x, y);

            if (! pixel.touched)
                continue;

            const juce::Rectangle<int> here (x, y, 1, 1);
            ink.bounds = ink.bounds.isEmpty() ? here : ink.bounds.getUnion (here);

            if (pixel.solid)
            {
                ++ink.solidPixels;

                if (pixel.offColour)
                    ++ink.offColourPixels;
            }
        }
    }

    return ink;
}

inline Ink findInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    return gatherInk (area, [&] (int x, int y) {
        const auto pixel = image.getPixelAt (x, y);

        if (pixel.getAlpha() < 128)
            return InkPixel { pixel.getAlpha() != 0 };

        return InkPixel { true, true, ! coloursNear (pixel.withAlpha (colour.getAlpha()), colour, 4) };
    });
}

// How far `pixel` moved from `under` towards `colour`, measured on the channel
// where the colour and `under` lie furthest apart.
inline float coverageTowards (juce::Colour pixel, juce::Colour under, juce::Colour colour)
{
    const int channels[][3] = { { pixel.getRed(), under.getRed(), colour.getRed() },
                                { pixel.getGreen(), under.getGreen(), colour.getGreen() },
                                { pixel.getBlue(), under.getBlue(), colour.getBlue() } };
    const auto* widest = &channels[0];

    for (const auto& channel : channels)
        if (std::abs (channel[2] - channel[1]) > std::abs ((*widest)[2] - (*widest)[1]))
            widest = &channel;

    const auto span = (*widest)[2] - (*widest)[1];
    return span == 0 ? 0.0f : juce::jlimit (0.0f, 1.0f, (float) ((*widest)[0] - (*widest)[1]) / (float) span);
}

// The same for a drawing of `colour` over a picture: every pixel that differs
// from `background` (the picture without the drawing) is ink, and how far it
// moved from the background towards the colour is its coverage.
inline Ink findInkOver (const juce::Image& image, const juce::Image& background, juce::Rectangle<int> area, juce::Colour colour)
{
    return gatherInk (area, [&] (int x, int y) {
        const auto pixel = image.getPixelAt (x, y);
        const auto under = background.getPixelAt (x, y);

        if (coloursNear (pixel, under, 1))
            return InkPixel {};

        const auto coverage = coverageTowards (pixel, under, colour);

        if (coverage < 0.5f)
            return InkPixel { true };

        return InkPixel { true, true, ! coloursNear (pixel, blendedOver (colour.withMultipliedAlpha (coverage), under), 4) };
    });
}

// The bounds of the outlines of `text` set in `font`: what rendering it may
// touch, give or take a pixel of anti-aliasing on each side.
inline juce::Rectangle<float> textOutlineBounds (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline.getBounds();
}

// The ink of `text` in `font`: all of one colour and the size of its outlines.
inline testing::AssertionResult inkMatchesText (const Ink& ink, const juce::Font& font, const juce::String& text)
{
    const auto expected = textOutlineBounds (font, text);

    if (ink.solidPixels == 0 || ink.offColourPixels != 0)
        return testing::AssertionFailure() << ink.solidPixels << " solid pixels, " << ink.offColourPixels << " of another colour";

    if (std::abs ((float) ink.bounds.getWidth() - expected.getWidth()) > 1.5f
        || std::abs ((float) ink.bounds.getHeight() - expected.getHeight()) > 1.5f)
        return testing::AssertionFailure() << "ink " << ink.bounds.toString() << " for outlines " << expected.toString();

    return testing::AssertionSuccess();
}
