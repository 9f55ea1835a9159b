/*
 * Paints a round switch as a screw head in one of two looks, chosen by `lit`, and presents it to
 * screen readers as a switch. paintButton finds the component's centre and passes it to paintLit
 * or paintUnlit. Each of these layers a shadow, a recess, a gradient head, a highlight arc and a
 * rim using the shared helpers below. Only the lit glow scales with the component; every other
 * layer has a fixed pixel size. hitTest measures clicks from that same centre, and the
 * accessibility handler reads `lit` through lambdas each time it is asked.
 */
#include "ScrewButton.h"

#include "SwitchAccessibilityHandler.h"

#include <algorithm>

namespace
{
void fillCircle (juce::Graphics& g, float cx, float cy, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
}

void strokeHighlightArc (juce::Graphics& g, float cx, float cy, float radius, float thickness, juce::Colour colour)
{
    juce::Path arc;
    // JUCE measures arc angles clockwise from twelve o'clock, so -2.5 to -0.5 radians runs
    // anticlockwise, from roughly 143 to 29 degrees left of the top, along the head's left and
    // upper-left edge.
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, -2.5f, -0.5f, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (thickness));
}

void fillRecess (juce::Graphics& g, float cx, float cy, juce::Colour top, juce::Colour bottom)
{
    // The gradient runs vertically across the 14-pixel recess, from 7 pixels above the centre to 7
    // below.
    g.setGradientFill (juce::ColourGradient (top, cx, cy - 7.0f, bottom, cx, cy + 7.0f, false));
    g.fillEllipse (cx - 7.0f, cy - 7.0f, 14.0f, 14.0f);
}

// Radial gradient from the head's upper-left towards its lower-right.
juce::ColourGradient headGradient (juce::Point<float> from, juce::Point<float> to, juce::uint32 centre,
                                   double stop1, juce::uint32 colour1, double stop2, juce::uint32 colour2,
                                   juce::uint32 edge)
{
    // The gradient is radial, so its radius is the distance from `from` to `to`. For the lit
    // head's offsets of 3.6 and 4.8 that distance is 2 × 6 = 12 pixels, reaching the far edge of
    // the 12-pixel head.
    juce::ColourGradient gradient (juce::Colour (centre), from, juce::Colour (edge), to, true);
    gradient.addColour (stop1, juce::Colour (colour1));
    gradient.addColour (stop2, juce::Colour (colour2));
    return gradient;
}

// The glow's rings, as fractions of the smaller half-side, so that it stays
// inside the button whatever its size.
constexpr float outerGlow = 0.98f, middleGlow = 0.77f, innerGlow = 0.595f;

// Glow rings are drawn first so the screw covers their middle. For a 40 × 40 button, halfSide is
// 20 and the rings have radii of 19.6, 15.4 and 11.9 pixels.
void paintLit (juce::Graphics& g, float cx, float cy, float halfSide)
{
    fillCircle (g, cx, cy, outerGlow * halfSide, juce::Colour (0x26ff0000));
    fillCircle (g, cx, cy, middleGlow * halfSide, juce::Colour (0x40ff3300));
    fillCircle (g, cx, cy, innerGlow * halfSide, juce::Colour (0x59ff4400));

    // The drop shadow is the recess's 14-pixel circle shifted 1 pixel right and 1.5 down.
    g.setColour (juce::Colour (0x66000000));
    g.fillEllipse (cx - 6.0f, cy - 5.5f, 14.0f, 14.0f);

    fillRecess (g, cx, cy, juce::Colour (0xff600000), juce::Colour (0xff300000));

    // The 12-pixel head sits inside the 14-pixel recess, leaving a 1-pixel dark ring around it.
    const juce::Rectangle<float> head (cx - 6.0f, cy - 6.0f, 12.0f, 12.0f);
    g.setGradientFill (headGradient ({ cx - 3.6f, cy - 4.8f }, { cx + 3.6f, cy + 4.8f },
                                     0xffff6040, 0.3, 0xffff4020, 0.7, 0xffdd3010, 0xffcc2000));
    g.fillEllipse (head);

    strokeHighlightArc (g, cx, cy, 4.2f, 1.5f, juce::Colour (0x80ffffff));

    g.setColour (juce::Colour (0x99ff8800));
    g.drawEllipse (head, 1.0f);

    fillCircle (g, cx, cy, 2.4f, juce::Colour (0x66ffaa00));
}

// The unlit look ignores the component's size, and it is the only look that shows hover.
void paintUnlit (juce::Graphics& g, float cx, float cy, bool highlighted)
{
    g.setColour (juce::Colour (0x4c000000));
    g.fillEllipse (cx - 6.5f, cy - 6.2f, 14.0f, 14.0f);

    fillRecess (g, cx, cy, juce::Colour (0xff2a2a2a), juce::Colour (0xff1a1a1a));

    const juce::Rectangle<float> head (cx - 6.25f, cy - 6.25f, 12.5f, 12.5f);
    g.setGradientFill (headGradient ({ cx - 3.75f, cy - 5.0f }, { cx + 3.75f, cy + 5.0f },
                                     0xff404040, 0.4, 0xff353535, 0.7, 0xff2a2a2a, 0xff252525));
    g.fillEllipse (head);

    strokeHighlightArc (g, cx, cy, 3.75f, 1.0f, juce::Colour (0x1affffff));

    g.setColour (juce::Colour (0xff3a3a3a));
    g.drawEllipse (head, 0.5f);

    // The hover tint is drawn last, so it lies over the head as well as around it.
    if (highlighted)
        fillCircle (g, cx, cy, 9.8f, juce::Colour (0x26ff6600));
}
} // namespace

ScrewButton::ScrewButton() : juce::Button ("ScrewButton")
{
    // The button is not opaque because the area outside the circles must show what lies behind it.
    setOpaque (false);
}

std::unique_ptr<juce::AccessibilityHandler> ScrewButton::createAccessibilityHandler()
{
    // A screen reader's press goes through triggerClick, the same path a mouse click takes. Since
    // clicking leaves `lit` alone, the owner's click handling decides the new state.
    return std::make_unique<SwitchAccessibilityHandler> (
        *this, [this] { triggerClick(); }, [this] { return lit; },
        [this] { return juce::String (lit ? "On" : "Off"); });
}

// Only the head takes clicks: the component is larger than it and lies beside other controls.
bool ScrewButton::hitTest (int x, int y)
{
    const juce::Point<float> centre ((float) getWidth() / 2.0f, (float) getHeight() / 2.0f);
    // Adding 0.5 tests the pixel's centre. In a 20 × 20 button, pixel (3, 10) lies about 6.5 from
    // the centre (10, 10) and hits, while pixel (2, 10) lies about 7.5 away and misses.
    return centre.getDistanceFrom ({ (float) x + 0.5f, (float) y + 0.5f }) <= headRadius;
}

void ScrewButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto cx = (float) getWidth() / 2.0f;
    const auto cy = (float) getHeight() / 2.0f;

    // The smaller half-side bounds the glow, so a wide, short button clips nothing.
    if (lit)
        paintLit (g, cx, cy, std::min (cx, cy));
    else
        paintUnlit (g, cx, cy, shouldDrawButtonAsHighlighted);
}
