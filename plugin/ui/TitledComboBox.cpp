/*
 * Gives the combo box an accessibility handler with the combo-box role. Its press and show-menu
 * actions both open the popup, and its expanded state follows isPopupActive on each query. Its
 * text value reads the chosen item's text, and writes choose an item through chooseItemWithText.
 */
#include "TitledComboBox.h"

namespace
{
class ChosenItemValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit ChosenItemValue (TitledComboBox& box) : comboBox (box) {}

    bool isReadOnly() const override { return false; }
    juce::String getCurrentValueAsString() const override { return comboBox.getText(); }
    // Writing text that no item shows changes nothing.
    void setValueAsString (const juce::String& text) override { comboBox.chooseItemWithText (text); }

private:
    TitledComboBox& comboBox;
};

class TitledComboBoxHandler : public juce::AccessibilityHandler
{
public:
    explicit TitledComboBoxHandler (TitledComboBox& box)
        : juce::AccessibilityHandler (box, juce::AccessibilityRole::comboBox, openingActions (box),
                                      { std::make_unique<ChosenItemValue> (box) }),
          comboBox (box)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        const auto state = juce::AccessibilityHandler::getCurrentState().withExpandable();
        return comboBox.isPopupActive() ? state.withExpanded() : state.withCollapsed();
    }

    // Help comes from the box's tooltip.
    juce::String getHelp() const override { return comboBox.getTooltip(); }

private:
    static juce::AccessibilityActions openingActions (TitledComboBox& box)
    {
        // The lambda captures the box by reference, so each action opens the popup of the very box
        // it was built for.
        const auto open = [&box] { box.showPopup(); };
        return juce::AccessibilityActions()
            .addAction (juce::AccessibilityActionType::press, open)
            .addAction (juce::AccessibilityActionType::showMenu, open);
    }

    TitledComboBox& comboBox;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> TitledComboBox::createAccessibilityHandler()
{
    return std::make_unique<TitledComboBoxHandler> (*this);
}

void TitledComboBox::chooseItemWithText (const juce::String& text)
{
    // The scan runs in item order, so when several items share the text, the first one is chosen.
    for (int i = 0; i < getNumItems(); ++i)
        if (getItemText (i) == text)
        {
            // The synchronous notification lets listeners hear this choice before it returns, as
            // they would a pick from the list.
            setSelectedItemIndex (i, juce::sendNotificationSync);
            return;
        }
}
