// The editor without a mouse: keys sent through its window's peer, as the
// operating system sends them, with JUCE deciding which component gets each.
#include "AccessibilityTestSupport.h"
#include "CaseNames.h"
#include "EditorTestSupport.h"
#include "ParameterIDs.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace ids = ParameterIDs;
using juce::KeyPress;
using juce::ModifierKeys;

// Adds key and focus helpers to the editor fixture. Keys enter through the editor's peer, so JUCE
// routes them to the focused component as it would a real keystroke.
struct EditorForKeys : test::EditorOnWindow
{
    // Returns whether any component used the key; false means the key is left for the host.
    // Messages are dispatched afterwards because some key actions, such as a press on a button,
    // arrive as posted messages.
    bool press (int keyCode, ModifierKeys mods = {})
    {
        const bool used = editor->getPeer()->handleKeyPress (KeyPress (keyCode, mods, 0));
        test::dispatchPendingMessages();
        return used;
    }

    juce::Component* focused() const { return juce::Component::getCurrentlyFocusedComponent(); }

    // Empty while nothing has focus, so a comparison with any title then fails instead of
    // dereferencing null.
    juce::String focusedTitle() const { return focused() != nullptr ? focused()->getTitle() : juce::String(); }

    // Focuses the control titled `title`, found as a screen reader finds it.
    void focus (const char* title)
    {
        auto* h = test::handlerTitled (root(), title);
        ASSERT_NE (h, nullptr) << title;
        // The grab is not assumed to succeed; the assertion confirms that this very component now
        // holds the focus.
        h->getComponent().grabKeyboardFocus();
        ASSERT_EQ (focused(), &h->getComponent()) << title << " takes the focus";
    }
};

//==============================================================================
TEST (EditorKeyboard, OpensWithoutTakingTheFocusAndLeavesTheHostItsKeys)
{
    EditorForKeys f;
    // The editor must neither want focus nor hold it when it opens. Each key below, pressed with
    // nothing focused, must then go unused and must not draw focus into the editor. This includes
    // Ctrl+Tab, although a plain Tab would start focus traversal.
    ASSERT_FALSE (f.editor->getWantsKeyboardFocus());
    ASSERT_FALSE (f.editor->hasKeyboardFocus (true));

    const KeyPress hostKeys[] = {
        KeyPress (KeyPress::spaceKey), KeyPress (KeyPress::returnKey), KeyPress (KeyPress::upKey),
        KeyPress (KeyPress::homeKey),  KeyPress ('a'), KeyPress (KeyPress::tabKey, ModifierKeys::ctrlModifier, 0),
    };

    for (const auto& key : hostKeys)
    {
        EXPECT_FALSE (f.press (key.getKeyCode(), key.getModifiers())) << key.getTextDescription();
        EXPECT_FALSE (f.editor->hasKeyboardFocus (true)) << key.getTextDescription();
    }
}

// The documented order, at the state a new instance opens in: the A/B swap
// and the tempo sync choice are hidden, so Tab passes them by.
const char* const focusOrder[] = {
    "Preset", "Previous preset", "Next preset", "Save preset", "Delete preset", "A/B comparison", "Wear",
    "Tempo in BPM", "Host tempo", "Intelligent auto threshold", "Lookahead",
    "Clamp waveforms", "Waveform bars", "Glow", "Eco mode", "Compression curve", "Output curve", "Freeze display",
    "Threshold", "Auto threshold", "Hold input reading", "Hold gain reduction reading",
    "Ratio", "Attack", "Attack note value", "Attack dotted notes", "Attack triplet notes",
    "Hold", "Hold note value", "Hold dotted notes", "Hold triplet notes",
    "Release", "Release note value", "Release dotted notes", "Release triplet notes",
    "Knee", "Range", "Range extreme", "Makeup gain",
    "Force", "Force extreme", "Damping", "Damping extreme", "Release mode", "Tilt",
    "Bypass", "Auto gain", "Note grid", "Oversampling", "Physics mode", "Tempo sync assistant",
    "Sidechain high-pass", "Stability", "Safety", "Input gain", "Mix", "Output gain", "Tempo sync",
};

