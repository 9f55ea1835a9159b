#include "CustomSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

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
} // namespace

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
        bypassParameter->setValueNotifyingHost (bypassParameter->get() ? 0.0f : 1.0f);
        repaint();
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
    auto factor = 1.0f;

    if (dottedNotes && ! tripletNotes)
        factor = dottedFactor;
    else if (tripletNotes && ! dottedNotes)
        factor = tripletFactor;

    const auto noteLength = [beat = millisecondsPerMinute / gridBpm, factor] (float multiplier)
    { return beat * (double) (multiplier * factor); };

    auto chosen = noteLength (noteMultipliers.front());
    for (const auto multiplier : noteMultipliers)
        if (std::abs (milliseconds - noteLength (multiplier)) < std::abs (milliseconds - chosen))
            chosen = noteLength (multiplier);

    return chosen;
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
