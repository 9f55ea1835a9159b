/*
 * Draws a rotary slider as a caption, a slotted screw and the value, with an inline editor laid
 * over the value. paint computes the value's share of the range `n` once and passes it to the
 * glow, the slot's rotation and the value's colour. It also records where the value text went, and
 * mouseDown uses that box to decide whether a click opens the editor or starts a drag. The editor
 * is a hidden child that resized places over the same box. Return, Escape, lost focus or a click
 * elsewhere close it through closeEditor, which applies the typed text only when asked.
 */
#include "ScrewSlider.h"

#include <cmath>

namespace
{
// Within the 70-pixel band, the caption box spans 0–22, the screw's centre sits at 32 and the
// value box spans 42–70.
constexpr float bandWidth = 70.0f;
constexpr float screwOffset = 32.0f;
constexpr float fontHeight = 9.0f;
// The value must exceed 1% of the range to glow. On the default 0–100 range, 0 and 1 are idle and
// 2 is the first glowing value.
constexpr float glowThreshold = 0.01f;
// The editor accepts only digits, so no minus sign or decimal point can be typed, and four
// characters are enough for "100".
constexpr int maxTypedCharacters = 4;

const juce::Colour glowBlue { 0xff00a8ff };
const juce::Colour captionColour { 0xffc0d8f0 };
const juce::Colour activeValueColour { 0xffe0f0ff };
const juce::Colour idleValueColour { 0xffa0a0a0 };
const juce::Colour textShadow = juce::Colours::black.withAlpha ((juce::uint8) 0x80);

// The caption, screw and number share a 70-pixel band centred in the component.
struct Layout
{
    // For a 100 × 20 component: left = 15, cy = 10 and cx = 47, so the caption box spans x 15–37
    // and the value box x 57–85, y 4–16.
    explicit Layout (juce::Rectangle<int> bounds)
        : left (((float) bounds.getWidth() - bandWidth) / 2.0f),
          cy ((float) bounds.getHeight() / 2.0f),
          cx (left + screwOffset)
    {
    }

    juce::Rectangle<float> captionBox() const { return { left, cy - 5.0f, 22.0f, 10.0f }; }
    juce::Rectangle<float> valueBox() const   { return { left + 42.0f, cy - 6.0f, 28.0f, 12.0f }; }

    float left, cy, cx;
};

juce::Font boldFont() { return juce::Font (fontHeight, juce::Font::bold); }

// Halves round away from zero, unlike juce::roundToInt.
juce::String wholeNumberText (double value) { return juce::String (std::lround (value)); }

void drawCaption (juce::Graphics& g, const juce::String& caption, juce::Rectangle<float> box)
{
    g.setFont (boldFont());
    g.setColour (textShadow);
    // The shadow copy is drawn first, half a pixel down and to the right, and the caption is drawn
    // over it.
    g.drawText (caption, box.translated (0.5f, 0.5f), juce::Justification::centredRight, false);
    g.setColour (captionColour);
    g.drawText (caption, box, juce::Justification::centredRight, false);
}

void drawGlow (juce::Graphics& g, float cx, float cy, float n)
{
    if (n <= glowThreshold)
        return;

    // Both discs' alpha scales with `n`; at n = 0.5 the outer disc's alpha is 0.075 and the
    // inner's 0.125.
    g.setColour (glowBlue.withAlpha (0.15f * n));
    g.fillEllipse (juce::Rectangle<float> (25.2f, 25.2f).withCentre ({ cx, cy }));
    g.setColour (glowBlue.withAlpha (0.25f * n));
    g.fillEllipse (juce::Rectangle<float> (19.6f, 19.6f).withCentre ({ cx, cy }));
}

void drawHead (juce::Graphics& g, float cx, float cy)
{
    g.setColour (juce::Colour (0x66000000));
    g.fillEllipse (cx - 6.0f, cy - 5.5f, 14.0f, 14.0f);

    // The recess darkens upwards while the head lightens to its upper left, so the head appears to
    // sit in a hollow.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1a1a1a), cx, cy - 7.0f,
                                             juce::Colour (0xff404040), cx, cy + 7.0f, false));
    g.fillEllipse (cx - 7.0f, cy - 7.0f, 14.0f, 14.0f);

    juce::ColourGradient head (juce::Colour (0xffa0a0a0), cx - 3.6f, cy - 4.8f,
                               juce::Colour (0xff505050), cx + 3.6f, cy + 4.8f, true);
    head.addColour (0.3, juce::Colour (0xff909090));
    head.addColour (0.6, juce::Colour (0xff707070));
    g.setGradientFill (head);
    g.fillEllipse (cx - 6.0f, cy - 6.0f, 12.0f, 12.0f);

    juce::Path highlight;
    highlight.addCentredArc (cx, cy, 4.8f, 4.8f, 0.0f, -2.5f, -0.5f, true);
    g.setColour (juce::Colour (0x66ffffff));
    g.strokePath (highlight, juce::PathStrokeType (1.5f));
}

