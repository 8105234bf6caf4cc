#include "editor/VoiceKnob.h"
#include "HeadlessPeer.h"
#include "PixelTestSupport.h"
#include "TemporarySettingsHome.h"
#include "preferences/SharedSettings.h"
#include "preferences/UiFont.h"

#include <gtest/gtest.h>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

const juce::Colour accent { 0xFF22C534 };
const juce::Colour trackColour { 0xFF1C1C26 };
const juce::Colour pointerColour { 0xFFCBD5E1 };
const juce::Colour captionColour { 0xFF555568 };

// The pixel whose square lies wholly inside the band of the track (2.5
// units wide) around the point at `angle`. Only angles whose nearest pixel
// centre is close enough to the middle of the band are used.
juce::Point<int> bandPixel (const VoiceKnob::Geometry& geometry, float angle)
{
    const auto centre = juce::Point<float> (geometry.centreX, geometry.centreY);
    const auto onTrack = centre.getPointOnCircumference (geometry.radius, angle);
    const juce::Point<int> pixel ((int) std::floor (onTrack.x), (int) std::floor (onTrack.y));
    const auto radius = pixel.toFloat().translated (0.5f, 0.5f).getDistanceFrom (centre);
    EXPECT_LT (std::abs (radius - geometry.radius), 1.25f * geometry.unit - 0.71f) << "angle " << angle / pi << " pi";
    return pixel;
}

// On the editor's 52 by 50 knob: centre (26, 18), radius 15.5.
juce::Point<int> bandPixel (float angle)
{
    return bandPixel (VoiceKnob::geometryFor (52, 50), angle);
}

// Along the track, away from both of its ends and every arc end used below.
const float sampleAngles[] = { 1.375f * pi, 1.5f * pi, 1.625f * pi, 1.875f * pi, 1.9375f * pi, 2.0625f * pi, 2.125f * pi, 2.375f * pi, 2.5f * pi, 2.625f * pi };

class VoiceKnobTest : public testing::Test
{
protected:
    VoiceKnobTest()
    {
        useTemporarySettingsHome();
        knob.setRange (-12.0, 24.0, 0.5);
        knob.setTextValueSuffix (" dB");
        knob.setSize (52, 50);
    }

    juce::Image paintAt (double trimDb, bool enabled = true)
    {
        knob.setValue (trimDb, juce::dontSendNotification);
        knob.setEnabled (enabled);

        auto image = makeCanvas (knob.getWidth(), knob.getHeight());
        juce::Graphics g (image);
        knob.paint (g);
        return image;
    }

    // Every sample of the track shows the value arc's colour between
    // `from` and `to`, the track's colour elsewhere.
    void expectArcBetween (const juce::Image& image, float from, float to, juce::Colour arcColour)
    {
        const auto geometry = VoiceKnob::geometryFor (knob.getWidth(), knob.getHeight());

        for (const auto angle : sampleAngles)
        {
            const auto pixel = bandPixel (geometry, angle);
            const auto expected = (angle > from && angle < to) ? arcColour : trackColour;
            EXPECT_TRUE (coloursNear (image.getPixelAt (pixel.x, pixel.y), expected, 0))
                << "at " << angle / pi << " pi, pixel " << pixel.toString();
        }
    }

    OnHeadlessDesktop<VoiceKnob> knob { "SEND" };
};

struct ArcCase
{
    double trimDb;
    bool bipolar;
    float arcFrom, arcTo; // in units of pi; equal when no arc is drawn
};

const ArcCase arcCases[] = {
    { -12.0, false, 1.25f, 1.25f }, // at the minimum: no arc
    { 0.0, false, 1.25f, 1.75f },
    { 24.0, false, 1.25f, 2.75f },
    { 6.0, true, 2.0f, 2.0f }, // mid-range on a bipolar knob: no arc
    { -12.0, true, 1.25f, 2.0f }, // below the middle: from the pointer up to the top
    { 13.5, true, 2.0f, 2.3125f }, // above it: from the top to the pointer
    { 24.0, true, 2.0f, 2.75f },
};
} // namespace

