#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace test
{
// Returns once the display shows the peer's window, so that it can take the
// keyboard focus; gives up after a few seconds.
void waitUntilShown (juce::ComponentPeer& peer);
} // namespace test
