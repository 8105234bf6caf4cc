#include "engine/VoiceSendProcessor.h"

#include "engine/StateBlockScreening.h"

namespace
{
constexpr int minimumBlockSize = 64;
constexpr float unityTolerance = 0.001f;
const char* const stateTag = "CorvantineFX";

float peakMagnitude (const float* samples, int numSamples) noexcept
{
    float peak = 0.0f;

    // A NaN's magnitude never compares greater, so it leaves the peak alone.
    for (int i = 0; i < numSamples; ++i)
        if (std::abs (samples[i]) > peak)
            peak = std::abs (samples[i]);

    return peak;
}

} // namespace

VoiceSendProcessor::VoiceSendProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    voiceBus.open (0);
}

VoiceSendProcessor::~VoiceSendProcessor() = default;

bool VoiceSendProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    return input.size() > 0
           && input == output
           && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
}

void VoiceSendProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    const auto scratchSize = 2 * juce::jmax (minimumBlockSize, maximumExpectedSamplesPerBlock);

    if (monoScratch.getNumChannels() != 1 || monoScratch.getNumSamples() != scratchSize)
        monoScratch.setSize (1, scratchSize);
}

void VoiceSendProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples < 1 || numChannels < 1 || monoScratch.getNumSamples() < numSamples)
        return;

    auto* mono = monoScratch.getWritePointer (0);
    juce::FloatVectorOperations::copy (mono, buffer.getReadPointer (0), numSamples);

    for (int channel = 1; channel < numChannels; ++channel)
        juce::FloatVectorOperations::add (mono, buffer.getReadPointer (channel), numSamples);

    if (numChannels > 1)
        juce::FloatVectorOperations::multiply (mono, 1.0f / (float) numChannels, numSamples);

    const auto gain = juce::Decibels::decibelsToGain (gainDb.load());

    if (std::abs (gain - 1.0f) > unityTolerance)
        juce::FloatVectorOperations::multiply (mono, gain, numSamples);

    peakLevel.store (peakMagnitude (mono, numSamples), std::memory_order_relaxed);

    if (voiceBus.isMapped() && enabled.load())
        voiceBus.writeBlock (mono, numSamples, currentSampleRate);
}

void VoiceSendProcessor::selectBus (int bus)
{
    const std::lock_guard<std::mutex> lock (busSelectionLock);

    if (bus == selectedBus.load (std::memory_order_relaxed) && voiceBus.isMapped())
        return;

    selectedBus.store (bus, std::memory_order_relaxed);
    voiceBus.open (bus);
}

void VoiceSendProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state (stateTag);
    state.setAttribute ("bus", selectedBus.load (std::memory_order_relaxed));
    state.setAttribute ("enabled", enabled.load() ? 1 : 0);
    state.setAttribute ("gainDb", (double) gainDb.load());
    copyXmlToBinary (state, destData);
}

void VoiceSendProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || ! canReadStateBlockSafely (data, sizeInBytes))
        return;

    const auto state = getXmlFromBinary (data, sizeInBytes);

    // A case-insensitive match, as hasTagName gives, without its debug assertion
    // on a tag that differs only in case.

    if (state == nullptr || ! state->getTagName().equalsIgnoreCase (stateTag))
        return;

    selectBus (VoiceBus::clampBus (state->getIntAttribute ("bus", 0)));
    enabled.store (state->getBoolAttribute ("enabled", true));
    gainDb.store ((float) state->getDoubleAttribute ("gainDb", 0.0));
}
