/*
 * Tests CustomSlider's note-grid snapping and its click handling on a rotary knob that spans 0 to
 * 1000 ms and sits in a desktop window. The SnappingKnob fixture sets the style, range and size,
 * counts value-change notifications, and turns a target in ms into a pixel drag through
 * msPerPixel. Parameterised suites cover drag snapping with the dotted and triplet flags,
 * reSnapToGrid, stepAlongGrid, the alt-click value, and how a double-click is routed to the centre
 * or ring callback, a value reset, or the bypass parameter. Note lengths follow gridBpm: at 120
 * BPM a beat is 500 ms, and the shortest note is 500 / 128 = 3.90625 ms.
 */
#include "CustomSlider.h"
#include "WidgetEvents.h"

#include "../../plugin/ParameterIDs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{
// A 100 x 100 knob over 0...1000 ms: the rotary drag moves the value by
// 1000 / 250 = 4 ms per pixel, so a drag of 65 pixels from 0 lands on 260 ms
// before any snapping. Its cap is centred at (50, 42) with radius 9; the ring
// reaches out to 17.5.
constexpr int knobSize = 100;
// dragTo depends on this matching the knob's real drag speed; if the range or the drag sensitivity
// changes, every drag lands on a different value.
constexpr double msPerPixel = 4.0;
// Every drag starts here and alt-clicks land here; the point is 8 pixels below the cap's centre,
// so it is still inside the cap's radius of 9.
const juce::Point<float> knobMiddle { 50.0f, 50.0f };

class SnappingKnob : public ::testing::Test
{
protected:
    SnappingKnob()
    {
        // This style lets a horizontal drag change the value; with no text box, the knob fills the
        // whole 100 x 100 area.
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob.setRange (0.0, 1000.0);
        knob.setSize (knobSize, knobSize);
        // Counts every value-change notification, including those caused by drags.
        knob.onValueChange = [this] { ++changes; };
    }

    // Drags right from the middle by the pixels that make `unsnapped` ms.
    void dragTo (double unsnapped, double from = 0.0)
    {
        knob.setValue (from, juce::dontSendNotification);
        window.drag (knobMiddle, knobMiddle.translated ((float) ((unsnapped - from) / msPerPixel), 0.0f));
    }

    CustomSlider knob;
    // Declared after `knob` so the window is built around a slider that already exists and is
    // destroyed before it.
    test::DesktopWindow window { knob };
    int changes = 0;
};

struct SnapCase
{
    const char* name;
    double dragged;
    bool dotted, triplet;
    double expected;
};

class DragSnapping : public SnappingKnob, public ::testing::WithParamInterface<SnapCase>
{
};

// At 120 BPM a beat is 500 ms.
TEST_P (DragSnapping, LandsOnTheNearestNote)
{
    const auto& snap = GetParam();
    knob.snapToNoteGrid = true;
    knob.dottedNotes = snap.dotted;
    knob.tripletNotes = snap.triplet;

    dragTo (snap.dragged);

    EXPECT_NEAR (knob.getValue(), snap.expected, 1e-3);
}

