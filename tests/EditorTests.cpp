// The editor built in-process on a processor: its window limits, its layout
// at the two extreme sizes, and what its controls do, driven through JUCE's
// component API as a user's clicks and key presses would.
#include "CaseNames.h"
#include "EditorTestSupport.h"
#include "ParameterIDs.h"

#include <gtest/gtest.h>

namespace
{
namespace ids = ParameterIDs;
using test::click;
using test::EditorFixture;

using Editor = TarnwellCompressorAudioProcessorEditor;

// Components keep their alpha as a byte.
constexpr float alphaStep = 1.0f / 255.0f;

//==============================================================================
// Window size and limits.

TEST (EditorWindow, OpensAt900By720AndResizable)
{
    // The processor records the editor it created as its active one.
    EditorFixture f;
    EXPECT_EQ (f.editor->getWidth(), 900);
    EXPECT_EQ (f.editor->getHeight(), 720);
    EXPECT_TRUE (f.editor->isResizable());
    EXPECT_EQ (f.processor.getActiveEditor(), f.editor.get());
}

// Holds requested sizes and the sizes the editor must end up with; HostGivenSize reuses it.
struct ResizeCase
{
    int requestedWidth, requestedHeight, expectedWidth, expectedHeight;
};

class EditorResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P (EditorResize, HonoursLimitsAndAspectRatio)
{
    EditorFixture f;
    const auto c = GetParam();
    // setBoundsConstrained passes the request through the editor's size limits.
    f.editor->setBoundsConstrained ({ 0, 0, c.requestedWidth, c.requestedHeight });
    EXPECT_EQ (f.editor->getWidth(), c.expectedWidth);
    EXPECT_EQ (f.editor->getHeight(), c.expectedHeight);
}

// The limits run from 900x720 to 1350x1080 at 5:4 (900 / 720 = 1.25). A request off the ratio is
// grown on its short side: 1350x720 becomes 1350x1080, and 900x1080 becomes 1350x1080.
INSTANTIATE_TEST_SUITE_P (Requests, EditorResize,
                          ::testing::Values (ResizeCase { 1350, 1080, 1350, 1080 }, // the largest size
                                             ResizeCase { 1000, 800, 1000, 800 },   // in range, on the ratio
                                             ResizeCase { 2000, 1600, 1350, 1080 }, // too large
                                             ResizeCase { 400, 320, 900, 720 },     // too small
                                             ResizeCase { 1350, 720, 1350, 1080 },  // too wide for its height
                                             ResizeCase { 900, 1080, 1350, 1080 }), // too tall for its width
                          [] (const auto& c) { return test::caseName (c.param.requestedWidth, "x", c.param.requestedHeight); });

//==============================================================================
// Layout.

struct BoundsCase
{
    // bounds reads a rectangle from an editor when it is called, so one case serves before and
    // after the resize. at900 and at1350 are the rectangles expected at the smallest and largest
    // sizes.
    const char* name;
    std::function<juce::Rectangle<int> (Editor&)> bounds;
    juce::Rectangle<int> at900, at1350;
};

juce::Rectangle<int> r (int x, int y, int w, int h) { return { x, y, w, h }; }

template <typename Member>
std::function<juce::Rectangle<int> (Editor&)> componentBounds (Member member)
{
    // The member pointer is captured and dereferenced at call time, so the bounds read are those
    // after any later setSize.
    return [member] (Editor& e) { return (e.*member).getBounds(); };
}

// Serves editor fields that are plain rectangles rather than components.
std::function<juce::Rectangle<int> (Editor&)> area (juce::Rectangle<int> Editor::*member)
{
    return [member] (Editor& e) { return e.*member; };
}

// Going from 900x720 to 1350x1080, right-hand items move 450 px (outputMeterArea x 853 to 1303)
// and the main area gains 360 px of height (threshold slider 400 to 760). Rows below move down 360
// (knob row y 500 to 860), and the knob spacing widens from 118 to 174 px. Entries at (0, 0, 0, 0)
// at both sizes are never laid out.
const BoundsCase layoutTable[] = {
    { "thresholdSlider", componentBounds (&Editor::thresholdSlider), r (63, 70, 39, 400), r (63, 70, 39, 760) },
    { "displayArea", area (&Editor::displayArea), r (110, 70, 735, 400), r (110, 70, 1185, 760) },
    { "outputMeterArea", area (&Editor::outputMeterArea), r (853, 80, 39, 380), r (1303, 80, 39, 740) },
    { "inputMeterArea", area (&Editor::inputMeterArea), r (8, 80, 39, 380), r (8, 80, 39, 740) },
    { "thresholdStripArea", area (&Editor::thresholdStripArea), r (100, 70, 12, 400), r (100, 70, 12, 760) },
    { "bpmLabel", componentBounds (&Editor::bpmLabel), r (609, 35, 35, 20), r (1059, 35, 35, 20) },
    { "bpmTextEditor", componentBounds (&Editor::bpmTextEditor), r (647, 35, 40, 20), r (1097, 35, 40, 20) },
    { "lookaheadButton", componentBounds (&Editor::lookaheadButton), r (820, 35, 75, 20), r (1270, 35, 75, 20) },
    { "ratioKnob", componentBounds (&Editor::ratioKnob), r (58, 500, 75, 75), r (114, 860, 75, 75) },
    { "attackKnob", componentBounds (&Editor::attackKnob), r (176, 500, 75, 75), r (288, 860, 75, 75) },
    { "holdKnob", componentBounds (&Editor::holdKnob), r (294, 500, 75, 75), r (462, 860, 75, 75) },
    { "releaseKnob", componentBounds (&Editor::releaseKnob), r (412, 500, 75, 75), r (636, 860, 75, 75) },
    { "kneeKnob", componentBounds (&Editor::kneeKnob), r (530, 500, 75, 75), r (810, 860, 75, 75) },
    { "rangeKnob", componentBounds (&Editor::rangeKnob), r (648, 500, 75, 75), r (984, 860, 75, 75) },
    { "makeupGainKnob", componentBounds (&Editor::makeupGainKnob), r (766, 500, 75, 75), r (1158, 860, 75, 75) },
    { "makeupGainLabel", componentBounds (&Editor::makeupGainLabel), r (766, 575, 75, 14), r (1158, 935, 75, 14) },
    { "attackNoteButton", componentBounds (&Editor::attackNoteButton), r (241, 574, 24, 24), r (353, 934, 24, 24) },
    { "attackDottedButton", componentBounds (&Editor::attackDottedButton), r (263, 560, 24, 24), r (375, 920, 24, 24) },
    { "releaseTripletButton", componentBounds (&Editor::releaseTripletButton), r (499, 588, 24, 24), r (723, 948, 24, 24) },
    { "tempoHoldTimeLabel", componentBounds (&Editor::tempoHoldTimeLabel), r (294, 590, 57, 12), r (462, 950, 57, 12) },
    { "rangeExtremeButton", componentBounds (&Editor::rangeExtremeButton), r (669, 589, 32, 14), r (1005, 949, 32, 14) },
    { "forceMultiplierKnob", componentBounds (&Editor::forceMultiplierKnob), r (15, 610, 60, 70), r (15, 970, 60, 70) },
    { "forceMultiplierLabel", componentBounds (&Editor::forceMultiplierLabel), r (0, 0, 0, 0), r (0, 0, 0, 0) },
    { "dampingExtremeButton", componentBounds (&Editor::dampingExtremeButton), r (92, 682, 62, 14), r (92, 1042, 62, 14) },
    { "physicsModeComboBox", componentBounds (&Editor::physicsModeComboBox), r (346, 650, 125, 24), r (346, 1010, 125, 24) },
    { "oversamplingButton", componentBounds (&Editor::oversamplingButton), r (251, 681, 18, 18), r (251, 1041, 18, 18) },
    { "oversamplingLabel", componentBounds (&Editor::oversamplingLabel), r (273, 681, 70, 18), r (273, 1041, 70, 18) },
    { "bpmSyncAdvancedButton", componentBounds (&Editor::bpmSyncAdvancedButton), r (533, 650, 55, 20), r (533, 1010, 55, 20) },
    { "stabilityScrew", componentBounds (&Editor::stabilityScrew), r (534, 683, 70, 18), r (534, 1043, 70, 18) },
    { "safetyKnob", componentBounds (&Editor::safetyKnob), r (591, 610, 60, 70), r (1041, 970, 60, 70) },
    { "mixLabel", componentBounds (&Editor::mixLabel), r (747, 683, 60, 14), r (1197, 1043, 60, 14) },
    { "outputGainKnob", componentBounds (&Editor::outputGainKnob), r (825, 610, 60, 70), r (1275, 970, 60, 70) },
    { "releaseModeButton", componentBounds (&Editor::releaseModeButton), r (104, 698, 38, 14), r (104, 1058, 38, 14) },
    { "bpmSyncScrewButton", componentBounds (&Editor::bpmSyncScrewButton), r (877, 697, 23, 23), r (1327, 1057, 23, 23) },
    { "outputReadoutLabel", componentBounds (&Editor::outputReadoutLabel), r (848, 482, 48, 16), r (1298, 842, 48, 16) },
    { "autoThresholdButton", componentBounds (&Editor::autoThresholdButton), r (109, 482, 38, 17), r (109, 842, 38, 17) },
    { "presetComboBox", componentBounds (&Editor::presetComboBox), r (70, 5, 165, 20), r (70, 5, 165, 20) },
    { "abButton", componentBounds (&Editor::abButton), r (271, 35, 35, 20), r (271, 35, 35, 20) },
    { "abSwapButton", componentBounds (&Editor::abSwapButton), r (0, 0, 0, 0), r (0, 0, 0, 0) },
};

class EditorLayout : public ::testing::TestWithParam<BoundsCase> {};

TEST_P (EditorLayout, PlacesEachComponentAtBothExtremeSizes)
{
    EditorFixture f;
    const auto& c = GetParam();
    EXPECT_EQ (c.bounds (*f.editor), c.at900) << "at 900x720";

    // setSize lays the editor out again before the same accessor is read a second time.
    f.editor->setSize (1350, 1080);
    EXPECT_EQ (c.bounds (*f.editor), c.at1350) << "at 1350x1080";
}

INSTANTIATE_TEST_SUITE_P (Table, EditorLayout, ::testing::ValuesIn (layoutTable),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (EditorLayout, ABExtrasAreLaidOutOnlyInABMode)
{
    EditorFixture f;
    // Sets the A/B flag directly and lays out by hand, so the extras' bounds appear without going
    // through the preset manager.
    f.editor->abModeActive = true;
    f.editor->resized();
    EXPECT_EQ (f.editor->abSwapButton.getBounds(), r (311, 35, 40, 20));
    EXPECT_EQ (f.editor->abStatusLabel.getBounds(), r (356, 35, 200, 20));
}

//==============================================================================
// Tempo-sync presets.

struct TempoSyncCase
{
    // bpm is the host tempo placed in savedBPM; advanced picks the second of the two choice
    // buttons.
    double bpm;
    bool advanced;
    float attack, hold, release;
};

class TempoSyncPreset : public ::testing::TestWithParam<TempoSyncCase> {};

TEST_P (TempoSyncPreset, WritesBeatFractionsAndTheMode)
{
    EditorFixture f;
    const auto c = GetParam();
    f.processor.savedBPM = c.bpm;

    // The assist button first brings up the Normal and Advanced choices, and then one of them is
    // clicked.
    click (f.editor->bpmSyncModeButton);
    click (c.advanced ? f.editor->bpmSyncAdvancedButton : f.editor->bpmSyncNormalButton);

    const float interval = 0.01f; // the time parameters' step
    EXPECT_NEAR (f.value (ids::attack), c.attack, interval);
    EXPECT_NEAR (f.value (ids::hold), c.hold, interval);
    EXPECT_NEAR (f.value (ids::release), c.release, interval);
    EXPECT_EQ (f.value (ids::bpmSyncMode), c.advanced ? 1.0f : 0.0f);
}

// In this table the release is half a beat in normal mode and a quarter beat in advanced. At 60
// BPM a beat lasts 1000 ms, giving 500 and 250 ms; at 100 BPM a 600 ms beat gives 300 and 150 ms.
INSTANTIATE_TEST_SUITE_P (Tempi, TempoSyncPreset,
                          ::testing::Values (TempoSyncCase { 120.0, false, 31.25f, 125.0f, 250.0f },
                                             TempoSyncCase { 120.0, true, 15.625f, 62.5f, 125.0f },
                                             TempoSyncCase { 60.0, false, 31.25f, 125.0f, 500.0f },
                                             TempoSyncCase { 60.0, true, 15.625f, 125.0f, 250.0f },
                                             TempoSyncCase { 100.0, false, 18.75f, 150.0f, 300.0f },
                                             TempoSyncCase { 100.0, true, 18.75f, 75.0f, 150.0f }),
                          [] (const auto& c) { return test::caseName (c.param.bpm, "Bpm", c.param.advanced ? "Advanced" : "Normal"); });

TEST (TempoSyncPreset, UsesTheTypedTempoInFreeModeAndClearsOffsets)
{
    EditorFixture f;
    // The host tempo is 60 and the typed tempo 120. The 250 ms release checked below is half a
    // beat at 120, not the 500 ms that 60 would give.
    f.processor.savedBPM = 60.0;
    f.processor.bpmFreeMode = true;
    f.processor.manualBPM = 120.0;
    f.processor.bpmSyncAttackOffset = 3.0f;

    click (f.editor->bpmSyncModeButton);
    click (f.editor->bpmSyncNormalButton);

    EXPECT_NEAR (f.value (ids::release), 250.0f, 0.01f);
    // Applying the tempo-sync preset also resets the attack offset from 3 to 0.
    EXPECT_EQ (f.processor.bpmSyncAttackOffset, 0.0f);
}

TEST (TempoSyncChoice, AssistGivesWayToNormalAndAdvancedUntilTheEditorCloses)
{
    EditorFixture f;
    auto& e = *f.editor;
    EXPECT_TRUE (e.bpmSyncModeButton.isVisible());
    EXPECT_FALSE (e.bpmSyncNormalButton.isVisible());

    click (e.bpmSyncModeButton);
    click (e.bpmSyncAdvancedButton);
    // Refreshes the buttons before their visibility and colours are checked.
    e.updateBpmSyncModeButton();

    EXPECT_FALSE (e.bpmSyncModeButton.isVisible());
    EXPECT_TRUE (e.bpmSyncNormalButton.isVisible());
    EXPECT_TRUE (e.bpmSyncAdvancedButton.isVisible());
    EXPECT_EQ (e.bpmSyncAdvancedButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffe74c3c));
    EXPECT_EQ (e.bpmSyncNormalButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff4a4a5a));

