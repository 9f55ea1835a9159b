#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A round switch drawn as a screw head that glows red-orange while lit. The
// owner decides `lit` and repaints; clicking does not change it.
class ScrewButton : public juce::Button
{
public:
    ScrewButton();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    bool hitTest (int x, int y) override;
    // A toggle button to screen readers, checked while lit.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The recess the head sits in, around the component's centre.
    static constexpr float headRadius = 7.0f;

    bool lit = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrewButton)
};