// With plain notes only, 260 snaps to the half beat of 250; dotted notes are 1.5 times a plain
// note, and triplet notes are two thirds of one.
INSTANTIATE_TEST_SUITE_P (
    At120Bpm, DragSnapping,
    ::testing::Values (SnapCase { "HalfBeat", 260.0, false, false, 250.0 },
                       // dotted notes only: 187.5 ms is nearer than 375 ms
                       SnapCase { "DottedQuarterBeat", 260.0, true, false, 187.5 },
                       // triplet notes only: 333 ms is nearer than 167 ms
                       SnapCase { "TripletOfOneBeat", 260.0, false, true, 1000.0 / 3.0 },
                       SnapCase { "BothFlagsCancel", 260.0, true, true, 250.0 },
                       // the triplet of one beat (333 ms) is nearer, but plain notes only compete
                       SnapCase { "PlainNotesOnlyBelow", 300.0, false, false, 250.0 },
                       // the dotted half beat (375 ms) is nearer, but plain notes only compete
                       SnapCase { "PlainNotesOnlyAbove", 380.0, false, false, 500.0 },
                       SnapCase { "LongestNote", 1000.0, false, false, 1000.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (SnappingKnob, FollowsTheGridTempo)
{
    knob.snapToNoteGrid = true;
    // At 60 BPM a beat is 1000 ms, so 260 snaps to its quarter, 250.
    knob.gridBpm = 60.0; // beat 1000 ms

    dragTo (260.0);

    EXPECT_NEAR (knob.getValue(), 250.0, 1e-3);
}

TEST_F (SnappingKnob, DraggingNearTheMinimumLandsOnIt)
{
    knob.snapToNoteGrid = true;

    // Dragging from 100 down to 0.05 must reach the minimum of 0, not the shortest note of
    // 3.90625.
    dragTo (0.05, 100.0);

    EXPECT_EQ (knob.getValue(), 0.0);
}

TEST_F (SnappingKnob, DragsFreelyWithoutSnappingOrWithoutTempo)
{
    // Snapping starts off, so the drag lands exactly on 260.
    dragTo (260.0);
    EXPECT_NEAR (knob.getValue(), 260.0, 1e-9);

    knob.snapToNoteGrid = true;
    // A gridBpm of zero or below turns snapping off even with snapToNoteGrid set.
    knob.gridBpm = 0.0;
    dragTo (260.0);
    EXPECT_NEAR (knob.getValue(), 260.0, 1e-9);

    knob.gridBpm = -120.0;
    dragTo (380.0);
    EXPECT_NEAR (knob.getValue(), 380.0, 1e-9);
}

struct ReSnapCase
{
    const char* name;
    bool snapping;
    double bpm, value;
    bool dotted;
    double expected;
};

class ReSnapping : public SnappingKnob, public ::testing::WithParamInterface<ReSnapCase>
{
};

TEST_P (ReSnapping, MovesTheValueOntoTheGrid)
{
    const auto& snap = GetParam();
    knob.setValue (snap.value, juce::dontSendNotification);
    knob.snapToNoteGrid = snap.snapping;
    knob.gridBpm = snap.bpm;
    knob.dottedNotes = snap.dotted;

    knob.reSnapToGrid();

    EXPECT_NEAR (knob.getValue(), snap.expected, 1e-4);
    // A value that is already on the grid must send no change; a moved value sends exactly one.
    EXPECT_EQ (changes, snap.expected == snap.value ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, ReSnapping,
    ::testing::Values (ReSnapCase { "TheMinimumStays", true, 120.0, 0.0, false, 0.0 },
                       ReSnapCase { "JustAboveTheMinimumGoesToIt", true, 120.0, 0.05, true, 0.0 },
                       ReSnapCase { "DottedSwitchedOn", true, 120.0, 250.0, true, 187.5 },
                       ReSnapCase { "WithoutSnappingNothingMoves", false, 120.0, 260.0, false, 260.0 },
                       ReSnapCase { "WithoutTempoNothingMoves", true, 0.0, 260.0, false, 260.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Keys step along the grid: to the nearest note beyond the value, within
// the range (0...1000 ms), and from the shortest note down to the minimum.
struct GridStepCase
{
    const char* name;
    double value;
    int direction;
    bool dotted;
    double expected;
};

class GridStepping : public SnappingKnob, public ::testing::WithParamInterface<GridStepCase>
{
};

TEST_P (GridStepping, MovesToTheNextNoteOfItsKind)
{
    const auto& step = GetParam();
    knob.setValue (step.value, juce::dontSendNotification);
    knob.snapToNoteGrid = true;
    knob.gridBpm = 120.0;
    knob.dottedNotes = step.dotted;

    knob.stepAlongGrid (step.direction);

    EXPECT_NEAR (knob.getValue(), step.expected, 1e-4);
}

// From a note, a step goes to the next note up (250 to 500) or down (250 to 125); from 800 the
// next dotted note is 1500, which is past 1000, so the value stays.
INSTANTIATE_TEST_SUITE_P (
    Cases, GridStepping,
    ::testing::Values (GridStepCase { "UpFromBetweenNotes", 260.0, 1, false, 500.0 },
                       GridStepCase { "DownFromBetweenNotes", 260.0, -1, false, 250.0 },
                       GridStepCase { "UpFromANote", 250.0, 1, false, 500.0 },
                       GridStepCase { "DownFromANote", 250.0, -1, false, 125.0 },
                       GridStepCase { "DottedUp", 250.0, 1, true, 375.0 },
                       GridStepCase { "UpFromTheMinimum", 0.0, 1, false, 3.90625 },
                       GridStepCase { "DownFromTheShortestNoteToTheMinimum", 3.90625, -1, false, 0.0 },
                       GridStepCase { "UpFromTheLongestNoteInRangeStays", 1000.0, 1, false, 1000.0 },
                       GridStepCase { "DottedUpBeyondTheLastNoteInRangeStays", 800.0, 1, true, 800.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

struct AltClickCase
{
    const char* name;
    bool altClickEnabled;
    juce::ModifierKeys modifiers;
    double expected;
};

class AltClick : public SnappingKnob, public ::testing::WithParamInterface<AltClickCase>
{
};

// The knob's own alt-click reset (to 40) shows where the click went on to
// the ordinary slider handling.
TEST_P (AltClick, SetsTheAltClickValueOnlyWhenEnabled)
{
    const auto& alt = GetParam();
    knob.setValue (600.0, juce::dontSendNotification);
    // A double-click return value of 40 is set so the test can tell the ordinary slider handling
    // apart from the knob's own alt-click value.
    knob.setDoubleClickReturnValue (true, 40.0);
    knob.altClickValue = 125.0f;
    knob.altClickEnabled = alt.altClickEnabled;
    changes = 0;

    window.click (knobMiddle, alt.modifiers);

    EXPECT_EQ (knob.getValue(), alt.expected);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, AltClick,
    ::testing::Values (AltClickCase { "Enabled", true, juce::ModifierKeys::altModifier, 125.0 },
                       AltClickCase { "NotEnabled", false, juce::ModifierKeys::altModifier, 40.0 },
                       AltClickCase { "EnabledButNoAlt", true, {}, 600.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (SnappingKnob, AltClickStartsNoDrag)
{
    knob.altClickValue = 125.0f;
    knob.altClickEnabled = true;

    // The second press is 50 pixels to the right, which a drag would turn into a 200 ms change;
    // the value must stay at 125 and report one change.
    window.press (knobMiddle, juce::ModifierKeys::altModifier);
    window.press (knobMiddle.translated (50.0f, 0.0f), juce::ModifierKeys::altModifier);
    window.release (knobMiddle.translated (50.0f, 0.0f));

    EXPECT_EQ (knob.getValue(), 125.0);
    EXPECT_EQ (changes, 1);
}

struct DoubleClickCase
{
    const char* name;
    bool centreCallback, ringCallback, bypass;
    juce::Point<float> position;
    int expectedCentreCalls, expectedRingCalls;
    double expectedValue;
    bool expectedBypass;
};

class DoubleClick : public SnappingKnob, public ::testing::WithParamInterface<DoubleClickCase>
{
};

TEST_P (DoubleClick, GoesToTheRightPlace)
{
    const auto& click = GetParam();
    juce::AudioParameterBool holdBypass { juce::ParameterID { ParameterIDs::holdBypass, 1 }, "Hold Bypass", false };
    int centreCalls = 0, ringCalls = 0;

    if (click.centreCallback)
        knob.onCentreDoubleClick = [&] { ++centreCalls; };
    if (click.ringCallback)
        knob.onRingDoubleClick = [&] { ++ringCalls; };
    if (click.bypass)
        knob.bypassParameter = &holdBypass;

    // Resets go to 0, so a reset shows as a value of 0 and not 500.
    knob.setDoubleClickReturnValue (true, 0.0);
    knob.setValue (500.0, juce::dontSendNotification);
    window.doubleClick (click.position);

    EXPECT_EQ (centreCalls, click.expectedCentreCalls);
    EXPECT_EQ (ringCalls, click.expectedRingCalls);
    EXPECT_EQ (knob.getValue(), click.expectedValue);
    EXPECT_EQ (holdBypass.get(), click.expectedBypass);
}

// The cap is centred at (50, 42) with radius 9, so (59, 42) is on its edge, (63, 42) and (50, 52)
// are on the ring, and (50, 62) is 20 pixels out, past the 17.5 ring; when a bypass parameter is
// set, a double-click toggles it, calls no callback and leaves the value alone.
INSTANTIATE_TEST_SUITE_P (
    Places, DoubleClick,
    ::testing::Values (
        DoubleClickCase { "CapCallsCentre", true, true, false, { 50.0f, 42.0f }, 1, 0, 500.0, false },
        DoubleClickCase { "CapEdge", true, true, false, { 59.0f, 42.0f }, 1, 0, 500.0, false },
        DoubleClickCase { "RingCallsRing", true, true, false, { 63.0f, 42.0f }, 0, 1, 500.0, false },
        // 10 px below the cap's centre, which sits 8 px above the middle
        DoubleClickCase { "BelowTheMiddleIsRing", true, true, false, { 50.0f, 52.0f }, 0, 1, 500.0, false },
        DoubleClickCase { "RingWithoutItsCallbackResets", true, false, false, { 63.0f, 42.0f }, 0, 0, 0.0, false },
        DoubleClickCase { "BeyondTheRingResets", true, true, false, { 50.0f, 62.0f }, 0, 0, 0.0, false },
        DoubleClickCase { "NoCallbacksResets", false, false, false, { 50.0f, 42.0f }, 0, 0, 0.0, false },
        DoubleClickCase { "BypassOnCap", true, true, true, { 50.0f, 42.0f }, 0, 0, 500.0, true },
        DoubleClickCase { "BypassBeyondTheRing", false, false, true, { 90.0f, 90.0f }, 0, 0, 500.0, true }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Each double-click flips the bypass parameter, so two of them bring it back to false.
TEST_F (SnappingKnob, DoubleClickTogglesTheBypassBackAndForth)
{
    juce::AudioParameterBool holdBypass { juce::ParameterID { ParameterIDs::holdBypass, 1 }, "Hold Bypass", false };
    knob.bypassParameter = &holdBypass;

    window.doubleClick (knobMiddle);
    EXPECT_TRUE (holdBypass.get());
    window.doubleClick (knobMiddle);
    EXPECT_FALSE (holdBypass.get());
}
} // namespace
