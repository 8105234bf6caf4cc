#pragma once

#include <juce_graphics/juce_graphics.h>

// One of the product family's named colour themes. Only the accent is used by
// this module; the other colours and the fraction are carried so that the
// table matches the rest of the family.
struct Theme
{
    juce::String name;
    juce::Colour colour1, colour2, accent, colour4, colour5, colour6, colour7, colour8;
    float fraction = 0.0f;
};

// The family's built-in themes and the index of the one in force. Built on
// first use and read-only afterwards, so any thread may read it without a lock.
struct ThemeTable
{
    int32_t reserved = 0;
    juce::Array<Theme> themes;
    int32_t currentIndex = 0; // always a valid index into themes
};

const ThemeTable& getThemeTable();

// The accent colour of the current theme, read at the moment of the call.
juce::Colour getCurrentAccent();
