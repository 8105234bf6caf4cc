/*
 * Gives the pop-up menu its colours once, at construction, and paints buttons and combo boxes
 * whenever the framework asks. A button is painted in two calls, background first and text on top,
 * and both read its toggle state for themselves. The paint methods store nothing between calls.
 */
#include "editor/FxLnF.h"

#include "preferences/ThemeTable.h"
#include "preferences/ThemedFrame.h"
#include "preferences/UiFont.h"

namespace
{
const juce::Colour menuBackground { 0xFF0F0F14 };
const juce::Colour lightText { 0xFFCBD5E1 };
const juce::Colour greyText { 0xFF555568 };
const juce::Colour chevronColour { 0xFFA0AEC0 };
} // namespace

FxLnF::FxLnF()
{
    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, lightText);
    // The accent is read once here and kept as a plain colour, whereas drawButtonBackground asks
    // for it on every paint.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, getCurrentAccent().withAlpha (0.25f));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::ComboBox::textColourId, lightText);
}

void FxLnF::drawButtonBackground (juce::Graphics& g,
                                  juce::Button& button,
                                  const juce::Colour&,
                                  bool shouldDrawButtonAsHighlighted,
                                  bool shouldDrawButtonAsDown)
{
    const auto on = button.getToggleState();
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    juce::Rectangle<float> frame (0.0f, 0.0f, width, height);
    // Hover and press share one look.
    drawThemedFrame (g, frame, on, shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown, getCurrentAccent());

    // The tint covers the button's own bounds, not the frame's shrunk ones.
    if (on)
    {
        g.setColour (getCurrentAccent().withAlpha (0.16f));
        // One pixel stays free on each side, so an 84 x 24 button gets an 82 x 22 tint; jmax stops
        // tiny buttons giving negative sizes.
        g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, width - 2.0f), juce::jmax (0.0f, height - 2.0f), 2.0f);
    }
}

void FxLnF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (makeUiFont (9.5f));
    g.setColour (button.getToggleState() ? lightText : greyText);
    g.drawText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred, true);
}

void FxLnF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    juce::Rectangle<float> frame (0.0f, 0.0f, (float) width, (float) height);
    drawThemedFrame (g, frame, false, box.isMouseOver (false), juce::Colour());

    const auto right = (float) width;
    const auto middle = (float) height / 2.0f;

    juce::Path chevron;
    // Fixed pixel offsets from the right edge: in a 104 x 24 box the points are (88.5, 10.5), (92,
    // 14) and (95.5, 10.5).
    chevron.startNewSubPath (right - 15.5f, middle - 1.5f);
    chevron.lineTo (right - 12.0f, middle + 2.0f);
    chevron.lineTo (right - 8.5f, middle - 1.5f);

    g.setColour (chevronColour);
    g.strokePath (chevron, juce::PathStrokeType (1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
