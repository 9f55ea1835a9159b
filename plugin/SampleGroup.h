#pragma once

#include <algorithm>
#include <cstdint>

// Four floats as one vector, for the loops the compiler does not vectorise
// on its own (selects between samples, maxima, recursions worked out by
// groups). Four is the width every processor we build for holds in one
// register (SSE, NEON): wider groups compiled for narrower registers turn
// their selects into one branch per float.
constexpr int sampleGroupSize = 4;
using SampleGroup = float __attribute__ ((vector_size (sampleGroupSize * sizeof (float))));

// The same lanes as bit patterns.
using SampleGroupBits = std::int32_t __attribute__ ((vector_size (sizeof (SampleGroup))));

// Floats read and written as a group, at any float's alignment.
using FloatsAsGroup = float __attribute__ ((vector_size (sizeof (SampleGroup)), aligned (alignof (float)), may_alias));

inline const FloatsAsGroup& asGroup (const float* values) noexcept
{
    return *reinterpret_cast<const FloatsAsGroup*> (values);
}

inline FloatsAsGroup& asGroup (float* values) noexcept
{
    return *reinterpret_cast<FloatsAsGroup*> (values);
}

// Clears the sign bits; NaN stays NaN.
inline SampleGroup magnitudesOf (SampleGroup x) noexcept
{
    return (SampleGroup) ((SampleGroupBits) x & 0x7fffffff);
}

// Lane by lane; where either is NaN, b.
inline SampleGroup largerOf (SampleGroup a, SampleGroup b) noexcept
{
    return a > b ? a : b;
}

// Lane by lane; where either is NaN, b.
inline SampleGroup smallerOf (SampleGroup a, SampleGroup b) noexcept
{
    return a < b ? a : b;
}

inline float largestOf (SampleGroup values) noexcept
{
    float largest = values[0];
    for (int k = 1; k < sampleGroupSize; ++k)
        largest = std::max (largest, values[k]);
    return largest;
}
