// Reactions to parameter changes, tempo sync and tilt.
#include "PluginProcessor.h"

#include "ParameterIDs.h"
#include "RawParameterValues.h"

namespace
{
using raw::isOn;
using raw::valueOr;
} // namespace

// Per thread, true while a parameterChanged call runs on that thread; the ScopedValueSetter there
// puts back the previous value on exit, so a nested call leaves it true for the outer one.
thread_local bool TarnwellCompressorAudioProcessor::reactionRunning = false;

// An empty parameterID works as a refresh-all pass, used by the nested calls below and by
// followHostTempo: it refreshes every compressor and oversampler and, with sync off, re-reads the
// base times, but runs none of the per-parameter branches.
void TarnwellCompressorAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    const juce::ScopedValueSetter<bool> reacting (reactionRunning, true);
    // While a state is being restored, the derived writes (tilt, offsets, times recomputed for a
    // sync mode) are skipped, so the restored parameter values stay as loaded.
    const bool deriving = ! restoringState.load();

    // Leaves free mode only when sync is being switched on. The nested empty-ID call refreshes the
    // compressors before the rest of this call runs.
    if (deriving && parameterID == ParameterIDs::bpmSync && isOn (bpmSyncParam) && bpmFreeMode)
    {
        // Switching tempo sync on always returns to the host tempo.
        bpmFreeMode = false;
        bpmSyncUiDirty = true;
        parameterChanged ({}, 0.0f);
    }

    // Pending is true only when the requested lookahead differs from the one active now; switching
    // back before it takes effect clears it again.
    if (parameterID == ParameterIDs::lookahead)
        lookaheadChangePending.store (isOn (lookaheadParam) != lookaheadActive.load());

    // Runs on every change, whatever the ID, so each compressor always mirrors the full parameter
    // set.
    for (auto& compressor : compressors)
        refreshCompressor (*compressor);

    // Oversampler rebuilds happen only on the message thread; a change on another thread leaves
    // its request pending until a later call on the message thread.
    if (juce::MessageManager::existsAndIsCurrentThread())
        rebuildPendingOversamplers();

    const bool syncOn = isOn (bpmSyncParam);

    // With sync off, the current knob values become the untilted base times.
    if ((parameterID == ParameterIDs::bpmSync || parameterID.isEmpty()) && ! compressors.empty() && ! syncOn)
        takeBaseTimesFromParameters();

    if (deriving && parameterID == ParameterIDs::bpmSyncMode && ! compressors.empty() && syncOn)
    {
        // Recomputes the times from the tempo for the new mode; the offsets are zeroed only after
        // that write, which still includes them.
        updateTimingParametersForBPMSync();
        bpmSyncAttackOffset = bpmSyncHoldOffset = bpmSyncReleaseOffset = 0.0f;
    }

    // applyTilt writes the time parameters, and each write re-enters this method under that time's
    // ID.
    if (deriving && parameterID == ParameterIDs::tilt)
        applyTilt();

    // This includes the writes made by applyTilt and updateBPMSyncUIParameters; only
    // updateTimingParametersForBPMSync's writes are filtered out, by timingUpdateInProgress.
    if (deriving && (parameterID == ParameterIDs::attack || parameterID == ParameterIDs::hold
                     || parameterID == ParameterIDs::release))
        storeTimeChange (parameterID);

    if (parameterID == ParameterIDs::bpmSync)
    {
        // Leaving sync keeps whatever times the knobs show at that moment as the new base.
        if (! syncOn && bpmSyncWasOn)
            takeBaseTimesFromParameters();

        // Kept only for this branch, to detect the on-to-off transition.
        bpmSyncWasOn = syncOn;
    }

    // Values above 0.5 count as on.
    if (parameterID == ParameterIDs::autoThreshold)
    {
        // A loaded state brings its own threshold and make-up, which stay.
        if (newValue > 0.5f)
            startAutoThreshold();
        else
            cancelAutoThreshold (deriving);
    }
}

