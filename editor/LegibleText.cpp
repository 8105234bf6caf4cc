#include "editor/LegibleText.h"

#include "preferences/UiFont.h"

namespace LegibleText
{
bool fits (const juce::String& text, const juce::Font& font, float width)
{
    // The framework squeezes a line only while its width times the scale is
    // below the space; this is its test, so a line that passes is never cut.
    return font.getStringWidthFloat (text.trim()) * minimumHorizontalScale < width;
}

juce::Font chooseFont (const juce::String& text, float height, float width, const SharedSettings& settings)
{
    auto font = makeUiFont (height, settings);

    while (! fits (text, font, width) && font.getHeight() > height)
        font.setHeight (juce::jmax (height, font.getHeight() - 1.0f));

    return font;
}

void draw (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<int> area, juce::Justification justification)
{
    g.setFont (font);
    g.drawFittedText (text, area, justification, 1, minimumHorizontalScale);
}
} // namespace LegibleText
