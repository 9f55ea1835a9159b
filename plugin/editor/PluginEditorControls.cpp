// What the editor's own controls do when used, and the update functions that
// keep them in step with the parameters they show.
#include "PluginEditor.h"

#include "EditorColours.h"
#include "ParameterIDs.h"
#include "TempoSyncTimes.h"

namespace
{
namespace ids = ParameterIDs;
using namespace EditorColours;

// Periods handed to setLit through lightAnimationPeriodMs: eco mode takes the 50 ms one instead of
// 16 ms.
constexpr int animationPeriodMs = 16;
constexpr int ecoAnimationPeriodMs = 50;

// Alphas for dimmed controls: the force and damping knobs and labels when physics is off, and the
// tempo field while it shows the host's tempo.
constexpr float disabledPhysicsAlpha = 0.4f;
constexpr float readOnlyTempoFieldAlpha = 0.7f;

// Bounds for a typed tempo in commitManualTempo: typing 5 gives 20, typing 1200 gives 999.
constexpr double minimumManualBPM = 20.0;
constexpr double maximumManualBPM = 999.0;

// Knob step sizes handed to applyExtremeRange, one for each of the range, force and damping pairs.
constexpr double extremeRangeInterval = 0.1;
constexpr double forceInterval = 0.01;
constexpr double dampingInterval = 0.1;

// Knob ranges for each extreme switch, narrow while it is off and wide while it is on; the narrow
// end is also the value a parameter is pulled down to when its switch turns off.
const juce::Range<double> narrowRangeDb { 0.0, 40.0 }, wideRangeDb { 0.0, 80.0 };
const juce::Range<double> narrowForce { 0.05, 100.0 }, wideForce { 0.05, 200.0 };
const juce::Range<double> narrowDamping { 1.0, 10000.0 }, wideDamping { 1.0, 20000.0 };
} // namespace

//==============================================================================
// Parameter access.

float TarnwellCompressorAudioProcessorEditor::rawValue (const char* parameterID, float fallback) const
{
    // Returns the parameter in its own units (not normalised), or fallback when the tree has no
    // parameter of that ID.
    if (auto* value = audioProcessor.parameters.getRawParameterValue (parameterID))
        return value->load();
    return fallback;
}

// Normalised 0 to 1 value, or 0 for an unknown ID.
float TarnwellCompressorAudioProcessorEditor::normalisedValue (const char* parameterID) const
{
    if (auto* parameter = audioProcessor.parameters.getParameter (parameterID))
        return parameter->getValue();
    return 0.0f;
}

// Takes a normalised value and tells the host; an unknown ID is ignored.
void TarnwellCompressorAudioProcessorEditor::setParameterNormalised (const char* parameterID, float value)
{
    if (auto* parameter = audioProcessor.parameters.getParameter (parameterID))
        parameter->setValueNotifyingHost (value);
}

void TarnwellCompressorAudioProcessorEditor::toggleParameter (const char* parameterID)
{
    // Every other switch turns on only from below one half, so at exactly 0.5 those turn off while
    // autoThreshold and lookahead turn on.
    const float x = normalisedValue (parameterID);

    // These two switch on only from a value at or below one half.
    if (juce::String (parameterID) == ids::autoThreshold || juce::String (parameterID) == ids::lookahead)
        setParameterNormalised (parameterID, x > 0.5f ? 0.0f : 1.0f);
    else
        setParameterNormalised (parameterID, x < 0.5f ? 1.0f : 0.0f);
}

double TarnwellCompressorAudioProcessorEditor::tempo() const
{
    // Never below 1 BPM, so the beat length 60000 / tempo() used for timing presets stays finite:
    // a host reporting 0 gives a 60000 ms beat.
    return juce::jmax (1.0, audioProcessor.tempoInUse());
}

int TarnwellCompressorAudioProcessorEditor::lightAnimationPeriodMs() const
{
    // Read at each call, so a change of eco mode affects the next light animation started.
    return audioProcessor.ecoMode ? ecoAnimationPeriodMs : animationPeriodMs;
}

//==============================================================================
// Click handlers.

void TarnwellCompressorAudioProcessorEditor::switchNoteGrid()
{
    // The button has already flipped when this runs; its new state is stored, written to the
    // parameter and then pushed to the three timing knobs.
    noteGridEnabled = noteGridButton.getToggleState();
    setParameterNormalised (ids::noteGrid, noteGridEnabled ? 1.0f : 0.0f);
    applyNoteGridSettings();
}

