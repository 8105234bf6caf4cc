#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A user's mouse and keyboard on a window of the X server: the X test
// extension's events, which the server handles like those of a real device,
// so they reach whichever window and JUCE copy is under the pointer.
// Positions are in the window's own pixels.
namespace ScreenInput
{
void click (const juce::ComponentPeer& window, juce::Point<int> position);
void scrollUpOneStep (const juce::ComponentPeer& window, juce::Point<int> position);
void pressKey (const juce::ComponentPeer& window, juce::Point<int> position, const char* keyName);
} // namespace ScreenInput
