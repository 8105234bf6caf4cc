#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What a host saves for a VST3 plug-in through JUCE's hosting: an XML block
// whose "IComponent" and "IEditController" children hold the two objects'
// own states in base64. The component's state is the plug-in's own block
// (JUCE's XML block: magic, length L, L bytes of text, a zero byte) followed
// by the record that JUCE's VST3 wrapper appends.
namespace HostedState
{
juce::MemoryBlock componentState (const juce::MemoryBlock& hostState);
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component);

juce::MemoryBlock pluginBlock (const juce::MemoryBlock& component);
juce::MemoryBlock wrapperRecord (const juce::MemoryBlock& component);

// A plug-in block holding the given XML element, as the plug-in writes one.
juce::MemoryBlock makePluginBlock (const juce::XmlElement& element);

// The host's saved state of the instance, as a project stores it.
juce::MemoryBlock saveProject (juce::AudioPluginInstance& instance);

// The text of the plug-in's own XML in a saved host state.
juce::String pluginXmlOf (const juce::MemoryBlock& hostState);

// The host's saved state with the plug-in's own block replaced by another;
// the wrapper's record behind it is kept as it was.
juce::MemoryBlock projectWithBlock (const juce::MemoryBlock& saved, const juce::MemoryBlock& block);

// The same with a block holding these attributes; the wrapper's record behind it is kept as it was.
juce::MemoryBlock projectWith (const juce::MemoryBlock& saved, int bus, bool enabled, double gainDb);
} // namespace HostedState
