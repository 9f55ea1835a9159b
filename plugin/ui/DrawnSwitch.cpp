#include "DrawnSwitch.h"

#include "SwitchAccessibilityHandler.h"

DrawnSwitch::DrawnSwitch()
{
    setInterceptsMouseClicks (false, false);
}

std::unique_ptr<juce::AccessibilityHandler> DrawnSwitch::createAccessibilityHandler()
{
    return std::make_unique<SwitchAccessibilityHandler> (
        *this, [this] { if (onFlip) onFlip(); }, [this] { return isOn && isOn(); }, [this] { return valueText(); });
}

juce::String DrawnSwitch::valueText() const
{
    if (shownText)
        return shownText();
    return isOn && isOn() ? "On" : "Off";
}
