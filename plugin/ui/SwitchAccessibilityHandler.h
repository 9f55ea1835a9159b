#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What screen readers see of a switch whose on state its owner decides
// rather than a button's own toggle state: a toggle button, checked while
// `isOn`, whose value is the text it shows, and which a press or toggle flips.
// Without `isOn` it switches between two named modes: a button read by its
// text alone, which a press flips.
class SwitchAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    SwitchAccessibilityHandler (juce::Component&, std::function<void()> flip, std::function<bool()> isOn,
                                std::function<juce::String()> shownText);

    juce::AccessibleState getCurrentState() const override;
    juce::String getHelp() const override;

private:
    juce::Component& component;
    std::function<bool()> isOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchAccessibilityHandler)
};