    // A new editor shows ASSIST again, so the choice does not outlast the editor.
    f.reopenEditor();
    EXPECT_TRUE (f.editor->bpmSyncModeButton.isVisible());
    EXPECT_EQ (f.editor->bpmSyncModeButton.getButtonText(), "ASSIST");
    EXPECT_FALSE (f.editor->bpmSyncAdvancedButton.isVisible());
}

//==============================================================================
// Automatic threshold buttons.

struct IntAutoCase
{
    float autoThresholdBefore, intAutoBefore, expectedAfter;
};

class IntAutoButton : public ::testing::TestWithParam<IntAutoCase> {};

TEST_P (IntAutoButton, FollowsAutoThresholdAndSwitchesBoth)
{
    EditorFixture f;
    const auto c = GetParam();
    f.set (ids::autoThreshold, c.autoThresholdBefore);
    f.set (ids::intAuto, c.intAutoBefore);

    click (f.editor->intAutoButton);

    EXPECT_EQ (f.value (ids::autoThreshold), c.expectedAfter);
    EXPECT_EQ (f.value (ids::intAuto), c.expectedAfter);
}

// The result depends only on autoThreshold. When it is on, the click turns both parameters off;
// when it is off, it turns both on, whatever intAuto was.
INSTANTIATE_TEST_SUITE_P (States, IntAutoButton,
                          ::testing::Values (IntAutoCase { 1.0f, 0.0f, 0.0f }, IntAutoCase { 1.0f, 1.0f, 0.0f },
                                             IntAutoCase { 0.0f, 0.0f, 1.0f }, IntAutoCase { 0.0f, 1.0f, 1.0f }),
                          [] (const auto& c)
                          {
                              return test::caseName (c.param.autoThresholdBefore > 0.5f ? "AutoOn" : "AutoOff",
                                                     c.param.intAutoBefore > 0.5f ? "IntAutoOn" : "IntAutoOff");
                          });

