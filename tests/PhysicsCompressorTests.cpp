/*
 * Tests the compressor by writing its public settings and state fields directly, calling its
 * stages (computeTargetReductionDb, processInternal, updateCoefficients, updateSidechainFilter,
 * the oversampling request and rebuild) and then reading back internal fields such as detectorDb,
 * envelopeDb, position and velocity. Settings that feed times or filter coefficients only take
 * effect after updateCoefficients or updateSidechainFilter, so each test sets fields first and
 * calls those before processing. Most tests use a compressor prepared at 48 kHz by makeCompressor
 * and drive it with constant levels or sines, cut into host-sized blocks. A last group checks the
 * base2 logarithm and power approximations against the standard library over the ranges the
 * compressor feeds them.
 */
#include "AllocationCounter.h"
#include "Base2Math.h"
#include "PhysicsCompressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Every test runs at this rate unless it passes another; msToSamples and sine default to it too.
constexpr double testRate = 48000.0;

// Prepared before it is returned, so the rate, block size, mode mass and time coefficients are in
// place; the set-up test shows prepare changes the mass from 1.0 to 0.8, the value mode 2 gives.
std::unique_ptr<PhysicsCompressor> makeCompressor (double rate = testRate, int maxBlock = 512)
{
    auto c = std::make_unique<PhysicsCompressor>();
    c->prepare (rate, maxBlock);
    return c;
}

// Decibels to linear amplitude: -10 dB gives 10^-0.5, about 0.3162; 0 dB gives exactly 1.
float dbToAmplitude (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

// Rounded to the nearest whole sample: 5 ms at 48 kHz is 240 samples.
int msToSamples (double ms, double rate = testRate)
{
    return (int) std::lround (ms * rate / 1000.0);
}

// Processes in place, without oversampling, in chunks of at most blockSize; the last chunk takes
// the remainder, so 48000 samples become 187 blocks of 256 and one of 128. The 256 default stays
// under the 512 that makeCompressor prepares for.
void processInBlocks (PhysicsCompressor& c, std::vector<float>& samples, int blockSize = 256)
{
    for (int start = 0; start < (int) samples.size(); start += blockSize)
        c.processInternal (samples.data() + start, std::min (blockSize, (int) samples.size() - start), false);
}

// A constant amplitude gives the detector one steady level.
void driveConstant (PhysicsCompressor& c, float amplitude, int numSamples)
{
    // Every sample holds the same positive value, so once settled the detector reads exactly that
    // level, as the steady-level test expects to within 1e-4 dB.
    std::vector<float> block ((size_t) numSamples, amplitude);
    processInBlocks (c, block);
}

// Sample i is amplitude times sin(2 pi hz i / rate), computed in double and narrowed to float; the
// phase starts at zero.
std::vector<float> sine (float amplitude, float hz, int numSamples, double rate = testRate)
{
    std::vector<float> s ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        s[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
    return s;
}

// Any NaN or infinity in one of these fields makes the result false; used after a non-finite input
// sample.
bool stateIsFinite (const PhysicsCompressor& c)
{
    const float values[] = { c.detectorDb, c.peakHoldDb, c.envelopeDb, c.gainReductionDb, c.position, c.velocity,
                             c.force, c.acceleration, c.stabilityReductionDb, c.holdLevelDb, c.holdTimerMs,
                             c.previousStaticReductionDb, c.scX1, c.scX2, c.scY1, c.scY2, c.smoothedGain };
    for (float v : values)
        if (! std::isfinite (v))
            return false;
    return true;
}
} // namespace

//==============================================================================
// Static curve, knee, range limits and mode shaping.

struct CurveCase
{
    const char* name;
    int mode;
    // The compressor's ratio, knee width and range in dB; rangeExtreme makes the reduction cap
    // four times the range instead of three, as the cases with range 6 show (24 dB against 18 dB).
    float ratio, kneeDb, rangeDb;
    bool rangeExtreme;
    float levelDb;
    // The reduction computeTargetReductionDb should return, as a negative dB value; with threshold
    // -20 and ratio 4, a level of -10 overshoots by 10 dB and keeps a quarter, so 10 * 0.75 gives
    // -7.5.
    float expectedDb;
};

TEST (PhysicsCompressorCurve, TargetReductionFollowsCurveKneeRangeAndMode)
{
    // With the 6 dB knee the curve feeds an eased level into the straight line: at -19 that level
    // is -23 + 16/6 = -20.33, still below threshold, so 0; at the knee's top, -17, it is -17
    // itself and the line gives 3 * 0.75 = 2.25 dB. The hard corner at -19.9 gives 0.1 * 0.75 =
    // 0.075 dB.
    const CurveCase cases[] = {
        { "standard above threshold", 0, 4.0f, 2.0f, 6.0f, false, -10.0f, -7.5f },
        // b = 0.25, b^0.8 = 0.3299: 7.5 * (1 + 0.5 * 0.6701)
        { "medium presses small overshoots harder", 2, 4.0f, 2.0f, 6.0f, false, -10.0f, -10.01296f },
        { "below threshold", 2, 4.0f, 2.0f, 6.0f, false, -30.0f, 0.0f },
        { "inside wide knee, still below threshold", 0, 4.0f, 6.0f, 40.0f, false, -19.0f, 0.0f },
        { "top of knee meets the straight line", 0, 4.0f, 6.0f, 40.0f, false, -17.0f, -2.25f },
        { "soft knee eases just above threshold", 0, 4.0f, 2.0f, 40.0f, false, -19.9f, 0.0f },
        { "hard corner without knee", 0, 4.0f, 0.0f, 40.0f, false, -19.9f, -0.075f },
        { "hard corner at threshold", 0, 4.0f, 0.0f, 40.0f, false, -20.0f, 0.0f },
        { "range 6 caps at 18 dB", 0, 20.0f, 0.0f, 6.0f, false, 20.0f, -18.0f },
        { "heavy raises the cap to 23.4 dB", 3, 20.0f, 0.0f, 6.0f, false, 20.0f, -23.4f },
        { "light lowers the cap to 14.4 dB", 1, 20.0f, 0.0f, 6.0f, false, 20.0f, -14.4f },
        { "range extreme caps at 4x range", 0, 20.0f, 0.0f, 6.0f, true, 20.0f, -24.0f },
        { "range above 40 is capped at 120 dB", 0, 20.0f, 0.0f, 80.0f, false, 120.0f, -120.0f },
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.name);
        // A compressor that is never prepared: only the static curve is exercised, so no rate or
        // coefficients are needed.
        PhysicsCompressor c;
        c.thresholdDb = -20.0f;
        c.ratio = tc.ratio;
        c.kneeDb = tc.kneeDb;
        c.rangeDb = tc.rangeDb;
        c.rangeExtreme = tc.rangeExtreme;
        c.physicsMode = tc.mode;
        EXPECT_NEAR (c.computeTargetReductionDb (tc.levelDb), tc.expectedDb, 1.0e-4f);
    }
}