// One Tab per entry, starting from no focus, must land on each title in turn, and one more Tab
// wraps round to Preset. From there the first Shift+Tab reaches Tempo sync, and the last of the
// same number of presses is back at Preset. Inserting each title at the front therefore rebuilds
// the forward order.
TEST (EditorKeyboard, TabVisitsEveryControlOnceInReadingOrderAndShiftTabGoesBack)
{
    EditorForKeys f;
    std::vector<juce::String> forwards, backwards;

    for (size_t i = 0; i < std::size (focusOrder); ++i)
    {
        ASSERT_TRUE (f.press (KeyPress::tabKey));
        forwards.push_back (f.focusedTitle());
    }

    ASSERT_TRUE (f.press (KeyPress::tabKey));
    EXPECT_EQ (f.focusedTitle(), focusOrder[0]) << "Tab wraps round to the first control";

    for (size_t i = 0; i < std::size (focusOrder); ++i)
    {
        ASSERT_TRUE (f.press (KeyPress::tabKey, ModifierKeys::shiftModifier));
        backwards.insert (backwards.begin(), f.focusedTitle());
    }

    const std::vector<juce::String> expected (std::begin (focusOrder), std::end (focusOrder));
    EXPECT_EQ (forwards, expected);
    EXPECT_EQ (backwards, expected);
}

// With nothing focused, Shift+Tab starts from the end of the order rather than from the start.
TEST (EditorKeyboard, TheFirstShiftTabStartsAtTheLastControl)
{
    EditorForKeys f;
    ASSERT_TRUE (f.press (KeyPress::tabKey, ModifierKeys::shiftModifier));
    EXPECT_EQ (f.focusedTitle(), focusOrder[std::size (focusOrder) - 1]);
}

TEST (EditorKeyboard, TabSkipsControlsThatAreDisabledAndVisitsOnesShownLater)
{
    EditorForKeys f;
    f.set (ids::physicsMode, 0.0f); // Standard: no force or damping
    // The availability update is called directly, so Force and Damping are disabled before tabbing
    // begins.
    f.editor->updatePhysicsControlsAvailability();
    f.focus ("Range extreme");

    std::vector<juce::String> visited;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (f.press (KeyPress::tabKey));
        visited.push_back (f.focusedTitle());
    }

    // In the opening order, Force and Damping come after Makeup gain and Force extreme
    // respectively. With both disabled, Tab passes straight to the extreme switches.
    EXPECT_EQ (visited, (std::vector<juce::String> { "Makeup gain", "Force extreme", "Damping extreme" }));

    f.focus ("Tempo sync assistant");
    // Return presses the assistant, whose choice takes its place and the focus. That choice was
    // hidden in the opening order, and Tab now reaches its second option.
    ASSERT_TRUE (f.press (KeyPress::returnKey));
    EXPECT_EQ (f.focusedTitle(), "Normal tempo sync times") << "the choice takes the button's place";
    ASSERT_TRUE (f.press (KeyPress::tabKey));
    EXPECT_EQ (f.focusedTitle(), "Advanced tempo sync times");
}

//==============================================================================
// Each key on each kind of control, against the parameter it moves, from
// the defaults (time knobs on the 120 BPM note grid).

struct KeyCase
{
    const char* title;
    int keyCode;
    ModifierKeys mods;
    const char* parameterID;
    // Compared within 0.005, which covers the two-decimal time values: 15.63 for a 15.625 ms note,
    // 7.81 for a 7.8125 ms one.
    float expected;
};

constexpr auto shift = ModifierKeys::shiftModifier;