// Copies the parameters into one compressor, clamping each into the range it accepts; a missing
// parameter gives the default passed to valueOr.
void TarnwellCompressorAudioProcessor::refreshCompressor (PhysicsCompressor& c)
{
    const bool holdBypassed = isOn (holdBypassParam);
    const float hold = valueOr (holdParam, 0.0f);
    // With the note grid on, a hold of 0.1 ms or less counts as no hold.
    const bool holdBelowGrid = isOn (noteGridParam) && hold <= 0.1f;

    c.thresholdDb = valueOr (thresholdParam, 0.0f);
    // A ratio below 1, e.g. 0.5, is raised to 1.
    c.ratio = juce::jmax (valueOr (ratioParam, 1.0f), 1.0f);

    if (isOn (bpmSyncParam))
    {
        // Tempo relative to 120 BPM: 60 BPM gives 0.5. A tempo below 1 is treated as 1, and any
        // tempo below 12 BPM gives the floor of 0.1.
        c.tempoFactor = juce::jmax (juce::jmax (tempoInUse(), 1.0) / 120.0, 0.1);
        // In sync mode attackMs, holdMs and releaseMs are not written; only the tempo, mode and
        // offsets are passed.
        c.bpmSyncEnabled = true;
        c.bpmSyncMode = (int) valueOr (bpmSyncModeParam, 0.0f);
        // Only the copies given to the compressor are clamped; the stored offsets keep their full
        // values.
        c.attackOffsetMs = juce::jlimit (-500.0f, 500.0f, bpmSyncAttackOffset);
        c.holdOffsetMs = (holdBypassed || holdBelowGrid) ? 0.0f : juce::jlimit (-500.0f, 500.0f, bpmSyncHoldOffset);
        c.releaseOffsetMs = juce::jlimit (-2000.0f, 2000.0f, bpmSyncReleaseOffset);
    }
    else
    {
        c.attackMs = juce::jmax (valueOr (attackParam, 10.0f), 0.1f);
        c.releaseMs = juce::jmax (valueOr (releaseParam, 100.0f), 1.0f);
        c.holdMs = (holdBypassed || holdBelowGrid) ? 0.0f : juce::jmax (hold, 0.0f);
        c.bpmSyncEnabled = false;
        c.tempoFactor = 1.0;
    }

    c.kneeDb = juce::jmax (valueOr (kneeParam, 0.0f), 0.0f);
    c.rangeDb = juce::jmax (valueOr (rangeParam, 0.0f), 0.0f);
    c.setPhysicsMode ((int) valueOr (physicsModeParam, 0.0f));
    c.forceMultiplier = juce::jlimit (0.05f, 100.0f, valueOr (forceMultiplierParam, 1.0f));
    c.damping = juce::jlimit (1.0f, 10000.0f, valueOr (dampingParam, 1.0f));
    c.releaseMode = (int) valueOr (releaseModeParam, 0.0f);
    // Each extreme switch counts as on from 0.5 upward.
    c.rangeExtreme = valueOr (rangeExtremeParam, 0.0f) >= 0.5f;
    c.forceExtreme = valueOr (forceExtremeParam, 0.0f) >= 0.5f;
    c.dampingExtreme = valueOr (dampingExtremeParam, 0.0f) >= 0.5f;

    // Tilt is applied to the time parameters themselves, never inside the compressor.
    c.tilt = 0.0f;
    c.safety = valueOr (safetyParam, 0.0f);
    c.stability = valueOr (stabilityParam, 0.0f);

    // The coefficients depend only on the fields set above, so one update
    // gives the same result as updating after each of them.
    c.updateCoefficients();

    // Set after updateCoefficients, and has its own update call.
    c.sidechainHpfHz = valueOr (scHPFParam, 0.0f);
    c.updateSidechainFilter();

    // Only a request; the rebuild happens in rebuildPendingOversamplers.
    c.requestOversampling ((int) valueOr (oversamplingParam, 0.0f));
}