TEST (VoiceKnobSetup, ConfiguresARotaryDragKnobWithoutTextBox)
{
    VoiceKnob knob ("SEND");

    EXPECT_EQ (knob.label, "SEND");
    EXPECT_TRUE (knob.valueSuffix.isEmpty());
    EXPECT_EQ (knob.accentColour, juce::Colour (0x00000000));
    EXPECT_EQ (knob.resetValue, 0.0);
    EXPECT_FALSE (knob.resetOnDoubleClick);
    EXPECT_FALSE (knob.bipolar);
    EXPECT_EQ (knob.valueDecimals, 1);

    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    const auto rotary = knob.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 1.25f * pi);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 2.75f * pi);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_FALSE (knob.getVelocityBasedMode());
    EXPECT_EQ (knob.getMouseDragSensitivity(), 180);
}

TEST (VoiceKnobGeometry, FollowsTheHeight)
{
    struct Case
    {
        int width, height;
        int dial, labelHeight, topHeight;
        float dialX, dialY, centreX, centreY, radius;
    };

    const Case cases[] = {
        { 52, 50, 36, 14, 36, 8.0f, 0.0f, 26.0f, 18.0f, 15.5f }, // the editor's knob
        { 51, 50, 36, 14, 36, 7.0f, 0.0f, 25.0f, 18.0f, 15.5f }, // odd spare width rounds toward zero
        { 52, 51, 37, 14, 37, 7.0f, 0.0f, 25.5f, 18.5f, 18.5f - 2.5f * 37.0f / 36.0f }, // 36.72 rounds up
        { 52, 49, 35, 14, 35, 8.0f, 0.0f, 25.5f, 17.5f, 17.5f - 2.5f * 35.0f / 36.0f }, // 35.28 rounds down
        { 104, 100, 72, 28, 72, 16.0f, 0.0f, 52.0f, 36.0f, 31.0f },
        { 20, 50, 20, 30, 20, 0.0f, 0.0f, 10.0f, 10.0f, 10.0f - 2.5f * 20.0f / 36.0f }, // narrow: dial shrinks to the width
        { 52, 10, 12, 0, 10, 20.0f, -1.0f, 26.0f, 5.0f, 6.0f - 2.5f / 3.0f }, // low: the dial stays 12 across and overflows
        { 5, 50, 12, 38, 12, -3.0f, 0.0f, 3.0f, 6.0f, 6.0f - 2.5f / 3.0f },
        { 0, 0, 12, 0, 0, -6.0f, -6.0f, 0.0f, 0.0f, 6.0f - 2.5f / 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto geometry = VoiceKnob::geometryFor (c.width, c.height);
        EXPECT_EQ (geometry.dial, c.dial);
        EXPECT_FLOAT_EQ (geometry.unit, (float) c.dial / 36.0f);
        EXPECT_EQ (geometry.labelHeight, c.labelHeight);
        EXPECT_EQ (geometry.topHeight, c.topHeight);
        EXPECT_FLOAT_EQ (geometry.dialX, c.dialX);
        EXPECT_FLOAT_EQ (geometry.dialY, c.dialY);
        EXPECT_FLOAT_EQ (geometry.centreX, c.centreX);
        EXPECT_FLOAT_EQ (geometry.centreY, c.centreY);
        EXPECT_FLOAT_EQ (geometry.radius, c.radius);
    }
}

TEST_F (VoiceKnobTest, ValueArcCoversTheTrackFromItsOrigin)
{
    for (const auto size : { juce::Point<int> (52, 50), juce::Point<int> (104, 100) })
    {
        knob.setSize (size.x, size.y);

        for (const auto& c : arcCases)
        {
            SCOPED_TRACE ("trim " + juce::String (c.trimDb) + (c.bipolar ? " bipolar" : "") + " at " + size.toString());
            knob.bipolar = c.bipolar;
            expectArcBetween (paintAt (c.trimDb), c.arcFrom * pi, c.arcTo * pi, accent);
        }
    }
}

TEST_F (VoiceKnobTest, OwnAccentColourRecoloursOnlyTheValueArc)
{
    const juce::Colour red (0xFFFF0000);
    const auto themed = paintAt (0.0);
    knob.accentColour = red;
    const auto recoloured = paintAt (0.0);

    expectArcBetween (recoloured, 1.25f * pi, 1.75f * pi, red);

    // Track, body, rim, pointer and caption stay as they were.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 52; ++x)
            if (themed.getPixelAt (x, y) != recoloured.getPixelAt (x, y))
                EXPECT_GT (juce::Point<float> ((float) x + 0.5f - 26.0f, (float) y + 0.5f - 18.0f).getDistanceFromOrigin(), 13.5f)
                    << "pixel " << x << ", " << y << " changed";
}

TEST_F (VoiceKnobTest, PointerRunsAlongTheValueAngle)
{
    struct Case
    {
        double trimDb;
        juce::Point<int> onPointer[2]; // pixel squares wholly inside the pointer
        juce::Point<int> insideInnerEnd; // on the same diagonal, just short of radius 8.5
    };

    const Case cases[] = {
        { -12.0, { { 18, 25 }, { 17, 26 } }, { 20, 23 } }, // 1.25 pi, lower left
        { 0.0, { { 18, 10 }, { 17, 9 } }, { 20, 12 } }, // 1.75 pi, upper left
        { 24.0, { { 33, 25 }, { 34, 26 } }, { 31, 23 } }, // 2.75 pi, lower right
    };

    const auto elsewhere = paintAt (12.0); // pointer at 2.25 pi, upper right

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("trim " + juce::String (c.trimDb));
        const auto image = paintAt (c.trimDb);

        for (const auto pixel : c.onPointer)
            EXPECT_TRUE (coloursNear (image.getPixelAt (pixel.x, pixel.y), pointerColour, 0)) << pixel.toString();

        const auto inner = c.insideInnerEnd;
        EXPECT_EQ (image.getPixelAt (inner.x, inner.y), elsewhere.getPixelAt (inner.x, inner.y)) << inner.toString();
    }
}

