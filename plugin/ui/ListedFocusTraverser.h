#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Tab order as a list: the listed components that can take the focus now
// (showing, enabled, of some size and wanting it), in the list's order.
// JUCE's own traverser would also stop at controls laid out with no size.
class ListedFocusTraverser : public juce::ComponentTraverser
{
public:
    explicit ListedFocusTraverser (std::vector<juce::Component*> order);

    juce::Component* getDefaultComponent (juce::Component* parentComponent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parentComponent) override;

private:
    std::vector<juce::Component*> focusable() const;
    juce::Component* neighbour (juce::Component* current, int direction) const;

    std::vector<juce::Component*> order;
};