// The base times are the reference that tilt and sync offsets are measured from, so they must hold
// untilted values.
void TarnwellCompressorAudioProcessor::takeBaseTimesFromParameters()
{
    baseAttackMs = valueOr (attackParam, 10.0f);
    baseHoldMs = valueOr (holdParam, 0.0f);
    baseReleaseMs = valueOr (releaseParam, 100.0f);
}

// Tilt always starts from the base times, never the current knobs, so changing the tilt twice does
// not compound. With sync on, base attack 10 ms and offset 2 ms are tilted from 12 ms.
void TarnwellCompressorAudioProcessor::applyTilt()
{
    if (! hasTimeParameters())
        return;

    // A missing parameter already returned above.
    float attack = baseAttackMs, hold = baseHoldMs, release = baseReleaseMs;

    if (isOn (bpmSyncParam))
    {
        attack += bpmSyncAttackOffset;
        hold += bpmSyncHoldOffset;
        release += bpmSyncReleaseOffset;
    }

    applyTiltTo (attack, hold, release);
    writeTimeParameters (attack, hold, release);
}

void TarnwellCompressorAudioProcessor::storeTimeChange (const juce::String& parameterID)
{
    // Set only around updateTimingParametersForBPMSync's writes, so those writes do not turn into
    // offsets.
    if (timingUpdateInProgress.load())
        return;

    // With sync on, a base attack of 20 ms and a knob moved to 25 ms store an offset of 5 ms.
    if (isOn (bpmSyncParam))
    {
        // The knob sets how far the time deviates from the tempo-derived one.
        if (parameterID == ParameterIDs::attack)
            bpmSyncAttackOffset = valueOr (attackParam, 10.0f) - baseAttackMs;
        else if (parameterID == ParameterIDs::hold)
            bpmSyncHoldOffset = valueOr (holdParam, 0.0f) - baseHoldMs;
        else
            bpmSyncReleaseOffset = valueOr (releaseParam, 100.0f) - baseReleaseMs;

        // The refresh at the top of this reaction ran before the offset
        // changed; without this the knob would only be heard on the next change.
        for (auto& compressor : compressors)
            refreshCompressor (*compressor);
    }
    else if (tiltParam != nullptr && tiltParam->load() == 0.0f)
    {
        // While a tilt is applied the base times keep their untilted values.
        takeBaseTimesFromParameters();
    }
}

bool TarnwellCompressorAudioProcessor::hasTimeParameters() const
{
    return attackParam != nullptr && holdParam != nullptr && releaseParam != nullptr;
}

void TarnwellCompressorAudioProcessor::applyTiltTo (float& attack, float& hold, float& release) const
{
    // The multiplier depends on each time itself and on the tempo in use, so the three times can
    // scale differently.
    if (const float tilt = valueOr (tiltParam, 0.0f); tilt != 0.0f)
    {
        attack *= calculateTiltMultiplierForValue (attack, tilt);
        hold *= calculateTiltMultiplierForValue (hold, tilt);
        release *= calculateTiltMultiplierForValue (release, tilt);
    }
}

// In this order: each write runs the reaction for that time before the next.
void TarnwellCompressorAudioProcessor::writeTimeParameters (float attack, float hold, float release)
{
    setParameterFromPlainValue (ParameterIDs::attack, attack);
    setParameterFromPlainValue (ParameterIDs::hold, hold);
    setParameterFromPlainValue (ParameterIDs::release, release);
}

float TarnwellCompressorAudioProcessor::calculateTiltMultiplierForValue (float timeMs, float tiltPercent) const
{
    return PhysicsCompressor::calculateTiltMultiplier (timeMs, tiltPercent, tempoInUse());
}