struct SafetyKneeCase
{
    const char* name;
    float kneeDb, safety, levelDb, expectedDb;
};

TEST (PhysicsCompressorCurve, SafetyNarrowsKneeOnBigChangesOnly)
{
    // The previous step's reduction is far from this one's, so the step counts
    // as a big change.
    const SafetyKneeCase cases[] = {
        // knee 6: v = -23 + 25/6 = -18.833 -> 0.875 dB
        { "no safety keeps the full knee", 6.0f, 0.0f, -18.0f, -0.875f },
        // knee narrowed to 1.8 dB: -18 lies above it, so the straight line applies
        { "safety narrows the knee", 6.0f, 100.0f, -18.0f, -1.5f },
        // narrowed to 1.8 dB but still scaled by the 6 dB setting:
        // v = -20.9 + 1.7^2/6 = -20.42, below threshold
        { "narrowed knee keeps the setting's scale", 6.0f, 100.0f, -19.2f, 0.0f },
        // narrowed to the 0.1 dB minimum; no knee set means no curve to divide by
        { "no knee stays a hard corner", 0.0f, 100.0f, -19.99f, -0.0075f },
        { "no knee below threshold", 0.0f, 100.0f, -20.01f, 0.0f },
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.name);
        PhysicsCompressor c;
        c.physicsMode = 0;
        c.thresholdDb = -20.0f;
        c.ratio = 4.0f;
        c.kneeDb = tc.kneeDb;
        c.safety = tc.safety;
        // Far from every expected target below, which is what makes each step count as a big
        // change.
        c.previousStaticReductionDb = 10.0f;
        const float target = c.computeTargetReductionDb (tc.levelDb);
        // Checked on every case, including those with no safety, so the narrowing is tied to the
        // safety amount and not to bigChange alone.
        EXPECT_TRUE (c.bigChange);
        EXPECT_NEAR (target, tc.expectedDb, 1.0e-4f);
    }
}

TEST (PhysicsCompressorCurve, SteadyLevelConvergesToTarget)
{
    const struct
    {
        int mode;
        float expectedDb;
    } cases[] = { { 0, -7.5f }, { 2, -10.013f } };

    // Mode 0 settles on the plain curve value and mode 2 on the harder-pressing medium value, the
    // same two numbers the static curve cases give.
    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.mode);
        auto c = makeCompressor();
        c->setPhysicsMode (tc.mode);
        c->ratio = 4.0f;
        c->kneeDb = 2.0f;
        c->rangeDb = 6.0f;

        // One second at -10 dB, long enough for envelope, physics and gain smoother to settle; the
        // smoothed gain for -7.5 dB is about 0.4217.
        driveConstant (*c, dbToAmplitude (-10.0f), (int) testRate);

        EXPECT_NEAR (c->detectorDb, -10.0f, 1.0e-4f);
        EXPECT_NEAR (c->envelopeDb, tc.expectedDb, 0.01f);
        EXPECT_NEAR (c->gainReductionDb, tc.expectedDb, 0.01f);
        EXPECT_NEAR (c->smoothedGain, dbToAmplitude (tc.expectedDb), 1.0e-3f);
    }
}

TEST (PhysicsCompressorCurve, FallingBelowPeakLimitsHowFastTheTargetDeepens)
{
    // A slow attack leaves the reduction at -2 dB while the level sits at
    // +5 dB (target -12.5 dB). Well below a held peak the target may only
    // be 6 dB deeper than the reduction.
    const struct
    {
        float peakDb;
        bool dropping;
        float limitedTargetDb;
    } cases[] = { { 10.0f, true, -8.0f }, { 8.0f, false, -12.5f } };

    // A peak held 5 dB above the level counts as dropping and the target is limited to -2 - 6 = -8
    // dB; a peak 3 dB above does not, and the full -12.5 dB applies.
    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.peakDb);
        auto c = makeCompressor();
        c->setPhysicsMode (0);
        c->attackMs = 100.0f;
        c->updateCoefficients();
        c->peakHoldDb = tc.peakDb;
        // Starts reduction and envelope at the same value so one attack step from -2 dB can be
        // predicted exactly.
        c->envelopeDb = c->gainReductionDb = -2.0f;

        float x = dbToAmplitude (5.0f);
        c->processInternal (&x, 1, false);

        // The held peak decays towards the current level by a factor 0.999 per sample: from 10 dB
        // it becomes 5 + 5 * 0.999 = 9.995 dB.
        EXPECT_NEAR (c->peakHoldDb, 5.0f + (tc.peakDb - 5.0f) * 0.999f, 1.0e-4f);
        EXPECT_EQ (c->peakDropping, tc.dropping);
        // One attack step of the one-pole envelope: it keeps attackCoeff of its distance from the
        // limited target.
        EXPECT_NEAR (c->envelopeDb, tc.limitedTargetDb + (-2.0f - tc.limitedTargetDb) * c->attackCoeff, 1.0e-4f);
    }
}

//==============================================================================
// Physics stage.

TEST (PhysicsCompressorPhysics, StandardModeIsThePlainEnvelope)
{
    auto c = makeCompressor();
    c->setPhysicsMode (0);
    c->ratio = 8.0f;

    // Six bursts of 2000 samples alternating 0 dB and -40 dB; in mode 0 the position and reduction
    // equal the envelope exactly and no velocity builds up in either direction.
    for (int burst = 0; burst < 6; ++burst)
    {
        driveConstant (*c, burst % 2 == 0 ? 1.0f : 0.01f, 2000);
        EXPECT_EQ (c->gainReductionDb, c->envelopeDb);
        EXPECT_EQ (c->position, c->envelopeDb);
        EXPECT_EQ (c->velocity, 0.0f);
    }
}

TEST (PhysicsCompressorPhysics, BoxModeLagsTheEnvelopeWithMomentum)
{
    // Left in the mode a prepared compressor starts in, which has mass and momentum.
    auto c = makeCompressor();
    c->ratio = 8.0f;
    driveConstant (*c, 1.0f, 200);
    EXPECT_NE (c->velocity, 0.0f);
    // After 200 samples at 0 dB the mass is still moving and has not reached the envelope, so its
    // reduction is shallower (a larger dB value).
    EXPECT_GT (c->gainReductionDb, c->envelopeDb); // still catching up
}

