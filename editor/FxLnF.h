#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The send editor's look-and-feel: the dark V4 scheme with the pop-up menu
// and combo box text recoloured, and combo boxes and buttons drawn on the
// themed frame.
class FxLnF : public juce::LookAndFeel_V4
{
public:
    FxLnF();

    void drawButtonBackground (juce::Graphics&,
                               juce::Button&,
                               const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&,
                         juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawComboBox (juce::Graphics&,
                       int width,
                       int height,
                       bool isButtonDown,
                       int buttonX,
                       int buttonY,
                       int buttonW,
                       int buttonH,
                       juce::ComboBox&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxLnF)
};
