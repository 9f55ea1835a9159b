/*
 * Keeps a rounded ring over the focused descendant of its parent; every global focus change calls
 * follow, which moves it there or hides it when no qualifying control holds the focus.
 */
#include "FocusRing.h"

FocusRing::FocusRing()
{
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
    setAccessible (false);
    setVisible (false);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusRing::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (thickness / 2.0f), cornerSize, thickness);
}

void FocusRing::globalFocusChanged (juce::Component*) { follow(); }

void FocusRing::follow()
{
    auto* parent = getParentComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    const bool shown = parent != nullptr && focused != nullptr && parent->isParentOf (focused)
                       && dynamic_cast<juce::TextEditor*> (focused) == nullptr && ! focused->isMouseButtonDown();

    if (shown)
    {
        // The control's bounds are mapped into the parent's coordinates and grown by gap, so the
        // ring surrounds the control with room to spare.
        setBounds (parent->getLocalArea (focused, focused->getLocalBounds()).expanded (gap));
        toFront (false);
    }

    setVisible (shown);
}