TEST (AutoButtons, AutoAndLookaheadToggleTheirParameters)
{
    EditorFixture f;
    click (f.editor->lookaheadButton);
    EXPECT_EQ (f.value (ids::lookahead), 1.0f);
    click (f.editor->lookaheadButton);
    EXPECT_EQ (f.value (ids::lookahead), 0.0f);

    click (f.editor->autoThresholdButton);
    EXPECT_EQ (f.value (ids::autoThreshold), 1.0f);
    // The click sets the parameter to 1, yet the button itself shows no toggled state.
    EXPECT_FALSE (f.editor->autoThresholdButton.getToggleState());
}

//==============================================================================
// Extreme switches and the ranges of their knobs.

struct ExtremeCase
{
    const char* extremeID;
    const char* valueID;
    juce::Slider& (*knob) (Editor&);
    LabelToggleButton& (*button) (Editor&);
    // aboveNarrow lies between narrowMaximum and wideMaximum, for example 65 between 40 and 80.
    // knob and button pick the controls from an editor.
    float aboveNarrow, narrowMaximum, wideMaximum;
};

class ExtremeSwitch : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P (ExtremeSwitch, NarrowsTheKnobAndPullsItsValueDownForGood)
{
    EditorFixture f;
    const auto c = GetParam();
    auto& knob = c.knob (*f.editor);
    auto& button = c.button (*f.editor);

