/*
 * Fits a cosine and a sine of the given frequency to the samples by solving two normal equations,
 * then measures the worst residual in a second pass, which needs the finished coefficients.
 */
#include "ToneFit.h"

#include <algorithm>
#include <cmath>

ToneFit ToneFit::fit (const std::vector<float>& samples, double frequency, double sampleRate)
{
    const auto step = 2.0 * M_PI * frequency / sampleRate;
    double cc = 0.0, ss = 0.0, cs = 0.0, xc = 0.0, xs = 0.0;

    for (size_t n = 0; n < samples.size(); ++n)
    {
        const auto c = std::cos (step * (double) n);
        const auto s = std::sin (step * (double) n);
        cc += c * c;
        ss += s * s;
        cs += c * s;
        xc += samples[n] * c;
        xs += samples[n] * s;
    }

    ToneFit result;
    const auto determinant = cc * ss - cs * cs;

    // No unique solution, as with no samples or just one, where the sine sum is 0. Both fields
    // then stay 0, so read the deviation together with the amplitude.
    if (determinant <= 0.0)
        return result;

    const auto a = (xc * ss - xs * cs) / determinant;
    const auto b = (xs * cc - xc * cs) / determinant;
    result.amplitude = std::hypot (a, b);

    for (size_t n = 0; n < samples.size(); ++n)
    {
        const auto expected = a * std::cos (step * (double) n) + b * std::sin (step * (double) n);
        result.largestDeviation = std::max (result.largestDeviation, std::abs (samples[n] - expected));
    }

    return result;
}