void TarnwellCompressorAudioProcessorEditor::switchNoteVariant (juce::TextButton& button, bool& flag,
                                                                CustomSlider& knob)
{
    // flag is one of the editor's dotted or triplet members, so it must be set before
    // applyNoteGridSettings copies the flags into the knobs.
    flag = button.getToggleState();
    applyNoteGridSettings();

    // With the grid on, the knob moves at once to the nearest value of the new note kind; with it
    // off only the flag changes.
    if (noteGridEnabled)
        knob.reSnapToGrid();
}

void TarnwellCompressorAudioProcessorEditor::switchTempoSync()
{
    // Flips the normalised value, 0 to 1 or 1 to 0, then reads the stored value back to light the
    // screw button.
    setParameterNormalised (ids::bpmSync, 1.0f - normalisedValue (ids::bpmSync));
    bpmSyncScrewButton.lit = rawValue (ids::bpmSync, 0.0f) >= 0.5f;
    bpmSyncScrewButton.repaint();
    updateBpmSyncModeButton();
}

void TarnwellCompressorAudioProcessorEditor::openTempoSyncModeChoice()
{
    // The choice takes the button's place, and its keyboard focus.
    const bool hadFocus = bpmSyncModeButton.hasKeyboardFocus (false);
    // The flag must be set before the update, which hides the mode button and shows the two
    // choices; focus moves only after that, once the normal button is visible.
    bpmSyncModeChoiceOpen = true;
    updateBpmSyncModeButton();

    if (hadFocus)
        bpmSyncNormalButton.grabKeyboardFocus();
}

void TarnwellCompressorAudioProcessorEditor::applyTempoSyncPreset (bool advanced)
{
    // Writes the mode first, then derives note times from the beat length: at 120 BPM a beat is
    // 500 ms.
    setParameterNormalised (ids::bpmSyncMode, advanced ? 1.0f : 0.0f);

    const double beatMs = 60000.0 / tempo();
    const auto times = advanced ? TempoSyncTimes::advanced (beatMs) : TempoSyncTimes::normal (beatMs);

    for (const auto& [id, ms] : { std::pair { ids::attack, times.attack },
                                  std::pair { ids::hold, times.hold },
                                  std::pair { ids::release, times.release } })
    {
        // TempoSyncTimes gives milliseconds, which are converted to the parameter's normalised
        // range before being set.
        if (auto* parameter = audioProcessor.parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) ms));
    }

    // Offsets are cleared so the preset times stand as they are before the processor recomputes
    // its timing and tempo-sync parameters.
    audioProcessor.bpmSyncAttackOffset = 0.0f;
    audioProcessor.bpmSyncHoldOffset = 0.0f;
    audioProcessor.bpmSyncReleaseOffset = 0.0f;
    audioProcessor.updateTimingParametersForBPMSync();
    audioProcessor.updateBPMSyncUIParameters();
    updateBpmSyncModeButton();
}

// The decision follows autoThreshold alone: both switch off together, or on
// together with intAuto first.
void TarnwellCompressorAudioProcessorEditor::switchIntelligentAutoThreshold()
{
    if (normalisedValue (ids::autoThreshold) > 0.5f)
    {
        setParameterNormalised (ids::autoThreshold, 0.0f);
        setParameterNormalised (ids::intAuto, 0.0f);
    }
    else
    {
        setParameterNormalised (ids::intAuto, 1.0f);
        setParameterNormalised (ids::autoThreshold, 1.0f);
    }
}

// The toggle moves between the first and the last choice ("Off" and "8x").
void TarnwellCompressorAudioProcessorEditor::switchOversampling()
{
    setParameterNormalised (ids::oversampling, oversamplingButton.getToggleState() ? 1.0f : 0.0f);
}

void TarnwellCompressorAudioProcessorEditor::switchTempoMode()
{
    // Flips the processor's own mode flag rather than a parameter, marks the tempo-sync display as
    // stale and calls the processor's listener with an empty ID, the same call commitManualTempo
    // makes.
    audioProcessor.bpmFreeMode = ! audioProcessor.bpmFreeMode;
    audioProcessor.bpmSyncUiDirty.store (true);
    audioProcessor.parameterChanged ({}, 0.0f);
    showTempoMode();
}

void TarnwellCompressorAudioProcessorEditor::showTempoMode()
{
    const bool free = audioProcessor.bpmFreeMode;
    const juce::String text = free ? "FREE" : "SYNC";

    // Text and title change only when the mode did, so a call that finds nothing new does not
    // repaint; the colour and the field's read-only state are set every time.
    if (bpmModeButton.getButtonText() != text)
    {
        bpmModeButton.setButtonText (text);
        bpmModeButton.setTitle (free ? "Free tempo" : "Host tempo");
        bpmModeButton.repaint();
    }

    bpmModeButton.setColour (juce::TextButton::buttonColourId,
                             juce::Colour (free ? freeTempoButton : syncTempoButton));
    // In SYNC the field is read-only, which commitManualTempo checks before reading it.
    bpmTextEditor.setReadOnly (! free);
    bpmTextEditor.setAlpha (free ? 1.0f : readOnlyTempoFieldAlpha);
}

