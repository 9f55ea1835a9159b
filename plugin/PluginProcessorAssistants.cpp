// The automatic gain and threshold assistants, stepped once per block.
#include "PluginProcessor.h"

#include "ParameterIDs.h"
#include "RawParameterValues.h"

namespace
{
using raw::isOn;
using raw::valueOr;
} // namespace

float TarnwellCompressorAudioProcessor::makeupForBlock (const BlockLevels& levels)
{
    const float makeupParameterDb = valueOr (makeupGainParam, 0.0f);

    // Clearing the learning state here means the next switch-on starts from the current make-up
    // parameter, not from an old result.
    if (! isOn (autoGainParam))
    {
        autoGainLearning = false;
        autoGainSignalSeconds = 0.0;
        return makeupParameterDb;
    }

    if (! autoGainLearning)
    {
        learnedMakeupDb = makeupParameterDb;
        predictedPeakDb = -100.0f;
        autoGainSignalSeconds = 0.0;
        autoGainStartTime = secondsClock();
        autoGainLearning = true;
    }

    if (levels.inputDb > assistantSignalFloorDb)
    {
        // Rise slowly towards more gain, fall fast towards less.
        const float target = juce::jlimit (-24.0f, 24.0f, levels.inputDb - levels.outputDb - 2.0f);
        const float weight = target > learnedMakeupDb ? 0.02f : 0.2f;
        learnedMakeupDb += weight * (target - learnedMakeupDb);
        // The loudest output peak seen so far, plus the make-up learned at that block, is what the
        // output would reach with that gain applied.
        predictedPeakDb = juce::jmax (predictedPeakDb, levels.outputPeakDb + learnedMakeupDb);
        autoGainSignalSeconds = autoGainSignalSeconds.load() + levels.seconds;
    }

    const float makeupDb = learnedMakeupDb;

    // Either enough signal time or enough wall-clock time since learning began ends the run. The
    // switch is then turned off and the learned value becomes the make-up parameter.
    if (autoGainSignalSeconds.load() >= autoGainSignalLimit
        || secondsClock() - autoGainStartTime >= autoGainTimeLimit)
    {
        // Keep the loudest predicted peak at -0.5 dBFS at most.
        setParameterFromPlainValue (ParameterIDs::autoGain, 0.0f);
        // Example: make-up 6 dB with a predicted peak of +1.5 dBFS writes 6 - (1.5 + 0.5) = 4 dB,
        // which puts that peak at -0.5 dBFS.
        setParameterFromPlainValue (ParameterIDs::makeupGain,
                                    predictedPeakDb > -0.5f ? makeupDb - (predictedPeakDb + 0.5f) : makeupDb);
        autoGainSignalSeconds = 0.0;
        autoGainLearning = false;
    }

    return makeupDb;
}

// Does nothing while a run is active or if any of the four parameters is missing. The saved values
// serve both to restore settings on cancel and, for the range, as the target the reduction should
// fill. Intelligent mode starts from 0 dB threshold and 2:1 with make-up at minus the range. Plain
// mode keeps the current settings and first ramps the ratio if it is below 2:1.
void TarnwellCompressorAudioProcessor::startAutoThreshold()
{
    if (autoThresholdActive || thresholdParam == nullptr || ratioParam == nullptr || makeupGainParam == nullptr
        || rangeParam == nullptr)
        return;

    clearReductionStatistics();
    smoothedInputDb = -100.0f;

    savedThresholdDb = thresholdParam->load();
    savedRatio = ratioParam->load();
    savedMakeupDb = makeupGainParam->load();
    savedRangeDb = rangeParam->load();
    autoThresholdStartTime = secondsClock();
    autoThresholdBlocks = 0;
    autoThresholdSignalSeconds = 0.0;
    autoThresholdIntelligent = isOn (intAutoParam);

    if (autoThresholdIntelligent)
    {
        // A range under 0.1 dB would make stepAutoThreshold give up, so intelligent mode raises it
        // to 3 dB first.
        if (savedRangeDb < 0.1f)
        {
            savedRangeDb = 3.0f;
            setParameterFromPlainValue (ParameterIDs::range, 3.0f);
        }

        setParameterFromPlainValue (ParameterIDs::threshold, 0.0f);
        setParameterFromPlainValue (ParameterIDs::ratio, 2.0f);
        setParameterFromPlainValue (ParameterIDs::makeupGain, -savedRangeDb);
        autoThresholdDb = 0.0f;
        autoRatio = 2.0f;
        autoThresholdState = AutoThresholdState::measuring;
    }
    else
    {
        autoThresholdDb = savedThresholdDb;
        autoRatio = savedRatio;
        autoThresholdState = savedRatio < 2.0f ? AutoThresholdState::rampingRatio : AutoThresholdState::measuring;
    }

    autoThresholdActive = true;
}

