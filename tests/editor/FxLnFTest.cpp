/*
 * Paints combo boxes, popup menu items and text buttons through FxLnF into software-rendered
 * images, then compares single pixels with colours worked out from the theme. The fixture owns the
 * look and one control of each painted kind; its paint helpers set the control's state, call the
 * matching draw method directly and hand back the image. Expected colours come from the constants
 * below, mixed with blendedOver where a translucent layer is involved. Pixel positions are tied to
 * the sizes the fixture and tests choose, so a changed size needs new positions too.
 */
#include "editor/FxLnF.h"
#include "PixelTestSupport.h"
#include "TemporarySettingsHome.h"
#include "preferences/SharedSettings.h"
#include "preferences/ThemedFrame.h"
#include "preferences/UiFont.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour accent { 0xFF22C534 };
const juce::Colour chevronColour { 0xFFA0AEC0 };
const juce::Colour lightText { 0xFFCBD5E1 };
const juce::Colour greyText { 0xFF555568 };
const juce::Colour menuBackground { 0xFF0F0F14 };

// The themed frame's fill halfway down a 24 pixel high frame, plain and
// emphasised.
const juce::Colour plainFill = juce::Colour (0xFF0F0F14).interpolatedWith (juce::Colour (0xFF0A0A10), 12.0f / 23.0f);
// At row 12 this gives a red of about 17 and a blue of about 28, against 12 and 18 for plainFill,
// so a tolerance of 1 still tells the two apart.
const juce::Colour emphasisedFill = juce::Colour (0xFF141420).interpolatedWith (juce::Colour (0xFF0F0F18), 12.0f / 23.0f);

// googletest builds a new fixture for each test, so a resized or toggled button does not carry
// over into the next one.
class FxLnFTest : public testing::Test
{
protected:
    FxLnFTest()
    {
        useTemporarySettingsHome();
        // The tests rely on this size: (45, 12) is the middle, column 89 and row 23 are the last
        // ones, and the height matches the gradient behind plainFill and emphasisedFill.
        button.setSize (90, 24);
    }

    // makeCanvas never goes below one pixel each way, while the box and the arguments keep the
    // requested size, so a zero size still reaches drawComboBox with a valid image to paint on.
    juce::Image paintComboBox (int width, int height)
    {
        box.setSize (width, height);
        auto image = makeCanvas (width, height);
        juce::Graphics g (image);
        lnf.drawComboBox (g, width, height, false, 0, 0, width, height, box);
        return image;
    }

