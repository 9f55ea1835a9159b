/*
 * Tests the screw-shaped slider and button by rendering them with test::snapshotOf and checking
 * pixels at fixed points, and by driving them through a test::DesktopWindow with clicks, key
 * presses and typed text. The slider tests cover how the slot turns with the value, the blue glow
 * and number tint, where the caption is drawn, every way an inline number edit can end, and the
 * reset gestures. The button tests cover the glow in each lit and hover state, and check that a
 * click leaves `lit` unchanged. Every pixel coordinate assumes the 70 x 18 trim size, or 40 x 40
 * for the button.
 */
#include "../CaseNames.h"
#include "LookTestImages.h"
#include "ScrewButton.h"
#include "ScrewSlider.h"
#include "WidgetEvents.h"

#include <gtest/gtest.h>

namespace
{
// The editor's trim size: the 70-pixel band fills it, so the screw sits at
// (32, 9) and the number in (42, 3, 28, 12).
constexpr int trimWidth = 70;
constexpr int trimHeight = 18;
// Clicked both for the reset gestures and to end a number edit by clicking away from the number.
const juce::Point<float> screwCentre { 32.0f, 9.0f };
// Lies inside the number's box (x 42 to 70, y 3 to 15), so a click here opens the value editor.
const juce::Point<float> numberPosition { 50.0f, 9.0f };

// Only red against green and green against blue are compared, so red and blue may differ by up to
// twice the tolerance: (10, 16, 22) passes with the default 6.
bool isGrey (juce::Colour c, int tolerance = 6)
{
    return std::abs (c.getRed() - c.getGreen()) <= tolerance && std::abs (c.getGreen() - c.getBlue()) <= tolerance;
}

// The most blue-tinted ink of the number: blue minus red over its area,
// right of where the screw's glow ends.
int strongestBlueCast (const juce::Image& image)
{
    // Starts at int's minimum and stays there when no pixel in the area is more than half opaque;
    // the editing test relies on this value to show that no number was drawn.
    int strongest = std::numeric_limits<int>::min();

    // Rows 3 to 14 and columns 45 to 69 cover the number's box; the alpha above 0x80 skips the
    // transparent background and faint anti-aliased edges.
    for (int y = 3; y < 15; ++y)
        for (int x = 45; x < trimWidth; ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 0x80)
                strongest = std::max (strongest, c.getBlue() - c.getRed());

    return strongest;
}

// One point should fall in the near-black slot and one on the grey head; the two cases swap these
// points, because a quarter turn moves the slot from (28, 8) to (32, 5).
struct SlotCase
{
    double value;
    juce::Point<int> inSlot, onHead;
};

class ScrewSliderDrawing : public ::testing::TestWithParam<SlotCase>
{
};

// The slot is horizontal at 0 and a quarter turn round at 100.
TEST_P (ScrewSliderDrawing, SlotTurnsWithTheValue)
{
    const auto [value, inSlot, onHead] = GetParam();
    ScrewSlider slider;
    slider.setSize (trimWidth, trimHeight);
    slider.setValue (value);
    const auto image = test::snapshotOf (slider);

    // An exact colour match, so any change to the slot colour or its anti-aliasing at this pixel
    // fails the test.
    EXPECT_EQ (image.getPixelAt (inSlot.x, inSlot.y), juce::Colour (0xff0a0a0a));
    EXPECT_TRUE (isGrey (image.getPixelAt (onHead.x, onHead.y), 2));
    // Brighter than 0x50 in red, so the point is on the lit head and not on the dark slot or the
    // background.
    EXPECT_GT (image.getPixelAt (onHead.x, onHead.y).getRed(), 0x50);
}

INSTANTIATE_TEST_SUITE_P (Values, ScrewSliderDrawing,
                          ::testing::Values (SlotCase { 0.0, { 28, 8 }, { 32, 5 } },
                                             SlotCase { 100.0, { 32, 5 }, { 28, 8 } }),
                          [] (const auto& c) { return test::caseName ("Value", c.param.value); });

TEST (ScrewSlider, GlowsBlueWithTheValueAndGreysTheNumberAtZero)
{
    ScrewSlider slider;
    slider.setSize (trimWidth, trimHeight);

    const auto off = test::snapshotOf (slider);
    // (32, 0) is the top edge straight above the screw centre and outside the head, so only the
    // glow can colour it.
    EXPECT_EQ (off.getPixelAt (32, 0).getAlpha(), 0) << "no glow at 0";
    // At value 0 no pixel of the number may have blue more than 2 above red.
    EXPECT_LE (strongestBlueCast (off), 2) << "grey number at 0";

    slider.setValue (50.0);
    const auto half = test::snapshotOf (slider);
    slider.setValue (100.0);
    const auto full = test::snapshotOf (slider);

    const auto halfGlow = half.getPixelAt (32, 0);
    const auto fullGlow = full.getPixelAt (32, 0);
    EXPECT_GT (halfGlow.getAlpha(), 0);
    // The glow must strengthen with the value: more alpha at 100 than at 50.
    EXPECT_GT (fullGlow.getAlpha(), halfGlow.getAlpha());
    // At full value the glow is close to pure blue: blue above 0xf0 and red below 0x10.
    EXPECT_GT (fullGlow.getBlue(), 0xf0);
    EXPECT_LT (fullGlow.getRed(), 0x10);
    EXPECT_GT (strongestBlueCast (full), 0x10) << "blue-white number above 0";
}

TEST (ScrewSlider, DrawsTheCaptionLeftOfTheScrew)
{
    ScrewSlider slider;
    slider.setSize (trimWidth, trimHeight);
    // The caption is cleared before the first snapshot, so the baseline has no caption whatever
    // the default is.
    const auto withoutCaption = [&] { slider.caption = {}; return test::snapshotOf (slider); }();
    slider.caption = "HPF";
    const auto withCaption = test::snapshotOf (slider);

    // Compares the two snapshots over columns fromX to toX - 1 in every row, returning at the
    // first pixel that differs.
    const auto differs = [&] (int fromX, int toX)
    {
        for (int y = 0; y < trimHeight; ++y)
            for (int x = fromX; x < toX; ++x)
                if (withCaption.getPixelAt (x, y) != withoutCaption.getPixelAt (x, y))
                    return true;
        return false;
    };

    // The caption must change something in columns 0 to 22 and nothing from 23 to the right edge,
    // so it stays clear of the screw at x = 32.
    EXPECT_TRUE (differs (0, 23));
    EXPECT_FALSE (differs (23, trimWidth));
}

// Typing into the number: each row types some keys after clicking the number
// and then ends the edit in one way.
enum class Ending { returnKey, escapeKey, focusElsewhere, clickOnScrew };

struct EditCase
{
    const char* name;
    juce::String keys;
    // The edit starts with all the text selected, so typing already replaces it; a backspace is
    // needed only to leave the editor empty.
    bool clearFirst;
    Ending ending;
    double expected;
};

class ScrewSliderEditing : public ::testing::TestWithParam<EditCase>
{
protected:
    // The container is 30 pixels wider than the slider so that `elsewhere` can sit to its right as
    // a place for keyboard focus to go.
    ScrewSliderEditing()
    {
        container.setSize (trimWidth + 30, trimHeight);
        container.addAndMakeVisible (slider);
        container.addAndMakeVisible (elsewhere);
        slider.setBounds (0, 0, trimWidth, trimHeight);
        elsewhere.setBounds (trimWidth, 0, 30, trimHeight);
        // The value is set without a notification, so `changes` counts only what the edit does.
        slider.setValue (40.0, juce::dontSendNotification);
        slider.onValueChange = [this] { ++changes; };
    }

