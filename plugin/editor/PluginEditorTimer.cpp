// The refresh tick: the one place the editor pulls live data from the
// processor. It refreshes readouts and meter ballistics, keeps colours and
// enabled states in step with parameters the host may change, drives the
// small animations and copies the newest waveform snapshot, then repaints
// only the live displays.
#include "PluginEditor.h"

#include "EditorColours.h"
#include "ParameterIDs.h"
#include "TempoSyncTimes.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace ids = ParameterIDs;
using namespace EditorColours;

// The floor below is 20 * log10 (0.0001) = -80 dB, so silent and floored levels read the same.
constexpr float silentInputDb = -80.0f;
constexpr float meterLevelFloor = 0.0001f;

constexpr juce::uint32 clipLatchedThumb = 0xffffb93a;
constexpr juce::uint32 outputKnobThumb = 0xffe44a69;
constexpr juce::uint32 heldReadoutOutline = 0xff707070;
constexpr juce::uint32 readoutOutline = 0xff505050;

// These constants shape how the meters fall once blocks stop arriving, or while bypassed.
constexpr float peakBypassDecay = 0.95f;
constexpr float peakReleaseFloor = 0.01f;
constexpr double peakHoldTicksPerMs = 0.06;
constexpr float stoppedGainReductionDecay = 0.88f;
constexpr float stoppedGainReductionFloor = 0.001f;
constexpr float stoppedInputDecay = 0.9f;
constexpr float stoppedInputOffsetDb = 80.0f;
constexpr float stoppedInputInnerFloorDb = -100.0f;
constexpr float stoppedInputCutoffDb = -75.0f;

constexpr juce::uint32 advancedTimeText = 0xffe74c3c;
constexpr juce::uint32 normalTimeText = 0xff3498db;

// The physics controls are checked once every 60 ticks, not on every tick.
constexpr int physicsCheckInterval = 60;

constexpr float autoGainKnobAlpha = 0.6f;

constexpr int kneeGlowMode = 2;

constexpr float autoPulseStep = 0.1f;
constexpr float autoPulseDepth = 0.3f;
constexpr juce::uint32 intAutoPulseBase = 0xff00c8ff;
constexpr juce::uint32 autoPulseBase = 0xff00ff64;
constexpr juce::uint32 lookaheadOn = 0xff00b4dc;

constexpr int stoppedHistoryShift = 5;
constexpr int unclampedCurveStripHeight = 250;

juce::String decibelText (float db) { return juce::String (db, 1) + " dB"; }
juce::String millisecondText (double ms) { return juce::String (ms, 2) + " ms"; }

// A tempo as a whole number, cut toward zero.
juce::String wholeNumberText (double value)
{
    // The cast cuts toward zero, so 120.9 gives "120" and -3.7 gives "-3". A non-finite tempo
    // shows "0".
    return std::isfinite (value) ? juce::String ((juce::int64) value) : juce::String ("0");
}

float finiteOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }

void showIdleAutoLook (juce::TextButton& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (autoButtonIdle));
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::lightgrey);
}

// Copies up to historyLength values, non-finite ones as 0; the rest stays 0.
void copyHistory (const std::vector<float>& source, std::vector<float>& destination)
{
    // Only the shorter length is copied, so a longer source is cut and a shorter one leaves zeros
    // behind.
    const auto count = std::min (source.size(), destination.size());
    std::transform (source.begin(), source.begin() + (std::ptrdiff_t) count, destination.begin(),
                    [] (float v) { return finiteOr (v, 0.0f); });
    std::fill (destination.begin() + (std::ptrdiff_t) count, destination.end(), 0.0f);
}

// Scrolls a stopped display on: the oldest points go, zeros come in.
void shiftHistoryLeft (std::vector<float>& history)
{
    // The shift is capped at the size. A history of 3 points becomes all zeros, while a longer one
    // loses its first 5 points and gains 5 zeros at the end.
    const auto shift = (std::ptrdiff_t) std::min ((size_t) stoppedHistoryShift, history.size());
    std::rotate (history.begin(), history.begin() + shift, history.end());
    std::fill (history.end() - shift, history.end(), 0.0f);
}
} // namespace

