#pragma once

#include "engine/VoiceBus.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <mutex>

// The plug-in's audio processor: the host's audio passes through untouched,
// while a trimmed mono copy of every block is measured and sent to the chosen
// voice bus.
class VoiceSendProcessor : public juce::AudioProcessor
{
public:
    VoiceSendProcessor();
    ~VoiceSendProcessor() override;

    const juce::String getName() const override { return "Corvantine Audio Send"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Used by the bus selector and the state load: stores the bus and reopens
    // the connection, unless it is the current bus and a section is mapped.
    void selectBus (int bus);

    std::atomic<bool> enabled { true };
    std::atomic<float> gainDb { 0.0f };
    VoiceBus voiceBus;
    std::atomic<int> selectedBus { 0 };
    double currentSampleRate = 44100.0;
    juce::AudioBuffer<float> monoScratch;
    std::atomic<float> peakLevel { 0.0f };

private:
    // The gain of the current trim, recomputed only when the trim has changed.
    // Audio thread only.
    float getTrimGain() noexcept;

    float lastTrimDb = 0.0f;
    float lastTrimGain = 1.0f;

    // Keeps the message thread's bus selector and the host's state load from
    // interleaving, so selectedBus always names the bus that was opened last.
    std::mutex busSelectionLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceSendProcessor)
};
