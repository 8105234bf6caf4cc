#include "engine/VoiceSendProcessor.h"

VoiceSendProcessor::VoiceSendProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

VoiceSendProcessor::~VoiceSendProcessor() = default;

juce::AudioProcessorEditor* VoiceSendProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
