// Presses, drags and releases on the editor's own surface: the display's
// switches and the wear switch, dragging the threshold line, the readout
// holds, acknowledging the output clip, closing the note value pop-up and
// freezing the waveform. Presses on the output knob and the two clickable
// readouts arrive here too, because the editor listens to their mouse.
#include "PluginEditor.h"

#include "ParameterIDs.h"

namespace
{
namespace ids = ParameterIDs;

// How far above or below the threshold line a press still grabs it.
constexpr float thresholdGrabDistance = 8.0f;
} // namespace

// The tests run in a fixed order and the first one that matches ends the press. A press that
// acknowledges the clip, hits a switch, grabs the threshold line or hits a readout never reaches
// the freeze toggle at the end.
void TarnwellCompressorAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // Dropping the focus first ends any text entry or keyboard navigation, whatever the press then
    // turns out to hit.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();

    // Presses also arrive from the output knob and the two readout labels, so the position is
    // taken in editor coordinates before any area test.
    const auto position = e.getEventRelativeTo (this).getPosition();

    // A press on the output knob while the clip is latched only acknowledges it. The processor's
    // indicator must be cleared as well, or showOutputClip would latch it again on the next tick
    // and keep the orange look.
    if (e.eventComponent == &outputGainKnob && outputClipLatched)
    {
        outputClipLatched = false;
        audioProcessor.clipIndicator.store (false);
        audioProcessor.clipTimeMs.store (0);
        repaint();
        return;
    }

    if (pressOnDisplaySwitch (position))
    {
        repaint();
        return;
    }

    // The line can be grabbed only inside the display. A press within 8 px above or below it
    // starts a drag without moving it.
    if (displayArea.contains (position) && pressNearThresholdLine (position))
    {
        thresholdDragActive = true;
        return;
    }

    if (pressOnReadout (e, position))
    {
        repaint();
        return;
    }

    // A press on the strip only arms the drag. The threshold follows the pointer from the first
    // mouseDrag on.
    if (thresholdStripArea.contains (position))
    {
        thresholdDragActive = true;
        return;
    }

    // Outside the display, the pop-up closes unless the press falls inside its bounds.
    if (! displayArea.contains (position))
    {
        if (noteValueSelector != nullptr && ! noteValueSelector->getBounds().contains (position))
            closeNoteSelector();
        return;
    }

    // Any other press inside the display freezes or unfreezes the waveform.
    toggleWaveformFreeze();
    repaint();
}

void TarnwellCompressorAudioProcessorEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (thresholdDragActive)
        dragThreshold (e.getEventRelativeTo (this).getPosition().y);
}

void TarnwellCompressorAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
    // Every release ends the drag, so the next drag needs a fresh grab on the line or strip.
    thresholdDragActive = false;
}

//==============================================================================
bool TarnwellCompressorAudioProcessorEditor::pressOnDisplaySwitch (juce::Point<int> position)
{
    // The areas are tested in this order and the first that contains the point wins. A true result
    // tells mouseDown to repaint and to stop.
    if (cmpButtonArea.contains (position))
    {
        showCmpCurveShown = ! showCmpCurveShown;
        audioProcessor.showCmpCurve = showCmpCurveShown;
    }
    else if (outButtonArea.contains (position))
    {
        showOutCurveShown = ! showOutCurveShown;
        audioProcessor.showOutCurve = showOutCurveShown;
    }
    else if (clampButtonArea.contains (position))
    {
        // The parameter gets the new state from the old one: on writes 0, off writes 1.
        const bool wasOn = clampWaveformsShown;
        clampWaveformsShown = ! wasOn;
        setParameterNormalised (ids::clampWaveforms, wasOn ? 0.0f : 1.0f);
    }
    else if (waveButtonArea.contains (position))
    {
        audioProcessor.showWaveformBars = ! audioProcessor.showWaveformBars;
    }
    else if (glowButtonArea.contains (position))
    {
        audioProcessor.glowEnabled = ! audioProcessor.glowEnabled;
    }
    else if (ecoButtonArea.contains (position))
    {
        // Eco mode changes both the refresh period and the poll rate of pending reactions, so both
        // timers are restarted.
        audioProcessor.ecoMode = ! audioProcessor.ecoMode;
        startRefreshTimer();
    }
    else if (dirtButtonArea.contains (position))
    {
        showDirtEffectShown = ! showDirtEffectShown;
        // The flag goes to the look-and-feel as well, since that is what draws the sliders.
        modernSliderLookAndFeel.showDirtEffect = showDirtEffectShown;
        audioProcessor.showDirtEffect = showDirtEffectShown;
    }
    else
    {
        return false;
    }

    return true;
}

bool TarnwellCompressorAudioProcessorEditor::pressNearThresholdLine (juce::Point<int> position) const
{
    // With the line drawn at y = 120, presses from y = 112 to 128 grab it.
    return std::abs ((float) position.y - thresholdLineY (thresholdShown())) <= thresholdGrabDistance;
}

bool TarnwellCompressorAudioProcessorEditor::pressOnReadout (const juce::MouseEvent& e, juce::Point<int> position)
{
    // The label's own event or an editor-coordinate hit inside its bounds both count. The input
    // readout is tested first.
    if (e.eventComponent == &inputReadoutLabel || inputReadoutLabel.getBounds().contains (position))
    {
        toggleInputHold();
        return true;
    }

    if (e.eventComponent == &outputReadoutLabel || outputReadoutLabel.getBounds().contains (position))
    {
        toggleGainReductionHold();
        return true;
    }

    return false;
}

void TarnwellCompressorAudioProcessorEditor::toggleInputHold()
{
    // Turning the hold on captures the level at that moment. showReadouts then raises it to the
    // running maximum on every tick.
    inputHoldActive = ! inputHoldActive;
    if (inputHoldActive)
        inputHeldDb = currentInputLevelDb();
    inputReadoutLabel.repaint();
}

void TarnwellCompressorAudioProcessorEditor::toggleGainReductionHold()
{
    grHoldActive = ! grHoldActive;
    if (grHoldActive)
        grHeldDb = currentGainReductionDb();
    outputReadoutLabel.repaint();
}

// The line stays under the pointer, within the slider's range.
void TarnwellCompressorAudioProcessorEditor::dragThreshold (int mouseY)
{
    // The y position is mapped to a threshold and clamped to the slider's range. The synchronous
    // notification runs the slider's listeners before setValue returns.
    const double lo = thresholdSlider.getMinimum();
    const double hi = thresholdSlider.getMaximum();

    thresholdSlider.setValue (juce::jlimit (lo, hi, (double) thresholdAtLineY ((float) mouseY)),
                              juce::sendNotificationSync);
    repaint();
}
