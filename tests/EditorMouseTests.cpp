// Presses, drags and releases on the editor's surface and the note value
// pop-up, sent as mouse events through the window's peer, so that JUCE's own
// hit-testing decides which component each press reaches.
#include "CaseNames.h"
#include "EditorTestSupport.h"
#include "ParameterIDs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
namespace ids = ParameterIDs;
using test::click;
using test::dispatchPendingMessages;
using Editor = TarnwellCompressorAudioProcessorEditor;
using Point = juce::Point<int>;

// The editor in a window of its own, painted once so that the display has
// stored its switches' click areas, and a mouse to use on it.
struct EditorOnScreen : test::EditorFixture
{
    // The order is needed: send() reaches the editor only through getPeer(), so the editor must be
    // on the desktop and shown before any event, and the first paint comes last so that it sees
    // the editor at its final size.
    EditorOnScreen()
    {
        // Zero style flags give a bare peer with no title bar or other window decorations, so
        // editor coordinates and peer coordinates match.
        editor->addToDesktop (0);
        editor->setVisible (true);
        test::waitUntilShown (*editor->getPeer());
        paint();
    }

    // With a null editor there is no peer to send the closing release through and nothing to take
    // off the desktop, so both steps are skipped.
    ~EditorOnScreen()
    {
        if (editor == nullptr)
            return;

        // The mouse is shared by all tests: none may leave its button down.
        release (lastPosition);
        // Removal comes after the release so that the release still has a peer to travel through.
        editor->removeFromDesktop();
    }

    // Renders the editor and all its children into a fresh transparent picture of the editor's
    // size. Tests read pixels from the result, while the constructor and some tests call it only
    // so that the editor has painted.
    juce::Image paint()
    {
        juce::Image picture (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (picture);
        // The second argument makes the render ignore the editor's own alpha level.
        editor->paintEntireComponent (g, true);
        return picture;
    }

    // Positions are in editor coordinates. The peer, not the test, decides which child gets the
    // event. Each event's timestamp is one second after the previous one.
    void send (Point position, juce::ModifierKeys buttons)
    {
        // Far enough apart that no two presses make a double click.
        time += 1000;
        // Kept so the destructor can release exactly where the pointer already is, without also
        // moving it.
        lastPosition = position;
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                             buttons, juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, time);
    }