    // The switch goes first, so a value above the narrow range is accepted.
    f.set (c.extremeID, 1.0f);
    f.set (c.valueID, c.aboveNarrow);
    EXPECT_TRUE (button.lit);
    EXPECT_EQ (knob.getMaximum(), c.wideMaximum);
    EXPECT_NEAR (knob.getValue(), c.aboveNarrow, 0.01);

    // Switching off narrows the knob and pulls both the parameter and the knob down to the narrow
    // maximum, so range drops from 65 to 40.
    click (button); // extreme off
    EXPECT_EQ (f.value (c.extremeID), 0.0f);
    EXPECT_FALSE (button.lit);
    EXPECT_EQ (knob.getMaximum(), c.narrowMaximum);
    EXPECT_NEAR (f.value (c.valueID), c.narrowMaximum, 0.01f);
    EXPECT_NEAR (knob.getValue(), c.narrowMaximum, 0.01);

    click (button); // extreme on again: the old value stays gone
    EXPECT_TRUE (button.lit);
    EXPECT_EQ (knob.getMaximum(), c.wideMaximum);
    // With the switch on again, the knob reaches 80 once more, but the value stays at 40 rather
    // than returning to 65.
    EXPECT_NEAR (f.value (c.valueID), c.narrowMaximum, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (
    Switches, ExtremeSwitch,
    ::testing::Values (
        ExtremeCase { ids::rangeExtreme, ids::range, [] (Editor& e) -> juce::Slider& { return e.rangeKnob; },
                      [] (Editor& e) -> LabelToggleButton& { return e.rangeExtremeButton; }, 65.0f, 40.0f, 80.0f },
        ExtremeCase { ids::forceExtreme, ids::forceMultiplier,
                      [] (Editor& e) -> juce::Slider& { return e.forceMultiplierKnob; },
                      [] (Editor& e) -> LabelToggleButton& { return e.forceExtremeButton; }, 150.0f, 100.0f, 200.0f },
        ExtremeCase { ids::dampingExtreme, ids::damping, [] (Editor& e) -> juce::Slider& { return e.dampingKnob; },
                      [] (Editor& e) -> LabelToggleButton& { return e.dampingExtremeButton; }, 15000.0f, 10000.0f,
                      20000.0f }),
    [] (const auto& c) { return test::caseName (c.param.extremeID); });

TEST (ExtremeSwitch, ANarrowValueIsLeftAlone)
{
    EditorFixture f;
    // 12 lies inside the narrow range up to 40, so switching off and on again leaves it alone.
    f.set (ids::range, 12.0f);
    click (f.editor->rangeExtremeButton);
    click (f.editor->rangeExtremeButton);
    EXPECT_NEAR (f.value (ids::range), 12.0f, 0.01f);
}

//==============================================================================
// Release mode and physics mode.

TEST (ReleaseModeButton, ShowsBoxOrAirAndStaysLit)
{
    EditorFixture f;
    auto& button = f.editor->releaseModeButton;
    EXPECT_TRUE (button.lit);
    EXPECT_EQ (button.offText, "BOX");

    click (button);
    EXPECT_EQ (f.value (ids::releaseMode), 1.0f);
    EXPECT_EQ (button.onText, "AIR");
    // Both texts carry the current mode's name, so the caption is the same whichever way the
    // toggle state lies.
    EXPECT_EQ (button.offText, "AIR");
    EXPECT_EQ (button.accentColour, juce::Colour (0xff3498db));
    EXPECT_TRUE (button.lit);

    // A change from outside the editor updates the caption and colour just as a click does.
    f.set (ids::releaseMode, 0.0f); // as a host would
    EXPECT_EQ (button.onText, "BOX");
    EXPECT_EQ (button.accentColour, juce::Colour (0xffe74c3c));
}

TEST (PhysicsControls, StandardModeDisablesForceAndDamping)
{
    EditorFixture f;
    f.set (ids::physicsMode, 0.0f);
    // Called directly after each parameter change, before the knobs are checked.
    f.editor->updatePhysicsControlsAvailability();
    EXPECT_FALSE (f.editor->forceMultiplierKnob.isEnabled());
    // A disabled knob is drawn at 40% alpha; alphaStep allows for the byte rounding.
    EXPECT_NEAR (f.editor->dampingKnob.getAlpha(), 0.4f, alphaStep);

    f.set (ids::physicsMode, 3.0f);
    f.editor->updatePhysicsControlsAvailability();
    EXPECT_TRUE (f.editor->dampingKnob.isEnabled());
    EXPECT_FLOAT_EQ (f.editor->forceMultiplierKnob.getAlpha(), 1.0f);
}

//==============================================================================
// Tempo field and tempo mode.

struct TypedTempoCase
{
    const char* typed;
    const char* shown;
    double stored;
};

class TypedTempo : public ::testing::TestWithParam<TypedTempoCase> {};

TEST_P (TypedTempo, IsClampedStoredAndShown)
{
    EditorFixture f;
    const auto c = GetParam();
    auto& field = f.editor->bpmTextEditor;
    click (f.editor->bpmModeButton); // free mode: the field takes typing

    // Select-all plus backspace clears the field. Each character then goes in as a key press, and
    // Return commits the entry.
    field.selectAll();
    field.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    for (const auto* ch = c.typed; *ch != 0; ++ch)
        field.keyPressed (juce::KeyPress (*ch, {}, (juce::juce_wchar) *ch));
    field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Lets messages posted while Return was handled run before the checks.
    test::dispatchPendingMessages();

    EXPECT_EQ (f.processor.manualBPM, c.stored);
    EXPECT_EQ (field.getText(), c.shown);
}

// Entries under 20, including an empty one, become 20, while "999" is kept whole. Only "123" of
// "1234" is taken, and the letter in "9a9" is dropped, leaving 99.
INSTANTIATE_TEST_SUITE_P (Entries, TypedTempo,
                          ::testing::Values (TypedTempoCase { "5", "20", 20.0 }, TypedTempoCase { "0", "20", 20.0 },
                                             TypedTempoCase { "", "20", 20.0 },
                                             TypedTempoCase { "140", "140", 140.0 },
                                             TypedTempoCase { "999", "999", 999.0 },
                                             TypedTempoCase { "1234", "123", 123.0 },
                                             TypedTempoCase { "9a9", "99", 99.0 }),
                          [] (const auto& c) { return test::caseName ("Typed", c.param.typed); });

TEST (TempoMode, SwitchesTheFieldBetweenReadOnlyAndEditable)
{
    EditorFixture f;
    auto& e = *f.editor;
    ASSERT_FALSE (f.processor.bpmFreeMode);
    EXPECT_TRUE (e.bpmTextEditor.isReadOnly());
    // In sync mode the field is read-only and dimmed to 70% alpha.
    EXPECT_NEAR (e.bpmTextEditor.getAlpha(), 0.7f, alphaStep);
    EXPECT_EQ (e.bpmModeButton.getButtonText(), "SYNC");

    // Cleared first, so the check after the click proves that the click set it.
    f.processor.bpmSyncUiDirty = false;
    click (e.bpmModeButton);
    EXPECT_TRUE (f.processor.bpmFreeMode);
    EXPECT_TRUE (f.processor.bpmSyncUiDirty);
    EXPECT_FALSE (e.bpmTextEditor.isReadOnly());
    EXPECT_FLOAT_EQ (e.bpmTextEditor.getAlpha(), 1.0f);
    EXPECT_EQ (e.bpmModeButton.getButtonText(), "FREE");
    EXPECT_EQ (e.bpmModeButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff4caf50));

    click (e.bpmModeButton);
    EXPECT_TRUE (e.bpmTextEditor.isReadOnly());
    EXPECT_EQ (e.bpmModeButton.getButtonText(), "SYNC");
    EXPECT_EQ (e.bpmModeButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2196f3));
}