// Arrows move 1% of the travel and Page keys 10%, snapped to the step; Shift moves one fine step.
// Ratio spans 19, so from 2 Up gives 2.19, snapped to 2.2, and Page Up gives 3.9. Page Down clamps
// 0.1 to the minimum 1.0. Threshold spans 60 dB, so from -20 Up gives -19.4 and Page Down -26.
const KeyCase keyCases[] = {
    // A linear knob, 1 to 20 in steps of 0.1, at 2: a step is 1% of its travel.
    { "Ratio", KeyPress::upKey, {}, ids::ratio, 2.2f },
    { "Ratio", KeyPress::rightKey, {}, ids::ratio, 2.2f },
    { "Ratio", KeyPress::downKey, {}, ids::ratio, 1.8f },
    { "Ratio", KeyPress::leftKey, {}, ids::ratio, 1.8f },
    { "Ratio", KeyPress::upKey, shift, ids::ratio, 2.1f },
    { "Ratio", KeyPress::pageUpKey, {}, ids::ratio, 3.9f },
    { "Ratio", KeyPress::pageDownKey, {}, ids::ratio, 1.0f },
    { "Ratio", KeyPress::homeKey, {}, ids::ratio, 1.0f },
    { "Ratio", KeyPress::endKey, {}, ids::ratio, 20.0f },
    // The threshold fader, -60 to 0 dB, at -20.
    { "Threshold", KeyPress::upKey, {}, ids::threshold, -19.4f },
    { "Threshold", KeyPress::downKey, shift, ids::threshold, -20.1f },
    { "Threshold", KeyPress::pageDownKey, {}, ids::threshold, -26.0f },
    // A screw, 0 to 100 in whole steps: a fine step still moves it by one.
    { "Stability", KeyPress::upKey, {}, ids::stability, 1.0f },
    { "Stability", KeyPress::upKey, shift, ids::stability, 1.0f },
    { "Stability", KeyPress::pageUpKey, {}, ids::stability, 10.0f },
    { "Stability", KeyPress::endKey, {}, ids::stability, 100.0f },
    // A time knob on the note grid steps from note to note, from 10 ms.
    { "Attack", KeyPress::upKey, {}, ids::attack, 15.63f },
    { "Attack", KeyPress::downKey, {}, ids::attack, 7.81f },
    { "Attack", KeyPress::pageUpKey, {}, ids::attack, 15.63f },
    { "Attack", KeyPress::homeKey, {}, ids::attack, 0.1f },
    // Switches of every kind.
    { "Bypass", KeyPress::spaceKey, {}, ids::bypass, 1.0f },
    { "Bypass", KeyPress::returnKey, {}, ids::bypass, 1.0f },
    { "Range extreme", KeyPress::spaceKey, {}, ids::rangeExtreme, 1.0f },
    { "Tempo sync", KeyPress::spaceKey, {}, ids::bpmSync, 1.0f },
    { "Clamp waveforms", KeyPress::returnKey, {}, ids::clampWaveforms, 0.0f },
    { "Lookahead", KeyPress::spaceKey, {}, ids::lookahead, 1.0f },
    // The physics mode list, at F=ma Medium.
    { "Physics mode", KeyPress::downKey, {}, ids::physicsMode, 3.0f },
    { "Physics mode", KeyPress::upKey, {}, ids::physicsMode, 1.0f },
};

class KeyOnControl : public ::testing::TestWithParam<KeyCase> {};

TEST_P (KeyOnControl, MovesItsParameter)
{
    EditorForKeys f;
    const auto& c = GetParam();
    f.focus (c.title);
    // The expected value must differ from the default, so a key the control ignored cannot pass.
    ASSERT_NE (f.value (c.parameterID), c.expected);

    EXPECT_TRUE (f.press (c.keyCode, c.mods));
    EXPECT_NEAR (f.value (c.parameterID), c.expected, 0.005f);
}

INSTANTIATE_TEST_SUITE_P (Table, KeyOnControl, ::testing::ValuesIn (keyCases),
                          [] (const auto& testCase)
                          {
                              const auto& c = testCase.param;
                              // Titles repeat across rows, so the key's text description,
                              // modifiers included, is appended; caseName cleans both parts for
                              // gtest.
                              const auto key = KeyPress (c.keyCode, c.mods, 0).getTextDescription();
                              return test::caseName (c.title, "_", key.toStdString());
                          });

