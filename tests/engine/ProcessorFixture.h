#pragma once

#include "SectionProbe.h"
#include "engine/VoiceSendProcessor.h"

#include <gtest/gtest.h>

#include <vector>

// A prepared processor on bus A with a probe on the same section, to see what
// each block leaves in the ring and the header.
class ProcessorFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 512);
        ASSERT_TRUE (probe.isMapped());
    }

    static juce::AudioBuffer<float> makeBuffer (const std::vector<float>& channelValues, int numSamples)
    {
        juce::AudioBuffer<float> buffer ((int) channelValues.size(), numSamples);
        int channel = 0;

        for (auto value : channelValues)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel++), value, numSamples);

        return buffer;
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    uint32_t writeIndex() { return probe.header().writeIndex.load(); }
    float ringAt (uint32_t index) { return probe.header().ring[index & 0x7fff]; }

    VoiceSendProcessor processor;
    SectionProbe probe { 0 };
};
