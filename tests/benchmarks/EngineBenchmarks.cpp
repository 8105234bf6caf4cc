// The audio thread's cost per sample frame (one sample of every channel):
// processBlock for mono, stereo and 8 channels, blocks of 64 and 512 samples,
// sending on and off, beside references of the same cases in the same run:
//
//   copy   a bare copy of a mono block into the ring, the least a send writes;
//   read   a read of every channel of the block, the least a mix reads;
//   fused  a loop written by hand for the channel count that mixes, trims,
//          measures the peak and stores in one SSE2 pass, into the ring with
//          the header's writes while sending, into a scratch otherwise.
//
// After the runs it prints, per case, the median over the repetitions of
// processBlock's time per frame and its ratio to the fused loop.

#include "SectionProbe.h"
#include "engine/VoiceSendProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <vector>

#if ! (defined(__SSE2__) || defined(_M_X64))
    #error "The hand-fused reference loop is written for SSE2"
#endif

#include <emmintrin.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr float trimDb = 6.0f;
constexpr uint32_t ringMask = (uint32_t) voiceBusRingLength - 1;

struct Case
{
    int channels;
    int samples;
    bool sending;

    std::string channelName() const { return channels == 1 ? "mono" : channels == 2 ? "stereo"
                                                                                    : std::to_string (channels) + " ch"; }
    std::string name() const { return channelName() + " " + std::to_string (samples) + (sending ? " on" : " off"); }
};

// Block sizes that divide the ring, so that a block never straddles its end.
const Case cases[] = {
    { 1, 64, true },
    { 1, 64, false },
    { 1, 512, true },
    { 1, 512, false },
    { 2, 64, true },
    { 2, 64, false },
    { 2, 512, true },
    { 2, 512, false },
    { 8, 64, true },
    { 8, 64, false },
    { 8, 512, true },
    { 8, 512, false },
};

static_assert (voiceBusRingLength % 512 == 0 && voiceBusRingLength % 64 == 0);

juce::AudioBuffer<float> makeBlock (const Case& c)
{
    juce::AudioBuffer<float> buffer (c.channels, c.samples);
    juce::Random random (7);

    for (int channel = 0; channel < c.channels; ++channel)
        for (int i = 0; i < c.samples; ++i)
            buffer.setSample (channel, i, random.nextFloat() - 0.5f);

    return buffer;
}

void reportPerFrame (benchmark::State& state, int frames)
{
    state.counters["time_per_frame"] = benchmark::Counter ((double) frames,
                                                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void processBlock (benchmark::State& state, Case c)
{
    VoiceSendProcessor processor;
    processor.prepareToPlay (sampleRate, 512);
    processor.gainDb = trimDb;
    processor.enabled = c.sending;
    auto buffer = makeBlock (c);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    reportPerFrame (state, c.samples);
}

// Two peaks, so that the maximum's latency does not set the pace.
template <int channels>
float fusedLoop (const float* const* input, int numSamples, float gain, float* output)
{
    const auto scale = _mm_set1_ps (1.0f / (float) channels);
    const auto trim = _mm_set1_ps (gain);
    const auto magnitudeMask = _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff));
    __m128 peaks[2] = { _mm_setzero_ps(), _mm_setzero_ps() };

    for (int i = 0; i < numSamples; i += 8)
    {
        for (int half = 0; half < 2; ++half)
        {
            const auto at = i + 4 * half;
            auto sum = _mm_loadu_ps (input[0] + at);

            for (int channel = 1; channel < channels; ++channel)
                sum = _mm_add_ps (sum, _mm_loadu_ps (input[channel] + at));

            if (channels > 1)
                sum = _mm_mul_ps (sum, scale);

            sum = _mm_mul_ps (sum, trim);
            _mm_storeu_ps (output + at, sum);
            peaks[half] = _mm_max_ps (_mm_and_ps (sum, magnitudeMask), peaks[half]);
        }
    }

    alignas (16) float lanes[4];
    _mm_store_ps (lanes, _mm_max_ps (peaks[0], peaks[1]));
    return std::max ({ lanes[0], lanes[1], lanes[2], lanes[3] });
}

template <int channels>
void fused (benchmark::State& state, Case c)
{
    SectionProbe bus (0);
    auto& header = bus.header();
    const uint64_t senderId = 12345;
    const auto gain = juce::Decibels::decibelsToGain (trimDb);
    auto buffer = makeBlock (c);
    std::vector<float> scratch ((size_t) c.samples);
    std::atomic<float> peakLevel { 0.0f };

    for (auto _ : state)
    {
        if (c.sending)
        {
            if (header.writerId.load (std::memory_order_relaxed) != senderId)
                header.writerId.store (senderId, std::memory_order_relaxed);

            header.sampleRate.store (sampleRate, std::memory_order_relaxed);
            header.blockCounter.fetch_add (1, std::memory_order_relaxed);
            const auto start = header.writeIndex.load (std::memory_order_relaxed);
            peakLevel.store (fusedLoop<channels> (buffer.getArrayOfReadPointers(), c.samples, gain, header.ring + (start & ringMask)), std::memory_order_relaxed);
            header.writeIndex.store (start + (uint32_t) c.samples, std::memory_order_release);
        }
        else
        {
            peakLevel.store (fusedLoop<channels> (buffer.getArrayOfReadPointers(), c.samples, gain, scratch.data()), std::memory_order_relaxed);
        }

        benchmark::ClobberMemory();
    }

    reportPerFrame (state, c.samples);
}

