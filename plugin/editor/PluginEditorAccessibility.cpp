// What screen readers hear of the editor: every control's title spelled out
// (the panel's captions are abbreviations in capitals), and the captions
// themselves kept out of their way, since each control's title says it.
#include "PluginEditor.h"

void TarnwellCompressorAudioProcessorEditor::setupAccessibility()
{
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

    for (auto* caption : { &ratioLabel, &attackLabel, &holdLabel, &releaseLabel, &kneeLabel, &rangeLabel,
                           &makeupGainLabel, &forceMultiplierLabel, &dampingLabel, &tiltLabel, &safetyLabel,
                           &inputGainLabel, &mixLabel, &outputGainLabel, &physicsModeLabel, &bypassLabel,
                           &autoGainLabel, &noteGridLabel, &oversamplingLabel, &bpmLabel, &presetLabel })
        caption->setAccessible (false);
}