void TarnwellCompressorAudioProcessorEditor::commitManualTempo (bool giveAwayFocus)
{
    // Read-only, the field shows the host's tempo, which is nobody's typing.
    if (bpmTextEditor.isReadOnly())
        return;

    // getIntValue reads the leading digits, so 140.7 gives 140 and text without a number gives 0,
    // which the limits raise to 20.
    const double bpm = juce::jlimit (minimumManualBPM, maximumManualBPM,
                                     (double) bpmTextEditor.getText().getIntValue());
    audioProcessor.manualBPM = bpm;

    // The value is stored in either mode, but the processor is told only when free mode uses it.
    if (audioProcessor.bpmFreeMode)
        audioProcessor.parameterChanged ({}, 0.0f);

    // Writes the clamped whole number back without notification, so the field shows what was kept
    // and no text-change callback runs.
    bpmTextEditor.setText (juce::String ((int) bpm), juce::dontSendNotification);

    // Whichever component has focus gives it away, not only the tempo field.
    if (giveAwayFocus)
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            focused->giveAwayKeyboardFocus();
}

void TarnwellCompressorAudioProcessorEditor::toggleKneeGlow()
{
    auto& glow = audioProcessor.kneeGlowEnabled;
    // Stores the opposite of the current flag; the knee knob repaints to show the new state.
    glow.exchange (! glow.load());
    kneeKnob.repaint();
}

void TarnwellCompressorAudioProcessorEditor::resetKneeFromRing()
{
    // Sent synchronously, so listeners on the knob see the reset before this returns.
    kneeKnob.setValue (2.0, juce::sendNotificationSync);
}

void TarnwellCompressorAudioProcessorEditor::applyNoteGridSettings()
{
    const double gridTempo = tempo();

    // Pairs each timing knob with its own dotted and triplet flags, copied by value at call time.
    const std::tuple<CustomSlider*, bool, bool> knobs[] = {
        { &attackKnob, attackDotted, attackTriplet },
        { &holdKnob, holdDotted, holdTriplet },
        { &releaseKnob, releaseDotted, releaseTriplet },
    };

    for (const auto& [knob, dotted, triplet] : knobs)
    {
        knob->snapToNoteGrid = noteGridEnabled;
        // Every knob gets the current tempo, so a grid step follows tempo changes only when this
        // runs again.
        knob->gridBpm = gridTempo;
        knob->dottedNotes = dotted;
        knob->tripletNotes = triplet;
    }

    // Note buttons mirror the grid without notification, so setting them calls no click handler.
    for (auto* button : { &attackNoteButton, &holdNoteButton, &releaseNoteButton })
        button->setToggleState (noteGridEnabled, juce::dontSendNotification);
}

//==============================================================================
// Update functions.

void TarnwellCompressorAudioProcessorEditor::updatePhysicsControlsAvailability()
{
    if (audioProcessor.parameters.getParameter (ids::physicsMode) == nullptr)
        return;

    // Rounds the normalised value to one of four steps: 0 gives 0, 0.333 gives 1 (0.999 + 0.5
    // truncated), 1 gives 3. Only step 0 disables the force and damping controls.
    const int index = (int) (normalisedValue (ids::physicsMode) * 3.0f + 0.5f);
    const bool available = index != 0;

    for (auto* component : std::initializer_list<juce::Component*> { &forceMultiplierKnob, &forceMultiplierLabel,
                                                                     &dampingKnob, &dampingLabel })
    {
        component->setEnabled (available);
        component->setAlpha (available ? 1.0f : disabledPhysicsAlpha);
        component->repaint();
    }
}

void TarnwellCompressorAudioProcessorEditor::updateReleaseModeButton()
{
    if (audioProcessor.parameters.getRawParameterValue (ids::releaseMode) == nullptr)
        return;

    // Both texts are the same, so the button reads AIR or BOX whatever its toggle state, with the
    // accent colour to match.
    const bool air = rawValue (ids::releaseMode, 0.0f) >= 0.5f;
    const juce::String text = air ? "AIR" : "BOX";
    releaseModeButton.offText = text;
    releaseModeButton.onText = text;
    releaseModeButton.accentColour = juce::Colour (air ? airAccent : boxAccent);
    releaseModeButton.repaint();

    // It shows a mode, not an on/off state, so it stays lit.
    if (! releaseModeButton.lit)
        releaseModeButton.setLit (true, lightAnimationPeriodMs());
}

