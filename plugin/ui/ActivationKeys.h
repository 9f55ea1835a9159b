#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Space and Return on a focused button click it, and on a focused combo box
// open its list, for any number of them. (JUCE's buttons take Return alone
// and its combo boxes Return alone.)
class ActivationKeys : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

    static bool isActivation (const juce::KeyPress&);
};