void drawSlot (juce::Graphics& g, float cx, float cy, float n)
{
    // The saved state restores the transform when drawSlot returns, so the rim and the text drawn
    // afterwards are not rotated.
    const juce::Graphics::ScopedSaveState saved (g);
    // The slot turns n quarter turns about the screw centre: it is horizontal at the minimum, at
    // 45 degrees halfway and vertical at the maximum.
    g.addTransform (juce::AffineTransform::rotation (n * juce::MathConstants<float>::halfPi, cx, cy));

    g.setColour (juce::Colour (0x99000000));
    // There are three layers: a shadow 0.8 pixels lower, the dark slot itself, and a lighter lip
    // along its lower edge.
    g.fillRoundedRectangle (cx - 4.55f, cy - 0.46f, 9.1f, 2.52f, 1.008f);
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRoundedRectangle (cx - 4.55f, cy - 1.26f, 9.1f, 2.52f, 1.008f);
    g.setColour (juce::Colour (0xff303030));
    g.fillRoundedRectangle (cx - 3.55f, cy + 0.252f, 7.1f, 0.756f, 0.504f);
}

void drawRim (juce::Graphics& g, float cx, float cy)
{
    g.setColour (juce::Colour (0xff606060));
    g.drawEllipse (cx - 6.0f, cy - 6.0f, 12.0f, 12.0f, 0.5f);
}

void drawValue (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float n)
{
    const auto justification = juce::Justification::centredLeft;
    const bool active = n > glowThreshold;
    g.setFont (boldFont());

    if (active)
    {
        g.setColour (glowBlue.withAlpha (0.3f * n));
        // When active, two faint blue copies shifted half a pixel left and right make the digits
        // glow.
        g.drawText (text, area.translated (-0.5f, 0.0f), justification, false);
        g.drawText (text, area.translated (0.5f, 0.0f), justification, false);
    }

    g.setColour (textShadow);
    g.drawText (text, area.translated (0.5f, 0.5f), justification, false);
    g.setColour (active ? activeValueColour : idleValueColour);
    g.drawText (text, area, justification, false);
}
} // namespace

ScrewSlider::ScrewSlider()
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // No built-in text box is used because paint draws the value itself.
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 100.0, 1.0);
    setValue (0.0, juce::dontSendNotification);
    // Double-clicking the screw returns it to 0.
    setDoubleClickReturnValue (true, 0.0);

    valueEditor.setJustification (juce::Justification::centred);
    valueEditor.setFont (boldFont());
    valueEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff333333));
    valueEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    valueEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff666666));
    valueEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff888888));
    valueEditor.setInputRestrictions (maxTypedCharacters, "0123456789");
    valueEditor.addListener (this);
    // The editor is added as a hidden child and appears only through openEditor.
    addChildComponent (valueEditor);
}

ScrewSlider::~ScrewSlider()
{
    valueEditor.removeListener (this);
}

void ScrewSlider::paint (juce::Graphics& g)
{
    const Layout layout (getLocalBounds());
    // The share of the range: the value 25 on 0–100 gives 0.25.
    const auto n = (float) ((getValue() - getMinimum()) / (getMaximum() - getMinimum()));

    drawCaption (g, caption, layout.captionBox());
    drawGlow (g, layout.cx, layout.cy, n);
    drawHead (g, layout.cx, layout.cy);
    drawSlot (g, layout.cx, layout.cy, n);
    drawRim (g, layout.cx, layout.cy);

    if (! valueEditor.isVisible())
    {
        // The box is recorded only while the value is painted, so until the first paint it stays
        // empty and clicks cannot open the editor.
        valueTextArea = layout.valueBox();
        drawValue (g, wholeNumberText (getValue()), valueTextArea, n);
    }
}

void ScrewSlider::resized()
{
    juce::Slider::resized();
    const auto box = Layout (getLocalBounds()).valueBox();
    valueEditor.setBounds ((int) box.getX(), (int) box.getY(), (int) box.getWidth(), (int) box.getHeight());
}

void ScrewSlider::mouseDown (const juce::MouseEvent& e)
{
    // A click on the value text returns before Slider::mouseDown, so it opens the editor without
    // starting a drag.
    if (valueTextArea.contains (e.position))
    {
        openEditor();
        return;
    }

    // A click elsewhere commits the open editor first, then turns the screw as usual.
    if (valueEditor.isVisible())
        closeEditor (true);

    juce::Slider::mouseDown (e);
}

// Using the same rounding as paint keeps what screen readers announce identical to what is shown.
juce::String ScrewSlider::getTextFromValue (double value) { return wholeNumberText (value); }

void ScrewSlider::applyEditorValue()
{
    const auto text = valueEditor.getText();

    if (text.isEmpty())
        return;

    // Typed text is clamped to the range, so "250" sets 100. The synchronous notification lets
    // listeners hear the change before this returns.
    setValue (juce::jlimit (getMinimum(), getMaximum(), text.getDoubleValue()), juce::sendNotificationSync);
}

void ScrewSlider::textEditorReturnKeyPressed (juce::TextEditor&) { closeEditor (true); }
void ScrewSlider::textEditorEscapeKeyPressed (juce::TextEditor&) { closeEditor (false); }

void ScrewSlider::textEditorFocusLost (juce::TextEditor&)
{
    // Hiding the editor also takes its focus away; by then Return or Escape
    // has already decided whether the text counts.
    if (valueEditor.isVisible())
        closeEditor (true);
}

void ScrewSlider::openEditor()
{
    // The field starts with the shown value fully selected, so typing replaces it.
    valueEditor.setText (wholeNumberText (getValue()), false);
    valueEditor.setVisible (true);
    valueEditor.grabKeyboardFocus();
    valueEditor.selectAll();
    repaint();
}

void ScrewSlider::closeEditor (bool shouldApply)
{
    if (shouldApply)
        applyEditorValue();

    // Once the editor is hidden, paint draws the value again and refreshes valueTextArea.
    valueEditor.setVisible (false);
    repaint();
}
