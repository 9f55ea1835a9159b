#pragma once

#include "SampleGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

constexpr float largestFiniteSample = std::numeric_limits<float>::max();

// True for every finite sample. A plain comparison, so loops over samples
// vectorise: NaN and both infinities fail it.
inline bool isFiniteSample (float x) noexcept
{
    return std::abs (x) <= largestFiniteSample;
}

// The magnitude of a finite sample; a sample that is not finite counts as silence.
inline float finiteMagnitude (float x) noexcept
{
    return isFiniteSample (x) ? std::abs (x) : 0.0f;
}

// Lane by lane: the magnitude of a finite sample, silence for any other.
inline SampleGroup finiteMagnitudesOf (SampleGroup samples) noexcept
{
    const SampleGroup magnitudes = magnitudesOf (samples);
    return magnitudes <= largestFiniteSample ? magnitudes : 0.0f;
}

// Several running maxima, so that each waits on its own previous one only.
constexpr int runningPeaks = 4;
constexpr int peakRunLength = runningPeaks * sampleGroupSize;

inline float largestOf (const SampleGroup (&peaks)[runningPeaks]) noexcept
{
    SampleGroup largest = peaks[0];
    for (int r = 1; r < runningPeaks; ++r)
        largest = largerOf (largest, peaks[r]);
    return largestOf (largest);
}

// The largest finite magnitude among count samples.
inline float finitePeak (const float* samples, int count) noexcept
{
    SampleGroup peaks[runningPeaks] {};
    int i = 0;

    for (; i + peakRunLength <= count; i += peakRunLength)
    {
        for (int r = 0; r < runningPeaks; ++r)
        {
            peaks[r] = largerOf (finiteMagnitudesOf (asGroup (samples + i + r * sampleGroupSize)), peaks[r]);
        }
    }

    float peak = largestOf (peaks);
    for (; i < count; ++i)
        peak = std::max (peak, finiteMagnitude (samples[i]));

    return peak;
}

// Replaces every sample that is not finite with silence.
inline void silenceNonFinite (float* samples, int count) noexcept
{
    int i = 0;

    for (; i + sampleGroupSize <= count; i += sampleGroupSize)
    {
        auto& group = asGroup (samples + i);
        group = magnitudesOf (group) <= largestFiniteSample ? group : 0.0f;
    }

    for (; i < count; ++i)
        samples[i] = isFiniteSample (samples[i]) ? samples[i] : 0.0f;
}

// The largest magnitude among count samples, infinities included and NaN
// left out, so that an overload still shows as one; allFinite tells whether
// every sample was finite.
inline float largestMagnitude (const float* samples, int count, bool& allFinite) noexcept
{
    SampleGroup peaks[runningPeaks] {};
    SampleGroupBits finite = SampleGroupBits {} - 1;
    int i = 0;

    for (; i + peakRunLength <= count; i += peakRunLength)
    {
        for (int r = 0; r < runningPeaks; ++r)
        {
            const SampleGroup magnitudes = magnitudesOf (asGroup (samples + i + r * sampleGroupSize));
            peaks[r] = largerOf (magnitudes, peaks[r]);
            finite &= magnitudes <= largestFiniteSample;
        }
    }

    float peak = largestOf (peaks);
    allFinite = true;
    for (int k = 0; k < sampleGroupSize; ++k)
        allFinite = allFinite && finite[k] != 0;

    for (; i < count; ++i)
    {
        peak = std::max (peak, std::abs (samples[i]));
        allFinite = allFinite && isFiniteSample (samples[i]);
    }

    return peak;
}

// Silences the samples that are not finite and limits the others to [-limit, limit].
inline void limitFiniteSamples (float* samples, int count, float limit) noexcept
{
    const SampleGroup upper = SampleGroup {} + limit;
    int i = 0;

    for (; i + sampleGroupSize <= count; i += sampleGroupSize)
    {
        auto& group = asGroup (samples + i);
        const SampleGroup limited = largerOf (smallerOf (group, upper), -upper);
        group = magnitudesOf (group) <= largestFiniteSample ? limited : 0.0f;
    }

    for (; i < count; ++i)
        samples[i] = isFiniteSample (samples[i]) ? std::clamp (samples[i], -limit, limit) : 0.0f;
}
