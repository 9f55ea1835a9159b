/*
 * Builds the accessibility handler for switches whose state their owner decides. The constructor
 * chooses the role and actions from whether `on` is given, and attaches a read-only value that
 * calls `shownText` each time it is read. getCurrentState asks `isOn` on every query, and getHelp
 * prefers the component's tooltip.
 */
#include "SwitchAccessibilityHandler.h"

namespace
{
class ShownTextValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit ShownTextValue (std::function<juce::String()> text) : shownText (std::move (text)) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return shownText(); }
    // The value is read-only, so screen-reader writes are ignored.
    void setValueAsString (const juce::String&) override {}

private:
    std::function<juce::String()> shownText;
};

juce::AccessibilityActions flipActions (const std::function<void()>& flip, bool checkable)
{
    juce::AccessibilityActions actions;
    actions.addAction (juce::AccessibilityActionType::press, flip);
    // The toggle action is offered only for checkable switches, and both actions call the same
    // `flip`.
    if (checkable)
        actions.addAction (juce::AccessibilityActionType::toggle, flip);
    return actions;
}
} // namespace

SwitchAccessibilityHandler::SwitchAccessibilityHandler (juce::Component& c, std::function<void()> flip,
                                                        std::function<bool()> on,
                                                        std::function<juce::String()> shownText)
    : juce::AccessibilityHandler (c,
                                  on != nullptr ? juce::AccessibilityRole::toggleButton
                                                : juce::AccessibilityRole::button,
                                  flipActions (flip, on != nullptr),
                                  { std::make_unique<ShownTextValue> (std::move (shownText)) }),
      component (c),
      isOn (std::move (on))
{
}

juce::AccessibleState SwitchAccessibilityHandler::getCurrentState() const
{
    const auto state = juce::AccessibilityHandler::getCurrentState();
    if (isOn == nullptr)
        return state;
    // A switch with `isOn` is always reported as checkable, and checked only while `isOn` returns
    // true.
    return isOn() ? state.withCheckable().withChecked() : state.withCheckable();
}

// A button's tooltip, like JUCE's own handlers; otherwise the help text.
juce::String SwitchAccessibilityHandler::getHelp() const
{
    if (auto* client = dynamic_cast<juce::TooltipClient*> (&component))
        return client->getTooltip();
    return juce::AccessibilityHandler::getHelp();
}
