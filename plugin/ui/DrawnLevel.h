#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A level its owner draws (a meter), given a component of its own so that
// screen readers can read it: read-only text, no clicks, nothing drawn.
class DrawnLevel : public juce::Component
{
public:
    DrawnLevel();

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<juce::String()> shownText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawnLevel)
};
