#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// A small pop-up listing ten straight note lengths, from a 1/512 note to a
// whole note, with their durations at `bpm`. Clicking one reports its
// duration in ms through `onNoteSelected`. The owner places it, sets `bpm`
// and calls updateButtonTexts(); the pop-up does not follow later tempo changes.
// By keyboard, the arrows move between the notes, Return chooses the focused
// one and Escape asks the owner, through `onDismiss`, to close it.
class NoteValueSelector : public juce::Component,
                          public juce::Button::Listener
{
public:
    struct NoteValue
    {
        juce::String name;
        float beats; // quarter notes
    };

    static constexpr int width = 200;
    static constexpr int height = 300;

    explicit NoteValueSelector (std::function<void (float)> onNoteSelected);
    ~NoteValueSelector() override;

    void updateButtonTexts();

    // The duration of entry `index` in ms at `bpm`.
    float durationMs (size_t index) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    bool keyPressed (const juce::KeyPress&) override;

    // Gives the keyboard focus to entry `index` (clamped to the list).
    void focusNote (int index);

    std::function<void (float)> onNoteSelected;
    std::function<void()> onDismiss;
    std::vector<std::unique_ptr<juce::TextButton>> noteButtons;
    std::vector<NoteValue> noteValues;
    float bpm = 120.0f;

private:
    // The entry with the keyboard focus; -1 when none has it.
    int focusedNote() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteValueSelector)
};