    juce::Image paintButtonBackground (bool on, bool highlighted = false, bool down = false)
    {
        button.setToggleState (on, juce::dontSendNotification);
        auto image = makeCanvas (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        // Red occurs in none of the expected colours, so a background that took up the colour
        // passed in would fail the comparisons.
        lnf.drawButtonBackground (g, button, juce::Colours::red, highlighted, down);
        return image;
    }

    juce::Image paintButtonText (bool on)
    {
        button.setToggleState (on, juce::dontSendNotification);
        auto image = makeCanvas (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        lnf.drawButtonText (g, button, false, false);
        return image;
    }

    // Not installed on the controls: the helpers pass them to its draw methods instead.
    FxLnF lnf;
    juce::ComboBox box;
    juce::TextButton button { "SENDING" };
};
} // namespace

TEST_F (FxLnFTest, RecoloursThePopupMenuAndComboBoxText)
{
    const struct
    {
        int id;
        juce::uint32 argb;
    } colours[] = {
        { juce::PopupMenu::backgroundColourId, 0xFF0F0F14 },
        { juce::PopupMenu::textColourId, 0xFFCBD5E1 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x4022C534 }, // the accent at a quarter
        { juce::PopupMenu::highlightedTextColourId, 0xFFFFFFFF },
        { juce::ComboBox::textColourId, 0xFFCBD5E1 },
    };

    for (const auto& c : colours)
        EXPECT_EQ (lnf.findColour (c.id).getARGB(), c.argb) << "colour id 0x" << juce::String::toHexString (c.id);

    // Everything else keeps the dark V4 scheme.
    const juce::LookAndFeel_V4 plain;
    // The casts give the ids one common type, which the braced list needs because they come from
    // enums of different classes.
    for (const auto id : { (int) juce::ComboBox::backgroundColourId, (int) juce::ComboBox::outlineColourId, (int) juce::TextButton::buttonColourId, (int) juce::PopupMenu::headerTextColourId })
        EXPECT_EQ (lnf.findColour (id), plain.findColour (id)) << "colour id 0x" << juce::String::toHexString (id);
}

TEST_F (FxLnFTest, ComboBoxShowsAChevronNearItsRightEdge)
{
    struct Case
    {
        int width, height;
    };

    // Two sizes show that the chevron follows the right edge and the vertical middle. At 104 x 24
    // its tip is at (92, 14), at 150 x 40 at (138, 22).
    for (const auto c : { Case { 104, 24 }, Case { 150, 40 } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        const auto image = paintComboBox (c.width, c.height);
        // Both heights are even, so the integer half is exact and the pixel offsets below hold for
        // both.
        const auto w = c.width, middle = c.height / 2;

        // Pixel squares centred on the two 45-degree legs, which run from
        // (w - 15.5, h/2 - 1.5) down to (w - 12, h/2 + 2) and up to (w - 8.5, h/2 - 1.5).
        for (const auto pixel : { juce::Point<int> (w - 15, middle - 1), juce::Point<int> (w - 14, middle), juce::Point<int> (w - 11, middle), juce::Point<int> (w - 10, middle - 1) })
            EXPECT_TRUE (coloursNear (image.getPixelAt (pixel.x, pixel.y), chevronColour, 4)) << pixel.toString();

        // Inside the V, under its tip and before its start only the frame
        // shows, which is the same all along a row.
        for (const auto pixel : { juce::Point<int> (w - 13, middle - 2), juce::Point<int> (w - 13, middle + 3), juce::Point<int> (w - 18, middle - 2) })
            EXPECT_EQ (image.getPixelAt (pixel.x, pixel.y), image.getPixelAt (w / 2, pixel.y)) << pixel.toString();
    }
}

TEST_F (FxLnFTest, ComboBoxIsDrawnOnTheInactiveFrame)
{
    const auto image = paintComboBox (104, 24);

    // The frame's dark gradient, opaque inside and without any accent.
    const auto inside = image.getPixelAt (50, 12);
    EXPECT_EQ (inside.getAlpha(), 255);
    // The plain fill has a green of about 12 here. Even the 16 % accent tint of a toggled-on
    // button would lift it to about 42, past this limit.
    EXPECT_LT (inside.getGreen(), 0x20);

    const auto outline = image.getPixelAt (0, 12);
    EXPECT_GT (outline.getAlpha(), 0);
    // Grey has nearly equal channels, whereas the accent's green exceeds its red by 163.
    EXPECT_LT (std::abs (outline.getGreen() - outline.getRed()), 8);
}

TEST_F (FxLnFTest, HighlightedMenuItemIsWhiteOnAQuarterOfTheAccent)
{
    const struct
    {
        bool highlighted;
        juce::Colour background, text;
    } cases[] = {
        { true, blendedOver (accent.withAlpha (0.25f), menuBackground), juce::Colours::white },
        { false, menuBackground, lightText },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.highlighted ? "highlighted" : "plain");
        auto image = makeCanvas (104, 24);
        {
            juce::Graphics g (image);
            // The highlight is translucent, so the menu background has to be there first: the
            // accent at a quarter over it gives about (20, 61, 28).
            g.fillAll (lnf.findColour (juce::PopupMenu::backgroundColourId));
            lnf.drawPopupMenuItem (g, { 0, 0, 104, 24 }, false, true, c.highlighted, false, false, "Bus C", {}, nullptr, nullptr);
        }

        EXPECT_TRUE (coloursNear (image.getPixelAt (2, 2), c.background));

        // The text's most covered pixel, the one that differs most from the
        // item's background, carries the text colour itself.
        juce::Colour mostCovered = c.background;
        // Sums the channel differences: white lies 656 away from the highlighted background, the
        // light text 591 from the plain one.
        const auto distance = [&] (juce::Colour colour) {
            return std::abs (colour.getRed() - c.background.getRed()) + std::abs (colour.getGreen() - c.background.getGreen())
                   + std::abs (colour.getBlue() - c.background.getBlue());
        };

        for (int y = 1; y < 23; ++y)
            for (int x = 1; x < 103; ++x)
                if (distance (image.getPixelAt (x, y)) > distance (mostCovered))
                    mostCovered = image.getPixelAt (x, y);

        // If no text was drawn, mostCovered is still close to the background and this fails.
        EXPECT_TRUE (coloursNear (mostCovered, c.text, 4));
    }
}

TEST_F (FxLnFTest, ButtonFrameBrightensWhenHighlightedOrDown)
{
    const struct
    {
        bool highlighted, down;
        juce::Colour fill;
    } cases[] = {
        { false, false, plainFill },
        { true, false, emphasisedFill },
        { false, true, emphasisedFill },
        { true, true, emphasisedFill },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (coloursNear (paintButtonBackground (false, c.highlighted, c.down).getPixelAt (45, 12), c.fill, 1))
            << "highlighted " << c.highlighted << ", down " << c.down;
}

TEST_F (FxLnFTest, ToggledOnButtonGetsTheAccentOutlineAndTint)
{
    const auto off = paintButtonBackground (false);
    const auto on = paintButtonBackground (true);
    const auto tint = accent.withAlpha (0.16f);
    // Pins the rounding the blends below depend on: 0.16 of 255 is 40.8, which becomes 41.
    ASSERT_EQ (tint.getAlpha(), 0x29);

    // The 1.5-wide outline along x 0.5 covers column 0, and row 0 likewise.
    for (const auto pixel : { juce::Point<int> (0, 12), juce::Point<int> (89, 12), juce::Point<int> (45, 0), juce::Point<int> (45, 23) })
        EXPECT_TRUE (coloursNear (on.getPixelAt (pixel.x, pixel.y), accent, 2)) << pixel.toString();

    // Inside, the tint lies over the same frame as when off.
    for (const auto pixel : { juce::Point<int> (45, 12), juce::Point<int> (3, 5), juce::Point<int> (86, 20) })
        EXPECT_TRUE (coloursNear (on.getPixelAt (pixel.x, pixel.y), blendedOver (tint, off.getPixelAt (pixel.x, pixel.y)))) << pixel.toString();

    // The tint starts at x 1, not at the frame's shrunk edge: column 1 is
    // tint over a quarter of the outline.
    const auto edge = off.getPixelAt (1, 12);
    // The outline spans x -0.25 to 1.25, hence the quarter. Both layers have the same colour, so
    // their order does not matter: the frame keeps about 0.75 x 0.84 = 0.63 of its weight either
    // way.
    EXPECT_TRUE (coloursNear (on.getPixelAt (1, 12), blendedOver (tint, blendedOver (accent.withAlpha (0.25f), edge)), 3));
}

TEST_F (FxLnFTest, ToggledOffButtonHasOnlyTheGreyFrame)
{
    const auto off = paintButtonBackground (false);
    // Can be const although it is painted on, because a juce::Image is a handle to shared pixel
    // data.
    const auto frameOnly = makeCanvas (90, 24);
    {
        juce::Graphics g (frameOnly);
        juce::Rectangle<float> bounds (0.0f, 0.0f, 90.0f, 24.0f);
        drawThemedFrame (g, bounds, false, false, {});
    }

    // Both images come from the same renderer, so they must match exactly. ASSERT stops at the
    // first difference instead of reporting up to 2160 pixels.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ (off.getPixelAt (x, y), frameOnly.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (FxLnFTest, ButtonTextIsLightWhenOnAndGreyWhenOff)
{
    // The expected font below is built from default settings, so the shared ones must be at the
    // normal scale for the sizes to be comparable.
    ASSERT_EQ (getInterfaceScalePercent (getSharedSettings()), 100);

    for (const auto on : { true, false })
    {
        SCOPED_TRACE (on ? "on" : "off");
        const auto ink = findInk (paintButtonText (on), { 0, 0, 90, 24 }, on ? lightText : greyText);

        EXPECT_TRUE (inkMatchesText (ink, makeUiFont (9.5f, SharedSettings {}), "SENDING"));
        EXPECT_NEAR (ink.bounds.toFloat().getCentreX(), 45.0f, 1.5f);
        EXPECT_NEAR (ink.bounds.toFloat().getCentreY(), 12.0f, 1.5f);
    }
}

TEST_F (FxLnFTest, ZeroSizedControlsDrawWithoutFailing)
{
    // There are no expectations here; the test passes if every call returns. At a width of 1 the
    // chevron's offsets from the right edge turn negative, starting at x -14.5.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (0, 24), juce::Point<int> (104, 0) })
    {
        paintComboBox (size.x, size.y);
        button.setSize (size.x, size.y);

        for (const auto on : { false, true })
        {
            paintButtonBackground (on);
            paintButtonText (on);
        }
    }
}
