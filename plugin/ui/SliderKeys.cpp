/*
 * Moves a focused slider from the keyboard. keyPressed passes on anything that is not an enabled
 * slider, and any key chord with Ctrl, Alt or Cmd. Home and End jump straight to the range's ends.
 * Other keys become a signed share of the travel through shareFor, applied either as one note-grid
 * step on a CustomSlider or through moveBy.
 */
#include "SliderKeys.h"

#include "CustomSlider.h"

bool SliderKeys::keyPressed (const juce::KeyPress& key, juce::Component* component)
{
    auto* slider = dynamic_cast<juce::Slider*> (component);
    const auto mods = key.getModifiers();

    if (slider == nullptr || ! slider->isEnabled() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    const juce::Slider::ScopedDragNotification gesture (*slider);

    if (key.isKeyCode (juce::KeyPress::homeKey) || key.isKeyCode (juce::KeyPress::endKey))
    {
        const bool end = key.isKeyCode (juce::KeyPress::endKey);
        slider->setValue (end ? slider->getMaximum() : slider->getMinimum(), juce::sendNotificationSync);
        return true;
    }

    const auto share = shareFor (key);
    if (share == 0.0)
        return false;

    auto* knob = dynamic_cast<CustomSlider*> (slider);
    // On the grid only the sign of the share counts, so Shift and the Page keys also move exactly
    // one note.
    if (knob != nullptr && knob->snapToNoteGrid && knob->gridBpm > 0.0)
        knob->stepAlongGrid (share > 0.0 ? 1 : -1);
    else
        moveBy (*slider, share);

    return true;
}

double SliderKeys::shareFor (const juce::KeyPress& key)
{
    const bool fine = key.getModifiers().isShiftDown();
    const auto arrowStep = fine ? fineStep : step;

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::rightKey))
        return arrowStep;
    if (key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::leftKey))
        return -arrowStep;
    if (key.isKeyCode (juce::KeyPress::pageUpKey))
        return coarseStep;
    if (key.isKeyCode (juce::KeyPress::pageDownKey))
        return -coarseStep;
    return 0.0;
}

void SliderKeys::moveBy (juce::Slider& slider, double share)
{
    const auto before = slider.getValue();
    // The share is clamped to the travel: at proportion 0.995, a step of 0.01 stops at 1.0.
    const auto proportion = juce::jlimit (0.0, 1.0, slider.valueToProportionOfLength (before) + share);
    slider.setValue (slider.proportionOfLengthToValue (proportion), juce::sendNotificationSync);

    // On a range of 0–100 with an interval of 5, a 0.01 step asks for 1 and snaps back to the same
    // value, so the slider moves by one interval of 5 instead.
    if (slider.getValue() == before && slider.getInterval() > 0.0)
        slider.setValue (before + (share > 0.0 ? slider.getInterval() : -slider.getInterval()),
                         juce::sendNotificationSync);
}
