#pragma once

#include "BusReceiver.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

// One hosted instance, prepared as a DAW prepares it, and the blocks it is
// given. Every block is checked to come back to the host unchanged.
class HostedSendFixture : public testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 256;

    void SetUp() override
    {
        plugin = createPrepared();
        ASSERT_NE (plugin, nullptr);
    }

    static std::unique_ptr<juce::AudioPluginInstance> createPrepared()
    {
        auto instance = HostedPlugin::create (sampleRate, blockSize);

        if (instance != nullptr)
            instance->prepareToPlay (sampleRate, blockSize);

        return instance;
    }

    // Two channels of distinct, reproducible samples in -1..1.
    static juce::AudioBuffer<float> makeSignal (int numSamples, int seed)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        juce::Random random (seed);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

        return buffer;
    }

    // What the plug-in sends for a block with the trim at 0 dB.
    static std::vector<float> monoMixOf (const juce::AudioBuffer<float>& buffer)
    {
        std::vector<float> mono ((size_t) buffer.getNumSamples());

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            mono[(size_t) i] = (buffer.getSample (0, i) + buffer.getSample (1, i)) * 0.5f;

        return mono;
    }

    static void process (juce::AudioPluginInstance& instance, const juce::AudioBuffer<float>& signal)
    {
        juce::AudioBuffer<float> buffer (signal);
        juce::MidiBuffer midi;
        instance.processBlock (buffer, midi);

        for (int channel = 0; channel < signal.getNumChannels(); ++channel)
            ASSERT_EQ (std::memcmp (buffer.getReadPointer (channel), signal.getReadPointer (channel), sizeof (float) * (size_t) signal.getNumSamples()), 0)
                << "channel " << channel << " changed";
    }

    static void setBypass (juce::AudioPluginInstance& instance, bool bypassed)
    {
        auto* bypass = instance.getBypassParameter();
        ASSERT_NE (bypass, nullptr);
        bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
