// Construction, the parameter tree's listeners and the small host-facing overrides.
#include "PluginProcessor.h"
#include "PluginEditor.h"

#include "ParameterIDs.h"

namespace
{
// Period of the message-thread timer that rebuilds pending oversamplers and re-announces the
// plug-in's own parameter writes.
constexpr int messageThreadTickMs = 50;
} // namespace

TarnwellCompressorAudioProcessor::TarnwellCompressorAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "TarnwellCompressor", createParameterLayout())
{
    // The preset manager reads savedBPM through the first callback at the moment it asks, not a
    // copy taken now, and hands every tree it loads to applyFinalState. It must exist before the
    // "Default" preset is loaded below.
    presetManager = std::make_unique<PresetManager> (
        parameters, PresetManager::Owner { [this] { return savedBPM; },
                                           [this] (juce::ValueTree tree) { applyFinalState (std::move (tree)); } });

    // Cached once so the audio path reads atomics without looking up strings. All of them must be
    // set before the full refresh and the preset load below, which read them.
    thresholdParam = rawValue (ParameterIDs::threshold);
    ratioParam = rawValue (ParameterIDs::ratio);
    attackParam = rawValue (ParameterIDs::attack);
    releaseParam = rawValue (ParameterIDs::release);
    holdParam = rawValue (ParameterIDs::hold);
    holdBypassParam = rawValue (ParameterIDs::holdBypass);
    kneeParam = rawValue (ParameterIDs::knee);
    rangeParam = rawValue (ParameterIDs::range);
    physicsModeParam = rawValue (ParameterIDs::physicsMode);
    forceMultiplierParam = rawValue (ParameterIDs::forceMultiplier);
    dampingParam = rawValue (ParameterIDs::damping);
    releaseModeParam = rawValue (ParameterIDs::releaseMode);
    rangeExtremeParam = rawValue (ParameterIDs::rangeExtreme);
    forceExtremeParam = rawValue (ParameterIDs::forceExtreme);
    dampingExtremeParam = rawValue (ParameterIDs::dampingExtreme);
    bpmSyncParam = rawValue (ParameterIDs::bpmSync);
    bpmSyncModeParam = rawValue (ParameterIDs::bpmSyncMode);
    bypassParam = rawValue (ParameterIDs::bypass);
    tiltParam = rawValue (ParameterIDs::tilt);
    makeupGainParam = rawValue (ParameterIDs::makeupGain);
    inputGainParam = rawValue (ParameterIDs::inputGain);
    outputGainParam = rawValue (ParameterIDs::outputGain);
    autoGainParam = rawValue (ParameterIDs::autoGain);
    mixParam = rawValue (ParameterIDs::mix);
    safetyParam = rawValue (ParameterIDs::safety);
    stabilityParam = rawValue (ParameterIDs::stability);
    scHPFParam = rawValue (ParameterIDs::scHPF);
    oversamplingParam = rawValue (ParameterIDs::oversampling);
    autoThresholdParam = rawValue (ParameterIDs::autoThreshold);
    intAutoParam = rawValue (ParameterIDs::intAuto);
    lookaheadParam = rawValue (ParameterIDs::lookahead);
    noteGridParam = rawValue (ParameterIDs::noteGrid);

    // Both snapshot halves start as snapshotSize zeros, so either can be the front one before the
    // audio thread has filled it.
    for (auto& snapshot : waveformSnapshots)
    {
        snapshot.input.assign (snapshotSize, 0.0f);
        snapshot.gainReduction.assign (snapshotSize, 0.0f);
    }

    // Both rings start as historySize (2048) zeros, matching the write positions that start at 0.
    inputHistoryRing.assign (historySize, 0.0f);
    grHistoryRing.assign (historySize, 0.0f);

    // Only these IDs start a reaction. The others, such as mix, bypass, input gain and make-up
    // gain, are read straight from their raw atomics.
    for (const auto& id : reactingParameterIDs())
        parameters.addParameterListener (id, this);

    // An empty ID is a full refresh, so the compressors hold every current setting before any
    // preset or host state is applied.
    parameterChanged ({}, 0.0f);

    // Factory names carry a number, so only a user preset can be called this.
    presetManager->loadPreset ("Default");

    // parametersToAnnounce holds one bit per parameter.
    jassert (getParameters().size() <= 64);
    // Started last, so no tick sees a half-built processor. It runs until the destructor stops it.
    startTimer (messageThreadTickMs);
}

