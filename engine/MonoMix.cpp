#include "engine/MonoMix.h"

#include <cmath>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
    #include <emmintrin.h>
#elif defined(__ARM_NEON)
    #include <arm_neon.h>
#endif

namespace
{
// One sample at a time; the whole pass where no SIMD unit is known, and the
// tail of a run elsewhere.
struct ScalarLanes
{
    using Vector = float;
    static constexpr int width = 1;

    static Vector broadcast (float value) noexcept { return value; }
    static Vector load (const float* source) noexcept { return *source; }
    static void store (float* destination, Vector value) noexcept { *destination = value; }
    static Vector add (Vector a, Vector b) noexcept { return a + b; }
    static Vector multiply (Vector a, Vector b) noexcept { return a * b; }
    static Vector magnitude (Vector value) noexcept { return std::abs (value); }

    // The candidate only when it compares greater: a NaN keeps the peak.
    static Vector larger (Vector candidate, Vector peak) noexcept { return candidate > peak ? candidate : peak; }
    static float largestLane (Vector peak) noexcept { return peak; }
};

#if defined(__SSE2__) || defined(_M_X64)
struct SimdLanes
{
    using Vector = __m128;
    static constexpr int width = 4;

    static Vector broadcast (float value) noexcept { return _mm_set1_ps (value); }
    static Vector load (const float* source) noexcept { return _mm_loadu_ps (source); }
    static void store (float* destination, Vector value) noexcept { _mm_storeu_ps (destination, value); }
    static Vector add (Vector a, Vector b) noexcept { return _mm_add_ps (a, b); }
    static Vector multiply (Vector a, Vector b) noexcept { return _mm_mul_ps (a, b); }
    static Vector magnitude (Vector value) noexcept { return _mm_and_ps (value, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))); }

    // maxps gives its first operand only where that compares greater and its
    // second one otherwise, NaN included: the scalar rule lane by lane.
    static Vector larger (Vector candidate, Vector peak) noexcept { return _mm_max_ps (candidate, peak); }

    static float largestLane (Vector peak) noexcept
    {
        alignas (16) float lanes[width];
        _mm_store_ps (lanes, peak);
        return ScalarLanes::larger (ScalarLanes::larger (lanes[0], lanes[1]), ScalarLanes::larger (lanes[2], lanes[3]));
    }
};
#elif defined(__ARM_NEON)
struct SimdLanes
{
    using Vector = float32x4_t;
    static constexpr int width = 4;

    static Vector broadcast (float value) noexcept { return vdupq_n_f32 (value); }
    static Vector load (const float* source) noexcept { return vld1q_f32 (source); }
    static void store (float* destination, Vector value) noexcept { vst1q_f32 (destination, value); }
    static Vector add (Vector a, Vector b) noexcept { return vaddq_f32 (a, b); }
    static Vector multiply (Vector a, Vector b) noexcept { return vmulq_f32 (a, b); }
    static Vector magnitude (Vector value) noexcept { return vabsq_f32 (value); }

    // vmaxq_f32 would let a NaN through; compare and select keeps the peak.
    static Vector larger (Vector candidate, Vector peak) noexcept { return vbslq_f32 (vcgtq_f32 (candidate, peak), candidate, peak); }
    static float largestLane (Vector peak) noexcept { return vmaxvq_f32 (peak); }
};
#else
using SimdLanes = ScalarLanes;
#endif

