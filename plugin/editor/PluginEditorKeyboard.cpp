// The editor without a mouse: every control in reading order for Tab and
// Shift-Tab, the keys that move and press them, and the ring that shows
// where the keyboard is. The editor itself never takes the focus, so a host
// keeps its keys until the first Tab into the editor.
#include "PluginEditor.h"

#include "ListedFocusTraverser.h"

std::vector<juce::Component*> TarnwellCompressorAudioProcessorEditor::focusOrder()
{
    return {
        // Header: preset bar, then the tempo field and the auto switches at its right.
        &presetComboBox, &previousPresetButton, &nextPresetButton, &savePresetButton, &deletePresetButton,
        &abButton, &abSwapButton, &wearSwitch, &bpmTextEditor, &bpmModeButton, &intAutoButton, &lookaheadButton,
        // The display's switches, left to right, then its curves and the freeze.
        &clampSwitch, &waveformBarsSwitch, &glowSwitch, &ecoSwitch, &compressionCurveSwitch, &outputCurveSwitch,
        &freezeSwitch,
        // Threshold, its auto switch and the readouts under the meters.
        &thresholdSlider, &autoThresholdButton, &inputHoldSwitch, &gainReductionHoldSwitch,
        // The knob row, each time knob followed by its note buttons.
        &ratioKnob, &attackKnob, &attackNoteButton, &attackDottedButton, &attackTripletButton, &holdKnob,
        &holdNoteButton, &holdDottedButton, &holdTripletButton, &releaseKnob, &releaseNoteButton,
        &releaseDottedButton, &releaseTripletButton, &kneeKnob, &rangeKnob, &rangeExtremeButton, &makeupGainKnob,
        // The lower row, left to right.
        &forceMultiplierKnob, &forceExtremeButton, &dampingKnob, &dampingExtremeButton, &releaseModeButton,
        &tiltKnob, &bypassButton, &autoGainButton, &noteGridButton, &oversamplingButton, &physicsModeComboBox,
        &bpmSyncModeButton, &bpmSyncNormalButton, &bpmSyncAdvancedButton, &scHPFScrew, &stabilityScrew,
        &safetyKnob, &inputGainKnob, &mixKnob, &outputGainKnob, &bpmSyncScrewButton,
    };
}

void TarnwellCompressorAudioProcessorEditor::setupKeyboard()
{
    // Tab stays among the editor's controls, wrapping at either end; the
    // explicit order puts them in the same order for screen readers too.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    int order = 0;
    for (auto* control : focusOrder())
    {
        control->setExplicitFocusOrder (++order);
        control->setWantsKeyboardFocus (true);

        // Only the tempo field keeps the focus a click gives it, for typing.
        if (control != &bpmTextEditor)
            control->setMouseClickGrabsKeyboardFocus (false);

        if (dynamic_cast<juce::Slider*> (control) != nullptr)
            control->addKeyListener (&sliderKeys);
        else
            control->addKeyListener (&activationKeys);
    }

    addChildComponent (focusRing);
}

std::unique_ptr<juce::ComponentTraverser> TarnwellCompressorAudioProcessorEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<ListedFocusTraverser> (focusOrder());
}

bool TarnwellCompressorAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plainTab = key.isKeyCode (juce::KeyPress::tabKey) && ! mods.isCtrlDown() && ! mods.isAltDown()
                          && ! mods.isCommandDown();

    // With a control of ours focused, JUCE moves the focus on.
    if (! plainTab || hasKeyboardFocus (true))
        return false;

    const auto controls = createKeyboardFocusTraverser()->getAllComponents (this);
    if (controls.empty())
        return false;

    (mods.isShiftDown() ? controls.back() : controls.front())->grabKeyboardFocus();
    return true;
}
