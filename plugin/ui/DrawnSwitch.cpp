/*
 * Sends a screen reader's toggle and the Space and Return keys through flip to the owner's onFlip,
 * and reads the on state and shown text back from the owner's callbacks, with an unset isOn
 * reading as off.
 */
#include "DrawnSwitch.h"

#include "ActivationKeys.h"
#include "SwitchAccessibilityHandler.h"

DrawnSwitch::DrawnSwitch()
{
    setInterceptsMouseClicks (false, false);
}

std::unique_ptr<juce::AccessibilityHandler> DrawnSwitch::createAccessibilityHandler()
{
    return std::make_unique<SwitchAccessibilityHandler> (
        *this, [this] { flip(); }, [this] { return isOn && isOn(); }, [this] { return valueText(); });
}

juce::String DrawnSwitch::valueText() const
{
    if (shownText)
        return shownText();
    return isOn && isOn() ? "On" : "Off";
}

bool DrawnSwitch::keyPressed (const juce::KeyPress& key)
{
    if (! ActivationKeys::isActivation (key))
        return false;

    flip();
    return true;
}

void DrawnSwitch::flip()
{
    // With no onFlip set, flipping does nothing.
    if (onFlip)
        onFlip();
}
