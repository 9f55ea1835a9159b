#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Finding controls as a screen reader does: through the accessibility
// handlers below a root, by their titles.
namespace test
{
inline void forEachHandler (juce::AccessibilityHandler& handler,
                            const std::function<void (juce::AccessibilityHandler&)>& visit)
{
    for (auto* child : handler.getChildren())
    {
        visit (*child);
        forEachHandler (*child, visit);
    }
}

// The only handler titled `title`; null when none or several are.
inline juce::AccessibilityHandler* handlerTitled (juce::AccessibilityHandler& root, const juce::String& title)
{
    juce::AccessibilityHandler* found = nullptr;
    int count = 0;
    forEachHandler (root, [&] (juce::AccessibilityHandler& h)
                    {
                        if (h.getTitle() == title)
                        {
                            found = &h;
                            ++count;
                        }
                    });
    return count == 1 ? found : nullptr;
}
} // namespace test