TEST_F (VoiceKnobTest, PointerSpansItsRadiiAndWidth)
{
    // At twice the size the pointer (radius 17 to 27 around (52, 36), 3.2
    // wide) stands upright at mid-range: it covers columns 51 and 52 fully
    // and 60 % of columns 50 and 53.
    knob.setSize (104, 100);
    const auto upright = paintAt (6.0);
    const auto elsewhere = paintAt (-12.0);

    for (const auto x : { 51, 52 })
    {
        for (int y = 9; y < 19; ++y)
            EXPECT_TRUE (coloursNear (upright.getPixelAt (x, y), pointerColour, 0)) << x << ", " << y;

        // Just beyond radius 27 (the rim) and just short of radius 17 (the body).
        for (const auto y : { 8, 19 })
            EXPECT_EQ (upright.getPixelAt (x, y), elsewhere.getPixelAt (x, y)) << x << ", " << y;
    }

    for (const auto x : { 50, 53 })
        EXPECT_TRUE (coloursNear (upright.getPixelAt (x, 14), blendedOver (pointerColour.withAlpha (0.6f), elsewhere.getPixelAt (x, 14)), 6))
            << "column " << x;
}

TEST_F (VoiceKnobTest, TrackAndArcAreTwoAndAHalfUnitsWide)
{
    // Straight above the centre the band runs from R - 1.25 u to R + 1.25 u:
    // 1.25 to 3.75 pixels from the top at the editor's size, 2.5 to 7.5 at
    // twice that size. The value arc covers the track exactly.
    struct Case
    {
        juce::Point<int> size;
        int row;
        float coverage;
    };

    const Case cases[] = {
        { { 52, 50 }, 0, 0.0f },
        { { 52, 50 }, 1, 0.75f },
        { { 52, 50 }, 2, 1.0f },
        { { 104, 100 }, 1, 0.0f },
        { { 104, 100 }, 2, 0.5f },
        { { 104, 100 }, 3, 1.0f },
        { { 104, 100 }, 6, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size.toString() + ", row " + juce::String (c.row));
        knob.setSize (c.size.x, c.size.y);
        const auto column = c.size.x / 2;
        const auto track = trackColour.withAlpha (c.coverage);

        EXPECT_TRUE (coloursNear (paintAt (-12.0).getPixelAt (column, c.row), track, 6));
        EXPECT_TRUE (coloursNear (paintAt (24.0).getPixelAt (column, c.row), blendedOver (accent.withAlpha (c.coverage), track), 6));
    }
}

