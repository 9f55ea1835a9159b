/*
 * A pop-up that lists straight note lengths as buttons, each labelled with its length in
 * milliseconds at the current tempo, and reports the chosen duration through the callback given to
 * the constructor. The constructor builds one button per note value in the same order, so a
 * button's index in noteButtons is also its index in noteValues; clicks and arrow keys rely on
 * that match. updateButtonTexts turns beats into milliseconds with durationMs and has to run again
 * whenever bpm changes. Escape calls onDismiss when it is set.
 */
#include "NoteValueSelector.h"

#include <algorithm>

namespace
{
constexpr float msPerMinute = 60000.0f;

constexpr int buttonWidth = 180;
constexpr int buttonHeight = 28;
constexpr int buttonInset = 8;
constexpr int firstButtonY = 55;
constexpr int buttonPitch = 24;
constexpr int buttonRowHeight = 22;

constexpr float cornerSize = 8.0f;
constexpr float innerCornerSize = 7.0f;
constexpr float headerCornerSize = 5.0f;
constexpr float shadowOffset = 3.0f;
constexpr float headerInset = 4.0f;
constexpr float headerMaxHeight = 45.0f;
constexpr float titleFontHeight = 13.0f;
constexpr float tempoFontHeight = 10.0f;
constexpr float separatorY = 48.0f;

const juce::Colour buttonColour { 0xff3a4a5a };
const juce::Colour buttonOnColour { 0xff4a6a8a };
const juce::Colour buttonTextColour { 0xffc0d8f0 };

const juce::Colour shadowColour { 0x80000000 };
const juce::Colour bodyTop { 0xff2a3a4a }, bodyMiddle { 0xff253545 }, bodyBottom { 0xff1a2530 };
const juce::Colour innerEdgeColour { 0x30ffffff };
const juce::Colour outerEdgeColour { 0xff0a1520 };
const juce::Colour headerTop { 0xff354555 }, headerBottom { 0xff253545 };
const juce::Colour titleColour { 0xffc0d8f0 };
const juce::Colour tempoColour { 0xffdc143c };
const juce::Colour separatorColour { 0x40ffffff };

// beats counts quarter notes: 1/4 is 1 beat and 1/1 is 4.
const std::vector<NoteValueSelector::NoteValue> straightNotes {
    { "1/512", 0.0078125f }, { "1/256", 0.015625f }, { "1/128", 0.03125f }, { "1/64", 0.0625f },
    { "1/32", 0.125f },      { "1/16", 0.25f },      { "1/8", 0.5f },       { "1/4", 1.0f },
    { "1/2", 2.0f },         { "1/1", 4.0f },
};
} // namespace

// The buttons are made before updateButtonTexts and setSize, so the texts and the layout reach all
// of them; setSize calls resized when the size changes.
NoteValueSelector::NoteValueSelector (std::function<void (float)> callback)
    : onNoteSelected (std::move (callback)), noteValues (straightNotes)
{
    for (size_t i = 0; i < noteValues.size(); ++i)
    {
        auto button = std::make_unique<juce::TextButton>();
        button->setSize (buttonWidth, buttonHeight);
        button->addListener (this);
        button->setColour (juce::TextButton::buttonColourId, buttonColour);
        button->setColour (juce::TextButton::buttonOnColourId, buttonOnColour);
        button->setColour (juce::TextButton::textColourOffId, buttonTextColour);
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        addAndMakeVisible (*button);
        noteButtons.push_back (std::move (button));
    }

    updateButtonTexts();
    setSize (width, height);

    // Tab stays among the notes while the pop-up is open.
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

// Listeners are removed while the buttons still exist; the buttons themselves are destroyed with
// noteButtons after this body runs.
NoteValueSelector::~NoteValueSelector()
{
    for (auto& button : noteButtons)
        button->removeListener (this);
}

float NoteValueSelector::durationMs (size_t index) const
{
    // E.g. at 120 bpm, 1/8 (0.5 beats) gives 60000 / 120 * 0.5 = 250 ms. index must be within
    // noteValues.
    return msPerMinute / bpm * noteValues[index].beats;
}

void NoteValueSelector::updateButtonTexts()
{
    // Texts are set only when they change, so repeated calls at an unchanged tempo repaint
    // nothing. A 250 ms eighth note reads 1/8 - 250.0 ms.
    for (size_t i = 0; i < noteValues.size() && i < noteButtons.size(); ++i)
    {
        const auto text = noteValues[i].name + " - " + juce::String (durationMs (i), 1) + " ms";

        if (noteButtons[i]->getButtonText() != text)
        {
            noteButtons[i]->setButtonText (text);
            noteButtons[i]->repaint();
        }
    }
}

void NoteValueSelector::resized()
{
    // Row i sits at y = 55 + 24i, 22 px tall and inset 8 px on each side; the tenth row ends at 55
    // + 216 + 22 = 293.
    for (size_t i = 0; i < noteButtons.size(); ++i)
        noteButtons[i]->setBounds (buttonInset, firstButtonY + buttonPitch * (int) i, getWidth() - 2 * buttonInset,
                                   buttonRowHeight);
}

void NoteValueSelector::buttonClicked (juce::Button* button)
{
    // The clicked button's index in noteButtons is its note index. A button not in the list, or a
    // missing callback, does nothing.
    const auto found = std::find_if (noteButtons.begin(), noteButtons.end(),
                                     [button] (const auto& b) { return b.get() == button; });

    if (found == noteButtons.end() || onNoteSelected == nullptr)
        return;

    onNoteSelected (durationMs ((size_t) std::distance (noteButtons.begin(), found)));
}

bool NoteValueSelector::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // Escape is consumed even when no onDismiss is set.
        if (onDismiss != nullptr)
            onDismiss();
        return true;
    }

    const bool earlier = key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::leftKey);
    const bool later = key.isKeyCode (juce::KeyPress::downKey) || key.isKeyCode (juce::KeyPress::rightKey);

    if (! earlier && ! later)
        return false;

    // With no button focused, focusedNote gives -1. Down then focuses the first button (index 0),
    // and up is clamped to it as well. Clamping also stops at the last button.
    focusNote (focusedNote() + (later ? 1 : -1));
    return true;
}