TEST (EditorKeyboard, KeysWithCtrlOrAltOnAKnobStayWithTheHost)
{
    EditorForKeys f;
    f.focus ("Ratio");

    for (const auto mods : { ModifierKeys::ctrlModifier, ModifierKeys::altModifier })
    {
        // Arrows held with Ctrl or Alt must go unused, returning false so the host keeps them.
        // Ratio stays at its default of 2.
        EXPECT_FALSE (f.press (KeyPress::upKey, mods));
        EXPECT_FLOAT_EQ (f.value (ids::ratio), 2.0f);
    }
}

//==============================================================================
// The note value pop-up by keyboard.

TEST (EditorKeyboard, NotePopUpArrowsChooseReturnAppliesAndTheFocusGoesBack)
{
    EditorForKeys f;
    f.focus ("Hold note value");
    // Space on the note value button opens the pop-up, which must take the focus into itself.
    ASSERT_TRUE (f.press (KeyPress::spaceKey));
    ASSERT_NE (f.editor->noteValueSelector, nullptr);
    ASSERT_TRUE (f.editor->noteValueSelector->isParentOf (f.focused())) << "the pop-up takes the focus";

    // The sixth entry, a 1/16 note: 125 ms at 120 BPM.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (f.press (KeyPress::downKey));
    // Return applies the highlighted entry and closes the pop-up. Hold becomes 125 ms, a sixteenth
    // of the 2000 ms bar at 120 BPM, and the focus returns to the button that opened it.
    ASSERT_TRUE (f.press (KeyPress::returnKey));

    EXPECT_EQ (f.editor->noteValueSelector, nullptr);
    EXPECT_FLOAT_EQ (f.value (ids::hold), 125.0f);
    EXPECT_EQ (f.focusedTitle(), "Hold note value");
}

TEST (EditorKeyboard, EscapeClosesTheNotePopUpUnchangedAndTheFocusGoesBack)
{
    EditorForKeys f;
    f.focus ("Release note value");
    // Return opens the pop-up as Space does. The Down press moves the highlight, but Escape must
    // close the pop-up without applying it, so Release keeps its default of 100 ms.
    ASSERT_TRUE (f.press (KeyPress::returnKey));
    ASSERT_NE (f.editor->noteValueSelector, nullptr);
    ASSERT_TRUE (f.press (KeyPress::downKey));

    ASSERT_TRUE (f.press (KeyPress::escapeKey));
    EXPECT_EQ (f.editor->noteValueSelector, nullptr);
    EXPECT_FLOAT_EQ (f.value (ids::release), 100.0f);
    EXPECT_EQ (f.focusedTitle(), "Release note value");
}

//==============================================================================
TEST (EditorKeyboard, TheFocusRingSurroundsTheFocusedControlAndGoesWithTheFocus)
{
    EditorForKeys f;
    ASSERT_FALSE (f.editor->focusRing.isVisible()) << "nothing is focused when the editor opens";

    ASSERT_TRUE (f.press (KeyPress::tabKey));
    ASSERT_NE (f.focused(), nullptr);
    EXPECT_TRUE (f.editor->focusRing.isVisible());
    EXPECT_TRUE (f.editor->focusRing.getBounds().contains (f.focused()->getBounds()));
    // The ring must contain the control but not the control's bounds grown by gap + 1. This holds
    // it within FocusRing::gap of the control on at least one side.
    EXPECT_FALSE (f.editor->focusRing.getBounds().contains (f.focused()->getBounds().expanded (FocusRing::gap + 1)))
        << "the ring hugs the control";

    // Focus changes may be reported through posted messages, so these are dispatched before
    // checking that the ring is hidden again.
    f.focused()->giveAwayKeyboardFocus();
    test::dispatchPendingMessages();
    EXPECT_FALSE (f.editor->focusRing.isVisible());
}
} // namespace
