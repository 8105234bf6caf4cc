#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The built module, found and loaded the way a DAW does it: JUCE's VST3
// hosting scans the bundle and creates instances from the description.
namespace HostedPlugin
{
juce::File getBundle();

juce::OwnedArray<juce::PluginDescription> scan();

// A new instance of the bundle's one effect; nullptr when it cannot be made.
std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize);
} // namespace HostedPlugin