    // press and drag send the same thing. JUCE treats a button-down event after a button-up one as
    // a press, and another button-down event after that as a drag, so the caller's order of calls
    // decides which is which.
    void press (Point p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    void drag (Point p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    // An empty modifier set means no button is down, which JUCE turns into a mouse-up for the
    // component that took the press.
    void release (Point p) { send (p, {}); }

    // Running pending messages after the release lets anything the click posted to the message
    // queue happen before the test checks its result.
    void clickAt (Point p)
    {
        press (p);
        release (p);
        dispatchPendingMessages();
    }

    // Starts at the current time and only grows, so timestamps never go backwards between events.
    juce::int64 time = juce::Time::currentTimeMillis();
    Point lastPosition;
};

// At 900x720 the display panel, where the threshold line is drawn, is
// (115, 80, 715, 380) inside the display area (110, 70, 735, 400).
constexpr int displayTop = 70;
// panelTop and panelHeight feed thresholdLineY(). displayTop is used as a drag target above the
// line's highest position.
constexpr int panelTop = 80, panelHeight = 380;

// For example, the CMP switch's area (802, 432, 24, 12) gives (814, 438).
Point centreOf (juce::Rectangle<int> r) { return r.getCentre(); }

// Maps -60..0 dB onto 0..1, clamped, and measures up from 2 px above the panel's bottom. For -30
// dB: level 0.5, so 80 + 380 - 2 - 190 = 268. For 0 dB it gives 78, and for -60 dB it gives 458.
int thresholdLineY (float thresholdDb)
{
    const float level = juce::jlimit (0.0f, 1.0f, (thresholdDb + 60.0f) / 60.0f);
    return juce::roundToInt (panelTop + panelHeight - 2 - panelHeight * level);
}

// A spot inside the display away from the threshold line and the switches.
const Point quietDisplaySpot { 500, 300 };

//==============================================================================
// The display's switches, at the places the display draws them.

struct SwitchCase
{
    // Used as the test-name suffix, so it must stay alphanumeric.
    const char* name;
    // In editor coordinates at 900x720. The press goes to its centre.
    juce::Rectangle<int> area;
    // Reads the switch's setting back. Most read a processor flag; CLAMP reads its parameter,
    // treating anything above 0.5 as on.
    std::function<bool (EditorOnScreen&)> state;
};

// All but WEAR lie inside the display area, so each of those presses must also not count as a
// freeze press. CMP and OUT are stacked 13 px apart.
const SwitchCase switchCases[] = {
    { "CMP", { 802, 432, 24, 12 }, [] (EditorOnScreen& f) { return f.processor.showCmpCurve; } },
    { "OUT", { 802, 445, 24, 12 }, [] (EditorOnScreen& f) { return f.processor.showOutCurve; } },
    { "CLAMP", { 185, 90, 60, 20 }, [] (EditorOnScreen& f) { return f.value (ids::clampWaveforms) > 0.5f; } },
    { "WAVE", { 255, 90, 50, 20 }, [] (EditorOnScreen& f) { return f.processor.showWaveformBars; } },
    { "GLOW", { 315, 90, 50, 20 }, [] (EditorOnScreen& f) { return f.processor.glowEnabled; } },
    { "ECO", { 375, 90, 40, 20 }, [] (EditorOnScreen& f) { return f.processor.ecoMode; } },
    { "WEAR", { 12, 48, 65, 14 }, [] (EditorOnScreen& f) { return f.processor.showDirtEffect; } },
};

class DisplaySwitch : public ::testing::TestWithParam<SwitchCase> {};

// Two presses at the same centre must flip the state and then restore it. The repaint between
// them, as the constructor does, comes before the second press. Neither press may freeze the
// waveform.
TEST_P (DisplaySwitch, APressFlipsItAndASecondPressFlipsItBack)
{
    EditorOnScreen f;
    const auto& c = GetParam();
    const bool before = c.state (f);

    f.clickAt (centreOf (c.area));
    EXPECT_NE (c.state (f), before);
    EXPECT_FALSE (f.editor->waveformFrozen);

    f.paint();
    f.clickAt (centreOf (c.area));
    EXPECT_EQ (c.state (f), before);
    EXPECT_FALSE (f.editor->waveformFrozen);
}

// The name lambda turns each case's name into the test's suffix, such as Table/DisplaySwitch.CMP.
INSTANTIATE_TEST_SUITE_P (Table, DisplaySwitch, ::testing::ValuesIn (switchCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// After both switches have flipped, the editor's own copies must agree with the processor's flags
// rather than lag one click behind.
TEST (DisplaySwitch, CmpAndOutAreKeptInTheEditorsCopiesToo)
{
    EditorOnScreen f;
    f.clickAt (centreOf ({ 802, 432, 24, 12 }));
    f.clickAt (centreOf ({ 802, 445, 24, 12 }));
    EXPECT_EQ (f.editor->showCmpCurveShown, f.processor.showCmpCurve);
    EXPECT_EQ (f.editor->showOutCurveShown, f.processor.showOutCurve);
}

// ASSERT rather than EXPECT because both later checks depend on the starting interval being 16 ms.
TEST (DisplaySwitch, EcoRestartsTheRefreshTimerAt50AndBackAt16Ms)
{
    EditorOnScreen f;
    ASSERT_EQ (f.editor->getTimerInterval(), 16);

    f.clickAt (centreOf ({ 375, 90, 40, 20 }));
    EXPECT_EQ (f.editor->getTimerInterval(), 50);

    // Repainted before the second press, as in the table test.
    f.paint();
    f.clickAt (centreOf ({ 375, 90, 40, 20 }));
    EXPECT_EQ (f.editor->getTimerInterval(), 16);
}

// WEAR sits outside the display, at the editor's top-left. Its state must reach both the processor
// and the editor's own copy.
TEST (DisplaySwitch, WearSwitchReachesTheKnobLook)
{
    EditorOnScreen f;
    const bool before = f.editor->showDirtEffectShown;
    f.clickAt (centreOf ({ 12, 48, 65, 14 }));
    EXPECT_NE (f.editor->showDirtEffectShown, before);
    EXPECT_EQ (f.processor.showDirtEffect, f.editor->showDirtEffectShown);
}

//==============================================================================
// Threshold drags.

struct DragCase
{
    const char* name;
    // Only the starting point depends on this. Both kinds of start are dragged straight up or down
    // along the same x.
    bool fromTheLine; // else from the grab strip left of the display
    // Editor y the pointer is dragged to. It may lie outside the display or even above the editor.
    int dragToY;
    float expectedDb;
};

class ThresholdDrag : public ::testing::TestWithParam<DragCase> {};

// The threshold is set to -30 dB, so the line sits at y 268. A line press starts 7 px below it at
// (400, 275). A strip press starts at (105, 300), just left of the display area's left edge at
// 110.
TEST_P (ThresholdDrag, FollowsTheMouseWithinTheRangeUntilRelease)
{
    EditorOnScreen f;
    const auto& c = GetParam();
    f.set (ids::threshold, -30.0f);

    const Point start = c.fromTheLine ? Point { 400, thresholdLineY (-30.0f) + 7 } : Point { 105, 300 };
    f.press (start);
    // The press alone must start the drag and must not freeze the display, though it lands inside
    // it.
    EXPECT_TRUE (f.editor->thresholdDragActive);
    EXPECT_FALSE (f.editor->waveformFrozen);

    f.drag ({ start.x, c.dragToY });
    // The tolerance is just over 0.05 dB.
    EXPECT_NEAR (f.value (ids::threshold), c.expectedDb, 0.051f);

    f.release ({ start.x, c.dragToY });
    EXPECT_FALSE (f.editor->thresholdDragActive);

    // A later drag no longer moves it.
    f.press (quietDisplaySpot);
    f.drag ({ quietDisplaySpot.x, 200 });
    f.release ({ quietDisplaySpot.x, 200 });
    EXPECT_NEAR (f.value (ids::threshold), c.expectedDb, 0.051f);
}

// displayTop (70) is above the 0 dB position (78), and 700 is below the -60 dB position (458), so
// both clamp. -40 is outside the editor, and JUCE keeps sending drags to the component that took
// the press. thresholdLineY(-15) is 173.
INSTANTIATE_TEST_SUITE_P (Table, ThresholdDrag,
                          ::testing::Values (DragCase { "LineToTop", true, displayTop, 0.0f },
                                             DragCase { "LineBelowDisplay", true, 700, -60.0f },
                                             DragCase { "LineAboveEditor", true, -40, 0.0f },
                                             DragCase { "LineToMiddle", true, thresholdLineY (-15.0f), -15.0f },
                                             DragCase { "StripToTop", false, displayTop, 0.0f },
                                             DragCase { "StripBelowDisplay", false, 700, -60.0f }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// At -30 dB the line is at 268, so this press lands at 259, 9 px above it. Together with the
// table's 7 px-below start, this brackets the grab distance. The release keeps the shared mouse
// from staying down.
TEST (ThresholdDrag, APressNineOrMorePixelsFromTheLineFreezesInstead)
{
    EditorOnScreen f;
    f.set (ids::threshold, -30.0f);
    f.press ({ 400, thresholdLineY (-30.0f) - 9 });
    EXPECT_FALSE (f.editor->thresholdDragActive);
    EXPECT_TRUE (f.editor->waveformFrozen);
    f.release ({ 400, thresholdLineY (-30.0f) - 9 });
}

//==============================================================================
// Freezing.

bool showsPauseBadge (const juce::Image& picture)
{
    // The badge's text sits in (125, 90, 50, 20) at 900x720, drawn in cyan.
    for (int y = 90; y < 110; ++y)
        for (int x = 125; x < 175; ++x)
            if (const auto c = picture.getPixelAt (x, y); c.getGreen() > 120 && c.getBlue() > 120 && c.getRed() < 80)
                return true;
    // Reached only when no pixel in the 50 by 20 box has green and blue above 120 with red below
    // 80. A single such pixel counts as the badge.
    return false;
}

// Each state change is checked twice: by the editor's flag and by repainting and looking for the
// badge.
TEST (WaveformFreeze, APressInTheDisplayAwayFromTheLineFreezesAndUnfreezes)
{
    EditorOnScreen f;
    // Before any press, the badge must be absent.
    EXPECT_FALSE (showsPauseBadge (f.paint()));

    f.clickAt (quietDisplaySpot);
    EXPECT_TRUE (f.editor->waveformFrozen);
    EXPECT_TRUE (showsPauseBadge (f.paint()));

    f.clickAt (quietDisplaySpot);
    EXPECT_FALSE (f.editor->waveformFrozen);
    EXPECT_FALSE (showsPauseBadge (f.paint()));
}

// (450, 480) is below the display area's bottom at 470. (5, 300) is left of its left edge at 110.
TEST (WaveformFreeze, APressOutsideTheDisplayDoesNotFreeze)
{
    EditorOnScreen f;
    f.clickAt ({ 450, 480 }); // the panel below the display
    f.clickAt ({ 5, 300 });   // left of the input meter
    EXPECT_FALSE (f.editor->waveformFrozen);
}

//==============================================================================
// Readout holds and the clip latch.

TEST (ReadoutHold, InputReadoutHoldsTheCurrentLevelAndReleasesOnTheNextPress)
{
    EditorOnScreen f;
    // A linear level of 0.5 should be held as 20·log10(0.5), about -6.02 dB.
    f.processor.inputMeterLevel = 0.5f;

    f.clickAt (centreOf (f.editor->inputReadoutLabel.getBounds()));
    EXPECT_TRUE (f.editor->inputHoldActive);
    EXPECT_NEAR (f.editor->inputHeldDb, 20.0f * std::log10 (0.5f), 1.0e-4f);

    // A second press on the same readout ends the hold.
    f.clickAt (centreOf (f.editor->inputReadoutLabel.getBounds()));
    EXPECT_FALSE (f.editor->inputHoldActive);

    // A zero level would give minus infinity in dB. The third press starts a fresh hold, which
    // must show the -80 dB floor instead.
    f.processor.inputMeterLevel = 0.0f;
    f.clickAt (centreOf (f.editor->inputReadoutLabel.getBounds()));
    EXPECT_FLOAT_EQ (f.editor->inputHeldDb, -80.0f);
}

TEST (ReadoutHold, GainReductionReadoutHoldsTheMagnitudeAndZeroWithoutACompressor)
{
    // Before prepareToPlay the held gain reduction is 0.
    EditorOnScreen f;
    f.clickAt (centreOf (f.editor->outputReadoutLabel.getBounds()));
    EXPECT_TRUE (f.editor->grHoldActive);
    EXPECT_FLOAT_EQ (f.editor->grHeldDb, 0.0f);
    f.clickAt (centreOf (f.editor->outputReadoutLabel.getBounds()));
    EXPECT_FALSE (f.editor->grHoldActive);

    // After prepareToPlay there is a first compressor. Its -6.5 dB reduction is held as the
    // magnitude 6.5.
    f.processor.prepareToPlay (48000.0, 256);
    f.processor.compressors.front()->gainReductionDb = -6.5f;
    f.clickAt (centreOf (f.editor->outputReadoutLabel.getBounds()));
    EXPECT_FLOAT_EQ (f.editor->grHeldDb, 6.5f);
    // Pairs with the prepareToPlay above.
    f.processor.releaseResources();
}

// The clip is latched on both sides: processor flag, clip time and the editor's latch. One press
// on the output knob must clear all three without moving the gain, since press and release share
// one point.
TEST (ClipLatch, APressOnTheOutputKnobAcknowledgesTheClip)
{
    EditorOnScreen f;
    f.processor.clipIndicator = true;
    f.processor.clipTimeMs = 1234;
    f.editor->outputClipLatched = true;
    const float gain = f.value (ids::outputGain);

    f.clickAt (centreOf (f.editor->outputGainKnob.getBounds()));

    EXPECT_FALSE (f.editor->outputClipLatched);
    EXPECT_FALSE (f.processor.clipIndicator.load());
    EXPECT_EQ (f.processor.clipTimeMs.load(), 0u);
    EXPECT_FLOAT_EQ (f.value (ids::outputGain), gain);
}

//==============================================================================
// The note value pop-up.

juce::StringArray popUpTexts (Editor& e)
{
    // In the order of noteButtons, so index 7 is the 1/4 entry in the list below.
    juce::StringArray texts;
    for (const auto& button : e.noteValueSelector->noteButtons)
        texts.add (button->getButtonText());
    return texts;
}

// Compares only the note part before " - ", so "1/32 - 62.5 ms" matches "1/32". Throws when none
// matches, which the test run reports as a failure carrying this message.
juce::Button& noteButtonNamed (Editor& e, const juce::String& name)
{
    for (const auto& button : e.noteValueSelector->noteButtons)
        if (button->getButtonText().upToFirstOccurrenceOf (" - ", false, false) == name)
            return *button;
    throw std::runtime_error ("no note value " + name.toStdString());
}

TEST (NoteValuePopUp, ListsTenValuesAt120BpmBesideTheAttackButton)
{
    EditorOnScreen f;
    f.clickAt (centreOf (f.editor->attackNoteButton.getBounds()));

    ASSERT_NE (f.editor->noteValueSelector, nullptr);
    EXPECT_EQ (f.editor->noteValueSelector->getBounds(), juce::Rectangle<int> (270, 255, 200, 300));
    EXPECT_EQ (f.editor->noteValueSelector->getParentComponent(), f.editor.get());
    EXPECT_EQ (popUpTexts (*f.editor),
               juce::StringArray ({ "1/512 - 3.9 ms", "1/256 - 7.8 ms", "1/128 - 15.6 ms", "1/64 - 31.2 ms",
                                    "1/32 - 62.5 ms", "1/16 - 125.0 ms", "1/8 - 250.0 ms", "1/4 - 500.0 ms",
                                    "1/2 - 1000.0 ms", "1/1 - 2000.0 ms" }));
    // In pop-up coordinates. An x of 8 and a width of 184 leave 8 px on each side of the 200 px
    // pop-up, and the tenth button ends at y 293.
    EXPECT_EQ (f.editor->noteValueSelector->noteButtons[9]->getBounds(), juce::Rectangle<int> (8, 271, 184, 22));
}

struct TempoCase
{
    // Chooses whether the typed tempo or the host tempo is in use.
    bool freeMode;
    double hostBPM, typedBPM;
    // The expected text of entry 7, the 1/4.
    const char* quarterText;
};

class NoteValuePopUpTempo : public ::testing::TestWithParam<TempoCase> {};

// Opened from the hold knob's button. Only the quarter's text is compared.
TEST_P (NoteValuePopUpTempo, UsesTheTempoInUseAndAtLeastOneBpm)
{
    EditorOnScreen f;
    const auto& c = GetParam();
    f.processor.bpmFreeMode = c.freeMode;
    f.processor.savedBPM = c.hostBPM;
    f.processor.manualBPM = c.typedBPM;

    click (f.editor->holdNoteButton);
    ASSERT_NE (f.editor->noteValueSelector, nullptr);
    EXPECT_EQ (popUpTexts (*f.editor)[7], c.quarterText);
}

// Synced at 90 BPM gives 60000 / 90 ≈ 666.7 ms. Free at 150 BPM gives 400 ms, ignoring the host's
// 90. A host tempo of 0 or -5 is raised to 1 BPM, giving 60000 ms.
INSTANTIATE_TEST_SUITE_P (Tempi, NoteValuePopUpTempo,
                          ::testing::Values (TempoCase { false, 90.0, 120.0, "1/4 - 666.7 ms" },
                                             TempoCase { true, 90.0, 150.0, "1/4 - 400.0 ms" },
                                             TempoCase { false, 0.0, 120.0, "1/4 - 60000.0 ms" },
                                             TempoCase { false, -5.0, 120.0, "1/4 - 60000.0 ms" }),
                          [] (const auto& c)
                          {
                              // Free cases name both tempi, because only the typed one should
                              // matter.
                              return c.param.freeMode ? test::caseName ("FreeTyped", c.param.typedBPM, "HostAt", c.param.hostBPM)
                                                      : test::caseName ("SyncedHostAt", c.param.hostBPM);
                          });

struct ChoiceCase
{
    // "attack" or "hold". Any other text selects the release knob's button.
    const char* knob;
    // Matched against the part of a button's text before " - ".
    const char* value;
    const char* parameter;
    // At the starting tempo, limited by the knob's range.
    float expectedMs;
};

class NoteValueChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P (NoteValueChoice, SetsTheKnobWithinItsRangeAndCloses)
{
    EditorOnScreen f;
    const auto& c = GetParam();
    auto& e = *f.editor;
    // Anything other than "attack" or "hold" falls through to the release button.
    auto& noteButton = juce::String (c.knob) == "attack" ? e.attackNoteButton
                       : juce::String (c.knob) == "hold" ? e.holdNoteButton
                                                         : e.releaseNoteButton;

    f.clickAt (centreOf (noteButton.getBounds()));
    ASSERT_NE (e.noteValueSelector, nullptr);
    // clickAt takes editor coordinates, so the chosen button's own bounds are converted from its
    // space into the editor's.
    const auto chosen = e.getLocalArea (&noteButtonNamed (e, c.value), noteButtonNamed (e, c.value).getLocalBounds());
    f.clickAt (centreOf (chosen));

    EXPECT_NEAR (f.value (c.parameter), c.expectedMs, 0.01f);
    // After a choice, the pop-up must be gone completely: the pointer, the anchor, and any
    // NoteValueSelector left among the editor's children.
    EXPECT_EQ (e.noteValueSelector, nullptr);
    EXPECT_EQ (e.noteSelectorAnchor.getComponent(), nullptr);
    for (auto* child : e.getChildren())
        EXPECT_EQ (dynamic_cast<NoteValueSelector*> (child), nullptr);
}

// At 120 BPM a 1/4 is 500 ms, but the attack knob stops at 100 ms, so the choice is clamped. 1/32
// = 62.5 ms, 1/16 = 125 ms, 1/2 = 1000 ms.
INSTANTIATE_TEST_SUITE_P (Table, NoteValueChoice,
                          ::testing::Values (ChoiceCase { "attack", "1/32", ids::attack, 62.5f },
                                             ChoiceCase { "attack", "1/4", ids::attack, 100.0f }, // the knob's maximum
                                             ChoiceCase { "hold", "1/16", ids::hold, 125.0f },
                                             ChoiceCase { "release", "1/2", ids::release, 1000.0f }),
                          [] (const auto& c) { return test::caseName (c.param.knob, " ", c.param.value); });

// A second press on the opening button closes the pop-up. Pressing another knob's button moves the
// one pop-up there: 506 is 236 px right of the attack position at 270.
TEST (NoteValuePopUp, SameButtonClosesItAndAnotherButtonMovesIt)
{
    EditorOnScreen f;
    auto& e = *f.editor;

    f.clickAt (centreOf (e.attackNoteButton.getBounds()));
    f.clickAt (centreOf (e.attackNoteButton.getBounds()));
    EXPECT_EQ (e.noteValueSelector, nullptr);

    f.clickAt (centreOf (e.attackNoteButton.getBounds()));
    f.clickAt (centreOf (e.releaseNoteButton.getBounds()));
    ASSERT_NE (e.noteValueSelector, nullptr);
    EXPECT_EQ (e.noteSelectorAnchor.getComponent(), &e.releaseNoteButton);
    EXPECT_EQ (e.noteValueSelector->getBounds(), juce::Rectangle<int> (506, 255, 200, 300));

    // Counts NoteValueSelector children so that moving cannot leave an old pop-up behind.
    int popUps = 0;
    for (auto* child : e.getChildren())
        popUps += dynamic_cast<NoteValueSelector*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (popUps, 1);
}

// The pop-up spans (270, 255) to (470, 555), overlapping the display, whose area ends at y 470.
TEST (NoteValuePopUp, APressOutsideTheDisplayClosesItButNotOneOnItOrInTheDisplay)
{
    EditorOnScreen f;
    auto& e = *f.editor;
    f.clickAt (centreOf (e.attackNoteButton.getBounds()));

    f.clickAt ({ 280, 260 }); // on the pop-up's header, over the display
    // Its buttons start at x 278 (270 + 8), so x 273 is in the pop-up's left margin, below the
    // display.
    f.clickAt ({ 273, 540 }); // on the pop-up left of its buttons, below the display
    EXPECT_NE (e.noteValueSelector, nullptr);

    // A press in the display keeps the pop-up and still freezes the waveform.
    f.clickAt (quietDisplaySpot);
    EXPECT_NE (e.noteValueSelector, nullptr);
    EXPECT_TRUE (e.waveformFrozen);

    // Below the display and away from the pop-up, so it closes.
    f.clickAt ({ 600, 480 });
    EXPECT_EQ (e.noteValueSelector, nullptr);
}

// With no clip latched, a press on the output knob counts as a press outside the pop-up and closes
// it.
TEST (NoteValuePopUp, APressOnTheOutputKnobClosesItWhenNoClipIsLatched)
{
    EditorOnScreen f;
    f.clickAt (centreOf (f.editor->attackNoteButton.getBounds()));
    f.clickAt (centreOf (f.editor->outputGainKnob.getBounds()));
    EXPECT_EQ (f.editor->noteValueSelector, nullptr);
}

TEST (NoteValuePopUp, GoesWithTheEditor)
{
    EditorOnScreen f;
    f.clickAt (centreOf (f.editor->attackNoteButton.getBounds()));
    // The SafePointer goes null when its component is deleted, so it shows whether closing the
    // editor also deleted the pop-up.
    const juce::Component::SafePointer<juce::Component> popUp (f.editor->noteValueSelector.get());
    // Taken off the desktop first, while the editor still exists.
    f.editor->removeFromDesktop();
    f.closeEditor();
    EXPECT_EQ (popUp, nullptr);
}
//==============================================================================
// The threshold line near the top and bottom of the display.

class ThresholdLineGrab : public ::testing::TestWithParam<float> {};

// Covers the line at the ends of its range: 0 dB is drawn at y 78, above the panel's top at 80; -3
// dB at 97; -57 dB at 439; -60 dB at 458. A press exactly on it must grab it.
TEST_P (ThresholdLineGrab, APressOnTheDrawnLineGrabsItAndTheLineFollowsThePointer)
{
    EditorOnScreen f;
    f.set (ids::threshold, GetParam());
    const Point onLine { 600, thresholdLineY (GetParam()) }; // right of the display's switches

    f.press (onLine);
    EXPECT_TRUE (f.editor->thresholdDragActive);
    EXPECT_FALSE (f.editor->waveformFrozen);

    // Dragged to where the line sits for -20 dB, the threshold becomes -20 dB.
    f.drag ({ onLine.x, thresholdLineY (-20.0f) });
    EXPECT_NEAR (f.value (ids::threshold), -20.0f, 0.1f);
    f.release ({ onLine.x, thresholdLineY (-20.0f) });
}

// Each value becomes a case name such as one built from -57 and "dB".
INSTANTIATE_TEST_SUITE_P (Thresholds, ThresholdLineGrab, ::testing::Values (0.0f, -3.0f, -57.0f, -60.0f),
                          [] (const auto& c) { return test::caseName (c.param, "dB"); });

//==============================================================================
// The tempo-sync screw beside OUTPUT.

TEST (TempoSyncScrew, OnlyItsHeadTakesClicksNotOutputsValueBoxOrCaption)
{
    // The outputs' bounds are asserted first because the probe points below are picked from them.
    // A click that missed the screw would leave bpmSync at 0.
    EditorOnScreen f;
    auto& screw = f.editor->bpmSyncScrewButton;
    ASSERT_EQ (f.editor->outputGainKnob.getBounds(), juce::Rectangle<int> (825, 610, 60, 70));
    ASSERT_EQ (f.editor->outputGainLabel.getBounds(), juce::Rectangle<int> (825, 683, 60, 14));

    // The right half of the value box (y 664 to 680) and of the caption.
    for (const Point p : { Point { 862, 674 }, Point { 878, 678 }, Point { 866, 690 }, Point { 870, 695 } })
    {
        f.clickAt (p);
        EXPECT_EQ (f.value (ids::bpmSync), 0.0f) << p.toString();
        // getComponentAt() uses the same hit tests the peer's press went through, so it names the
        // component that received the click.
        EXPECT_NE (f.editor->getComponentAt (p), &screw) << p.toString();
    }

    // Beside the head, inside the button's bounds, a click is not the screw's either.
    const auto head = screw.getBounds().getCentre();
    // The bounds' top-left corner is inside the button's rectangle but outside the area its hit
    // test accepts.
    const Point besideTheHead = screw.getBounds().getTopLeft();
    EXPECT_NE (f.editor->getComponentAt (besideTheHead), &screw);
    f.clickAt (besideTheHead);
    EXPECT_EQ (f.value (ids::bpmSync), 0.0f);

    f.clickAt (head);
    // Only the press on the head's centre switches tempo sync on.
    EXPECT_EQ (f.value (ids::bpmSync), 1.0f);
}

TEST (TempoSyncScrew, ItsGlowLeavesOutputsTextAlone)
{
    EditorOnScreen f;
    const auto unlit = f.paint();
    // Setting the parameter alone must light the screw; the ASSERT stops the test if it does not.
    f.set (ids::bpmSync, 1.0f);
    ASSERT_TRUE (f.editor->bpmSyncScrewButton.lit);
    const auto lit = f.paint();

    // The bottom 16 px of the knob's bounds is the value box, y 664 to 680.
    const auto valueBox = f.editor->outputGainKnob.getBounds().removeFromBottom (16);
    for (const auto area : { valueBox, f.editor->outputGainLabel.getBounds() })
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ASSERT_EQ (lit.getPixelAt (x, y), unlit.getPixelAt (x, y)) << x << ", " << y;

    // The glow shows somewhere.
    const auto screw = f.editor->bpmSyncScrewButton.getBounds();
    // Comparing only the screw's centre is enough to show the lit state is drawn differently.
    EXPECT_NE (lit.getPixelAt (screw.getCentreX(), screw.getCentreY()),
               unlit.getPixelAt (screw.getCentreX(), screw.getCentreY()));
}

//==============================================================================
// The tempo field in SYNC mode.

TEST (TempoField, AClickOnItInSyncModeKeepsTheTypedTempo)
{
    // timerCallback() is called directly so the field reflects each mode at once, without waiting
    // for the timer. In free mode it is editable.
    EditorOnScreen f;
    auto& field = f.editor->bpmTextEditor;
    f.processor.savedBPM = 128.0;
    f.processor.bpmFreeMode = true;
    f.processor.manualBPM = 90.0;
    f.editor->timerCallback();
    ASSERT_FALSE (field.isReadOnly());

    click (f.editor->bpmModeButton); // to SYNC
    f.editor->timerCallback();
    // In SYNC the field is read-only and shows the host's 128, not the typed 90.
    ASSERT_TRUE (field.isReadOnly());
    ASSERT_EQ (field.getText(), "128");

    // Focusing the field and then pressing on the panel makes it lose focus. That loss must not
    // write the shown 128 into the typed tempo.
    f.clickAt (centreOf (field.getBounds()));
    f.clickAt ({ 450, 480 }); // the panel: the field loses focus
    dispatchPendingMessages();
    EXPECT_FALSE (field.hasKeyboardFocus (true));
    EXPECT_EQ (f.processor.manualBPM, 90.0);

    click (f.editor->bpmModeButton); // back to FREE
    // Back in FREE, the typed 90 is the tempo in use again.
    EXPECT_EQ (f.processor.tempoInUse(), 90.0);
}

//==============================================================================
// Every N button stays reachable while a pop-up is open.

class NoteButtonsUnderPopUp : public ::testing::TestWithParam<juce::Point<int>> {};

// At each size, each ordered pair of distinct buttons is tried: six pairs. One knob's pop-up is
// opened, then the other button is pressed, which must move the pop-up; pressing that button again
// closes it before the next pair.
TEST_P (NoteButtonsUnderPopUp, EachNButtonCanBeClickedWithAnotherKnobsPopUpOpen)
{
    EditorOnScreen f;
    auto& e = *f.editor;
    e.setSize (GetParam().x, GetParam().y);
    // Repainted after resizing so the editor paints at the new size before any press.
    f.paint();

    juce::Button* const noteButtons[] = { &e.attackNoteButton, &e.holdNoteButton, &e.releaseNoteButton };
    for (auto* opened : noteButtons)
        for (auto* next : noteButtons)
        {
            if (next == opened)
                continue;
            f.clickAt (centreOf (opened->getBounds()));
            ASSERT_EQ (e.noteSelectorAnchor.getComponent(), opened);

            f.clickAt (centreOf (next->getBounds()));
            // The message gives both buttons' x positions to identify the failing pair.
            EXPECT_EQ (e.noteSelectorAnchor.getComponent(), next) << opened->getX() << " then " << next->getX();
            f.clickAt (centreOf (next->getBounds())); // closes it
            ASSERT_EQ (e.noteValueSelector, nullptr);
        }
}

INSTANTIATE_TEST_SUITE_P (Sizes, NoteButtonsUnderPopUp,
                          ::testing::Values (juce::Point<int> (900, 720), juce::Point<int> (1350, 1080)),
                          [] (const auto& c) { return test::caseName (c.param.x, "x", c.param.y); });

//==============================================================================
// Grid snapping while a time knob is dragged upwards.

struct GridDragCase
{
    const char* name;
    // Tempo in BPM, stored as the saved host tempo.
    double bpm;
    // The D and T choices for the release knob.
    bool dotted, triplet;
};

class GridDrag : public ::testing::TestWithParam<GridDragCase> {};

// The release knob, dragged up a few pixels at a time, only moves up, and
// every value is a note of the kind its D and T buttons select.
TEST_P (GridDrag, NeverMovesAgainstTheDragAndKeepsToTheSelectedNoteKind)
{
    // The note grid is switched on and applied to the knobs, then the knob is moved to its
    // minimum. Only after that are D and T pressed, so the flags hold before the drag starts.
    EditorOnScreen f;
    const auto& c = GetParam();
    auto& e = *f.editor;
    f.processor.savedBPM = c.bpm;
    f.set (ids::noteGrid, 1.0f);
    e.applyNoteGridSettings();
    e.releaseKnob.setValue (e.releaseKnob.getMinimum(), juce::sendNotificationSync);
    if (c.dotted)
        click (e.releaseDottedButton);
    if (c.triplet)
        click (e.releaseTripletButton);
    ASSERT_TRUE (e.releaseKnob.snapToNoteGrid);
    ASSERT_EQ (e.releaseKnob.dottedNotes, c.dotted);
    ASSERT_EQ (e.releaseKnob.tripletNotes, c.triplet);

    const double beatMs = 60000.0 / c.bpm;
    // With both flags or neither the factor is 1. For example, dotted at 120 BPM gives 750 ms ·
    // 2^k: 375, 750, 1500, and so on.
    const double factor = c.dotted == c.triplet ? 1.0 : (c.dotted ? 1.5 : 2.0 / 3.0);
    const auto start = centreOf (e.releaseKnob.getBounds());

    f.press (start);
    float previous = f.value (ids::release);
    int notesSeen = 0;
    // 125 steps of 2 px, up to 250 px above the knob's centre.
    for (int dy = 2; dy <= 250; dy += 2)
    {
        f.drag ({ start.x, start.y - dy });
        const float now = f.value (ids::release);
        // ASSERT stops at the first backward move, since later steps would only repeat the
        // failure.
        ASSERT_GE (now, previous) << "at " << dy << " px";
        // The minimum is skipped because it need not lie on the grid.
        if (now > (float) e.releaseKnob.getMinimum())
        {
            // The number of doublings from the base note must be whole to within 0.001. Triplet at
            // 97 BPM uses 60000 / 97 · 2/3 ≈ 412.4 ms as its base.
            const double notes = std::log2 (now / (beatMs * factor));
            EXPECT_NEAR (notes, std::round (notes), 1.0e-3) << now << " ms at " << dy << " px";
        }
        notesSeen += now != previous ? 1 : 0;
        previous = now;
    }
    f.release ({ start.x, start.y - 250 });
    // At least four changes of value must occur over the whole drag.
    EXPECT_GE (notesSeen, 4);
}

// Covers plain, dotted and triplet at 120, and tempi where the base note is not a round number of
// milliseconds.
INSTANTIATE_TEST_SUITE_P (FlagsAndTempi, GridDrag,
                          ::testing::Values (GridDragCase { "Plain120", 120.0, false, false },
                                             GridDragCase { "Dotted120", 120.0, true, false },
                                             GridDragCase { "Triplet120", 120.0, false, true },
                                             GridDragCase { "Plain90", 90.0, false, false },
                                             GridDragCase { "Dotted90", 90.0, true, false },
                                             GridDragCase { "Triplet97", 97.0, false, true }),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
