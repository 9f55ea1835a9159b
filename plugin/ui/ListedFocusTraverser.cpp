/*
 * Filters the fixed list again on every call, so changes to visibility, enabled state or layout
 * take effect on the next step without rebuilding anything. Next and previous move through that
 * filtered list.
 */
#include "ListedFocusTraverser.h"

#include <algorithm>

ListedFocusTraverser::ListedFocusTraverser (std::vector<juce::Component*> listed) : order (std::move (listed)) {}

std::vector<juce::Component*> ListedFocusTraverser::focusable() const
{
    std::vector<juce::Component*> result;
    for (auto* c : order)
        if (c->isShowing() && c->isEnabled() && ! c->getBounds().isEmpty() && c->getWantsKeyboardFocus())
            result.push_back (c);
    return result;
}

juce::Component* ListedFocusTraverser::neighbour (juce::Component* current, int direction) const
{
    const auto list = focusable();
    // A current component missing from the filtered list, whether unlisted or no longer focusable,
    // has no neighbour.
    const auto found = std::find (list.begin(), list.end(), current);
    if (found == list.end())
        return nullptr;

    const auto index = std::distance (list.begin(), found) + direction;
    // There is no wrap-around: from the last of four focusable controls, the next index is 4 and
    // the result is nullptr.
    return index >= 0 && index < (std::ptrdiff_t) list.size() ? list[(size_t) index] : nullptr;
}

juce::Component* ListedFocusTraverser::getDefaultComponent (juce::Component*)
{
    const auto list = focusable();
    return list.empty() ? nullptr : list.front();
}

juce::Component* ListedFocusTraverser::getNextComponent (juce::Component* current)
{
    return neighbour (current, 1);
}

juce::Component* ListedFocusTraverser::getPreviousComponent (juce::Component* current)
{
    return neighbour (current, -1);
}

std::vector<juce::Component*> ListedFocusTraverser::getAllComponents (juce::Component*) { return focusable(); }
