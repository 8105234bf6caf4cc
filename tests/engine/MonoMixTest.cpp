#include "ProcessorFixture.h"

#include <cmath>
#include <cstring>

namespace
{
float fromBits (uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

uint32_t toBits (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Values that take other roads through the arithmetic than plain samples do.
const float specialValues[] = {
    fromBits (0x7fc00000), // quiet NaN
    fromBits (0xffc00000), // negative quiet NaN, also what 0 x infinity gives
    fromBits (0x7fc12345), // NaN with a payload
    fromBits (0x7f800001), // signalling NaN
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::denorm_min(),
    -std::numeric_limits<float>::denorm_min(),
    fromBits (0x007fffff), // largest denormal
    std::numeric_limits<float>::min(),
    std::numeric_limits<float>::max(),
    -std::numeric_limits<float>::max(),
    0.0f,
    -0.0f,
    1.0f,
    -1.0f,
};

// The block's mono copy and peak as plain scalar steps: copy channel 0, add the
// others in order, scale by 1 / channels, trim unless within a thousandth of
// unity (a non-finite trim counting as 0 dB), then the largest magnitude that
// compares greater. Run under the same denormal mode as a block.
struct Reference
{
    Reference (const juce::AudioBuffer<float>& buffer, float trimDb)
        : samples ((size_t) buffer.getNumSamples())
    {
        const juce::ScopedNoDenormals noDenormals;
        const auto numChannels = buffer.getNumChannels();

        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = buffer.getSample (0, (int) i);

        for (int channel = 1; channel < numChannels; ++channel)
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] += buffer.getSample (channel, (int) i);

        if (numChannels > 1)
            for (auto& sample : samples)
                sample *= 1.0f / (float) numChannels;

        const auto gain = juce::Decibels::decibelsToGain (std::isfinite (trimDb) ? trimDb : 0.0f);

        if (std::abs (gain - 1.0f) > 0.001f)
            for (auto& sample : samples)
                sample *= gain;

        for (auto sample : samples)
            if (std::abs (sample) > peak)
                peak = std::abs (sample);
    }

    std::vector<float> samples;
    float peak = 0.0f;
};

// Equal bits. Where two NaNs meet in one addition, which payload wins depends
// on the operand order that the compiler picks, as in any C++ addition; so
// for a NaN any NaN will do.
bool sameSample (float expected, float actual)
{
    return toBits (expected) == toBits (actual) || (std::isnan (expected) && std::isnan (actual));
}

juce::AudioBuffer<float> makeAwkwardBlock (int numChannels, int numSamples, juce::Random& random)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, random.nextInt (4) == 0 ? specialValues[random.nextInt ((int) std::size (specialValues))] : random.nextFloat() * 2.0f - 1.0f);

    return buffer;
}

const int lengths[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 15, 16, 17, 23, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129, 255, 256, 257, 511, 512, 513, 777, 1000, 1023, 1024 };

const float trims[] = {
    0.0f,
    0.0005f, // within a thousandth of unity: not applied
    6.0f,
    -12.0f,
    24.0f,
    -99.5f,
    -100.0f, // gain 0
    800.0f, // an infinite gain
    std::numeric_limits<float>::quiet_NaN(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
};

// The ring positions where a block starts: the ring's start, across the
// ring's end, and across the 32-bit wrap of the write index.
uint32_t startFor (int length, int variant)
{
    switch (variant)
    {
        case 0:
            return 0;
        case 1:
            return (uint32_t) voiceBusRingLength - (uint32_t) length / 2;
        default:
            return 0u - (uint32_t) (length + 1) / 2;
    }
}
} // namespace

using MonoMixBlocks = ProcessorFixture;

TEST_F (MonoMixBlocks, TheOnePassCopyHasTheBitsOfTheScalarSteps)
{
    juce::Random random (1509);
    int mismatches = 0;

    for (int numChannels = 1; numChannels <= 8; ++numChannels)
    {
        for (auto length : lengths)
        {
            for (auto trim : trims)
            {
                for (int variant = 0; variant < 4; ++variant)
                {
                    const bool sending = variant < 3;
                    SCOPED_TRACE (testing::Message() << numChannels << " channels, " << length << " samples, trim " << trim << (sending ? ", start " + std::to_string (startFor (length, variant)) : ", sending off"));

                    auto buffer = makeAwkwardBlock (numChannels, length, random);
                    const Reference reference (buffer, trim);

                    processor.enabled = sending;
                    processor.gainDb = trim;
                    const auto start = startFor (length, variant);
                    probe.header().writeIndex.store (start);
                    process (buffer);

                    ASSERT_EQ (toBits (processor.peakLevel.load()), toBits (reference.peak));

                    const auto* scratch = processor.monoScratch.getReadPointer (0);

                    for (int i = 0; i < length; ++i)
                    {
                        const auto actual = sending ? ringAt (start + (uint32_t) i) : scratch[i];

                        if (! sameSample (reference.samples[(size_t) i], actual) && ++mismatches < 10)
                            ADD_FAILURE() << "sample " << i << ": expected bits " << std::hex << toBits (reference.samples[(size_t) i]) << ", got " << toBits (actual);
                    }

                    ASSERT_EQ (writeIndex(), sending ? start + (uint32_t) length : start);
                }
            }
        }
    }

    EXPECT_EQ (mismatches, 0);
}
