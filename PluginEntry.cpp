#include "editor/VoiceSendEditor.h"
#include "engine/VoiceSendProcessor.h"

// The processor's editor is made here, where the plug-in is put together, so
// that the engine needs nothing of the editor.
juce::AudioProcessorEditor* VoiceSendProcessor::createEditor()
{
    return new VoiceSendEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VoiceSendProcessor();
}