struct BoxCase
{
    int mode;
    float force, damping;
    // Force and damping as set, plus the switches that extend their effect; the extreme force also
    // raises the allowed speed, checked below.
    bool forceExtreme, dampingExtreme;
};

TEST (PhysicsCompressorPhysics, BoxPositionStaysWithinTravelBounds)
{
    const BoxCase cases[] = {
        { 2, 1.0f, 1.0f, false, false },   { 3, 100.0f, 1.0f, true, false }, { 3, 20.0f, 500.0f, false, true },
        { 1, 0.05f, 10000.0f, false, false }, { 2, 100.0f, 10000.0f, true, true },
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << tc.mode << " force " << tc.force << " damping " << tc.damping);
        auto c = makeCompressor();
        c->setPhysicsMode (tc.mode);
        c->forceMultiplier = tc.force;
        c->damping = tc.damping;
        c->forceExtreme = tc.forceExtreme;
        c->dampingExtreme = tc.dampingExtreme;
        c->ratio = 10.0f;
        c->rangeDb = 10.0f;
        c->attackMs = 0.1f;
        c->releaseMs = 20.0f;
        c->updateCoefficients();

        // Alternating loud and quiet steps provoke overshoot in both directions.
        for (int step = 0; step < 4000; ++step)
        {
            // 400 samples at 0 dB then 400 at -60 dB, repeated; 4000 samples give five of each.
            float x = (step / 400) % 2 == 0 ? 1.0f : 0.001f;
            c->processInternal (&x, 1, false);
            // The mass may never rise above 0 dB, never fall more than 3.6 times the range below
            // the envelope (36 dB here), and never move faster than 50 dB per step, or 100 with
            // extreme force.
            ASSERT_LE (c->position, 0.0f);
            ASSERT_GE (c->position, c->envelopeDb - 3.6f * c->rangeDb);
            ASSERT_LE (std::abs (c->velocity), tc.forceExtreme ? 100.0f : 50.0f);
        }
    }
}

TEST (PhysicsCompressorPhysics, BoxTravelBoundsCatchAStrayMass)
{
    // Silence keeps the envelope at 0 dB; range 6 gives a 21.6 dB band.
    const struct
    {
        const char* name;
        float position, velocity, expectedPosition;
    } cases[] = {
        { "far below: held at the lower bound, then settled", -100.0f, -40.0f, -21.6f * 0.995f },
        { "above 0 dB: held at 0 dB", 5.0f, 40.0f, 0.0f },
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.name);
        auto c = makeCompressor();
        c->rangeDb = 6.0f;
        c->position = tc.position;
        c->velocity = tc.velocity;

        float x = 0.0f;
        // One silent sample is enough for the bounds to act on the out-of-place mass.
        c->processInternal (&x, 1, false);

        // The lower case ends at -21.6 * 0.995 = -21.492 dB, the upper case at exactly 0 dB; in
        // both the velocity is zeroed.
        EXPECT_NEAR (c->position, tc.expectedPosition, 1.0e-4f);
        EXPECT_EQ (c->velocity, 0.0f);
    }
}

TEST (PhysicsCompressorCurve, StabilityBlendsTargetWithThePreviousOne)
{
    // One step at +5 dB: the plain target is -12.5 dB.
    const struct
    {
        float stability, expectedDb;
    } cases[] = { { 0.0f, 0.0f }, { 50.0f, -12.5f * (1.0f - 0.999f * 0.5f) }, { 100.0f, -12.5f * (1.0f - 0.999f) } };

    // After one step from rest the previous target is 0, so stability 50 weights the new -12.5 dB
    // target by 1 - 0.999 * 0.5 = 0.5005, giving about -6.256 dB; stability 100 keeps only 0.001
    // of it, -0.0125 dB.
    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.stability);
        auto c = makeCompressor();
        c->setPhysicsMode (0);
        c->stability = tc.stability;
        float x = dbToAmplitude (5.0f);
        c->processInternal (&x, 1, false);
        EXPECT_NEAR (c->stabilityReductionDb, tc.expectedDb, 1.0e-4f);
    }
}

TEST (PhysicsCompressorPhysics, AirReleaseHasNoMomentumAndCapsAttackStep)
{
    const struct
    {
        float force, rate;
    } cases[] = { { 1.0f, 0.4f }, { 100.0f, 0.95f } };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.force);
        auto c = makeCompressor();
        // Release mode 1: the reduction follows the position directly with no velocity, and an
        // attack step moves the position a fixed share of the gap, 0.4 at force 1 and 0.95 at
        // force 100.
        c->releaseMode = 1;
        c->forceMultiplier = tc.force;
        c->attackMs = 0.1f;
        c->ratio = 10.0f;
        c->updateCoefficients();

        int attackSteps = 0;
        for (int step = 0; step < 3000; ++step)
        {
            const float before = c->position;
            // 500 samples at 0 dB then 500 of silence, three times over.
            float x = (step / 500) % 2 == 0 ? 1.0f : 0.0f;
            c->processInternal (&x, 1, false);

            ASSERT_EQ (c->velocity, 0.0f);
            ASSERT_EQ (c->gainReductionDb, c->position);

            // Only steps where the envelope went deeper than the old position are attack steps;
            // release steps are not checked against the rate.
            if (c->envelopeDb < before)
            {
                ++attackSteps;
                ASSERT_NEAR (c->position - before, (c->envelopeDb - before) * tc.rate, 1.0e-4f);
            }
        }
        // Guards against the loop passing without ever testing an attack step.
        EXPECT_GT (attackSteps, 0);
    }
}

TEST (PhysicsCompressorPhysics, ModeChangeClearsMassStateButSameModeKeepsIt)
{
    auto c = makeCompressor();
    // A hold time makes the hold level and timer non-zero after the burst, so the reset below has
    // something to clear.
    c->holdMs = 50.0f;
    c->updateCoefficients();
    driveConstant (*c, 1.0f, 100);
    ASSERT_NE (c->position, 0.0f);
    ASSERT_NE (c->velocity, 0.0f);

    // The compressor is already in mode 2, so this call keeps its moving state and its mass of
    // 0.8.
    c->setPhysicsMode (2);
    EXPECT_NE (c->position, 0.0f);
    EXPECT_EQ (c->mass, 0.8f);

    // A different known mode clears position, velocity, force, acceleration and hold state, and
    // takes mode 3's mass of 2.0.
    c->setPhysicsMode (3);
    EXPECT_EQ (c->position, 0.0f);
    EXPECT_EQ (c->velocity, 0.0f);
    EXPECT_EQ (c->force, 0.0f);
    EXPECT_EQ (c->acceleration, 0.0f);
    EXPECT_EQ (c->holdLevelDb, 0.0f);
    EXPECT_EQ (c->holdTimerMs, 0.0f);
    EXPECT_EQ (c->mass, 2.0f);

    c->setPhysicsMode (7); // unknown mode keeps the mass
    EXPECT_EQ (c->mass, 2.0f);
}

