/*
 * Mixes each block to mono with the trim applied, writes the mix into the voice bus or, failing
 * that, into a scratch buffer, and publishes its peak either way. prepareToPlay has to come first,
 * because processBlock skips any block longer than the scratch sized there. The switch and the
 * trim are atomics read again for every block, while a change of bus goes through selectBus, which
 * the state load also uses.
 */
#include "engine/VoiceSendProcessor.h"

#include "engine/MonoMix.h"
#include "engine/StateBlockReader.h"

namespace
{
constexpr int minimumBlockSize = 64;

// Twice the largest block the host announces, and at least twice 64; the
// announcement is bounded so that the doubling stays within an int.
int scratchSizeFor (int maximumExpectedSamplesPerBlock) noexcept
{
    constexpr int largestBlock = std::numeric_limits<int>::max() / 2;
    // An announced 512 gives 1024, while 0 or a negative size is raised to 64 and gives 128.
    return 2 * juce::jlimit (minimumBlockSize, largestBlock, maximumExpectedSamplesPerBlock);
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

    // The two sets must match because processBlock never writes to the buffer, so each input
    // channel serves as its own output.
    return input.size() > 0
           && input == output
           && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
}

void VoiceSendProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    currentSampleRate = sampleRate;
    const auto scratchSize = scratchSizeFor (maximumExpectedSamplesPerBlock);

    if (monoScratch.getNumChannels() != 1 || monoScratch.getNumSamples() != scratchSize)
        monoScratch.setSize (1, scratchSize);
}

void VoiceSendProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    // The scratch must fit even while sending, as the bus may still take nothing. A block skipped
    // here leaves peakLevel at its previous value.
    if (numSamples < 1 || numChannels < 1 || monoScratch.getNumSamples() < numSamples)
        return;

    const MonoMix mix (buffer.getArrayOfReadPointers(), numChannels, getTrimGain());
    // Grows through jmax in the callback, so a block rendered in several pieces still ends with
    // its overall maximum.
    float peak = 0.0f;

    // While sending, the copy is made straight into the ring; otherwise, or
    // when the bus takes nothing, into the scratch.
    const auto sent = enabled.load()
                      && voiceBus.writeBlockInPlace (numSamples, currentSampleRate, [&] (float* destination, int first, int count) noexcept { peak = juce::jmax (peak, mix.render (destination, first, count)); });

    if (! sent)
        peak = mix.render (monoScratch.getWritePointer (0), 0, numSamples);

    peakLevel.store (peak, std::memory_order_relaxed);
}

float VoiceSendProcessor::getTrimGain() noexcept
{
    auto trimDb = gainDb.load();

    // An infinite or NaN trim would put infinities and NaN into the ring and
    // the meter; it counts as no trim at all.
    if (! std::isfinite (trimDb))
        trimDb = 0.0f;

    // Non-finite values are gone by now; a NaN differs even from itself and would force the
    // conversion on every block. A trim of -20 dB gives a gain of 0.1.
    if (trimDb != lastTrimDb)
    {
        lastTrimDb = trimDb;
        lastTrimGain = juce::Decibels::decibelsToGain (trimDb);
    }

    return lastTrimGain;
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
    juce::XmlElement state (StateBlockReader::tagName);
    state.setAttribute (StateBlockReader::busAttribute, selectedBus.load (std::memory_order_relaxed));
    state.setAttribute (StateBlockReader::enabledAttribute, enabled.load() ? 1 : 0);
    state.setAttribute (StateBlockReader::gainAttribute, (double) gainDb.load());
    copyXmlToBinary (state, destData);
}

void VoiceSendProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto state = StateBlockReader::read (data, sizeInBytes);

    if (! state.has_value())
        return;

    // The bus comes first, so a state that turns sending on doesn't start it on the previous bus.
    selectBus (state->bus);
    enabled.store (state->enabled);
    gainDb.store (state->gainDb);
}