//==============================================================================
void TarnwellCompressorAudioProcessorEditor::startRefreshTimer()
{
    // The refresh tick and the reaction poll are both rescheduled for the current eco setting.
    startTimer (lightAnimationPeriodMs());
    pendingReactions.pollForEcoMode (audioProcessor.ecoMode);
}

float TarnwellCompressorAudioProcessorEditor::currentInputLevelDb() const
{
    const float level = audioProcessor.inputMeterLevel;
    // A level of 0.5 gives 20 * log10 (0.5), about -6.0 dB. Zero, NaN or anything at or below the
    // floor reads -80 dB.
    if (! std::isfinite (level) || level <= meterLevelFloor)
        return silentInputDb;
    return 20.0f * std::log10 (level);
}

float TarnwellCompressorAudioProcessorEditor::currentGainReductionDb() const
{
    // Bypassed blocks skip the compressor, which keeps its last reading.
    if (parameterIsOn (ids::bypass, false) || audioProcessor.compressors.empty()
        || audioProcessor.compressors.front() == nullptr)
        return 0.0f;
    // The reading is made positive, so the readouts and meters show reduction as a positive number
    // of dB.
    return std::abs (finiteOr (audioProcessor.compressors.front()->gainReductionDb, 0.0f));
}

float TarnwellCompressorAudioProcessorEditor::thresholdShown() const
{
    // A non-finite slider value falls back to the slider's minimum.
    return finiteOr ((float) thresholdSlider.getValue(), (float) thresholdSlider.getMinimum());
}

bool TarnwellCompressorAudioProcessorEditor::parameterIsOn (const char* parameterID, bool strictlyAboveHalf) const
{
    const auto* value = audioProcessor.parameters.getRawParameterValue (parameterID);
    if (value == nullptr)
        return false;
    // A missing parameter reads as off. The flag decides whether exactly 0.5 counts as on.
    return strictlyAboveHalf ? value->load() > 0.5f : value->load() >= 0.5f;
}

juce::Rectangle<int> TarnwellCompressorAudioProcessorEditor::liveRegion() const
{
    // The region joins the display, the reach of each meter, and a 250 px strip along the bottom
    // while waveforms are unclamped. It is cut to the editor's bounds.
    const auto reachOf = [] (juce::Rectangle<int> meter)
    { return meterReach (meter.toFloat(), (float) meter.getY()); };

    auto region = displayArea.getUnion (reachOf (outputMeterArea));
    if (! inputMeterArea.isEmpty())
        region = region.getUnion (reachOf (inputMeterArea));
    if (! clampWaveformsShown)
        region = region.getUnion ({ displayArea.getX(), getHeight() - unclampedCurveStripHeight,
                                    displayArea.getWidth(), unclampedCurveStripHeight });
    return region.getIntersection (getLocalBounds());
}

//==============================================================================
void TarnwellCompressorAudioProcessorEditor::timerCallback()
{
    // Layout, the first repaint and the preset listener wait for the first tick.
    if (! firstTickDone)
        completeSetUpOnFirstTick();

    handOverPendingPresetName();
    showOutputClip();

    // Whether audio arrives is decided once per tick and used by both the meters and the waveform
    // copy.
    const bool audioArrives = noteWhetherAudioArrives();
    const float inputDb = currentInputLevelDb();
    const float gainReductionDb = currentGainReductionDb();
    showReadouts (inputDb, gainReductionDb);
    advanceMeters (inputDb, gainReductionDb, audioArrives);

    showTempoTimes();
    updateBpmSyncModeButton();
    checkPhysicsControlsNow();
    reactToHoldBypass();
    followAutoGain();
    showTempoField();
    refreshTempoModeWhenFlagged();
    bpmModeButton.setEnabled (! parameterIsOn (ids::bpmSync, false));
    showKneeGlow();
    pulseAutoThresholdButtons();
    showLookahead();
    copyWaveformSnapshot (audioArrives);
    placeDrawnControls();

    // Only the live region is repainted. Anything outside it must repaint itself when it changes,
    // as the output and knee knobs do.
    if (const auto region = liveRegion(); ! region.isEmpty())
        repaint (region);
}