//==============================================================================
// Hold and silence.

TEST (PhysicsCompressorHold, HoldKeepsReductionUntilHoldOrShorterRelease)
{
    const struct
    {
        float holdMs, releaseMs, limitMs;
    } cases[] = { { 15.0f, 20.0f, 15.0f }, { 50.0f, 20.0f, 20.0f } };

    // Reduction at atMs after the burst starts: the burst is 240 samples, and the silence fills
    // the rest, e.g. 384 samples for 13 ms.
    auto reductionAfterBurst = [] (float holdMs, float releaseMs, double atMs)
    {
        auto c = makeCompressor();
        c->setPhysicsMode (0);
        c->ratio = 4.0f;
        c->attackMs = 0.1f;
        c->releaseMs = releaseMs;
        c->holdMs = holdMs;
        c->updateCoefficients();

        // A 5 ms burst at 0 dB (15 dB of reduction), then silence.
        driveConstant (*c, 1.0f, msToSamples (5.0));
        driveConstant (*c, 0.0f, msToSamples (atMs - 5.0));
        return c->gainReductionDb;
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (testing::Message() << "hold " << tc.holdMs << " release " << tc.releaseMs);
        // 2 ms before the shorter of hold and release, where the reduction should still be at its
        // full 15 dB; with hold 50 and release 20 the hold is cut short at 20 ms.
        const double held = tc.limitMs - 2.0;

        EXPECT_NEAR (reductionAfterBurst (tc.holdMs, tc.releaseMs, held), -15.0f, 0.05f);
        // Without hold the release has already lifted the reduction by more than 2 dB at the same
        // moment.
        EXPECT_GT (reductionAfterBurst (0.0f, tc.releaseMs, held), -15.0f + 2.0f);
        // Three release times after the hold ends, less than a fifth of the 15 dB (3 dB) remains.
        EXPECT_GT (reductionAfterBurst (tc.holdMs, tc.releaseMs, tc.limitMs + 3.0 * tc.releaseMs), -15.0f * 0.2f);
    }
}

TEST (PhysicsCompressorSilence, SilenceGivesNoReductionAndGainReturnsToUnity)
{
    // Every physics mode with both release modes must recover fully from heavy reduction.
    for (int mode = 0; mode < 4; ++mode)
    {
        for (int releaseMode = 0; releaseMode < 2; ++releaseMode)
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << " release mode " << releaseMode);
            auto c = makeCompressor();
            c->setPhysicsMode (mode);
            c->releaseMode = releaseMode;
            c->ratio = 10.0f;

            // 100 ms at 0 dB and ratio 10 must first pull the gain below 0.5, so the return to
            // unity is a real recovery.
            driveConstant (*c, 1.0f, msToSamples (100.0));
            ASSERT_LT (c->smoothedGain, 0.5f);

            driveConstant (*c, 0.0f, (int) (3 * testRate));
            // Digital silence reads as the detector's floor of -100 dB, not minus infinity.
            EXPECT_EQ (c->detectorDb, -100.0f);
            EXPECT_NEAR (c->gainReductionDb, 0.0f, 1.0e-3f);
            EXPECT_NEAR (c->smoothedGain, 1.0f, 1.0e-3f);
        }
    }
}

TEST (PhysicsCompressorSilence, GainSmootherStepsTowardsTargetEverySample)
{
    // Quiet input keeps the target gain at 1, so the smoother's path is known.
    for (bool oversampled : { false, true })
    {
        SCOPED_TRACE (oversampled);
        auto c = makeCompressor();
        // With factor 8 set, control runs only every eighth sample when oversampled, yet the
        // smoother must still step on every sample in both cases.
        c->oversamplingFactor = 8;
        c->smoothedGain = 0.5f;

        // A 0.001 sine, about -60 dB, stays below threshold so the target gain is 1 throughout.
        auto x = sine (0.001f, 1000.0f, 64);
        auto y = x;
        c->processInternal (y.data(), (int) y.size(), oversampled);

        // The smoother may sum its steps in another order, which moves the
        // gain by a few float steps; one step fewer or more would move it by
        // hundreds of times as much.
        float expected = 0.5f;
        for (size_t i = 0; i < x.size(); ++i)
        {
            // From 0.5 the first step gives 0.4995 + 0.0009999871 = 0.5005 (to four places); the
            // same one-pole step is applied for each of the 64 samples.
            expected = 0.999f * expected + 0.0009999871f * 1.0f;
            ASSERT_NEAR (y[i], x[i] * expected, std::abs (x[i]) * 1.0e-6f) << "sample " << i;
        }
        EXPECT_EQ (c->gainReductionDb, 0.0f);
    }
}

//==============================================================================
// Non-finite input.