// Shared by the three extreme switches: sets the light, sets the knob's range, pulls the parameter
// down when narrowing, then reloads the knob; the range must be set before the reload, or the
// reload is clamped by the old range.
void TarnwellCompressorAudioProcessorEditor::applyExtremeRange (LabelToggleButton& button, juce::Slider& knob,
                                                                const char* extremeID, const char* valueID,
                                                                juce::Range<double> narrow,
                                                                juce::Range<double> wide, double interval)
{
    if (audioProcessor.parameters.getRawParameterValue (extremeID) == nullptr)
        return;

    const bool on = rawValue (extremeID, 0.0f) >= 0.5f;

    // setLit runs only when the switch's state differs from the light.
    if (on != button.lit)
        button.setLit (on, lightAnimationPeriodMs());

    // For range, on gives 0 to 80 dB and off 0 to 40 dB, in 0.1 dB steps; a damping of 15000 with
    // its switch turned off becomes 10000.
    const auto range = on ? wide : narrow;
    knob.setRange (range.getStart(), range.getEnd(), interval);

    // Narrowing clamps the knob silently, so the parameter is pulled down
    // itself; the attachment then moves the knob to match.
    if (! on)
        if (auto* parameter = audioProcessor.parameters.getParameter (valueID))
            if (rawValue (valueID, 0.0f) > (float) narrow.getEnd())
                parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) narrow.getEnd()));

    // A value that arrived before its switch was clamped by the narrower
    // range, so the knob takes the parameter's value again (without writing it).
    if (audioProcessor.parameters.getRawParameterValue (valueID) != nullptr)
        knob.setValue (rawValue (valueID, 0.0f), juce::dontSendNotification);
}

void TarnwellCompressorAudioProcessorEditor::updateRangeExtremeButton()
{
    // Each of the three wrappers hands applyExtremeRange its own switch, knob, IDs, ranges and
    // step from the table at the top.
    applyExtremeRange (rangeExtremeButton, rangeKnob, ids::rangeExtreme, ids::range, narrowRangeDb, wideRangeDb,
                       extremeRangeInterval);
}

void TarnwellCompressorAudioProcessorEditor::updateForceExtremeButton()
{
    applyExtremeRange (forceExtremeButton, forceMultiplierKnob, ids::forceExtreme, ids::forceMultiplier,
                       narrowForce, wideForce, forceInterval);
}

void TarnwellCompressorAudioProcessorEditor::updateDampingExtremeButton()
{
    applyExtremeRange (dampingExtremeButton, dampingKnob, ids::dampingExtreme, ids::damping, narrowDamping,
                       wideDamping, dampingInterval);
}

// Lit only at the last choice, which is what the toggle switches to.
void TarnwellCompressorAudioProcessorEditor::updateOversamplingButton()
{
    oversamplingButton.setToggleState (normalisedValue (ids::oversampling) > 0.5f, juce::dontSendNotification);
}

void TarnwellCompressorAudioProcessorEditor::updateForceModeButton()
{
    // The same rule switchTempoSync uses: lit when bpmSync is at or above one half.
    bpmSyncScrewButton.lit = rawValue (ids::bpmSync, 0.0f) >= 0.5f;
    bpmSyncScrewButton.repaint();
}

void TarnwellCompressorAudioProcessorEditor::updateBpmSyncModeButton()
{
    if (audioProcessor.parameters.getRawParameterValue (ids::bpmSyncMode) == nullptr)
        return;

    if (bpmSyncModeChoiceOpen)
    {
        // The raw mode is truncated to a whole number; 1 marks advanced, anything truncating to 0
        // normal.
        const bool advanced = (int) rawValue (ids::bpmSyncMode, 0.0f) == 1;
        // With the choice open, the single button gives way to the two choices, and the current
        // mode's button takes its active colour.
        bpmSyncModeButton.setVisible (false);
        bpmSyncNormalButton.setVisible (true);
        bpmSyncAdvancedButton.setVisible (true);
        bpmSyncNormalButton.setColour (juce::TextButton::buttonColourId,
                                       juce::Colour (advanced ? normalButtonInactive : normalButtonActive));
        bpmSyncAdvancedButton.setColour (juce::TextButton::buttonColourId,
                                         juce::Colour (advanced ? advancedButtonActive : advancedButtonInactive));
        return;
    }

    // Closed, the button always reads ASSIST; the text is set and repainted only when it differs.
    if (bpmSyncModeButton.getButtonText() != "ASSIST")
    {
        bpmSyncModeButton.setButtonText ("ASSIST");
        bpmSyncModeButton.repaint();
    }

    bpmSyncModeButton.setColour (juce::TextButton::buttonColourId, juce::Colour (assistButton));
    bpmSyncModeButton.setVisible (true);
    bpmSyncNormalButton.setVisible (false);
    bpmSyncAdvancedButton.setVisible (false);
}