void TarnwellCompressorAudioProcessorEditor::completeSetUpOnFirstTick()
{
    firstTickDone = true;
    resized();
    repaint();

    // This runs only on the first tick, so the listener is added once.
    if (audioProcessor.presetManager != nullptr)
        audioProcessor.presetManager->addListener (this);

    updatePresetComboBox();
}

void TarnwellCompressorAudioProcessorEditor::handOverPendingPresetName()
{
    // An empty name means nothing is waiting. A waiting name goes to the preset manager and the
    // combo box, then is cleared so it is handed over only once.
    auto& pending = audioProcessor.pendingPresetName;
    if (pending.isEmpty() || audioProcessor.presetManager == nullptr)
        return;

    audioProcessor.presetManager->currentPresetName = pending;
    presetComboBox.setText (pending, juce::dontSendNotification);
    pending.clear();
}

void TarnwellCompressorAudioProcessorEditor::showOutputClip()
{
    // The processor can only set the latch here. Only a press on the output knob clears it.
    if (audioProcessor.clipIndicator.load())
        outputClipLatched = true;

    // The knob is repainted only when its look changes, not on every tick.
    if (outputClipShown == outputClipLatched)
        return;
    outputClipShown = outputClipLatched;

    const auto fill = outputClipLatched ? juce::Colours::orange : juce::Colour (knobFill);
    const auto outline = outputClipLatched ? juce::Colours::orange : juce::Colour (knobOutline);
    const auto thumb = juce::Colour (outputClipLatched ? clipLatchedThumb : outputKnobThumb);

    outputGainKnob.setColour (juce::Slider::rotarySliderFillColourId, fill);
    outputGainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
    outputGainKnob.setColour (juce::Slider::thumbColourId, thumb);
    outputGainKnob.repaint();
}

