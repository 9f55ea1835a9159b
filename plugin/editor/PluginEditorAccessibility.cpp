// What screen readers hear of the editor: every control's title spelled out
// (the panel's captions are abbreviations in capitals), the captions kept
// out of their way since each control's title says it, and components of
// their own for the switches and meters the editor draws itself.
#include "PluginEditor.h"

void TarnwellCompressorAudioProcessorEditor::setupAccessibility()
{
    // Each row pairs a control with the title a screen reader announces for it. A control missing
    // from this table keeps whatever title it had before, so a new control needs a row here.
    const std::pair<juce::Component*, const char*> titles[] = {
        { &thresholdSlider, "Threshold" },
        { &ratioKnob, "Ratio" },
        { &attackKnob, "Attack" },
        { &holdKnob, "Hold" },
        { &releaseKnob, "Release" },
        { &kneeKnob, "Knee" },
        { &rangeKnob, "Range" },
        { &forceMultiplierKnob, "Force" },
        { &dampingKnob, "Damping" },
        { &makeupGainKnob, "Makeup gain" },
        { &tiltKnob, "Tilt" },
        { &inputGainKnob, "Input gain" },
        { &mixKnob, "Mix" },
        { &outputGainKnob, "Output gain" },
        { &safetyKnob, "Safety" },
        { &stabilityScrew, "Stability" },
        { &scHPFScrew, "Sidechain high-pass" },
        { &physicsModeComboBox, "Physics mode" },
        { &releaseModeButton, "Release mode" },
        { &rangeExtremeButton, "Range extreme" },
        { &forceExtremeButton, "Force extreme" },
        { &dampingExtremeButton, "Damping extreme" },
        { &bypassButton, "Bypass" },
        { &autoGainButton, "Auto gain" },
        { &noteGridButton, "Note grid" },
        { &oversamplingButton, "Oversampling" },
        { &bpmSyncScrewButton, "Tempo sync" },
        { &bpmSyncModeButton, "Tempo sync assistant" },
        { &bpmSyncNormalButton, "Normal tempo sync times" },
        { &bpmSyncAdvancedButton, "Advanced tempo sync times" },
        { &autoThresholdButton, "Auto threshold" },
        { &intAutoButton, "Intelligent auto threshold" },
        { &lookaheadButton, "Lookahead" },
        { &bpmTextEditor, "Tempo in BPM" },
        { &attackNoteButton, "Attack note value" },
        { &holdNoteButton, "Hold note value" },
        { &releaseNoteButton, "Release note value" },
        { &attackDottedButton, "Attack dotted notes" },
        { &holdDottedButton, "Hold dotted notes" },
        { &releaseDottedButton, "Release dotted notes" },
        { &attackTripletButton, "Attack triplet notes" },
        { &holdTripletButton, "Hold triplet notes" },
        { &releaseTripletButton, "Release triplet notes" },
        { &presetComboBox, "Preset" },
        { &previousPresetButton, "Previous preset" },
        { &nextPresetButton, "Next preset" },
        { &savePresetButton, "Save preset" },
        { &deletePresetButton, "Delete preset" },
        { &abButton, "A/B comparison" },
        { &abSwapButton, "Swap A and B" },
    };

    for (const auto& [component, title] : titles)
        component->setTitle (title);

    // The captions are hidden from accessibility so their abbreviations are not announced on top
    // of the titles set above. The threshold slider has no caption here because its "THRESHOLD"
    // caption is painted in paint() and is not a component.
    for (auto* caption : { &ratioLabel, &attackLabel, &holdLabel, &releaseLabel, &kneeLabel, &rangeLabel,
                           &makeupGainLabel, &forceMultiplierLabel, &dampingLabel, &tiltLabel, &safetyLabel,
                           &inputGainLabel, &mixLabel, &outputGainLabel, &physicsModeLabel, &bypassLabel,
                           &autoGainLabel, &noteGridLabel, &oversamplingLabel, &bpmLabel, &presetLabel })
        caption->setAccessible (false);
}

