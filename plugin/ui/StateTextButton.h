#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A text button that shows an on state its owner decides (from a parameter,
// say) through its colours, not through its toggle state, which would change
// its look. Screen readers hear it as a switch, checked while `isOn`.
class StateTextButton : public juce::TextButton
{
public:
    StateTextButton() = default;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<bool()> isOn;

private:
    bool on() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateTextButton)
};