void NoteValueSelector::focusNote (int index)
{
    if (noteButtons.empty())
        return;

    noteButtons[(size_t) juce::jlimit (0, (int) noteButtons.size() - 1, index)]->grabKeyboardFocus();
}

int NoteValueSelector::focusedNote() const
{
    // hasKeyboardFocus (false) matches only the button itself, not its children.
    for (size_t i = 0; i < noteButtons.size(); ++i)
        if (noteButtons[i]->hasKeyboardFocus (false))
            return (int) i;
    return -1;
}

void NoteValueSelector::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (shadowColour);
    g.fillRoundedRectangle (shadowOffset, shadowOffset, w, h, cornerSize);

    juce::ColourGradient body (bodyTop, 0.0f, 0.0f, bodyBottom, 0.0f, h, false);
    body.addColour (0.5, bodyMiddle);
    g.setGradientFill (body);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);

    g.setColour (innerEdgeColour);
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, innerCornerSize, 1.0f);
    g.setColour (outerEdgeColour);
    g.drawRoundedRectangle (0.0f, 0.0f, w, h, cornerSize, 2.0f);

    // The header is 8 px shorter than the panel's top 45 px, e.g. 37 px for any panel at least 45
    // px tall.
    const float headerHeight = juce::jmin (h, headerMaxHeight) - 2.0f * headerInset;
    g.setGradientFill (juce::ColourGradient (headerTop, headerInset, headerInset, headerBottom, headerInset,
                                             headerInset + headerHeight, false));
    g.fillRoundedRectangle (headerInset, headerInset, w - 2.0f * headerInset, headerHeight, headerCornerSize);

    // The title is drawn twice, with a shadow copy 1 px down and to the right drawn first.
    g.setFont (juce::Font (titleFontHeight, juce::Font::bold));
    g.setColour (shadowColour);
    g.drawText ("NOTE VALUE", juce::Rectangle<float> (headerInset + 1.0f, headerInset + 1.0f, w - 8.0f, headerHeight),
                juce::Justification::centred, true);
    g.setColour (titleColour);
    g.drawText ("NOTE VALUE", juce::Rectangle<float> (headerInset, headerInset, w - 8.0f, headerHeight),
                juce::Justification::centred, true);

    g.setFont (juce::Font (tempoFontHeight, juce::Font::bold));
    g.setColour (tempoColour);
    // Shows the tempo with one decimal, e.g. BPM: 120.0.
    g.drawText ("BPM: " + juce::String (bpm, 1), juce::Rectangle<float> (10.0f, 28.0f, w - 20.0f, 14.0f),
                juce::Justification::centred, true);

    g.setColour (separatorColour);
    g.drawLine (10.0f, separatorY, w - 10.0f, separatorY, 0.5f);
}
