#include "WindowMapping.h"
#include "WidgetEvents.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

// The X server maps a new window in its own time; until it has, JUCE cannot
// give the window the keyboard focus, and a click that should put a text
// editor in focus leaves it without. Under load (test processes sharing one
// display) that was seen to fail a test now and then. JUCE opens Xlib
// itself, so this asks through a connection of its own, as the display's
// atoms are named.
namespace test
{
void waitUntilShown (juce::ComponentPeer& peer)
{
    static auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (x11 == nullptr)
        return;

    using OpenDisplay = Display* (*) (const char*);
    using GetWindowAttributes = Status (*) (Display*, Window, XWindowAttributes*);
    static const auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
    static const auto getWindowAttributes = reinterpret_cast<GetWindowAttributes> (dlsym (x11, "XGetWindowAttributes"));

    if (openDisplay == nullptr || getWindowAttributes == nullptr)
        return;

    static Display* const display = openDisplay (nullptr);

    if (display == nullptr)
        return;

    constexpr int timeoutMs = 5000;
    const auto window = (Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    const auto deadline = juce::Time::getMillisecondCounter() + timeoutMs;

    for (XWindowAttributes attributes {};
         getWindowAttributes (display, window, &attributes) != 0 && attributes.map_state != IsViewable
         && juce::Time::getMillisecondCounter() < deadline;)
    {
        deliverPendingMessages();
        juce::Thread::sleep (1);
    }
}
} // namespace test
