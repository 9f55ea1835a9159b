// The sample passes work in vector groups, runs of groups and a scalar tail;
// a sample must count wherever it falls.
#include "FiniteSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Around a group's and a run's width, so that a position falls in every lane,
// in a later run and in the tail.
constexpr int lengths[] = { 1, 3, 4, 5, 15, 16, 17, 37, 64 };

// Quiet samples of both signs, with one sample replaced.
std::vector<float> quietSamplesWith (int length, int position, float value)
{
    std::vector<float> samples ((size_t) length);
    for (int i = 0; i < length; ++i)
        samples[(size_t) i] = (i % 2 == 0 ? 0.1f : -0.1f) * (float) (i % 5) / 4.0f;
    samples[(size_t) position] = value;
    return samples;
}

// One sample at a time, as the plain definition reads.
float plainLargestMagnitude (const std::vector<float>& samples, bool countInfinities)
{
    float peak = 0.0f;
    for (float x : samples)
        if (std::isfinite (x) || (countInfinities && std::isinf (x)))
            peak = std::max (peak, std::abs (x));
    return peak;
}

TEST (FiniteSamples, ThePeakIsTheLargestFiniteMagnitudeWhereverItFalls)
{
    for (int length : lengths)
        for (int position = 0; position < length; ++position)
            for (float value : { -0.75f, 0.75f, inf, -inf, nan })
            {
                SCOPED_TRACE (testing::Message() << "length " << length << ", " << value << " at " << position);
                const auto samples = quietSamplesWith (length, position, value);
                ASSERT_EQ (finitePeak (samples.data(), length), plainLargestMagnitude (samples, false));
            }
}

TEST (FiniteSamples, NonFiniteSamplesAreSilencedWhereverTheyFall)
{
    for (int length : lengths)
        for (int position = 0; position < length; ++position)
            for (float value : { inf, -inf, nan, 0.5f })
            {
                SCOPED_TRACE (testing::Message() << "length " << length << ", " << value << " at " << position);
                auto samples = quietSamplesWith (length, position, value);
                const auto expected = quietSamplesWith (length, position, std::isfinite (value) ? value : 0.0f);
                silenceNonFinite (samples.data(), length);
                ASSERT_EQ (samples, expected);
            }
}

TEST (FiniteSamples, TheLargestMagnitudeCountsInfinitiesAndTellsWhetherAllWereFinite)
{
    for (int length : lengths)
        for (int position = 0; position < length; ++position)
            for (float value : { 12.0f, -3.0f, inf, -inf, nan })
            {
                SCOPED_TRACE (testing::Message() << "length " << length << ", " << value << " at " << position);
                const auto samples = quietSamplesWith (length, position, value);
                bool allFinite = ! std::isfinite (value); // the opposite of what it must say
                // Infinities count, so an overload shows; NaN does not.
                ASSERT_EQ (largestMagnitude (samples.data(), length, allFinite), plainLargestMagnitude (samples, true));
                ASSERT_EQ (allFinite, (bool) std::isfinite (value));
            }
}

TEST (FiniteSamples, TheOutputLimitSilencesAndLimitsWhereverTheSampleFalls)
{
    struct Case
    {
        float value, limited;
    };
    const Case cases[] = { { 12.0f, 10.0f }, { -12.0f, -10.0f }, { 3.0f, 3.0f },
                           { inf, 0.0f },    { -inf, 0.0f },     { nan, 0.0f } };

    for (int length : lengths)
        for (int position = 0; position < length; ++position)
            for (const auto& c : cases)
            {
                SCOPED_TRACE (testing::Message() << "length " << length << ", " << c.value << " at " << position);
                auto samples = quietSamplesWith (length, position, c.value);
                limitFiniteSamples (samples.data(), length, 10.0f);
                ASSERT_EQ (samples, quietSamplesWith (length, position, c.limited));
            }
}
} // namespace
