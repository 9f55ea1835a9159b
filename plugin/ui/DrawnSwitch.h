#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A switch its owner draws and clicks on its own surface (the display's
// switches, the readout holds), given a component of its own so that screen
// readers and the keyboard can reach it. It draws nothing and lets every
// click through to the owner; the owner places it over what it draws.
class DrawnSwitch : public juce::Component
{
public:
    DrawnSwitch();

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    // Space and Return flip it, as a click does.
    bool keyPressed (const juce::KeyPress&) override;

    // Flips the switch as a click on it does; reads whether it is on and the
    // text it shows (empty: "On" or "Off").
    std::function<void()> onFlip;
    std::function<bool()> isOn;
    std::function<juce::String()> shownText;

private:
    void flip();
    juce::String valueText() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DrawnSwitch)
};