void TarnwellCompressorAudioProcessorEditor::setupDrawnControls()
{
    // Holds a reference, so the loop below configures the member component itself rather than a
    // copy.
    struct Switch
    {
        DrawnSwitch& drawnSwitch;
        const char* title;
        // Runs when the switch is operated through accessibility.
        std::function<void()> flip;
        // Asked for the current state whenever it is needed, so the answer always follows the
        // editor's own flag.
        std::function<bool()> isOn;
    };

    // The display's switches flip exactly as a press on them does.
    const auto pressOn = [this] (const juce::Rectangle<int>& area)
    {
        // The area is captured by reference, so the press uses the area as it is when the switch
        // flips, after any relayout.
        return [this, &area]
        {
            pressOnDisplaySwitch (area.getCentre());
            // Repaint so the painted switch shows its new state at once.
            repaint();
        };
    };

    const Switch switches[] = {
        { compressionCurveSwitch, "Compression curve", pressOn (cmpButtonArea), [this] { return showCmpCurveShown; } },
        { outputCurveSwitch, "Output curve", pressOn (outButtonArea), [this] { return showOutCurveShown; } },
        { clampSwitch, "Clamp waveforms", pressOn (clampButtonArea), [this] { return clampWaveformsShown; } },
        { waveformBarsSwitch, "Waveform bars", pressOn (waveButtonArea),
          [this] { return audioProcessor.showWaveformBars; } },
        { glowSwitch, "Glow", pressOn (glowButtonArea), [this] { return audioProcessor.glowEnabled; } },
        { ecoSwitch, "Eco mode", pressOn (ecoButtonArea), [this] { return audioProcessor.ecoMode; } },
        { wearSwitch, "Wear", pressOn (dirtButtonArea), [this] { return showDirtEffectShown; } },
        { freezeSwitch, "Freeze display",
          [this]
          {
              toggleWaveformFreeze();
              repaint();
          },
          [this] { return waveformFrozen; } },
        { inputHoldSwitch, "Hold input reading", [this] { toggleInputHold(); }, [this] { return inputHoldActive; } },
        { gainReductionHoldSwitch, "Hold gain reduction reading", [this] { toggleGainReductionHold(); },
          [this] { return grHoldActive; } },
    };

    for (const auto& s : switches)
    {
        s.drawnSwitch.setTitle (s.title);
        s.drawnSwitch.onFlip = s.flip;
        s.drawnSwitch.isOn = s.isOn;
        addAndMakeVisible (s.drawnSwitch);
    }

    // The readouts are read out as their holds' values.
    inputHoldSwitch.shownText = [this] { return inputReadoutLabel.getText(); };
    gainReductionHoldSwitch.shownText = [this] { return outputReadoutLabel.getText(); };
    // The readout labels are hidden because the hold switches lying over them already speak their
    // text.
    inputReadoutLabel.setAccessible (false);
    outputReadoutLabel.setAccessible (false);

    // Formats with one decimal place, so -12.345 becomes "-12.3 dB".
    const auto decibels = [] (float db) { return juce::String (db, 1) + " dB"; };
    inputLevel.setTitle ("Input level");
    // The meter value is read when the text is requested, not when the lambda is made, so the
    // spoken level is the latest one.
    inputLevel.shownText = [this, decibels] { return decibels (meterInputDb); };
    gainReductionLevel.setTitle ("Gain reduction");
    gainReductionLevel.shownText = [this, decibels] { return decibels (meterGainReduction); };
    addAndMakeVisible (inputLevel);
    addAndMakeVisible (gainReductionLevel);
}

// Reads the area members and label bounds as they are now, so it belongs after those have been
// laid out.
void TarnwellCompressorAudioProcessorEditor::placeDrawnControls()
{
    const std::pair<juce::Component*, juce::Rectangle<int>> places[] = {
        { &compressionCurveSwitch, cmpButtonArea },
        { &outputCurveSwitch, outButtonArea },
        { &clampSwitch, clampButtonArea },
        { &waveformBarsSwitch, waveButtonArea },
        { &glowSwitch, glowButtonArea },
        { &ecoSwitch, ecoButtonArea },
        { &wearSwitch, dirtButtonArea },
        { &freezeSwitch, displayArea },
        { &inputHoldSwitch, inputReadoutLabel.getBounds() },
        { &gainReductionHoldSwitch, outputReadoutLabel.getBounds() },
        { &inputLevel, inputMeterArea },
        { &gainReductionLevel, outputMeterArea },
    };

    for (const auto& [component, area] : places)
        component->setBounds (area);
}
