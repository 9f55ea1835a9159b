// Reactions to the seven switches the editor listens to. The host may change
// them on its audio or automation thread, where the editor must not touch a
// component, allocate or lock: there the change is only noted in atomics and
// the reaction runs on the message thread a moment later.
#include "PluginEditor.h"

namespace
{
// Pending reactions are polled every 20 ms, or every 50 ms in eco mode.
constexpr int pendingReactionPollMs = 20;
constexpr int ecoPendingReactionPollMs = 50;
constexpr float dimmedHoldLabelAmount = 0.6f;

// These values index listenedParameterIDs and the pending and values arrays alike, so their order
// must match the order of listenedParameterIDs.
enum ListenedParameter
{
    noteGridIndex,
    holdBypassIndex,
    releaseModeIndex,
    rangeExtremeIndex,
    forceExtremeIndex,
    dampingExtremeIndex,
    bpmSyncIndex,
    oversamplingIndex
};
} // namespace

//==============================================================================
TarnwellCompressorAudioProcessorEditor::PendingParameterReactions::PendingParameterReactions (
    TarnwellCompressorAudioProcessorEditor& owner)
    : editor (owner)
{
    startTimer (pendingReactionPollMs);
}

TarnwellCompressorAudioProcessorEditor::PendingParameterReactions::~PendingParameterReactions()
{
    stopTimer();
}

void TarnwellCompressorAudioProcessorEditor::PendingParameterReactions::pollForEcoMode (bool eco)
{
    startTimer (eco ? ecoPendingReactionPollMs : pendingReactionPollMs);
}

// The value is stored before the flag is released, so deliver's acquiring exchange always sees it.
// Two posts before a delivery leave only the later value. There is no lock or allocation, so this
// may run on the audio thread.
void TarnwellCompressorAudioProcessorEditor::PendingParameterReactions::post (int index, float value) noexcept
{
    values[(size_t) index].store (value, std::memory_order_relaxed);
    pending[(size_t) index].store (true, std::memory_order_release);
}

void TarnwellCompressorAudioProcessorEditor::PendingParameterReactions::cancel (int index) noexcept
{
    // This drops a reaction still waiting, so a later deliver skips that index.
    pending[(size_t) index].store (false, std::memory_order_relaxed);
}

void TarnwellCompressorAudioProcessorEditor::PendingParameterReactions::deliver()
{
    // The exchange reads and clears each flag in one step. A post that lands after it stays set
    // for the next poll.
    for (size_t i = 0; i < pending.size(); ++i)
        if (pending[i].exchange (false, std::memory_order_acquire))
            editor.reactToParameter ((int) i, values[i].load (std::memory_order_relaxed));
}

//==============================================================================
void TarnwellCompressorAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The search is linear, and a parameter ID that is not in the list is ignored.
    for (int i = 0; i < numListenedParameters; ++i)
    {
        if (parameterID != listenedParameterIDs[(size_t) i])
            continue;

        // On the message thread the reaction runs at once.
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            // A reaction still waiting from another thread is older than this one.
            pendingReactions.cancel (i);
            reactToParameter (i, newValue);
        }
        else
        {
            pendingReactions.post (i, newValue);
        }
        return;
    }
}

void TarnwellCompressorAudioProcessorEditor::deliverPendingParameterReactions()
{
    pendingReactions.deliver();
}

void TarnwellCompressorAudioProcessorEditor::reactToParameter (int index, float newValue)
{
    // An index outside the enum does nothing.
    switch (index)
    {
        case noteGridIndex:       reactToNoteGrid (newValue); break;
        case holdBypassIndex:     reactToHoldBypass(); break;
        case releaseModeIndex:    updateReleaseModeButton(); break;
        case rangeExtremeIndex:   updateRangeExtremeButton(); break;
        case forceExtremeIndex:   updateForceExtremeButton(); break;
        case dampingExtremeIndex: updateDampingExtremeButton(); break;
        case bpmSyncIndex:        updateForceModeButton(); break;
        case oversamplingIndex:   updateOversamplingButton(); break;
        default:                  break;
    }
}

void TarnwellCompressorAudioProcessorEditor::reactToNoteGrid (float newValue)
{
    // Values above 0.5 count as on.
    noteGridEnabled = newValue > 0.5f;
    noteGridButton.setToggleState (noteGridEnabled, juce::dontSendNotification);
    showNoteVariantButtons();
    applyNoteGridSettings();
    repaint();
}

// Dotted and triplet act only on the grid, so they show only while it is on.
void TarnwellCompressorAudioProcessorEditor::showNoteVariantButtons()
{
    for (auto* button : { &attackDottedButton, &attackTripletButton, &holdDottedButton, &holdTripletButton,
                          &releaseDottedButton, &releaseTripletButton })
        button->setVisible (noteGridEnabled);
}

void TarnwellCompressorAudioProcessorEditor::reactToHoldBypass()
{
    holdKnob.repaint();

    // The label dims when the hold knob sits at its minimum with grid snapping on, or when its
    // bypass parameter is on.
    const bool snappedToMinimum = holdKnob.snapToNoteGrid && holdKnob.getValue() <= holdKnob.getMinimum();
    const bool bypassed = holdKnob.bypassParameter != nullptr && holdKnob.bypassParameter->get();
    const auto colour = juce::Colours::lightgrey;

    holdLabel.setColour (juce::Label::textColourId,
                         snappedToMinimum || bypassed ? colour.darker (dimmedHoldLabelAmount) : colour);
}