TEST (PhysicsCompressorFaults, NonFiniteSampleDoesNotPoisonState)
{
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };
    const struct
    {
        int mode, releaseMode;
    } setups[] = { { 0, 0 }, { 2, 0 }, { 3, 1 } };

    // Each compressor gets every optional stage switched on (stability, safety, damping, hold,
    // sidechain high-pass) so each one's state is exposed to the bad sample.
    auto configure = [] (PhysicsCompressor& c, int mode, int releaseMode)
    {
        c.setPhysicsMode (mode);
        c.releaseMode = releaseMode;
        c.ratio = 6.0f;
        c.stability = 50.0f;
        c.safety = 50.0f;
        c.damping = 200.0f;
        c.holdMs = 10.0f;
        c.sidechainHpfHz = 100.0f;
        c.updateCoefficients();
        c.updateSidechainFilter();
    };

    for (const auto& setup : setups)
    {
        for (float bad : badValues)
        {
            SCOPED_TRACE (testing::Message() << "mode " << setup.mode << " release mode " << setup.releaseMode
                                             << " value " << bad);
            auto c = makeCompressor();
            // A twin fed the same sine with a 0 in place of the bad sample, giving the exact trace
            // the bad one should match.
            auto reference = makeCompressor();
            configure (*c, setup.mode, setup.releaseMode);
            configure (*reference, setup.mode, setup.releaseMode);

            auto signal = sine (0.5f, 440.0f, (int) testRate);
            auto clean = signal;
            // Sample 1000 lies inside the fourth 256-sample block, well after the detector has
            // settled.
            signal[1000] = bad;
            clean[1000] = 0.0f;

            processInBlocks (*c, signal);
            processInBlocks (*reference, clean);

            EXPECT_TRUE (stateIsFinite (*c));
            // Every output after the bad sample must be finite; the bad sample itself is not
            // checked.
            for (size_t i = 1001; i < signal.size(); ++i)
                ASSERT_TRUE (std::isfinite (signal[i])) << "sample " << i;

            // Treated as silence, the bad sample leaves the same trace as a 0.
            EXPECT_FLOAT_EQ (c->gainReductionDb, reference->gainReductionDb);
            EXPECT_FLOAT_EQ (c->smoothedGain, reference->smoothedGain);
            EXPECT_FLOAT_EQ (signal.back(), clean.back());
            // The 0.5 sine at ratio 6 still holds more than 3 dB of reduction at the end, so the
            // match above is between two working compressors and not two idle ones.
            EXPECT_LT (c->gainReductionDb, -3.0f);
        }
    }
}

//==============================================================================
// Real-time safety.

TEST (PhysicsCompressorRealtime, ProcessingAllocatesNothing)
{
    for (int mode = 0; mode < 4; ++mode)
    {
        for (bool oversampled : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << " oversampled " << oversampled);
            auto c = makeCompressor();
            c->setPhysicsMode (mode);
            // Odd modes use release mode 1 and even ones release mode 0, so both release paths are
            // covered across the modes.
            c->releaseMode = mode % 2;
            c->holdMs = 20.0f;
            c->stability = 30.0f;
            c->safety = 50.0f;
            c->damping = 300.0f;
            c->sidechainHpfHz = 100.0f;
            c->updateCoefficients();
            c->updateSidechainFilter();
            // The oversampler is built before counting starts; only the processing calls fall
            // inside the counted window.
            c->requestOversampling (2);
            c->updateOversamplingIfNeeded();

            // A second compressor with default settings, needed because processPair works on two
            // compressors and two buffers at once.
            auto partner = makeCompressor();
            partner->setPhysicsMode (mode);
            partner->releaseMode = c->releaseMode;

            auto signal = sine (0.8f, 220.0f, 4096);
            auto other = sine (0.5f, 330.0f, 4096);
            test::startCountingAllocations();
            c->processInternal (signal.data(), (int) signal.size(), oversampled);
            PhysicsCompressor::processPair (*c, *partner, signal.data(), other.data(), (int) signal.size(), oversampled);
            EXPECT_EQ (test::stopCountingAllocations(), 0);
        }
    }
}

//==============================================================================
// Oversampled processing.

TEST (PhysicsCompressorOversampled, ControlRunsEveryFactorthSampleOnly)
{
    // Distinct levels per sample reveal which sample the detector last saw.
    std::vector<float> ramp (24);
    // Levels 0.01 to 0.24, each distinct, so the detector's last value names the sample it came
    // from.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.01f * (float) (i + 1);

    for (int length = 1; length <= (int) ramp.size(); ++length)
    {
        for (bool oversampled : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "length " << length << " oversampled " << oversampled);
            auto c = makeCompressor();
            c->oversamplingFactor = 8;
            std::vector<float> block (ramp.begin(), ramp.begin() + length);
            c->processInternal (block.data(), length, oversampled);

            // Oversampled, the detector runs on samples 0, 8, 16 and so on: a block of 20 last
            // controls at sample 16, level 0.17, about -15.39 dB; otherwise it is the last sample.
            const int lastControl = oversampled ? ((length - 1) / 8) * 8 : length - 1;
            EXPECT_FLOAT_EQ (c->detectorDb, 20.0f * std::log10 (ramp[(size_t) lastControl]));
        }
    }
}

TEST (PhysicsCompressorOversampled, SidechainFilterRunsEverySampleAndGainMeetsUnfilteredInput)
{
    auto c = makeCompressor();
    c->oversamplingFactor = 8;
    c->sidechainHpfHz = 200.0f;
    c->updateSidechainFilter();
    // A low threshold and high ratio make sure the 0.5 sine is compressed, so the gain check at
    // the end is not trivially 1.
    c->thresholdDb = -60.0f;
    c->ratio = 10.0f;

    auto input = sine (0.5f, 1000.0f, 64);
    auto output = input;
    c->processInternal (output.data(), (int) output.size(), true);

    // Reference biquad over every sample.
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Direct-form biquad over all 64 samples, using the compressor's own coefficients, so the
    // history must match even though control ran only every eighth sample.
    for (float x : input)
    {
        const float y = c->scB0 * x + c->scB1 * x1 + c->scB2 * x2 - c->scA1 * y1 - c->scA2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }
    EXPECT_FLOAT_EQ (c->scY1, y1);
    EXPECT_FLOAT_EQ (c->scY2, y2);
    EXPECT_EQ (c->scX1, input.back());
    // The second-to-last of the 64 input samples.
    EXPECT_EQ (c->scX2, input[62]);

    ASSERT_LT (c->smoothedGain, 1.0f);
    // The output is the unfiltered input times the gain; the high-passed signal only feeds the
    // detector.
    EXPECT_FLOAT_EQ (output.back(), input.back() * c->smoothedGain);
}

//==============================================================================
// Tempo sync, offsets and tilt.

struct SyncCase
{
    double bpm;
    int syncMode;
    float attackMs, holdMs, releaseMs;
};