TEST (TempoField, OpensWithTheManualTempoTruncated)
{
    EditorFixture f;
    // 133.9 shows as "133": the fraction is cut off, not rounded up to 134.
    f.processor.manualBPM = 133.9;
    f.processor.bpmFreeMode = true;
    f.reopenEditor();
    EXPECT_EQ (f.editor->bpmTextEditor.getText(), "133");
    EXPECT_FALSE (f.editor->bpmTextEditor.isReadOnly());
}

//==============================================================================
// Oversampling toggle.

TEST (OversamplingToggle, SwitchesBetweenOffAnd8x)
{
    EditorFixture f;
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (f.processor.parameters.getParameter (ids::oversampling));
    ASSERT_NE (choice, nullptr);
    EXPECT_FALSE (f.editor->oversamplingButton.getToggleState());

    click (f.editor->oversamplingButton);
    EXPECT_EQ (choice->getCurrentChoiceName(), "8x");
    click (f.editor->oversamplingButton);
    EXPECT_EQ (choice->getCurrentChoiceName(), "Off");
    // The label still names 8x after the toggle is switched off.
    EXPECT_EQ (f.editor->oversamplingLabel.getText(), "OVERSAMP 8x");
}

struct OversamplingOpenCase
{
    float choiceIndex;
    bool openSwitchedOn;
};

