#include "CustomSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <optional>

namespace
{
constexpr float dottedFactor = 1.5f;
constexpr float tripletFactor = 2.0f / 3.0f;
constexpr double millisecondsPerMinute = 60000.0;

// A drag this close to the range start lands on it exactly, so that the
// smallest setting stays reachable although the grid has no zero.
constexpr double minimumCatchDistance = 0.1;

// The centre of the knob sits this far above the component's middle.
constexpr float knobCentreLift = 8.0f;
constexpr float capRadiusScale = 0.12f;
constexpr float capRadiusOffset = 3.0f;
constexpr float ringRadiusScale = 0.35f;

// The share of the range one step takes when the slider has no interval.
constexpr double unquantisedStepShare = 0.01;

// The value JUCE's own slider handler offers, landing on the note grid as a
// drag does; moving it is one gesture, as a drag is, so the host records one change.
class KnobValue : public juce::AccessibilityValueInterface
{
public:
    explicit KnobValue (CustomSlider& s) : slider (s) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return slider.getValue(); }

    void setValue (double newValue) override
    {
        const juce::Slider::ScopedDragNotification gesture (slider);
        slider.setValue (newValue, juce::sendNotificationSync);
        slider.reSnapToGrid();
    }

    juce::String getCurrentValueAsString() const override { return slider.getTextFromValue (getCurrentValue()); }
    void setValueAsString (const juce::String& text) override { setValue (slider.getValueFromText (text)); }

    AccessibleValueRange getRange() const override
    {
        const auto interval = slider.getInterval();
        return { { slider.getMinimum(), slider.getMaximum() },
                 interval != 0.0 ? interval : slider.getRange().getLength() * unquantisedStepShare };
    }

private:
    CustomSlider& slider;
};

class KnobHandler : public juce::AccessibilityHandler
{
public:
    KnobHandler (CustomSlider& knob, juce::AccessibilityActions actions)
        : juce::AccessibilityHandler (knob, juce::AccessibilityRole::slider, std::move (actions),
                                      { std::make_unique<KnobValue> (knob) }),
          slider (knob)
    {
    }

    // Checked while bypassed, so that the switch's state is heard too.
    juce::AccessibleState getCurrentState() const override
    {
        const auto state = juce::AccessibilityHandler::getCurrentState();
        if (slider.bypassParameter == nullptr)
            return state;
        return slider.bypassParameter->get() ? state.withCheckable().withChecked() : state.withCheckable();
    }

    juce::String getHelp() const override { return slider.getTooltip(); }

private:
    CustomSlider& slider;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> CustomSlider::createAccessibilityHandler()
{
    juce::AccessibilityActions actions;
    if (bypassParameter != nullptr)
        actions.addAction (juce::AccessibilityActionType::toggle, [this] { toggleBypass(); });
    return std::make_unique<KnobHandler> (*this, std::move (actions));
}

void CustomSlider::toggleBypass()
{
    bypassParameter->setValueNotifyingHost (bypassParameter->get() ? 0.0f : 1.0f);
    repaint();
}

void CustomSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() && altClickEnabled)
    {
        setValue (altClickValue, juce::sendNotificationSync);
        return;
    }

    juce::Slider::mouseDown (e);
}

void CustomSlider::mouseDrag (const juce::MouseEvent& e)
{
    juce::Slider::mouseDrag (e);

    if (! snapToNoteGrid)
        return;

    setValue (onGrid (getValue()), juce::sendNotificationSync);
    repaint();
}

void CustomSlider::reSnapToGrid()
{
    if (snapToNoteGrid)
        setValue (onGrid (getValue()), juce::sendNotificationSync);
}

// A value at (or just above) the minimum stays there, since the grid has no
// zero and the minimum counts as off.
double CustomSlider::onGrid (double value) const
{
    if (value <= getMinimum() + minimumCatchDistance)
        return getMinimum();
    return gridBpm <= 0.0 ? value : gridSnapped (value);
}

void CustomSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (bypassParameter != nullptr)
    {
        toggleBypass();
        return;
    }

    if (handleDoubleClickOnCap (e.position))
        return;

    juce::Slider::mouseDoubleClick (e);
}

// The nearest note of the variant the dotted and triplet flags select (plain
// with both or neither). Only notes of one variant compete, so a value that
// grows never snaps to a shorter note.
double CustomSlider::gridSnapped (double milliseconds) const
{
    auto chosen = noteLengthMs (noteMultipliers.front());
    for (const auto multiplier : noteMultipliers)
        if (std::abs (milliseconds - noteLengthMs (multiplier)) < std::abs (milliseconds - chosen))
            chosen = noteLengthMs (multiplier);

    return chosen;
}

double CustomSlider::variantFactor() const
{
    if (dottedNotes && ! tripletNotes)
        return dottedFactor;
    if (tripletNotes && ! dottedNotes)
        return tripletFactor;
    return 1.0;
}

double CustomSlider::noteLengthMs (float multiplier) const
{
    return millisecondsPerMinute / gridBpm * (double) (multiplier * (float) variantFactor());
}

void CustomSlider::stepAlongGrid (int direction)
{
    const auto current = getValue();
    std::optional<double> target;

    // The nearest note beyond the current value, among those within the range.
    for (const auto multiplier : noteMultipliers)
    {
        const auto note = noteLengthMs (multiplier);
        const bool beyond = direction > 0 ? note > current + minimumCatchDistance
                                          : note < current - minimumCatchDistance;
        if (! beyond || note < getMinimum() || note > getMaximum())
            continue;
        if (! target.has_value() || (direction > 0 ? note < *target : note > *target))
            target = note;
    }

    // Below the shortest note lies only the minimum, which counts as off.
    if (! target.has_value() && direction < 0)
        target = getMinimum();

    if (target.has_value())
        setValue (*target, juce::sendNotificationSync);
}

bool CustomSlider::handleDoubleClickOnCap (juce::Point<float> position)
{
    if (! onCentreDoubleClick && ! onRingDoubleClick)
        return false;

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const juce::Point<float> centre (width / 2.0f, height / 2.0f - knobCentreLift);
    const auto radius = std::min (width, height) / 2.0f;
    const auto capRadius = capRadiusScale * radius + capRadiusOffset;
    const auto distance = centre.getDistanceFrom (position);

    if (distance <= capRadius && onCentreDoubleClick)
    {
        onCentreDoubleClick();
        return true;
    }

    if (distance > capRadius && distance <= ringRadiusScale * radius && onRingDoubleClick)
    {
        onRingDoubleClick();
        return true;
    }

    return false;
}
