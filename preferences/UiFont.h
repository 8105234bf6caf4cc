#pragma once

#include <juce_graphics/juce_graphics.h>

struct SharedSettings;

// The editor's font: the embedded UI typeface at `height` pixels (the height at
// an interface scale of 100 %) multiplied by the user's interface scale, with
// the letters spaced 1 % of the height further apart. Falls back to the
// framework's default sans-serif typeface when the embedded font can't be used.
juce::Font makeUiFont (float height);

// The same font for an explicit settings record; the process-wide overload
// passes the shared settings.
juce::Font makeUiFont (float height, const SharedSettings& settings);
