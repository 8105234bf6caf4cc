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
#if JUCE_WINDOWS
    // JUCE 7's Windows host takes only the module file, not its bundle folder.
    const juce::File module (CORVANTINE_VST3_BINARY);
#else
    const auto module = getBundle();
#endif

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, module.getFullPathName());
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