// Always stops the run. Settings are written back only when asked and a run was actually in
// progress, and then both auto-threshold switches are turned off too. The range is not written
// back, so a range raised to 3 dB by startAutoThreshold stays at 3 dB.
void TarnwellCompressorAudioProcessor::cancelAutoThreshold (bool restoreSettings)
{
    const bool restore = restoreSettings && autoThresholdActive
                         && autoThresholdState.load() != AutoThresholdState::idle;
    autoThresholdState = AutoThresholdState::idle;
    autoThresholdActive = false;

    if (restore)
    {
        setParameterFromPlainValue (ParameterIDs::threshold, savedThresholdDb);
        setParameterFromPlainValue (ParameterIDs::ratio, savedRatio);
        setParameterFromPlainValue (ParameterIDs::makeupGain, savedMakeupDb);
        setParameterFromPlainValue (ParameterIDs::autoThreshold, 0.0f);
        setParameterFromPlainValue (ParameterIDs::intAuto, 0.0f);
    }
}

void TarnwellCompressorAudioProcessor::clearReductionStatistics()
{
    nearRangeBlocks = 0;
    reductionBlocks = 0;
    peakReductionDb = 0.0f;
    // Starting min at 100 and max at -100 lets the first recorded reduction set both. The ±50
    // checks in adjustAutoThreshold tell whether any reduction was recorded yet.
    minReductionDb = 100.0f;
    maxReductionDb = -100.0f;
}

// Only reductions above 0.5 dB count towards min, max and the block counts. A block is near the
// range at 95% of it or more, e.g. 9.5 dB for a 10 dB range. The peak takes every value.
void TarnwellCompressorAudioProcessor::updateReductionStatistics (float reduction)
{
    if (reduction > 0.5f)
    {
        minReductionDb = juce::jmin (minReductionDb, reduction);
        maxReductionDb = juce::jmax (maxReductionDb, reduction);
        ++reductionBlocks;
        if (reduction >= 0.95f * savedRangeDb)
            ++nearRangeBlocks;
    }

    peakReductionDb = juce::jmax (peakReductionDb, reduction);
}

// Advances the run by one block as a state machine. Reaching the time limit only marks the run as
// finishing; the finish itself waits for a signal block, because the floor check comes after.
void TarnwellCompressorAudioProcessor::stepAutoThreshold (const BlockLevels& levels)
{
    if (autoThresholdState.load() == AutoThresholdState::idle)
        return;

    if (secondsClock() - autoThresholdStartTime >= autoThresholdTimeLimit)
        autoThresholdState = AutoThresholdState::finishing;

    // Only blocks with a signal move the run on, the finish included.
    if (levels.inputDb < assistantSignalFloorDb)
        return;

    if (savedRangeDb < 0.1f)
    {
        // Nothing to fill: give up, and let the switch's reaction restore the settings.
        setParameterFromPlainValue (ParameterIDs::autoThreshold, 0.0f);
        autoThresholdState = AutoThresholdState::idle;
        return;
    }

    // Only the first channel's compressor is read, by magnitude.
    const float reduction = compressors.empty() ? 0.0f : std::abs (compressors.front()->gainReductionDb);

    switch (autoThresholdState.load())
    {
        // Plain mode raises the ratio by 0.1 per signal block. Example: 1.5 reaches 2.0 in five
        // blocks, and one more block clears the statistics and enters measuring.
        case AutoThresholdState::rampingRatio:
            if (autoRatio < 2.0f)
            {
                autoRatio = juce::jmin (autoRatio + 0.1f, 2.0f);
                setParameterFromPlainValue (ParameterIDs::ratio, autoRatio);
            }
            else
            {
                clearReductionStatistics();
                autoThresholdBlocks = 0;
                autoThresholdSignalSeconds = 0.0;
                autoThresholdState = AutoThresholdState::measuring;
            }
            break;

        case AutoThresholdState::measuring:
            updateReductionStatistics (reduction);
            // One-pole smoothing per block, giving the new block's level a weight of 0.1.
            smoothedInputDb = 0.9f * smoothedInputDb + 0.1f * levels.inputDb;
            countThresholdBlock (levels.seconds);
            if (autoThresholdSignalSeconds.load() >= autoThresholdMeasuringTime)
                autoThresholdState = AutoThresholdState::adjusting;
            break;

        case AutoThresholdState::adjusting:
            adjustAutoThreshold (levels, reduction);
            break;

        // A finished run turns auto gain on, so the make-up assistant runs next on the new
        // threshold.
        case AutoThresholdState::finishing:
            autoThresholdState = AutoThresholdState::idle;
            autoThresholdActive = false;
            setParameterFromPlainValue (ParameterIDs::autoThreshold, 0.0f);
            setParameterFromPlainValue (ParameterIDs::intAuto, 0.0f);
            setParameterFromPlainValue (ParameterIDs::autoGain, 1.0f);
            break;

        case AutoThresholdState::idle:
            break;
    }
}

