#pragma once

#include <juce_graphics/juce_graphics.h>

// Paints the rounded, gradient-filled frame of the editor's panel, combo box
// and button. The frame is drawn half a pixel inside r so that its outline
// lands on pixel centres; r is replaced by that shrunk rectangle for the
// caller's own layout. An active frame is outlined in `outline`, or in the
// current theme's accent when `outline` is fully transparent. The context's
// state is not restored: on return its fill is the outline colour.
void drawThemedFrame (juce::Graphics& g, juce::Rectangle<float>& r, bool on, bool emphasised, juce::Colour outline);
