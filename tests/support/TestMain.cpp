#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The program's code needs JUCE's message manager and singletons, as it has
// inside a host.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