TEST (PhysicsCompressorTiming, TempoSyncedTimes)
{
    // Normal sync scales only release with tempo (250 ms at 120 BPM, 500 at 60); Advanced halves
    // the normal times at 120 BPM and scales hold and release with tempo but not attack.
    const SyncCase cases[] = {
        { 120.0, 0, 31.25f, 125.0f, 250.0f },
        { 60.0, 0, 31.25f, 125.0f, 500.0f },
        { 120.0, 1, 15.625f, 62.5f, 125.0f },
        { 60.0, 1, 15.625f, 125.0f, 250.0f },
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (testing::Message() << tc.bpm << " BPM, sync mode " << tc.syncMode);
        auto c = makeCompressor();
        c->bpmSyncEnabled = true;
        c->bpmSyncMode = tc.syncMode;
        // tempoFactor is tempo over 120, so 60 BPM gives 0.5.
        c->tempoFactor = tc.bpm / 120.0;
        c->updateCoefficients();

        EXPECT_FLOAT_EQ (c->effectiveAttackMs, tc.attackMs);
        EXPECT_FLOAT_EQ (c->effectiveHoldMs, tc.holdMs);
        EXPECT_FLOAT_EQ (c->effectiveReleaseMs, tc.releaseMs);
        // Each coefficient is exp(-1 / samples of the time): 31.25 ms at 48 kHz is 1500 samples,
        // giving about 0.999334. The 0.001f is widened from float so the check matches a float
        // constant exactly.
        EXPECT_FLOAT_EQ (c->attackCoeff, (float) std::exp (-1.0 / (testRate * (double) 0.001f * tc.attackMs)));
        EXPECT_FLOAT_EQ (c->releaseCoeff, (float) std::exp (-1.0 / (testRate * (double) 0.001f * tc.releaseMs)));
    }
}

TEST (PhysicsCompressorTiming, TimesAsSetWithoutSync)
{
    auto c = makeCompressor();
    c->attackMs = 3.0f;
    c->holdMs = 40.0f;
    c->releaseMs = 700.0f;
    // Without sync the tempo factor has no effect on any time.
    c->tempoFactor = 0.5;
    c->updateCoefficients();
    EXPECT_EQ (c->effectiveAttackMs, 3.0f);
    EXPECT_EQ (c->effectiveHoldMs, 40.0f);
    EXPECT_EQ (c->effectiveReleaseMs, 700.0f);
}

struct OffsetCase
{
    const char* name;
    float attackOffset, holdOffset, releaseOffset;
    float attackMs, holdMs, releaseMs;
};

TEST (PhysicsCompressorTiming, OffsetsAreClamped)
{
    // 120 BPM Normal: 31.25 / 125 / 250 before offsets.
    const OffsetCase cases[] = {
        { "release floor 1 ms", 0.0f, 0.0f, -2000.0f, 31.25f, 125.0f, 1.0f },
        { "release ceiling 5 s", 0.0f, 0.0f, 10000.0f, 31.25f, 125.0f, 5000.0f },
        { "hold below 0 switches hold off", 0.0f, -500.0f, 0.0f, 31.25f, 0.0f, 250.0f },
        { "hold ceiling 1 s", 0.0f, 2000.0f, 0.0f, 31.25f, 1000.0f, 250.0f },
        { "attack floor 0.1 ms", -100.0f, 0.0f, 0.0f, 0.1f, 125.0f, 250.0f },
        { "attack has no ceiling", 5000.0f, 0.0f, 0.0f, 5031.25f, 125.0f, 250.0f },
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.name);
        auto c = makeCompressor();
        c->bpmSyncEnabled = true;
        c->attackOffsetMs = tc.attackOffset;
        c->holdOffsetMs = tc.holdOffset;
        c->releaseOffsetMs = tc.releaseOffset;
        c->updateCoefficients();
        // Offsets add to the synced times before clamping: release is kept between 1 ms and 5 s,
        // hold between 0 and 1 s, attack at least 0.1 ms, so 31.25 + 5000 gives 5031.25 ms.
        EXPECT_FLOAT_EQ (c->effectiveAttackMs, tc.attackMs);
        EXPECT_FLOAT_EQ (c->effectiveHoldMs, tc.holdMs);
        EXPECT_FLOAT_EQ (c->effectiveReleaseMs, tc.releaseMs);
    }
}

struct TiltCase
{
    const char* name;
    float timeMs, tilt;
    double bpm;
    float expected;
};

TEST (PhysicsCompressorTiming, TiltMultiplierMovesTowardsNeighbouringNoteValue)
{
    const TiltCase cases[] = {
        { "half beat up to one beat", 250.0f, 100.0f, 120.0, 2.0f },
        { "half beat down to a quarter", 250.0f, -100.0f, 120.0, 0.5f },
        { "longest grid value stays", 2000.0f, 100.0f, 120.0, 1.0f },
        { "shortest grid value stays", 500.0f / 128.0f, -100.0f, 120.0, 1.0f },
        { "no tilt", 250.0f, 0.0f, 120.0, 1.0f },
        { "no time", 0.0f, 50.0f, 120.0, 1.0f },
        // 0.02 beat, nearest 1/64, half way to 1/32: 0.025625 beat
        { "half tilt goes half way", 10.0f, 50.0f, 120.0, 1.28125f },
        // 0.75 beat ties between 1/2 and 1; the lower entry wins
        { "tie picks the shorter value, up", 375.0f, 100.0f, 120.0, 4.0f / 3.0f },
        { "tie picks the shorter value, down", 375.0f, -100.0f, 120.0, 1.0f / 3.0f },
        { "tempo 60: half beat up", 500.0f, 100.0f, 60.0, 2.0f },
        { "tempo below 1 BPM counts as 1", 60000.0f, 100.0f, 0.0, 2.0f },
        { "limited to 10", 0.1f, 100.0f, 1.0, 10.0f },
    };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.name);
        // At 120 BPM a beat is 500 ms, so 250 ms is half a beat; full tilt up moves it to the next
        // grid value, one beat, a multiplier of 2, and full tilt down to a quarter beat, 0.5.
        EXPECT_NEAR (PhysicsCompressor::calculateTiltMultiplier (tc.timeMs, tc.tilt, tc.bpm), tc.expected, 1.0e-5f);

        PhysicsCompressor c;
        // The member version takes its tempo from tempoFactor times 120; a tempo of 0 gives a
        // factor of 0 and must still count as 1 BPM, as the static version does.
        c.tempoFactor = tc.bpm / 120.0;
        EXPECT_NEAR (c.calculateTiltMultiplierForValue (tc.timeMs, tc.tilt), tc.expected, 1.0e-5f);
    }
}

TEST (PhysicsCompressorTiming, TiltScalesEffectiveTimesAndCoefficients)
{
    auto c = makeCompressor();
    c->attackMs = 250.0f;
    c->releaseMs = 250.0f;
    c->holdMs = 0.0f;
    c->tilt = -100.0f;
    // Tilt -100 halves 250 ms to 125 ms for both attack and release; a hold of 0 stays 0 instead
    // of being scaled.
    c->updateCoefficients();
    EXPECT_FLOAT_EQ (c->effectiveAttackMs, 125.0f);
    EXPECT_FLOAT_EQ (c->effectiveReleaseMs, 125.0f);
    EXPECT_EQ (c->effectiveHoldMs, 0.0f);
    EXPECT_FLOAT_EQ (c->releaseCoeff, (float) std::exp (-1.0 / (testRate * (double) 0.001f * 125.0)));
}