class OversamplingToggleOpening : public ::testing::TestWithParam<OversamplingOpenCase> {};

TEST_P (OversamplingToggleOpening, IsOnOnlyAboveTheMiddleChoice)
{
    EditorFixture f;
    // For a choice parameter the plain value is the choice index; of indices 0 to 2, only 2 opens
    // the toggle switched on.
    f.set (ids::oversampling, GetParam().choiceIndex);
    f.reopenEditor();
    EXPECT_EQ (f.editor->oversamplingButton.getToggleState(), GetParam().openSwitchedOn);
}

INSTANTIATE_TEST_SUITE_P (Choices, OversamplingToggleOpening,
                          ::testing::Values (OversamplingOpenCase { 0.0f, false }, OversamplingOpenCase { 1.0f, false },
                                             OversamplingOpenCase { 2.0f, true }),
                          [] (const auto& c) { return test::caseName ("Choice", c.param.choiceIndex); });

//==============================================================================
// Note grid, dotted and triplet buttons, hold caption.

bool variantButtonsVisible (Editor& e)
{
    // True only when all six dotted and triplet buttons are visible.
    for (auto* b : { &e.attackDottedButton, &e.attackTripletButton, &e.holdDottedButton, &e.holdTripletButton,
                     &e.releaseDottedButton, &e.releaseTripletButton })
        if (! b->isVisible())
            return false;
    return true;
}

TEST (NoteGrid, DottedAndTripletButtonsShowOnlyWhileItIsOn)
{
    EditorFixture f;
    // The grid is off before the reopen, so the new editor is built with it off.
    f.set (ids::noteGrid, 0.0f);
    f.reopenEditor();
    auto& e = *f.editor;
    // They do nothing while the grid is off, so they are not shown.
    EXPECT_FALSE (e.attackDottedButton.isVisible());
    EXPECT_FALSE (e.releaseTripletButton.isVisible());
    EXPECT_FALSE (e.noteGridButton.getToggleState());
    EXPECT_FALSE (e.attackKnob.snapToNoteGrid);

    // Turning the grid on shows all six variant buttons, makes the knobs snap, and switches the
    // hold note button on.
    click (e.noteGridButton);
    EXPECT_EQ (f.value (ids::noteGrid), 1.0f);
    EXPECT_TRUE (variantButtonsVisible (e));
    EXPECT_TRUE (e.releaseKnob.snapToNoteGrid);
    EXPECT_TRUE (e.holdNoteButton.getToggleState());

    // A change from outside the editor hides the buttons again and clears the toggles and the
    // snapping.
    f.set (ids::noteGrid, 0.0f);
    EXPECT_FALSE (e.attackDottedButton.isVisible());
    EXPECT_FALSE (e.noteGridButton.getToggleState());
    EXPECT_FALSE (e.attackNoteButton.getToggleState());
    EXPECT_FALSE (e.holdKnob.snapToNoteGrid);
}

TEST (NoteGrid, DottedButtonSetsTheFlagAndReSnapsItsKnob)
{
    EditorFixture f;
    auto& e = *f.editor;
    f.processor.savedBPM = 120.0;
    f.set (ids::noteGrid, 1.0f);
    // At 120 BPM a beat lasts 500 ms, and dotted values include 1.5 x 125 = 187.5 and 1.5 x 250 =
    // 375 ms. 260 is 72.5 ms from the first and 115 ms from the second.
    f.set (ids::release, 260.0f);

    click (e.releaseDottedButton);
    EXPECT_TRUE (e.releaseDotted);
    EXPECT_TRUE (e.releaseKnob.dottedNotes);
    // The dotted flag applies to the release knob alone.
    EXPECT_FALSE (e.attackKnob.dottedNotes);
    // Of the dotted notes, a dotted quarter beat (187.5 ms) is nearest to 260 ms.
    EXPECT_NEAR (f.value (ids::release), 187.5f, 0.01f);
}

TEST (NoteGrid, KnobsTakeTheTempoInUse)
{
    EditorFixture f;
    f.processor.savedBPM = 90.0;
    f.processor.manualBPM = 140.0;
    // In sync mode, settings applied by hand use the host tempo of 90.
    f.editor->applyNoteGridSettings();
    EXPECT_EQ (f.editor->holdKnob.gridBpm, 90.0);

    click (f.editor->bpmModeButton);
    // After the mode button switches to free mode, the typed tempo of 140 is used.
    f.editor->applyNoteGridSettings();
    EXPECT_EQ (f.editor->holdKnob.gridBpm, 140.0);
}

