#include "SwitchAccessibilityHandler.h"

namespace
{
class ShownTextValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit ShownTextValue (std::function<juce::String()> text) : shownText (std::move (text)) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return shownText(); }
    void setValueAsString (const juce::String&) override {}

private:
    std::function<juce::String()> shownText;
};

juce::AccessibilityActions clickActions (juce::Button& button)
{
    const auto click = [&button] { button.triggerClick(); };
    return juce::AccessibilityActions()
        .addAction (juce::AccessibilityActionType::press, click)
        .addAction (juce::AccessibilityActionType::toggle, click);
}
} // namespace

SwitchAccessibilityHandler::SwitchAccessibilityHandler (juce::Button& b, std::function<bool()> on,
                                                        std::function<juce::String()> shownText)
    : juce::AccessibilityHandler (b, juce::AccessibilityRole::toggleButton, clickActions (b),
                                  { std::make_unique<ShownTextValue> (std::move (shownText)) }),
      button (b),
      isOn (std::move (on))
{
}

juce::AccessibleState SwitchAccessibilityHandler::getCurrentState() const
{
    const auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
    return isOn() ? state.withChecked() : state;
}

juce::String SwitchAccessibilityHandler::getHelp() const { return button.getTooltip(); }
