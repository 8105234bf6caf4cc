// The audio thread's cost per sample: a whole processBlock (stereo, 512
// samples, sending on) and writeBlock alone, beside a baseline that only
// copies the block's bytes, the least memory traffic a send can make.

#include "engine/SectionIsolation.h"
#include "engine/VoiceSendProcessor.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int blockSize = 512;

// An inverted rate of samples per second: seconds per sample, which the
// console shows with an SI prefix (ps, ns).
void reportPerSample (benchmark::State& state, int samplesPerIteration)
{
    state.counters["time_per_sample"] = benchmark::Counter ((double) samplesPerIteration,
                                                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed ((int64_t) state.iterations() * samplesPerIteration);
}

void processBlockStereo (benchmark::State& state)
{
    VoiceSendProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    processor.gainDb = 6.0f;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (7);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);

    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}

void writeBlock (benchmark::State& state)
{
    VoiceBus voiceBus;
    voiceBus.open (0);
    const std::vector<float> block (blockSize, 0.25f);

    for (auto _ : state)
    {
        voiceBus.writeBlock (block.data(), blockSize, 48000.0);
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}

void copyBaseline (benchmark::State& state)
{
    const std::vector<float> block (blockSize, 0.25f);
    std::vector<float> ring ((size_t) voiceBusRingLength);
    size_t position = 0;

    for (auto _ : state)
    {
        std::memcpy (ring.data() + position, block.data(), blockSize * sizeof (float));
        position = (position + blockSize) % ring.size();
        benchmark::ClobberMemory();
    }

    reportPerSample (state, blockSize);
}
} // namespace

BENCHMARK (processBlockStereo);
BENCHMARK (writeBlock);
BENCHMARK (copyBaseline);

int main (int argc, char** argv)
{
    SectionIsolation::begin ("CorvantineBenchmark");
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SectionIsolation::removeLeftovers();
    return 0;
}