void TarnwellCompressorAudioProcessor::followHostTempo()
{
    // Any missing playhead, position or usable tempo leaves savedBPM unchanged.
    auto* hostPlayHead = getPlayHead();
    if (hostPlayHead == nullptr)
        return;

    const auto position = hostPlayHead->getPosition();
    if (! position.hasValue())
        return;

    // No tempo, 0 or nonsense keeps the last good one.
    const auto bpm = position->getBpm();
    const auto tempo = bpm.hasValue() ? usableTempo (*bpm) : std::nullopt;
    if (! tempo.has_value())
        return;

    const double oldBPM = savedBPM;
    savedBPM = *tempo;

    // oldBPM must be positive, so the first usable tempo is only stored and nothing is rescaled.
    if (savedBPM != oldBPM && isOn (bpmSyncParam) && oldBPM > 0.0)
    {
        rescaleOffsetsForTempoChange (oldBPM, savedBPM);
        parameterChanged ({}, 0.0f);
        updateBPMSyncUIParameters();
    }
}

// NaN, infinity, zero and negative tempos give no value; tempos above maximumBPM are capped to it.
std::optional<double> TarnwellCompressorAudioProcessor::usableTempo (double bpm)
{
    // An absurdly fast tempo would shrink every synced time to nothing.
    if (! std::isfinite (bpm) || bpm <= 0.0)
        return std::nullopt;

    return juce::jmin (bpm, maximumBPM);
}

void TarnwellCompressorAudioProcessor::rescaleOffsetsForTempoChange (double oldBPM, double newBPM)
{
    // An offset keeps its length in beats.
    const auto ratio = (float) (oldBPM / newBPM);
    // Going from 120 to 60 BPM gives a ratio of 2, so a 5 ms offset becomes 10 ms.
    bpmSyncAttackOffset *= ratio;
    bpmSyncHoldOffset *= ratio;
    bpmSyncReleaseOffset *= ratio;
}

void TarnwellCompressorAudioProcessor::updateTimingParametersForBPMSync()
{
    if (compressors.empty() || ! isOn (bpmSyncParam) || ! hasTimeParameters())
        return;

    // The first compressor stands for all of them when the effective times are read.
    auto& first = *compressors.front();
    first.updateCoefficients();

    // The compressor's effective times already hold the offsets, so a
    // non-zero offset counts twice here.
    baseAttackMs = first.effectiveAttackMs;
    baseHoldMs = first.effectiveHoldMs;
    baseReleaseMs = first.effectiveReleaseMs;

    float attack = baseAttackMs + bpmSyncAttackOffset;
    float hold = baseHoldMs + bpmSyncHoldOffset;
    float release = baseReleaseMs + bpmSyncReleaseOffset;

    applyTiltTo (attack, hold, release);

    // The flag makes storeTimeChange skip the reactions these writes trigger.
    timingUpdateInProgress = true;
    writeTimeParameters (attack, hold, release);
    timingUpdateInProgress = false;
}

// Offsets of at least 0.01 ms keep their base time; the written value is that base plus the
// offset.
void TarnwellCompressorAudioProcessor::updateBPMSyncUIParameters()
{
    if (compressors.empty() || ! isOn (bpmSyncParam) || ! hasTimeParameters())
        return;

    auto& first = *compressors.front();
    first.updateCoefficients();

    // An offset this small counts as none: show the tempo-derived time.
    if (std::abs (bpmSyncAttackOffset) < 0.01f)
        baseAttackMs = first.effectiveAttackMs;
    if (std::abs (bpmSyncHoldOffset) < 0.01f)
        baseHoldMs = first.effectiveHoldMs;
    if (std::abs (bpmSyncReleaseOffset) < 0.01f)
        baseReleaseMs = first.effectiveReleaseMs;

    writeTimeParameters (baseAttackMs + bpmSyncAttackOffset, baseHoldMs + bpmSyncHoldOffset,
                         baseReleaseMs + bpmSyncReleaseOffset);
}
