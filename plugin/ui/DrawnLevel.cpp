/*
 * Exposes a meter's reading to screen readers as static text, fetched from the owner's shownText
 * callback each time it is asked for, on a component that ignores every click.
 */
#include "DrawnLevel.h"

namespace
{
class LevelText : public juce::AccessibilityTextValueInterface
{
public:
    explicit LevelText (const DrawnLevel& l) : level (l) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override
    {
        // An unset callback reads as empty text instead of being called.
        return level.shownText ? level.shownText() : juce::String();
    }
    // The interface is read-only, so text sent by assistive technology is dropped.
    void setValueAsString (const juce::String&) override {}

private:
    const DrawnLevel& level;
};
} // namespace

DrawnLevel::DrawnLevel()
{
    setInterceptsMouseClicks (false, false);
}

std::unique_ptr<juce::AccessibilityHandler> DrawnLevel::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::staticText,
                                                         juce::AccessibilityActions(),
                                                         juce::AccessibilityHandler::Interfaces {
                                                             std::make_unique<LevelText> (*this) });
}