// Counts one signal block of measuring or adjusting; returns the blocks counted so far.
int TarnwellCompressorAudioProcessor::countThresholdBlock (double seconds)
{
    autoThresholdSignalSeconds = autoThresholdSignalSeconds.load() + seconds;
    return ++autoThresholdBlocks;
}

// Every third signal block the threshold is nudged. It goes down while the peak reduction fills
// under 80% of the range, and up by 0.3 dB while it exceeds the range. The peak is then cleared so
// the next three blocks measure afresh. The ratio and threshold parameters move a quarter of the
// way towards their targets on every block.
void TarnwellCompressorAudioProcessor::adjustAutoThreshold (const BlockLevels& levels, float reduction)
{
    const int k = countThresholdBlock (levels.seconds);
    smoothedInputDb = 0.9f * smoothedInputDb + 0.1f * levels.inputDb;
    updateReductionStatistics (reduction);

    // Example: a peak reduction of 6 dB against a 10 dB range gives fill 0.6, so the threshold is
    // lowered.
    const float fill = savedRangeDb > 0.1f ? peakReductionDb / savedRangeDb : 0.0f;

    // Stuck: the reduction sits at the range (or barely moves near it) whatever the threshold does.
    const bool stuck = reductionBlocks >= 20 && minReductionDb <= 50.0f && maxReductionDb >= -50.0f
                       && ((float) nearRangeBlocks / (float) reductionBlocks > 0.9f
                           || (maxReductionDb > 0.8f * savedRangeDb && maxReductionDb - minReductionDb < 2.0f));

    // A stuck reduction blocks changes only while fill is at most 1. When it overshoots the range,
    // the threshold still rises.
    if (k % 3 == 0 && ! (stuck && fill <= 1.0f))
    {
        if (fill < 0.8f)
        {
            // Larger steps when the threshold is far above a point 10 dB under the smoothed input.
            // Example: threshold 0 and input -20 give gap 30, so the step is 3 dB.
            const float gap = autoThresholdDb - (smoothedInputDb - 10.0f);
            const float step = gap > 20.0f ? 3.0f : (gap > 10.0f ? 2.0f : 1.0f);
            autoThresholdDb = juce::jmax (autoThresholdDb - step, -60.0f);

            if (autoThresholdIntelligent)
            {
                // The ratio target is 0.6 × range + 1, kept within 1 to 20. Example: a 10 dB range
                // gives 7:1, reached from 2:1 in 20 adjustments of 0.25.
                const float target = juce::jmax (juce::jmin (0.6f * savedRangeDb + 1.0f, 20.0f), 1.0f);
                if (target > autoRatio)
                    autoRatio = juce::jmin (target, autoRatio + 0.25f);
            }
        }
        else if (fill > 1.0f)
        {
            autoThresholdDb = juce::jmin (autoThresholdDb + 0.3f, 0.0f);
        }

        peakReductionDb = 0.0f;
    }

    if (autoThresholdIntelligent)
        moveParameterTowards (ParameterIDs::ratio, autoRatio, 0.25f);
    moveParameterTowards (ParameterIDs::threshold, autoThresholdDb, 0.25f);

    const bool converged = fill >= 0.8f && fill <= 1.0f
                           && (smoothedInputDb >= -30.0f || smoothedInputDb - 10.0f >= autoThresholdDb);

    // The signal-time limit ends the run even when it has not converged.
    if ((converged && ! stuck) || autoThresholdSignalSeconds.load() > autoThresholdSignalLimit)
        autoThresholdState = AutoThresholdState::finishing;
}

// Works in normalised 0..1 space, so the step follows the parameter's own mapping. With fraction
// 0.25, four calls close 1 - 0.75⁴ ≈ 68% of the distance.
void TarnwellCompressorAudioProcessor::moveParameterTowards (const char* parameterID, float plainTarget, float fraction)
{
    if (auto* p = parameters.getParameter (parameterID))
    {
        const float current = p->getValue();
        writeParameter (*p, current + fraction * (p->convertTo0to1 (plainTarget) - current));
    }
}
