#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary slider that draws itself: a dial with a 270-degree track, a value
// arc in the accent colour, a pointer and a caption that shows the label, or
// the value while the mouse is over it. Every size follows the component's
// height, so the same drawing works at any size.
class VoiceKnob : public juce::Slider
{
public:
    explicit VoiceKnob (const juce::String& labelText);
    ~VoiceKnob() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Where the parts of the knob go in a component of the given size.
    struct Geometry
    {
        int dial = 0; // the dial's diameter in whole pixels
        float unit = 0; // strokes and insets are measured in dial / 36
        int labelHeight = 0; // the caption strip along the bottom
        int topHeight = 0;
        float dialX = 0, dialY = 0;
        float centreX = 0, centreY = 0;
        float radius = 0; // of the track, the value arc and the pointer
    };

    static Geometry geometryFor (int width, int height);

    // The caption while the mouse is over the knob: the slider's text for its
    // value, or the bare number when the slider gives none, then valueSuffix.
    juce::String getHoverText();

    juce::String label;
    juce::String valueSuffix;
    juce::Colour accentColour { 0x00000000 }; // alpha 0 stands for the theme's accent
    double resetValue = 0.0;
    bool resetOnDoubleClick = false;
    bool bipolar = false; // the value arc grows from the top of the dial
    int valueDecimals = 1;

private:
    juce::Colour arcColour() const;
    void paintDial (juce::Graphics&, const Geometry&, bool hover, float dimming) const;
    void paintCaption (juce::Graphics&, const Geometry&, bool hover);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceKnob)
};