    // Takes the slider's first child to be the value editor; the cast result is dereferenced
    // without a check.
    juce::TextEditor& valueEditor() { return *dynamic_cast<juce::TextEditor*> (slider.getChildComponent (0)); }

    juce::Component container;
    ScrewSlider slider;
    juce::TextEditor elsewhere;
    int changes = 0;
};

TEST_P (ScrewSliderEditing, EndsTheEdit)
{
    const auto& edit = GetParam();
    test::DesktopWindow window (container);
    test::snapshotOf (container); // the number's place is known once drawn

    // Clicking the number must open the editor with keyboard focus and show "40" fully selected
    // (range 0 to 2), so typed keys replace it.
    window.click (numberPosition);
    ASSERT_TRUE (valueEditor().isVisible());
    ASSERT_TRUE (valueEditor().hasKeyboardFocus (false));
    EXPECT_EQ (valueEditor().getText(), "40");
    EXPECT_EQ (valueEditor().getHighlightedRegion(), juce::Range<int> (0, 2));

    if (edit.clearFirst)
        window.pressKey (juce::KeyPress::backspaceKey);

    window.type (edit.keys);

    switch (edit.ending)
    {
        case Ending::returnKey:      window.pressKey (juce::KeyPress::returnKey); break;
        case Ending::escapeKey:      window.pressKey (juce::KeyPress::escapeKey); break;
        // The focus change is handled through the message queue, so pending messages are delivered
        // before the checks below.
        case Ending::focusElsewhere: elsewhere.grabKeyboardFocus(); test::deliverPendingMessages(); break;
        case Ending::clickOnScrew:   window.click (screwCentre); break;
    }

    EXPECT_FALSE (valueEditor().isVisible());
    EXPECT_EQ (slider.getValue(), edit.expected);
    // An edit that keeps 40 must send no change; any other result must send exactly one.
    EXPECT_EQ (changes, edit.expected == 40.0 ? 0 : 1);
}

// "1x2" becomes 12 because the x is not typed, "00056" keeps four digits, so "0005" gives 5, and
// 250 is clamped to the 100 maximum.
INSTANTIATE_TEST_SUITE_P (
    Edits, ScrewSliderEditing,
    ::testing::Values (EditCase { "ReturnClampsToMaximum", "250", false, Ending::returnKey, 100.0 },
                       EditCase { "ReturnApplies", "7", false, Ending::returnKey, 7.0 },
                       EditCase { "OnlyDigitsAreTyped", "1x2", false, Ending::returnKey, 12.0 },
                       EditCase { "AtMostFourDigits", "00056", false, Ending::returnKey, 5.0 },
                       EditCase { "EscapeKeepsTheValue", "7", false, Ending::escapeKey, 40.0 },
                       EditCase { "FocusLossApplies", "30", false, Ending::focusElsewhere, 30.0 },
                       EditCase { "EmptyTextOnFocusLossKeepsTheValue", "", true, Ending::focusElsewhere, 40.0 },
                       EditCase { "ClickElsewhereApplies", "30", false, Ending::clickOnScrew, 30.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (ScrewSlider, LeavesOutTheNumberWhileEditing)
{
    ScrewSlider slider;
    slider.setSize (trimWidth, trimHeight);
    slider.setValue (100.0);
    test::DesktopWindow window (slider);

    // The slider's own drawing, without the editor's.
    const auto ownDrawing = [&slider]
    {
        juce::Image image (juce::Image::ARGB, trimWidth, trimHeight, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        slider.paint (g);
        return image;
    };

    EXPECT_GT (strongestBlueCast (ownDrawing()), 0x10);
    window.click (numberPosition);
    ASSERT_TRUE (slider.getChildComponent (0)->isVisible());
    // While the editor is open the slider paints no opaque pixel in the number's area, so the
    // sentinel minimum comes back.
    EXPECT_EQ (strongestBlueCast (ownDrawing()), std::numeric_limits<int>::min());
}

struct ResetCase
{
    const char* name;
    bool doubleClick;
    juce::ModifierKeys modifiers;
};

class ScrewSliderReset : public ::testing::TestWithParam<ResetCase>
{
};

TEST_P (ScrewSliderReset, ReturnsToZero)
{
    const auto& reset = GetParam();
    ScrewSlider slider;
    slider.setSize (trimWidth, trimHeight);
    // Starts from 60 so that a reset to 0 can be seen.
    slider.setValue (60.0);
    test::DesktopWindow window (slider);
    // Drawn once before clicking, as in the editing test, so that the layout is known when the
    // screw is clicked.
    test::snapshotOf (slider);

    if (reset.doubleClick)
        window.doubleClick (screwCentre);
    else
        window.click (screwCentre, reset.modifiers);

    EXPECT_EQ (slider.getValue(), 0.0);
}

INSTANTIATE_TEST_SUITE_P (Gestures, ScrewSliderReset,
                          ::testing::Values (ResetCase { "DoubleClick", true, {} },
                                             ResetCase { "AltClick", false, juce::ModifierKeys::altModifier }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// ScrewButton in its editor size: 40 x 40, centre (20, 20).
struct ScrewButtonCase
{
    const char* name;
    // greyHead is the expected result of isGrey for the head's centre pixel.
    bool lit, hovered, greyHead;
    juce::Colour outerGlow;  // (37, 20): only the widest lit glow reaches it
    juce::Colour innerRing;  // (28, 20): the hover circle or lit glows, outside the recess
};

class ScrewButtonDrawing : public ::testing::TestWithParam<ScrewButtonCase>
{
};

TEST_P (ScrewButtonDrawing, GlowsOnlyWhereItShould)
{
    const auto& state = GetParam();
    ScrewButton button;
    button.setSize (40, 40);
    button.lit = state.lit;
    // Hover is set directly through setState, with no mouse movement.
    button.setState (state.hovered ? juce::Button::buttonOver : juce::Button::buttonNormal);
    const auto image = test::snapshotOf (button);

    // Alpha must be within 2; when the expected alpha is 0 the colour channels are not compared,
    // otherwise each channel must be within 3.
    const auto near = [] (juce::Colour actual, juce::Colour expected)
    {
        return std::abs (actual.getAlpha() - expected.getAlpha()) <= 2
               && (expected.getAlpha() == 0
                   || (std::abs (actual.getRed() - expected.getRed()) <= 3
                       && std::abs (actual.getGreen() - expected.getGreen()) <= 3
                       && std::abs (actual.getBlue() - expected.getBlue()) <= 3));
    };

    EXPECT_TRUE (near (image.getPixelAt (37, 20), state.outerGlow)) << image.getPixelAt (37, 20).toDisplayString (true);
    EXPECT_TRUE (near (image.getPixelAt (28, 20), state.innerRing)) << image.getPixelAt (28, 20).toDisplayString (true);

    const auto head = image.getPixelAt (20, 20);
    // A lit head has red more than 0x60 above green; an unlit head must not.
    EXPECT_EQ (head.getRed() > head.getGreen() + 0x60, state.lit) << "red head when lit";
    EXPECT_EQ (isGrey (head), state.greyHead) << "grey head when unlit, unless the hover tint covers it";
}

// Over one another: 0x26ff0000, then 0x40ff3300 and 0x59ff4400 inside radius 15.4.
const auto litInnerRing = juce::Colour (0x26ff0000).overlaidWith (juce::Colour (0x40ff3300))
                                                   .overlaidWith (juce::Colour (0x59ff4400));

// LitIgnoresHover expects the same pixels as Lit, and UnlitHovered expects the hover tint both on
// the ring and over the head.
INSTANTIATE_TEST_SUITE_P (
    States, ScrewButtonDrawing,
    ::testing::Values (ScrewButtonCase { "Unlit", false, false, true, juce::Colour(), juce::Colour() },
                       ScrewButtonCase { "UnlitHovered", false, true, false, juce::Colour(), juce::Colour (0x26ff6600) },
                       ScrewButtonCase { "Lit", true, false, false, juce::Colour (0x26ff0000), litInnerRing },
                       ScrewButtonCase { "LitIgnoresHover", true, true, false, juce::Colour (0x26ff0000), litInnerRing }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// A real click fires onClick exactly once but leaves `lit` false, so the owner has to set it; the
// name and non-opaque flag are checked as well.
TEST (ScrewButton, ClickingLeavesLitToTheOwner)
{
    ScrewButton button;
    button.setSize (40, 40);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    test::DesktopWindow window (button);

    window.click ({ 20.0f, 20.0f });

    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (button.lit);
    EXPECT_EQ (button.getName(), "ScrewButton");
    EXPECT_FALSE (button.isOpaque());
}
} // namespace