//==============================================================================
// Sidechain filter.

TEST (PhysicsCompressorSidechain, ButterworthCoefficients)
{
    const struct
    {
        float hz;
        double rate, expectedCutoff;
    } cases[] = { { 300.0f, 44100.0, 300.0 }, { 80.0f, 96000.0, 80.0 }, { 30000.0f, 44100.0, 0.45 * 44100.0 } };

    for (const auto& tc : cases)
    {
        SCOPED_TRACE (tc.hz);
        auto c = makeCompressor (tc.rate);
        c->sidechainHpfHz = tc.hz;
        c->updateSidechainFilter();

        // Bilinear prewarp of the cutoff: 300 Hz at 44.1 kHz gives tan(pi * 0.0068) ≈ 0.021375.
        const double k = std::tan (juce::MathConstants<double>::pi * tc.expectedCutoff / tc.rate);
        const double n = 1.0 / (1.0 + std::sqrt (2.0) * k + k * k);
        if (tc.hz == 300.0f)
        {
            EXPECT_NEAR (k, 0.021375, 1.0e-6);
        }

        // Second-order Butterworth high-pass; b1 and a1 get twice the tolerance because their
        // values are about twice as large.
        EXPECT_NEAR (c->scB0, n, 1.0e-6);
        EXPECT_NEAR (c->scB1, -2.0 * n, 2.0e-6);
        EXPECT_NEAR (c->scB2, n, 1.0e-6);
        EXPECT_NEAR (c->scA1, 2.0 * (k * k - 1.0) * n, 2.0e-6);
        EXPECT_NEAR (c->scA2, (1.0 - std::sqrt (2.0) * k + k * k) * n, 1.0e-6);
    }
}

TEST (PhysicsCompressorSidechain, ZeroCutoffBypassesAndKeepsState)
{
    auto c = makeCompressor();
    c->sidechainHpfHz = 300.0f;
    c->updateSidechainFilter();
    const float a1 = c->scA1;
    auto signal = sine (0.5f, 100.0f, 500);
    processInBlocks (*c, signal);
    const float y1 = c->scY1, x1 = c->scX1;

    // A cutoff of 0 marks the filter as bypassed by zeroing b0 while leaving the other
    // coefficients and the filter history as they were.
    c->sidechainHpfHz = 0.0f;
    c->updateSidechainFilter();
    EXPECT_EQ (c->scB0, 0.0f);
    EXPECT_EQ (c->scA1, a1);

    float x = 0.25f;
    c->processInternal (&x, 1, false);
    EXPECT_EQ (c->scY1, y1);
    EXPECT_EQ (c->scX1, x1);
    // The sample reaches the detector unfiltered: 0.25 reads as about -12.04 dB.
    EXPECT_FLOAT_EQ (c->detectorDb, 20.0f * std::log10 (0.25f));
}

TEST (PhysicsCompressorSidechain, HighPassKeepsBassFromTheDetector)
{
    // One second of a 0.5 sine at 40 Hz, returning the reduction at its end.
    auto reductionFor = [] (float hpfHz)
    {
        auto c = makeCompressor();
        c->ratio = 4.0f;
        c->sidechainHpfHz = hpfHz;
        c->updateSidechainFilter();
        auto bass = sine (0.5f, 40.0f, (int) testRate);
        processInBlocks (*c, bass);
        return c->gainReductionDb;
    };

    // Unfiltered, the bass alone drives more than 8 dB of reduction; a 1 kHz high-pass leaves less
    // than 1 dB.
    EXPECT_LT (reductionFor (0.0f), -8.0f);
    EXPECT_GT (reductionFor (1000.0f), -1.0f);
}

//==============================================================================
// Oversampler set-up.

TEST (PhysicsCompressorOversampler, LatencyMatchesTwoStageHalfBandChain)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        for (int choice : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, choice " << choice);
            auto c = makeCompressor (rate, 512);
            // A request only flags the change; the oversampler is built by the later update call,
            // not here.
            c->requestOversampling (choice);
            EXPECT_TRUE (c->oversamplingUpdatePending.load());
            EXPECT_EQ (c->oversampler, nullptr);

            c->updateOversamplingIfNeeded();

            // The reference uses two half-band equiripple FIR stages, a 4x oversampler, for both
            // choices, and is prepared for 1024 samples before its latency is read.
            juce::dsp::Oversampling<float> reference (1, 2, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                                      true, true);
            reference.initProcessing (1024);

            EXPECT_FALSE (c->oversamplingUpdatePending.load());
            // Choice 1 runs control at factor 4 and choice 2 at factor 8, while the oversampler
            // itself stays 4x in both.
            EXPECT_EQ (c->oversamplingFactor, choice == 1 ? 4 : 8);
            ASSERT_NE (c->oversampler, nullptr);
            EXPECT_EQ (c->oversampler->getOversamplingFactor(), 4u);
            EXPECT_EQ (c->oversamplingLatency, (int) reference.getLatencyInSamples());
            EXPECT_GT (c->oversamplingLatency, 0);
        }
    }
}

TEST (PhysicsCompressorOversampler, OffDestroysOversampler)
{
    auto c = makeCompressor();
    c->requestOversampling (1);
    c->updateOversamplingIfNeeded();
    ASSERT_NE (c->oversampler, nullptr);

    c->requestOversampling (0);
    c->updateOversamplingIfNeeded();
    // Off releases the oversampler and returns latency to 0 and the control factor to 1.
    EXPECT_EQ (c->oversampler, nullptr);
    EXPECT_EQ (c->oversamplingLatency, 0);
    EXPECT_EQ (c->oversamplingFactor, 1);
}