void TarnwellCompressorAudioProcessorEditor::showReadouts (float inputDb, float gainReductionDb)
{
    // Held readouts get a lighter outline and are repainted each tick, since their text may not
    // change while the value is held.
    const auto showReadout = [] (juce::Label& label, bool held, float heldDb, float currentDb)
    {
        label.setText (decibelText (held ? heldDb : currentDb), juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.setColour (juce::Label::outlineColourId, juce::Colour (held ? heldReadoutOutline : readoutOutline));
        if (held)
            label.repaint();
    };

    // While held, the readout keeps the highest value seen since the hold began.
    if (inputHoldActive)
        inputHeldDb = std::max (inputHeldDb, inputDb);
    showReadout (inputReadoutLabel, inputHoldActive, inputHeldDb, inputDb);

    thresholdReadoutLabel.setText (decibelText (thresholdShown()), juce::dontSendNotification);

    if (grHoldActive)
        grHeldDb = std::max (grHeldDb, gainReductionDb);
    showReadout (outputReadoutLabel, grHoldActive, grHeldDb, gainReductionDb);
}

// Blocks arriving, not the host's transport, tell whether audio passes: a
// stopped host, or the standalone app, still processes its input.
bool TarnwellCompressorAudioProcessorEditor::noteWhetherAudioArrives()
{
    const auto blocks = audioProcessor.processedBlocks.load();
    // Each tick without a new block adds one tick period, capped at the tolerance. Audio counts as
    // arriving until that total reaches the tolerance, and any new block resets it to 0.
    msWithoutBlocks = blocks != processedBlocksSeen ? 0.0
                                                    : std::min (msWithoutBlocks + lightAnimationPeriodMs(),
                                                                audioGapToleranceMs);
    processedBlocksSeen = blocks;
    return msWithoutBlocks < audioGapToleranceMs;
}

void TarnwellCompressorAudioProcessorEditor::advanceMeters (float inputDb, float gainReductionDb, bool audioArrives)
{
    if (audioArrives)
    {
        meterGainReduction = gainReductionDb;
        meterInputDb = inputDb;
        meterActive = true;
        advanceGainReductionPeak (true);
        return;
    }

    meterActive = false;

    // Gain reduction shrinks by a factor of 0.88 per tick, so 10 dB becomes 8.8 and then 7.74, and
    // snaps to 0 below 0.001.
    meterGainReduction *= stoppedGainReductionDecay;
    if (meterGainReduction < stoppedGainReductionFloor)
        meterGainReduction = 0.0f;

    advanceGainReductionPeak (false);

    // Adding 80 dB, scaling by 0.9 and taking 80 dB off again lowers the reading by about 0.92 dB
    // per tick, so -20 becomes -20.92. Once it passes -75 it snaps to -80.
    if (meterInputDb > stoppedInputCutoffDb)
    {
        const float linear = std::pow (10.0f, (meterInputDb + stoppedInputOffsetDb) / 20.0f);
        const float innerDb = std::max (20.0f * std::log10 (stoppedInputDecay * linear), stoppedInputInnerFloorDb);
        meterInputDb = innerDb - stoppedInputOffsetDb;
        if (meterInputDb < stoppedInputCutoffDb)
            meterInputDb = silentInputDb;
    }
}

void TarnwellCompressorAudioProcessorEditor::advanceGainReductionPeak (bool mayRise)
{
    // While bypassed, the peak falls by 5 % per tick. It is zeroed with its hold once it drops
    // below 0.01.
    if (bypassButton.getToggleState())
    {
        grPeak *= peakBypassDecay;
        if (grPeak < peakReleaseFloor)
        {
            grPeak = 0.0f;
            grPeakHoldTicks = 0;
        }
        return;
    }

    if (mayRise && meterGainReduction > grPeak)
    {
        grPeak = meterGainReduction;
        // The hold lasts 0.06 ticks per millisecond of the hold knob, so 500 ms gives 30 ticks.
        // After that the peak drops straight to 0. When no audio arrives it cannot rise.
        grPeakHoldTicks = (int) (holdKnob.getValue() * peakHoldTicksPerMs);
    }
    else if (grPeakHoldTicks > 0)
    {
        --grPeakHoldTicks;
    }
    else
    {
        grPeak = 0.0f;
    }
}

void TarnwellCompressorAudioProcessorEditor::showTempoTimes()
{
    // A beat at 120 BPM lasts 60000 / 120 = 500 ms.
    const double beatMs = 60000.0 / tempo();
    const bool advanced = parameterIsOn (ids::bpmSyncMode, false);
    const auto times = advanced ? TempoSyncTimes::advanced (beatMs) : TempoSyncTimes::normal (beatMs);
    const auto colour = juce::Colour (advanced ? advancedTimeText : normalTimeText);

    for (const auto& [label, ms] : { std::pair { &tempoAttackTimeLabel, times.attack },
                                     std::pair { &tempoHoldTimeLabel, times.hold },
                                     std::pair { &tempoReleaseTimeLabel, times.release } })
    {
        label->setText (millisecondText (ms), juce::dontSendNotification);
        label->setColour (juce::Label::textColourId, colour);
    }
}

void TarnwellCompressorAudioProcessorEditor::checkPhysicsControlsNow()
{
    // The counter is compared before it is raised. Counts 0 to 58 return, so the 60th call runs
    // the update and restarts the count.
    if (physicsCheckCounter++ < physicsCheckInterval - 1)
        return;

    physicsCheckCounter = 0;
    updatePhysicsControlsAvailability();
}

void TarnwellCompressorAudioProcessorEditor::followAutoGain()
{
    // Under auto gain the knob is disabled, faded to 0.6 alpha and shows the gain the processor
    // uses. No notification is sent, so the slider's listeners are not told.
    const bool automatic = parameterIsOn (ids::autoGain, false);
    makeupGainKnob.setEnabled (! automatic);
    makeupGainKnob.setAlpha (automatic ? autoGainKnobAlpha : 1.0f);

    if (automatic)
        makeupGainKnob.setValue (finiteOr (audioProcessor.makeupGainInUseDb.load(), 0.0f),
                                 juce::dontSendNotification);
}

void TarnwellCompressorAudioProcessorEditor::showTempoField()
{
    // Outside free mode the saved tempo is shown. In free mode the manual tempo is shown only
    // while the field lacks focus, so typing is not overwritten.
    if (! audioProcessor.bpmFreeMode)
        bpmTextEditor.setText (wholeNumberText (audioProcessor.savedBPM), false);
    else if (! bpmTextEditor.hasKeyboardFocus (true))
        bpmTextEditor.setText (wholeNumberText (audioProcessor.manualBPM), false);
}

void TarnwellCompressorAudioProcessorEditor::refreshTempoModeWhenFlagged()
{
    // The exchange clears the flag, so each raise of it causes one refresh.
    if (! audioProcessor.bpmSyncUiDirty.exchange (false))
        return;

    showTempoMode();
    repaint();
}

void TarnwellCompressorAudioProcessorEditor::showKneeGlow()
{
    const bool glowing = audioProcessor.kneeGlowEnabled.load();
    // The glow level is clamped to 0..1 and is 0 whenever the glow is off.
    const int mode = glowing ? kneeGlowMode : 0;
    const float level = glowing ? juce::jlimit (0.0f, 1.0f, finiteOr (audioProcessor.rangeWarningGlow.load(), 0.0f))
                                : 0.0f;

    // The knob lies outside the live region, so a changed glow repaints it.
    if (mode != kneeKnob.glowMode || level != kneeKnob.glowLevel)
    {
        kneeKnob.glowMode = mode;
        kneeKnob.glowLevel = level;
        kneeKnob.repaint();
    }
}

void TarnwellCompressorAudioProcessorEditor::pulseAutoThresholdButtons()
{
    if (! parameterIsOn (ids::autoThreshold, true))
    {
        showIdleAutoLook (autoThresholdButton);
        showIdleAutoLook (intAutoButton);
        return;
    }

    // The phase advances 0.1 rad per tick and wraps at 2π, so one pulse lasts about 63 ticks.
    autoPulsePhase += autoPulseStep;
    if (autoPulsePhase >= juce::MathConstants<float>::twoPi)
        autoPulsePhase -= juce::MathConstants<float>::twoPi;

    // The mix toward white runs from 0 to 0.3 over each pulse.
    const float k = (std::sin (autoPulsePhase) + 1.0f) * 0.5f * autoPulseDepth;
    const bool intelligent = parameterIsOn (ids::intAuto, true);
    const auto base = juce::Colour (intelligent ? intAutoPulseBase : autoPulseBase);

    // Only one button pulses, the intelligent one when that parameter is on. The other keeps the
    // idle look.
    auto& lit = intelligent ? intAutoButton : autoThresholdButton;
    auto& idle = intelligent ? autoThresholdButton : intAutoButton;
    lit.setColour (juce::TextButton::buttonColourId, base.interpolatedWith (juce::Colours::white, k));
    lit.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    showIdleAutoLook (idle);
}

void TarnwellCompressorAudioProcessorEditor::showLookahead()
{
    const bool on = parameterIsOn (ids::lookahead, true);
    const auto face = juce::Colour (on ? lookaheadOn : autoButtonIdle);
    const auto text = on ? juce::Colours::black : juce::Colours::lightgrey;

    lookaheadButton.setColour (juce::TextButton::buttonColourId, face);
    lookaheadButton.setColour (juce::TextButton::buttonOnColourId, face);
    lookaheadButton.setColour (juce::TextButton::textColourOffId, text);
    lookaheadButton.setColour (juce::TextButton::textColourOnId, text);
}

void TarnwellCompressorAudioProcessorEditor::copyWaveformSnapshot (bool audioArrives)
{
    // A front index of 1 picks snapshot 1, and any other value picks snapshot 0.
    snapshotIndex = audioProcessor.frontSnapshot.load() == 1 ? 1 : 0;
    const auto& snapshot = audioProcessor.waveformSnapshots[(size_t) snapshotIndex];

    // Both histories are kept at historyLength points before anything is copied into them.
    for (auto* history : { &inputHistory, &gainReductionHistory })
        if (history->size() != (size_t) historyLength)
            history->resize ((size_t) historyLength, 0.0f);

    // Until the snapshot is ready, the histories show zeros.
    if (snapshot.ready.load())
    {
        copyHistory (snapshot.input, inputHistory);
        copyHistory (snapshot.gainReduction, gainReductionHistory);
    }
    else
    {
        std::fill (inputHistory.begin(), inputHistory.end(), 0.0f);
        std::fill (gainReductionHistory.begin(), gainReductionHistory.end(), 0.0f);
    }

    // With no audio arriving, the fresh copy is moved 5 points left with zeros at the end.
    if (! audioArrives)
    {
        shiftHistoryLeft (inputHistory);
        shiftHistoryLeft (gainReductionHistory);
    }
}
