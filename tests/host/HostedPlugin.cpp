#include "HostedPlugin.h"

namespace HostedPlugin
{
juce::File getBundle()
{
    // The shared object sits in <bundle>/Contents/<architecture>/.
    return juce::File (CORVANTINE_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

juce::OwnedArray<juce::PluginDescription> scan()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, getBundle().getFullPathName());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize)
{
    const auto found = scan();

    if (found.isEmpty())
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    return format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
}
} // namespace HostedPlugin
