#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The keys that move a focused slider, for any number of sliders: the arrows
// by a step of its travel (with Shift a fine one), Page Up and Page Down by a
// coarse one, Home and End to its ends. Steps are shares of the travel, as a
// drag's are, so skewed knobs move as evenly as under the mouse; a step too
// small to change the value moves it by one interval instead. Every move is
// one gesture to the host. Time knobs on the note grid step from note to
// note. Other keys, and keys with Ctrl, Alt or Cmd, stay with the host.
class SliderKeys : public juce::KeyListener
{
public:
    static constexpr double step = 0.01;
    static constexpr double fineStep = 0.001;
    static constexpr double coarseStep = 0.1;

    bool keyPressed (const juce::KeyPress&, juce::Component* originatingComponent) override;

private:
    // The step the key asks for as a signed share of the travel; 0 for none.
    static double shareFor (const juce::KeyPress&);
    static void moveBy (juce::Slider&, double share);
};
