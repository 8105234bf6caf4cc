/*
 * Gives its processor a bare editor window with a set starting size.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in window's frame without any controls.
class PlaceholderEditor : public juce::AudioProcessorEditor
{
public:
    explicit PlaceholderEditor (juce::AudioProcessor& owner)
        : juce::AudioProcessorEditor (owner)
    {
        // JUCE needs a size set before the constructor returns.
        setSize (320, 190);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderEditor)
};
