#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A ring around whichever control inside its parent has the keyboard focus,
// drawn on top of everything and letting every click through. Text fields
// show their own focus and get none; nor does a control the mouse focused,
// so that mouse users see the panel unchanged.
class FocusRing : public juce::Component,
                  private juce::FocusChangeListener
{
public:
    FocusRing();
    ~FocusRing() override;

    void paint (juce::Graphics&) override;

    // Follows the focused control again, e.g. after the parent's layout changed.
    void follow();

    static constexpr int gap = 3;
    static constexpr float thickness = 2.0f;
    static constexpr float cornerSize = 4.0f;
    juce::Colour colour { 0xffffd24a };

private:
    void globalFocusChanged (juce::Component*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusRing)
};