TEST (PhysicsCompressorOversampler, RepeatedRequestChangesNothing)
{
    // In use 4x, then ask for 4x again.
    auto inUse = makeCompressor();
    inUse->requestOversampling (1);
    inUse->updateOversamplingIfNeeded();
    const auto* built = inUse->oversampler.get();
    inUse->requestOversampling (1);
    // Asking for the factor already in use sets no pending update, and the update then keeps the
    // same oversampler object.
    EXPECT_FALSE (inUse->oversamplingUpdatePending.load());
    inUse->updateOversamplingIfNeeded();
    EXPECT_EQ (inUse->oversampler.get(), built);

    // 8x pending, asked for again.
    auto pending = makeCompressor();
    pending->requestOversampling (2);
    pending->requestOversampling (2);
    // Asking twice while a request is pending leaves one pending request for 8x; nothing changes
    // until the update runs.
    EXPECT_TRUE (pending->oversamplingUpdatePending.load());
    EXPECT_EQ (pending->requestedOversamplingFactor, 8);
    EXPECT_EQ (pending->oversamplingFactor, 1);

    // 4x in use and "Off" pending: going back to 4x replaces the request, so
    // the rebuild ends on what the user chose last.
    auto switching = makeCompressor();
    switching->requestOversampling (1);
    switching->updateOversamplingIfNeeded();
    // The later request replaces the earlier one, so the update ends on 4x with an oversampler
    // present.
    switching->requestOversampling (0);
    switching->requestOversampling (1);
    EXPECT_EQ (switching->requestedOversamplingFactor, 4);
    switching->updateOversamplingIfNeeded();
    EXPECT_EQ (switching->oversamplingFactor, 4);
    EXPECT_NE (switching->oversampler, nullptr);

    // "Off" on a new compressor is already in use.
    auto fresh = makeCompressor();
    fresh->requestOversampling (0);
    // A new compressor already runs without oversampling, so asking for Off flags nothing.
    EXPECT_FALSE (fresh->oversamplingUpdatePending.load());
}

TEST (PhysicsCompressorOversampler, HandlesTheLargestHostBlock)
{
    // Prepared for a 4096-sample host block, so the 4x oversampled block of 16384 samples must
    // fit.
    auto c = makeCompressor (48000.0, 4096);
    c->requestOversampling (1);
    c->updateOversamplingIfNeeded();
    ASSERT_NE (c->oversampler, nullptr);

    juce::AudioBuffer<float> buffer (1, 4096);
    for (int i = 0; i < 4096; ++i)
        buffer.setSample (0, i, 0.5f * (float) std::sin (0.05 * i));

    juce::dsp::AudioBlock<float> block (buffer);
    auto up = c->oversampler->processSamplesUp (block);
    EXPECT_EQ (up.getNumSamples(), 4u * 4096u);
    // The oversampled block goes through control-rate processing and back down, the same order a
    // host block would take.
    c->processInternal (up.getChannelPointer (0), (int) up.getNumSamples(), true);
    c->oversampler->processSamplesDown (block);
    EXPECT_TRUE (std::isfinite (buffer.getSample (0, 4095)));
}

//==============================================================================
// Creation.

TEST (PhysicsCompressorSetup, PrepareUsesHostRateAndModeMass)
{
    PhysicsCompressor c;
    // Before prepare the mass is 1.0; prepare gives 0.8 and coefficients for 10 ms attack and 100
    // ms release at the host rate.
    EXPECT_EQ (c.mass, 1.0f);
    c.prepare (96000.0, 256);
    EXPECT_EQ (c.sampleRate, 96000.0);
    EXPECT_EQ (c.mass, 0.8f);
    EXPECT_EQ (c.maxBlockSize, 256);
    EXPECT_FLOAT_EQ (c.attackCoeff, (float) std::exp (-1.0 / (96000.0 * (double) 0.001f * 10.0)));
    EXPECT_FLOAT_EQ (c.releaseCoeff, (float) std::exp (-1.0 / (96000.0 * (double) 0.001f * 100.0)));
    EXPECT_EQ (c.oversampler, nullptr);
}

//==============================================================================
// Vectorisable logarithm and power.

namespace
{
// Distance in units in the last place of the expected value.
double ulpsBetween (float actual, float expected)
{
    // Equal values, including equal infinities, count as no distance; a single non-finite value
    // counts as infinitely far.
    if (actual == expected)
        return 0.0;
    if (! std::isfinite (actual) || ! std::isfinite (expected))
        return std::numeric_limits<double>::infinity();

    const float magnitude = std::abs (expected);
    // One unit in the last place at the expected magnitude: for an expected 1.0 that is 2^-23,
    // about 1.19e-7.
    const float ulp = std::nextafter (magnitude, std::numeric_limits<float>::infinity()) - magnitude;
    return std::abs ((double) actual - (double) expected) / (double) ulp;
}
} // namespace

struct Base2Case
{
    const char* name;
    // The approximation under test and the library function it is measured against; the
    // capture-free lambdas convert to these pointers and pin the float overloads.
    float (*approximation) (float);
    float (*library) (float);
    // The loop raises the integer from bitsOf(from) to bitsOf(to), so the pair is given in the
    // order that makes it rise; for the negative range that is from -0 outward to -160.
    float from, to;  // both of the same sign
    // Largest allowed distance from the library result, in units of the last place.
    double maxUlps;
};

TEST (Base2Math, AgreesWithTheLibraryOverTheRangesInUse)
{
    // Every 127th float: millions of values, reaching every exponent and
    // mantissa region, including the subnormal results of exp2.
    const Base2Case cases[] = {
        { "log2 of detector levels", base2::log2, [] (float x) { return std::log2 (x); }, 1.0e-5f, 3.0e38f, 2.0 },
        { "exp2 of reductions", base2::exp2, [] (float x) { return std::exp2 (x); }, -0.0f, -160.0f, 1.0 },
        { "exp2 of positive powers", base2::exp2, [] (float x) { return std::exp2 (x); }, 0.0f, 130.0f, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        double worst = 0.0;
        float worstAt = 0.0f;
        const auto last = base2::bitsOf (c.to);

        for (auto bits = base2::bitsOf (c.from); bits <= last; bits += 127)
        {
            const float x = base2::floatOf (bits);
            const double e = ulpsBetween (c.approximation (x), c.library (x));
            // Keeps the worst distance and where it occurred, so a failure names the input.
            if (e > worst)
            {
                worst = e;
                worstAt = x;
            }
        }

        EXPECT_LE (worst, c.maxUlps) << "at " << worstAt;
    }
}

TEST (Base2Math, Exp2SaturatesLikeTheLibrary)
{
    // Far below the range the result is 0, far above it is infinity, exactly 1 at 0, and 2^-149
    // gives the smallest subnormal float.
    EXPECT_EQ (base2::exp2 (-1000.0f), 0.0f);
    EXPECT_EQ (base2::exp2 (1000.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ (base2::exp2 (0.0f), 1.0f);
    EXPECT_EQ (base2::exp2 (-149.0f), std::numeric_limits<float>::denorm_min());
}