TEST_F (VoiceKnobTest, RimOutlinesTheBodyAndDimsWhenDisabled)
{
    // At twice the size the body's top edge lies on y = 8 and the rim, 1.6
    // wide, runs from 7.2 to 8.8: row 8 is body (its anti-aliased edge) under 80 % rim, row 9 body.
    knob.setSize (104, 100);
    const juce::Colour rim (0xFF252530);

    for (const auto enabled : { true, false })
    {
        SCOPED_TRACE (enabled ? "enabled" : "disabled");
        const auto image = paintAt (-12.0, enabled);
        const auto body = image.getPixelAt (52, 9);
        const auto rimAlpha = 0.8f * (enabled ? 1.0f : 0.38f);

        EXPECT_TRUE (coloursNear (body, juce::Colour (0xFF0F0F14).interpolatedWith (juce::Colour (0xFF0A0A10), 9.5f / 72.0f), 1));
        EXPECT_TRUE (coloursNear (image.getPixelAt (52, 8), blendedOver (rim.withAlpha (rimAlpha), body), 6));
    }
}

TEST_F (VoiceKnobTest, BodyIsAVerticalGradientInsideTheDial)
{
    const auto image = paintAt (-12.0);

    // The gradient runs from 0xFF0F0F14 at y 0 to 0xFF0A0A10 at y 36.
    const auto bodyAt = [] (float y) {
        return juce::Colour (0xFF0F0F14).interpolatedWith (juce::Colour (0xFF0A0A10), y / 36.0f);
    };

    for (const auto y : { 6, 18, 30 })
        EXPECT_TRUE (coloursNear (image.getPixelAt (26, y), bodyAt ((float) y + 0.5f), 1)) << "row " << y;

    // Outside the track's outer edge and below the dial nothing is drawn.
    EXPECT_EQ (image.getPixelAt (26, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (26, 34).getAlpha(), 0);
}

TEST_F (VoiceKnobTest, DisabledKnobDimsRimArcAndPointerOnly)
{
    EXPECT_EQ (pointerColour.withMultipliedAlpha (0.38f).getAlpha(), 97);

    const auto enabled = paintAt (0.0);
    const auto disabled = paintAt (0.0, false);
    const auto underneath = paintAt (-12.0, false); // no arc, pointer elsewhere

    const auto arcPixel = bandPixel (1.5f * pi);
    EXPECT_TRUE (coloursNear (disabled.getPixelAt (arcPixel.x, arcPixel.y),
                              blendedOver (accent.withAlpha ((juce::uint8) 97), underneath.getPixelAt (arcPixel.x, arcPixel.y))));

    for (const auto pixel : { juce::Point<int> (18, 10), juce::Point<int> (17, 9) })
        EXPECT_TRUE (coloursNear (disabled.getPixelAt (pixel.x, pixel.y),
                                  blendedOver (pointerColour.withAlpha ((juce::uint8) 97), underneath.getPixelAt (pixel.x, pixel.y))))
            << pixel.toString();

    // Track, body and caption keep their colours.
    const auto trackPixel = bandPixel (2.5f * pi);
    EXPECT_EQ (disabled.getPixelAt (trackPixel.x, trackPixel.y), enabled.getPixelAt (trackPixel.x, trackPixel.y));
    EXPECT_EQ (disabled.getPixelAt (26, 24), enabled.getPixelAt (26, 24));

    for (int y = 36; y < 50; ++y)
        for (int x = 0; x < 52; ++x)
            ASSERT_EQ (disabled.getPixelAt (x, y), enabled.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (VoiceKnobTest, CaptionShowsTheLabelCentredInTheStripBelowTheDial)
{
    ASSERT_EQ (getInterfaceScalePercent (getSharedSettings()), 100);

    const auto image = paintAt (0.0);
    const auto ink = findInk (image, { 0, 36, 52, 14 }, captionColour);

    EXPECT_NEAR (ink.bounds.toFloat().getCentreX(), 26.0f, 1.5f);
    EXPECT_NEAR (ink.bounds.toFloat().getCentreY(), 43.0f, 1.5f);

    EXPECT_TRUE (inkMatchesText (ink, makeUiFont (9.0f, SharedSettings {}), "SEND"));
}

TEST_F (VoiceKnobTest, CaptionGrowsWithTheKnob)
{
    const auto small = findInk (paintAt (0.0), { 0, 36, 52, 14 }, captionColour);
    knob.setSize (104, 100);
    const auto large = findInk (paintAt (0.0), { 0, 72, 104, 28 }, captionColour);

    EXPECT_EQ (large.offColourPixels, 0);
    EXPECT_NEAR ((float) large.bounds.getHeight() / (float) small.bounds.getHeight(), 2.0f, 0.35f);
    EXPECT_NEAR ((float) large.bounds.getWidth() / (float) small.bounds.getWidth(), 2.0f, 0.35f);
}

TEST_F (VoiceKnobTest, PaintsAtAnySizeWithoutFailing)
{
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (52, 8), juce::Point<int> (5, 50), juce::Point<int> (400, 20) })
    {
        knob.setSize (size.x, size.y);
        knob.bipolar = ! knob.bipolar;
        paintAt (3.5);
    }
}

TEST_F (VoiceKnobTest, DoubleClickResetsSynchronouslyWhenEnabled)
{
    struct Case
    {
        bool resetOnDoubleClick;
        double before;
        double after;
        int changes;
    };

    const Case cases[] = {
        { true, 5.0, 0.0, 1 },
        { true, 0.0, 0.0, 0 }, // already at the reset value
        { false, 5.0, 7.0, 1 }, // the slider's own double-click return value
    };

    knob.setDoubleClickReturnValue (true, 7.0);
    int changes = 0;
    knob.onValueChange = [&] { ++changes; };

    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(),
                                  { 26.0f, 18.0f },
                                  {},
                                  juce::MouseInputSource::defaultPressure,
                                  juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation,
                                  juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY,
                                  &knob,
                                  &knob,
                                  juce::Time::getCurrentTime(),
                                  { 26.0f, 18.0f },
                                  juce::Time::getCurrentTime(),
                                  2,
                                  false);

    for (const auto& c : cases)
    {
        knob.resetOnDoubleClick = c.resetOnDoubleClick;
        knob.setValue (c.before, juce::dontSendNotification);
        changes = 0;

        knob.mouseDoubleClick (click);

        // No message loop runs here: a handler that ran did so synchronously.
        EXPECT_EQ (knob.getValue(), c.after);
        EXPECT_EQ (changes, c.changes);
    }
}