TarnwellCompressorAudioProcessor::~TarnwellCompressorAudioProcessor()
{
    // Stopped first, so no tick rebuilds oversamplers or announces writes while listeners are
    // being removed.
    stopTimer();

    // The same list as in the constructor, so every listener added is removed.
    for (const auto& id : reactingParameterIDs())
        parameters.removeParameterListener (id, this);
}

const juce::StringArray& TarnwellCompressorAudioProcessor::reactingParameterIDs()
{
    namespace id = ParameterIDs;
    // A function-local static, built once on first call. It holds the 22 IDs whose changes run
    // parameterChanged.
    static const juce::StringArray ids { id::threshold, id::ratio, id::attack, id::release, id::hold, id::knee,
                                         id::range, id::physicsMode, id::forceMultiplier, id::damping, id::bpmSync,
                                         id::bpmSyncMode, id::tilt, id::safety, id::stability, id::scHPF,
                                         id::outputGain, id::autoGain, id::oversampling, id::autoThreshold,
                                         id::intAuto, id::lookahead };
    return ids;
}

// Null when the tree has no parameter with this ID.
std::atomic<float>* TarnwellCompressorAudioProcessor::rawValue (const char* parameterID) const
{
    return parameters.getRawParameterValue (parameterID);
}

// Takes a plain value and converts it to 0..1 through the parameter's own range. An unknown ID is
// ignored.
void TarnwellCompressorAudioProcessor::setParameterFromPlainValue (const char* parameterID, float plainValue)
{
    // A value that is not finite would stay in the parameter and reach the host.
    if (! std::isfinite (plainValue))
        return;

    if (auto* p = parameters.getParameter (parameterID))
        writeParameter (*p, p->convertTo0to1 (plainValue));
}

void TarnwellCompressorAudioProcessor::writeParameter (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    parameter.setValueNotifyingHost (normalisedValue);

    // The flag is true only inside parameterChanged on this thread. The bit is the parameter's
    // index, so index 5 sets 0x20. The 64-parameter assertion keeps the shift in range.
    if (reactionRunning)
        parametersToAnnounce.fetch_or (juce::uint64 { 1 } << parameter.getParameterIndex(), std::memory_order_release);
}

void TarnwellCompressorAudioProcessor::announceWrittenParameters()
{
    // Taking the bits and clearing them in one step means a bit set after this call stays for the
    // next tick instead of being lost.
    const auto written = parametersToAnnounce.exchange (0, std::memory_order_acquire);
    const auto& all = getParameters();

    // The tree's listeners ignore a value they already have, so this reaches
    // only the host (and the editor's controls) and starts no reaction again.
    for (int index = 0; index < all.size(); ++index)
        if (((written >> index) & 1) != 0)
            all[index]->sendValueChangedMessageToListeners (all[index]->getValue());
}

void TarnwellCompressorAudioProcessor::timerCallback()
{
    // Any pending oversampler rebuild runs before the announcements on each tick.
    rebuildPendingOversamplers();
    announceWrittenParameters();
}

juce::AudioProcessorEditor* TarnwellCompressorAudioProcessor::createEditor()
{
    // The host takes ownership of the returned editor.
    return new TarnwellCompressorAudioProcessorEditor (*this);
}

bool TarnwellCompressorAudioProcessor::factoryPresetsArePrograms() const noexcept
{
    // Only the LV2 wrapper exposes the factory presets as programs.
    return wrapperType == wrapperType_LV2;
}

int TarnwellCompressorAudioProcessor::getNumPrograms()
{
    // In any other format the single program stands for the current state.
    return factoryPresetsArePrograms() ? PresetManager::numFactoryPresets : 1;
}

void TarnwellCompressorAudioProcessor::setCurrentProgram (int index)
{
    // As choosing the preset in the editor's preset bar.
    if (factoryPresetsArePrograms() && juce::isPositiveAndBelow (index, PresetManager::numFactoryPresets))
        presetManager->loadPreset (PresetManager::embeddedFactoryPresets[index].name);
}

const juce::String TarnwellCompressorAudioProcessor::getProgramName (int index)
{
    if (factoryPresetsArePrograms() && juce::isPositiveAndBelow (index, PresetManager::numFactoryPresets))
        return PresetManager::embeddedFactoryPresets[index].name;

    // An empty name when there is no factory preset to name.
    return {};
}

juce::AudioProcessorParameter* TarnwellCompressorAudioProcessor::getBypassParameter() const
{
    // Lets the host drive the bypass parameter as its own bypass; null if the tree has no such ID.
    return parameters.getParameter (ParameterIDs::bypass);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The plug-in's entry point: each call builds a separate instance.
    return new TarnwellCompressorAudioProcessor();
}
