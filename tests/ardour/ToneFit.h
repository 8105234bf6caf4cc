#pragma once

#include <vector>

// The sine of a known frequency that comes closest to a run of samples (least
// squares over its cosine and sine parts), and how far the samples stray from
// it. A stream that dropped, repeated or resampled samples, or carries another
// signal, strays far; the received tone itself strays by rounding only.
struct ToneFit
{
    double amplitude = 0.0;
    double largestDeviation = 0.0;

    static ToneFit fit (const std::vector<float>& samples, double frequency, double sampleRate);
};