// The settings are read once per process, so the caption at another interface
// scale is checked in a fresh copy of this test program.
TEST_F (VoiceKnobTest, CaptionKeepsASevenPixelFloorAtDoubleInterfaceScale)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (
        {
            useTemporarySettingsFile (R"({"sessionId":"a","uiScale":200})");

            // max (7, 9 / 2) is 7, which makeUiFont doubles to 14 pixels.
            SharedSettings doubled;
            doubled.uiScale = 200;
            const auto ink = findInk (paintAt (0.0), { 0, 36, 52, 14 }, captionColour);
            std::_Exit (inkMatchesText (ink, makeUiFont (7.0f, doubled), "SEND") ? 0 : 1);
        },
        testing::ExitedWithCode (0),
        "");
}

TEST_F (VoiceKnobTest, HoverTextShowsTheValue)
{
    struct Case
    {
        double value;
        int decimals;
        juce::String suffix;
        bool sliderGivesText;
        juce::String expected;
    };

    const Case cases[] = {
        { 0.0, 1, {}, true, "0.0 dB" }, // the slider's own text: one decimal for a step of 0.5
        { -12.0, 1, {}, true, "-12.0 dB" },
        { 3.5, 1, {}, true, "3.5 dB" },
        { 3.5, 1, " more", true, "3.5 dB more" },
        { 3.5, 2, {}, false, "3.50" }, // the bare number when the slider gives no text
        { -12.0, 0, " trim", false, "-12 trim" },
    };

    for (const auto& c : cases)
    {
        knob.valueDecimals = c.decimals;
        knob.valueSuffix = c.suffix;
        knob.textFromValueFunction = c.sliderGivesText ? std::function<juce::String (double)>() : [] (double) { return juce::String(); };
        knob.setTextValueSuffix (c.sliderGivesText ? " dB" : "");
        knob.setValue (c.value, juce::dontSendNotification);

        EXPECT_EQ (knob.getHoverText(), c.expected);
    }
}