// Mixes, trims, stores and measures samples first .. first + count - 1 in
// whole vectors, mostly two at a time so that their sums and peaks do not
// wait for each other. channelCount 0 stands for 3 or more; 1 and 2 let the
// compiler drop the channel loop. Everything the loop reads is a local or a
// template argument, so that no store into destination makes it reload
// anything. Returns how many samples it did and sets peak to their peak
// magnitude.
template <typename Lanes, int channelCount, bool trimmed>
int renderVectors (const float* const* channels, int numChannels, float channelScale, float gain, float* destination, int first, int count, float& peak) noexcept
{
    using Vector = typename Lanes::Vector;
    constexpr int width = Lanes::width;
    constexpr bool scaled = channelCount != 1;
    const int mixedChannels = channelCount > 0 ? channelCount : numChannels;

    constexpr size_t sourceSlots = channelCount > 0 ? (size_t) channelCount : 1;
    const float* fixedSources[sourceSlots] = {};

    if constexpr (channelCount > 0)
        for (int channel = 0; channel < channelCount; ++channel)
            fixedSources[channel] = channels[channel] + first;

    const auto scale = Lanes::broadcast (channelScale);
    const auto trim = Lanes::broadcast (gain);
    Vector peaks[2] = { Lanes::broadcast (0.0f), Lanes::broadcast (0.0f) };

    auto source = [&] (int channel) noexcept {
        if constexpr (channelCount > 0)
            return fixedSources[channel];
        else
            return channels[channel] + first;
    };

    // Sums vectorCount neighbouring vectors side by side, so that their
    // additions do not wait for each other.
    auto renderAt = [&] (int offset, auto vectorCount) noexcept {
        constexpr int vectors = decltype (vectorCount)::value;
        Vector sums[(size_t) vectors];
        auto sampleOf = [offset] (int v) noexcept { return offset + v * width; };

        for (int v = 0; v < vectors; ++v)
            sums[v] = Lanes::load (source (0) + sampleOf (v));

        for (int channel = 1; channel < mixedChannels; ++channel)
            for (int v = 0; v < vectors; ++v)
                sums[v] = Lanes::add (sums[v], Lanes::load (source (channel) + sampleOf (v)));

        for (int v = 0; v < vectors; ++v)
        {
            if constexpr (scaled)
                sums[v] = Lanes::multiply (sums[v], scale);

            if constexpr (trimmed)
                sums[v] = Lanes::multiply (sums[v], trim);

            Lanes::store (destination + sampleOf (v), sums[v]);
            peaks[v] = Lanes::larger (Lanes::magnitude (sums[v]), peaks[v]);
        }
    };

    int done = 0;

    for (; done + 2 * width <= count; done += 2 * width)
        renderAt (done, std::integral_constant<int, 2>());

    if (done + width <= count)
    {
        renderAt (done, std::integral_constant<int, 1>());
        done += width;
    }

    // Every lane holds a magnitude or 0, never a NaN, and equal magnitudes
    // have equal bits, so the order of this reduction does not matter.
    peak = ScalarLanes::larger (Lanes::largestLane (peaks[0]), Lanes::largestLane (peaks[1]));
    return done;
}

template <int channelCount, bool trimmed>
float renderRun (const float* const* channels, int numChannels, float channelScale, float gain, float* destination, int first, int count) noexcept
{
    float vectorPeak = 0.0f;
    const auto done = renderVectors<SimdLanes, channelCount, trimmed> (channels, numChannels, channelScale, gain, destination, first, count, vectorPeak);

    float tailPeak = 0.0f;
    renderVectors<ScalarLanes, channelCount, trimmed> (channels, numChannels, channelScale, gain, destination + done, first + done, count - done, tailPeak);
    return ScalarLanes::larger (vectorPeak, tailPeak);
}

template <bool trimmed>
float renderRunFor (const float* const* channels, int numChannels, float channelScale, float gain, float* destination, int first, int count) noexcept
{
    switch (numChannels)
    {
        case 1:
            return renderRun<1, trimmed> (channels, numChannels, channelScale, gain, destination, first, count);
        case 2:
            return renderRun<2, trimmed> (channels, numChannels, channelScale, gain, destination, first, count);
        default:
            return renderRun<0, trimmed> (channels, numChannels, channelScale, gain, destination, first, count);
    }
}
} // namespace

MonoMix::MonoMix (const float* const* channelsToMix, int numChannelsToMix, float trimGain) noexcept
    : channels (channelsToMix)
    , numChannels (numChannelsToMix)
    , channelScale (1.0f / (float) numChannelsToMix)
    , gain (trimGain)
    , trimmed (! isUnity (trimGain))
{
}

bool MonoMix::isUnity (float gain) noexcept
{
    return ! (std::abs (gain - 1.0f) > unityTolerance);
}

float MonoMix::render (float* destination, int first, int count) const noexcept
{
    return trimmed ? renderRunFor<true> (channels, numChannels, channelScale, gain, destination, first, count)
                   : renderRunFor<false> (channels, numChannels, channelScale, gain, destination, first, count);
}
