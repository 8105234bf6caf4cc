#pragma once

#include <juce_graphics/juce_graphics.h>

struct SharedSettings;

// Lines of the editor that must be read whole in a box of fixed size at every
// interface scale: a line that is too long is first squeezed horizontally, as
// far as it still reads well, and only then set in a smaller font.
namespace LegibleText
{
// How far a line may be squeezed horizontally before it is hard to read.
constexpr float minimumHorizontalScale = 0.75f;

// Whether text set in font fits on one line of `width` pixels, squeezed no
// further than the minimum scale.
bool fits (const juce::String& text, const juce::Font& font, float width);

// The UI font for a text of `height` pixels at 100 %: at the interface scale
// when the text fits `width` there, otherwise the largest smaller font, in
// steps of one pixel, in which it fits; never smaller than `height` itself,
// which is returned when even that does not fit.
juce::Font chooseFont (const juce::String& text, float height, float width, const SharedSettings&);

// Draws text on one line in area, squeezed no further than the minimum scale.
void draw (juce::Graphics&, const juce::String& text, const juce::Font&, juce::Rectangle<int> area, juce::Justification);
} // namespace LegibleText
