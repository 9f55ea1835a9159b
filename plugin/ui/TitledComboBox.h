#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box that screen readers name by its title (JUCE's own names it by
// the chosen item) and whose value they may set to any item's text.
class TitledComboBox : public juce::ComboBox
{
public:
    TitledComboBox() = default;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Chooses the first item showing `text`, as picking it from the list does;
    // text no item shows changes nothing.
    void chooseItemWithText (const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TitledComboBox)
};
