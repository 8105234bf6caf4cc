#include "preferences/ThemedFrame.h"
#include "preferences/ThemeTable.h"

namespace
{
constexpr float cornerSize = 2.0f;

juce::Colour activeOutlineColour (juce::Colour outline)
{
    // Only the alpha byte tells a caller's colour from "use the accent", so
    // that an inactive frame never has to build the theme table.
    return outline.getAlpha() != 0 ? outline : getCurrentAccent();
}
} // namespace

void drawThemedFrame (juce::Graphics& g, juce::Rectangle<float>& r, bool on, bool emphasised, juce::Colour outline)
{
    r = { r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (r.getWidth() - 1.0f, 0.0f), juce::jmax (r.getHeight() - 1.0f, 0.0f) };

    const auto top = juce::Colour (emphasised ? 0xFF141420 : 0xFF0F0F14);
    const auto bottom = juce::Colour (emphasised ? 0xFF0F0F18 : 0xFF0A0A10);
    g.setGradientFill (juce::ColourGradient (top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillRoundedRectangle (r, cornerSize);

    g.setColour (juce::Colour (0x10FFFFFF));
    g.fillRect (juce::Rectangle<float> (r.getX() + 2.0f, r.getY(), r.getWidth() - 4.0f, 1.0f));

    if (on)
        g.setColour (activeOutlineColour (outline));
    else
        g.setColour (juce::Colour (emphasised ? 0xFF3A3A48 : 0xFF252530));

    g.drawRoundedRectangle (r, cornerSize, on ? 1.5f : 0.8f);
}
