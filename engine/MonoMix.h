#pragma once

// The mono copy of one block and its peak, made in one pass over the samples.
//
// Each sample of the copy is the sum of the channels' samples in channel
// order, then times the float 1 / channels when there are several, then times
// the trim gain unless that is within unityTolerance of 1. Each of these steps
// is a single IEEE operation per sample, done in the same order whether the
// pass runs in SIMD registers (SSE2, NEON) or in scalar code, so every build
// gives the same bits. The peak is the largest magnitude of the copy's samples;
// the magnitude of a NaN never compares greater, so it leaves the peak alone.
class MonoMix
{
public:
    static constexpr float unityTolerance = 0.001f;

    // channels holds numChannels (at least 1) pointers to the block's samples.
    MonoMix (const float* const* channelsToMix, int numChannelsToMix, float trimGain) noexcept;

    // Writes samples first .. first + count - 1 of the copy to destination[0]
    // onwards and returns their peak magnitude (0 when count is 0).
    float render (float* destination, int first, int count) const noexcept;

    static bool isUnity (float gain) noexcept;

private:
    const float* const* const channels;
    const int numChannels;
    const float channelScale;
    const float gain;
    const bool trimmed;
};