namespace
{
// The knob on the desktop with the mouse over it.
class VoiceKnobHoverTest : public VoiceKnobTest
{
protected:
    void SetUp() override
    {
        peer = &knob.showOnDesktop();
        peer->moveMouseTo ({ 26.0f, 18.0f });
        ASSERT_TRUE (knob.isMouseOverOrDragging());
    }

    HeadlessPeer* peer = nullptr;
};
} // namespace

TEST_F (VoiceKnobHoverTest, HoverBrightensTheDialAndShowsTheValueInTheAccent)
{
    const auto image = paintAt (0.0);

    const auto bodyAt = [] (float y) { return juce::Colour (0xFF141420).interpolatedWith (juce::Colour (0xFF0F0F18), y / 36.0f); };

    for (const auto y : { 6, 24, 30 })
        EXPECT_TRUE (coloursNear (image.getPixelAt (26, y), bodyAt ((float) y + 0.5f), 1)) << "row " << y;

    for (const auto pixel : { juce::Point<int> (18, 10), juce::Point<int> (17, 9) })
        EXPECT_TRUE (coloursNear (image.getPixelAt (pixel.x, pixel.y), juce::Colours::white, 0)) << pixel.toString();

    const auto ink = findInk (image, { 0, 36, 52, 14 }, accent);
    EXPECT_TRUE (inkMatchesText (ink, makeUiFont (9.0f, SharedSettings {}), "0.0 dB"));
}

TEST_F (VoiceKnobHoverTest, RimBrightensUnderTheMouse)
{
    // As in the rim test at twice the size: row 8 is body under 80 % rim.
    knob.setSize (104, 100);
    const auto image = paintAt (-12.0);
    const auto body = image.getPixelAt (52, 9);

    EXPECT_TRUE (coloursNear (body, juce::Colour (0xFF141420).interpolatedWith (juce::Colour (0xFF0F0F18), 9.5f / 72.0f), 1));
    EXPECT_TRUE (coloursNear (image.getPixelAt (52, 8), blendedOver (juce::Colour (0xFF3A3A48).withAlpha (0.8f), body), 6));
}

TEST_F (VoiceKnobHoverTest, DisabledKnobIgnoresTheMouse)
{
    const auto hovered = paintAt (0.0, false);

    peer->moveMouseTo ({ 300.0f, 300.0f });
    ASSERT_FALSE (knob.isMouseOverOrDragging());
    const auto away = paintAt (0.0, false);

    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 52; ++x)
            ASSERT_EQ (hovered.getPixelAt (x, y), away.getPixelAt (x, y)) << x << ", " << y;

    EXPECT_TRUE (inkMatchesText (findInk (hovered, { 0, 36, 52, 14 }, captionColour), makeUiFont (9.0f, SharedSettings {}), "SEND"));
}
