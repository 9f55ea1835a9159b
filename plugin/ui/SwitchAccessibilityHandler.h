#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What screen readers see of a switch whose on state its owner decides
// rather than its own toggle state: a toggle button, checked while `isOn`,
// whose value is the text it shows, and which a press or toggle clicks.
class SwitchAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    SwitchAccessibilityHandler (juce::Button&, std::function<bool()> isOn, std::function<juce::String()> shownText);

    juce::AccessibleState getCurrentState() const override;
    juce::String getHelp() const override;

private:
    juce::Button& button;
    std::function<bool()> isOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchAccessibilityHandler)
};