TEST (HoldLabel, DimsWhileHoldIsBypassed)
{
    EditorFixture f;
    const auto dimmed = juce::Colour (0xff838383);
    f.set (ids::hold, 50.0f);
    // Bypass on dims the label even though hold is at 50.
    f.set (ids::holdBypass, 1.0f);
    EXPECT_EQ (f.editor->holdLabel.findColour (juce::Label::textColourId), dimmed);

    f.set (ids::holdBypass, 0.0f);
    EXPECT_EQ (f.editor->holdLabel.findColour (juce::Label::textColourId), juce::Colours::lightgrey);

    // On the grid, a hold at its minimum counts as off as well.
    f.set (ids::noteGrid, 1.0f);
    f.set (ids::hold, 0.0f);
    // Bypass goes on and back off, so the dimming checked next comes only from hold being at 0
    // with the grid on.
    f.set (ids::holdBypass, 1.0f);
    f.set (ids::holdBypass, 0.0f);
    EXPECT_EQ (f.editor->holdLabel.findColour (juce::Label::textColourId), dimmed);
}

//==============================================================================
// Tempo-sync screw and knee knob.

TEST (TempoSyncScrew, SwitchesBpmSyncAndLightsWithIt)
{
    EditorFixture f;
    EXPECT_FALSE (f.editor->bpmSyncScrewButton.lit);
    // The screw's lit state follows the bpmSync parameter, whether it is set by a click, by the
    // host, or read when a new editor opens.
    click (f.editor->bpmSyncScrewButton);
    EXPECT_EQ (f.value (ids::bpmSync), 1.0f);
    EXPECT_TRUE (f.editor->bpmSyncScrewButton.lit);

    f.set (ids::bpmSync, 0.0f);
    EXPECT_FALSE (f.editor->bpmSyncScrewButton.lit);

    f.set (ids::bpmSync, 1.0f);
    f.reopenEditor();
    EXPECT_TRUE (f.editor->bpmSyncScrewButton.lit);
}

TEST (KneeKnob, CentreDoubleClickTogglesTheGlowAndRingResetsTheKnee)
{
    EditorFixture f;
    auto& knee = f.editor->kneeKnob;
    const bool glowBefore = f.processor.kneeGlowEnabled;
    // The callback is invoked directly; kneeGlowEnabled is atomic, which is why load() is used to
    // read it.
    knee.onCentreDoubleClick();
    EXPECT_NE (f.processor.kneeGlowEnabled.load(), glowBefore);

    f.set (ids::knee, 7.0f);
    // A ring double-click puts the knee back to 2 from 7.
    knee.onRingDoubleClick();
    EXPECT_NEAR (f.value (ids::knee), 2.0f, 0.001f);
}

//==============================================================================
// Construction details a user sees.

TEST (EditorConstruction, KnobsShowTheirParameterValueWithSuffix)
{
    EditorFixture f;
    // These are the knobs' own text formats: attack with two decimals and ms, ratio with one
    // decimal and ":1".
    EXPECT_EQ (f.editor->attackKnob.getTextFromValue (f.editor->attackKnob.getValue()), "10.00 ms");
    EXPECT_EQ (f.editor->ratioKnob.getTextFromValue (f.editor->ratioKnob.getValue()), "2.0:1");
    EXPECT_EQ (f.editor->attackKnob.altClickValue, 15.63f);
    EXPECT_NE (f.editor->holdKnob.bypassParameter, nullptr);
    EXPECT_EQ (f.editor->scHPFScrew.getMaximum(), 300.0);
    EXPECT_EQ (f.editor->physicsModeComboBox.getNumItems(), 4);
    EXPECT_EQ (f.editor->physicsModeComboBox.getText(), "F=ma Medium");
    EXPECT_EQ (f.editor->presetComboBox.getTextWhenNothingSelected(), "Select Preset...");
    EXPECT_EQ (f.editor->attackTripletButton.getTooltip(), "ATTACK Triplet notes (x2/3)");
}

TEST (EditorConstruction, ForceAndDampingCaptionsAreNeverVisible)
{
    EditorFixture f;
    // They are not showing and have empty bounds, so they never take up room.
    EXPECT_FALSE (f.editor->forceMultiplierLabel.isShowing());
    EXPECT_TRUE (f.editor->forceMultiplierLabel.getBounds().isEmpty());
    EXPECT_TRUE (f.editor->dampingLabel.getBounds().isEmpty());
}
//==============================================================================
// Sizes a host hands the editor without asking.

class HostGivenSize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P (HostGivenSize, StaysWithinTheLimitsAtFiveToFour)
{
    EditorFixture f;
    const auto c = GetParam();
    // setSize forces a size without asking, as a host would, yet the same limits and 5:4 ratio
    // still apply.
    f.editor->setSize (c.requestedWidth, c.requestedHeight);
    EXPECT_EQ (f.editor->getWidth(), c.expectedWidth);
    EXPECT_EQ (f.editor->getHeight(), c.expectedHeight);
}

// These are EditorResize's requests without the case that asks for exactly the largest size.
INSTANTIATE_TEST_SUITE_P (Sizes, HostGivenSize,
                          ::testing::Values (ResizeCase { 1000, 800, 1000, 800 },
                                             ResizeCase { 2000, 1600, 1350, 1080 },
                                             ResizeCase { 400, 320, 900, 720 },
                                             ResizeCase { 1350, 720, 1350, 1080 },
                                             ResizeCase { 900, 1080, 1350, 1080 }),
                          [] (const auto& c) { return test::caseName (c.param.requestedWidth, "x", c.param.requestedHeight); });

//==============================================================================
// Controls that follow their parameters whoever changes them.