void copyIntoRing (benchmark::State& state, Case c)
{
    SectionProbe bus (0);
    const std::vector<float> block ((size_t) c.samples, 0.25f);
    uint32_t position = 0;

    for (auto _ : state)
    {
        std::memcpy (bus.header().ring + position, block.data(), block.size() * sizeof (float));
        position = (position + (uint32_t) c.samples) & ringMask;
        benchmark::ClobberMemory();
    }

    reportPerFrame (state, c.samples);
}

void readChannels (benchmark::State& state, Case c)
{
    auto buffer = makeBlock (c);

    // Combined by a bitwise or, whose short latency lets the loads set the pace.
    for (auto _ : state)
    {
        __m128 bits[2] = { _mm_setzero_ps(), _mm_setzero_ps() };

        for (int channel = 0; channel < c.channels; ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);

            for (int i = 0; i < c.samples; i += 8)
            {
                bits[0] = _mm_or_ps (bits[0], _mm_loadu_ps (samples + i));
                bits[1] = _mm_or_ps (bits[1], _mm_loadu_ps (samples + i + 4));
            }
        }

        benchmark::DoNotOptimize (bits);
    }

    reportPerFrame (state, c.samples);
}

void writeBlock (benchmark::State& state, Case c)
{
    VoiceBus voiceBus;
    voiceBus.open (0);
    const std::vector<float> block ((size_t) c.samples, 0.25f);

    for (auto _ : state)
    {
        voiceBus.writeBlock (block.data(), c.samples, sampleRate);
        benchmark::ClobberMemory();
    }

    reportPerFrame (state, c.samples);
}

void registerBenchmarks()
{
    for (const auto& c : cases)
    {
        benchmark::RegisterBenchmark (("processBlock/" + c.name()).c_str(), processBlock, c);

        switch (c.channels)
        {
            case 1:
                benchmark::RegisterBenchmark (("fused/" + c.name()).c_str(), fused<1>, c);
                break;
            case 2:
                benchmark::RegisterBenchmark (("fused/" + c.name()).c_str(), fused<2>, c);
                break;
            default:
                benchmark::RegisterBenchmark (("fused/" + c.name()).c_str(), fused<8>, c);
                break;
        }

        if (c.sending)
            benchmark::RegisterBenchmark (("read/" + c.channelName() + " " + std::to_string (c.samples)).c_str(), readChannels, c);

        if (c.sending && c.channels == 1)
        {
            benchmark::RegisterBenchmark (("copy/" + std::to_string (c.samples)).c_str(), copyIntoRing, c);
            benchmark::RegisterBenchmark (("writeBlock/" + std::to_string (c.samples)).c_str(), writeBlock, c);
        }
    }
}

// Passes everything on to the reporter that the command line chose and keeps
// each benchmark's times per frame, for the table at the end.
class TableReporter : public benchmark::BenchmarkReporter
{
public:
    explicit TableReporter (benchmark::BenchmarkReporter& displayReporter)
        : display (displayReporter)
    {
    }

    bool ReportContext (const Context& context) override { return display.ReportContext (context); }
    void Finalize() override { display.Finalize(); }

    void ReportRuns (const std::vector<Run>& runs) override
    {
        display.ReportRuns (runs);

        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && ! run.error_occurred)
                if (auto counter = run.counters.find ("time_per_frame"); counter != run.counters.end())
                    times[run.benchmark_name()].push_back (counter->second.value);
    }

    // Nanoseconds; 0 when the benchmark did not run.
    double medianOf (const std::string& name) const
    {
        const auto found = times.find (name);

        if (found == times.end() || found->second.empty())
            return 0.0;

        auto values = found->second;
        std::sort (values.begin(), values.end());
        const auto middle = values.size() / 2;
        const auto median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
        return median * 1.0e9;
    }

    size_t repetitionsOf (const std::string& name) const
    {
        const auto found = times.find (name);
        return found == times.end() ? 0 : found->second.size();
    }

private:
    benchmark::BenchmarkReporter& display;
    std::map<std::string, std::vector<double>> times;
};

juce::String column (const juce::String& text, int width)
{
    return text.paddedLeft (' ', width);
}

// A time per frame, or "-" for a benchmark that did not run.
juce::String timeColumn (double nanoseconds)
{
    return column (nanoseconds > 0.0 ? juce::String (nanoseconds, 3) : "-", 8);
}

void printTable (const TableReporter& reporter)
{
    std::cout << "\nMedian of " << reporter.repetitionsOf ("processBlock/stereo 512 on") << " runs, CPU ns per frame\n"
              << juce::String ("case").paddedRight (' ', 18) << column ("processBlock", 13) << column ("fused", 8)
              << column ("ratio", 8) << column ("copy", 8) << column ("read", 8) << "\n";

    for (const auto& c : cases)
    {
        const auto block = reporter.medianOf ("processBlock/" + c.name());
        const auto fusedLoop = reporter.medianOf ("fused/" + c.name());

        if (block == 0.0 || fusedLoop == 0.0)
            continue;

        std::cout << juce::String (c.name()).paddedRight (' ', 18) << column (juce::String (block, 3), 13) << timeColumn (fusedLoop)
                  << column (juce::String (block / fusedLoop, 2), 8)
                  << timeColumn (reporter.medianOf ("copy/" + std::to_string (c.samples)))
                  << timeColumn (reporter.medianOf ("read/" + c.channelName() + " " + std::to_string (c.samples))) << "\n";
    }
}
} // namespace

int main (int argc, char** argv)
{
    SectionIsolation::begin ("CorvantineBenchmark");
    registerBenchmarks();
    benchmark::Initialize (&argc, argv);

    TableReporter reporter (*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks (&reporter);
    printTable (reporter);

    benchmark::Shutdown();
    SectionIsolation::removeLeftovers();
    return 0;
}
