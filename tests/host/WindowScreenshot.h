#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture of an on-screen window as the X server holds it, taken with xwd
// and converted by ImageMagick, so that it shows what was really drawn into
// the window, child windows of other JUCE copies included.
namespace WindowScreenshot
{
// Writes the window's picture to pngFile and returns it; a null image when
// the capture failed.
juce::Image capture (const juce::ComponentPeer& peer, const juce::File& pngFile);
} // namespace WindowScreenshot