TEST (OversamplingToggle, FollowsTheParameterWhateverChangesIt)
{
    EditorFixture f;
    auto& toggle = f.editor->oversamplingButton;
    ASSERT_FALSE (toggle.getToggleState());

    // Index 2 switches the toggle on; index 1, like 0, switches it off.
    f.set (ids::oversampling, 2.0f); // host automation
    EXPECT_TRUE (toggle.getToggleState());
    f.set (ids::oversampling, 1.0f);
    EXPECT_FALSE (toggle.getToggleState());

    f.set (ids::oversampling, 2.0f);
    // The state is saved at index 2, then index 0 is set and the state restored. The toggle must
    // follow the restored state once pending messages have run.
    juce::MemoryBlock state;
    f.processor.getStateInformation (state);
    f.set (ids::oversampling, 0.0f);
    ASSERT_FALSE (toggle.getToggleState());
    f.processor.setStateInformation (state.getData(), (int) state.getSize());
    test::dispatchPendingMessages();
    EXPECT_TRUE (toggle.getToggleState());
}

TEST (OversamplingToggle, ItsLabelNamesTheChoiceTheHostShowsWhenItIsOn)
{
    EditorFixture f;
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (f.processor.parameters.getParameter (ids::oversampling));
    ASSERT_NE (choice, nullptr);

    click (f.editor->oversamplingButton);
    ASSERT_TRUE (f.editor->oversamplingButton.getToggleState());
    // The label must end with a space and the choice name the parameter reports, so label and host
    // agree.
    EXPECT_TRUE (f.editor->oversamplingLabel.getText().endsWith (" " + choice->getCurrentChoiceName()))
        << f.editor->oversamplingLabel.getText();
}

TEST (Tooltips, TheEditorOwnsAWindowThatShowsThem)
{
    EditorFixture f;
    ASSERT_TRUE (f.editor->abButton.getTooltip().isNotEmpty());
    int tooltipWindows = 0;
    // Exactly one direct child of the editor is a tooltip window, which shows tooltips such as the
    // A/B button's.
    for (auto* child : f.editor->getChildren())
        tooltipWindows += dynamic_cast<juce::TooltipWindow*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (tooltipWindows, 1);
}

//==============================================================================
// D and T on a time knob at its minimum.

struct MinimumKnobCase
{
    const char* name;
    const char* parameterID;
    // Picks the knob, its dotted button and its triplet button from an editor.
    CustomSlider& (*knob) (Editor&);
    juce::TextButton& (*dotted) (Editor&);
    juce::TextButton& (*triplet) (Editor&);
};

class VariantAtMinimum : public ::testing::TestWithParam<MinimumKnobCase> {};

// The grid counts a time knob at its minimum as off; D and T keep it there.
TEST_P (VariantAtMinimum, LeavesTheKnobAtItsMinimum)
{
    EditorFixture f;
    const auto& c = GetParam();
    auto& knob = c.knob (*f.editor);
    f.processor.savedBPM = 120.0;
    f.set (ids::noteGrid, 1.0f);
    ASSERT_TRUE (knob.snapToNoteGrid);
    // Set synchronously, so the parameter already holds the knob's minimum when it is read.
    knob.setValue (knob.getMinimum(), juce::sendNotificationSync);
    const float minimum = f.value (c.parameterID);

    // Dotted is clicked twice (on, then off) and triplet once; after each click, the knob and the
    // parameter must still be at the minimum.
    for (auto* button : { &c.dotted (*f.editor), &c.dotted (*f.editor), &c.triplet (*f.editor) })
    {
        click (*button);
        EXPECT_EQ (knob.getValue(), knob.getMinimum());
        EXPECT_FLOAT_EQ (f.value (c.parameterID), minimum);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Knobs, VariantAtMinimum,
    ::testing::Values (
        MinimumKnobCase { "Attack", ids::attack, [] (Editor& e) -> CustomSlider& { return e.attackKnob; },
                          [] (Editor& e) -> juce::TextButton& { return e.attackDottedButton; },
                          [] (Editor& e) -> juce::TextButton& { return e.attackTripletButton; } },
        MinimumKnobCase { "Hold", ids::hold, [] (Editor& e) -> CustomSlider& { return e.holdKnob; },
                          [] (Editor& e) -> juce::TextButton& { return e.holdDottedButton; },
                          [] (Editor& e) -> juce::TextButton& { return e.holdTripletButton; } },
        MinimumKnobCase { "Release", ids::release, [] (Editor& e) -> CustomSlider& { return e.releaseKnob; },
                          [] (Editor& e) -> juce::TextButton& { return e.releaseDottedButton; },
                          [] (Editor& e) -> juce::TextButton& { return e.releaseTripletButton; } }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// The SYNC button while tempo sync disables it.

juce::Image snapshotOf (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds()); }

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Compares over a's size, so b must be at least as large; here both are snapshots of the same
    // button.
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

TEST (TempoModeButton, LooksDisabledWhileTempoSyncDisablesIt)
{
    EditorFixture f;
    auto& button = f.editor->bpmModeButton;
    // A tick first, so the button reflects the current parameters before the enabled snapshot is
    // taken.
    f.editor->timerCallback();
    ASSERT_TRUE (button.isEnabled());
    const auto enabled = snapshotOf (button);

    f.set (ids::bpmSync, 1.0f);
    f.editor->timerCallback();
    ASSERT_FALSE (button.isEnabled());
    // The text is still SYNC, so any pixel difference comes from the disabled look.
    ASSERT_EQ (button.getButtonText(), "SYNC");
    EXPECT_FALSE (samePixels (snapshotOf (button), enabled));
}
} // namespace
