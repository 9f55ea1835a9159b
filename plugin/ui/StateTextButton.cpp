/*
 * Presents the button to screen readers as a switch whose state and On/Off text come from `isOn`.
 */
#include "StateTextButton.h"

#include "SwitchAccessibilityHandler.h"

std::unique_ptr<juce::AccessibilityHandler> StateTextButton::createAccessibilityHandler()
{
    return std::make_unique<SwitchAccessibilityHandler> (
        *this, [this] { triggerClick(); }, [this] { return on(); },
        [this] { return juce::String (on() ? "On" : "Off"); });
}

// If `isOn` is unset, the button reads as off.
bool StateTextButton::on() const { return isOn != nullptr && isOn(); }
