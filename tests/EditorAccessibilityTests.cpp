// The editor as a screen reader meets it: every control found, read and
// operated through JUCE's accessibility handlers alone, never through the
// component's own methods, and what it does compared with the parameters.
#include "CaseNames.h"
#include "AccessibilityTestSupport.h"
#include "EditorTestSupport.h"
#include "ParameterIDs.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
namespace ids = ParameterIDs;
using Role = juce::AccessibilityRole;

using test::EditorOnWindow;

using test::forEachHandler;
using test::handlerTitled;

// Decides which handlers count as controls when EveryControlHasATitleOfItsOwn walks the tree;
// handlers of any other role are passed over there, so they need no title of their own.
bool isControl (Role role)
{
    return role == Role::slider || role == Role::button || role == Role::toggleButton || role == Role::comboBox
           || role == Role::editableText;
}

// Gives the value text a screen reader would announce, or an empty string when the handler has no
// value interface, which is how a plain button's empty shownText in the table matches.
juce::String valueText (juce::AccessibilityHandler& h)
{
    auto* value = h.getValueInterface();
    return value != nullptr ? value->getCurrentValueAsString() : juce::String();
}

//==============================================================================
// One row per way a parameter is moved: find the control by its title, check
// its role and the value it reads out, operate it, and see the parameter move
// as the mouse would have moved it (time knobs land on the 120 BPM note grid,
// as a drag does). JUCE reads a text button that keeps its own state as a
// checkable button reading "On" or "Off".

enum class Operation
{
    setValue,    // the value interface, as a screen reader's slider gesture
    chooseText,  // the value interface, as text
    toggle,      // the toggle action
    press        // the press action
};

// One table row: the control's title, expected role and readout, the operation applied with its
// argument, and the parameter value expected afterwards. The argument is newValue for setValue and
// newText for chooseText; the other operations ignore both.
struct ControlCase
{
    const char* title;
    Role role;
    const char* shownText; // empty: a plain button, which has no value
    Operation operation;
    double newValue;
    const char* newText;
    const char* parameterID;
    // In the parameter's own units after the knob snaps to the grid: at 120 BPM a quarter note is
    // 500 ms, so Attack set to 30 gives 500 / 16 = 31.25, Hold set to 100 gives 500 / 4 = 125, and
    // Release set to 600 gives 500.
    float expectedParameter;
    const char* opener = nullptr; // pressed first, as it must be to show the control
};

// Titles may repeat: Hold appears twice, once set through its value and once toggled for the hold
// bypass. Parameter IDs appear once each, so the instantiation names rows by ID rather than by
// title.
const ControlCase controlCases[] = {
    { "Threshold", Role::slider, "-20.0 dB", Operation::setValue, -35.5, "", ids::threshold, -35.5f },
    { "Ratio", Role::slider, "2.0:1", Operation::setValue, 4.0, "", ids::ratio, 4.0f },
    { "Attack", Role::slider, "10.00 ms", Operation::setValue, 30.0, "", ids::attack, 31.25f },
    { "Hold", Role::slider, "0.00 ms", Operation::setValue, 100.0, "", ids::hold, 125.0f },
    { "Hold", Role::slider, "0.00 ms", Operation::toggle, 0.0, "", ids::holdBypass, 1.0f },
    { "Release", Role::slider, "100.00 ms", Operation::setValue, 600.0, "", ids::release, 500.0f },
    { "Knee", Role::slider, "2.0 dB", Operation::setValue, 5.0, "", ids::knee, 5.0f },
    { "Range", Role::slider, "6.0 dB", Operation::setValue, 20.0, "", ids::range, 20.0f },
    { "Force", Role::slider, "1.00", Operation::setValue, 2.5, "", ids::forceMultiplier, 2.5f },
    { "Damping", Role::slider, "1.0", Operation::setValue, 100.0, "", ids::damping, 100.0f },
    { "Makeup gain", Role::slider, "0.0 dB", Operation::setValue, 3.5, "", ids::makeupGain, 3.5f },
    { "Tilt", Role::slider, "0%", Operation::setValue, 25.0, "", ids::tilt, 25.0f },
    { "Input gain", Role::slider, "0.0 dB", Operation::setValue, -6.0, "", ids::inputGain, -6.0f },
    { "Mix", Role::slider, "100.0%", Operation::setValue, 50.0, "", ids::mix, 50.0f },
    { "Output gain", Role::slider, "0.0 dB", Operation::setValue, -3.0, "", ids::outputGain, -3.0f },
    { "Safety", Role::slider, "0%", Operation::setValue, 40.0, "", ids::safety, 40.0f },
    { "Stability", Role::slider, "0", Operation::setValue, 30.0, "", ids::stability, 30.0f },
    { "Sidechain high-pass", Role::slider, "0", Operation::setValue, 120.0, "", ids::scHPF, 120.0f },
    { "Physics mode", Role::comboBox, "F=ma Medium", Operation::chooseText, 0.0, "F=ma Heavy", ids::physicsMode, 3.0f },
    { "Release mode", Role::button, "BOX", Operation::press, 0.0, "", ids::releaseMode, 1.0f },
    { "Range extreme", Role::toggleButton, "40", Operation::toggle, 0.0, "", ids::rangeExtreme, 1.0f },
    { "Force extreme", Role::toggleButton, "FORCE", Operation::toggle, 0.0, "", ids::forceExtreme, 1.0f },
    { "Damping extreme", Role::toggleButton, "DAMPING", Operation::toggle, 0.0, "", ids::dampingExtreme, 1.0f },
    { "Bypass", Role::button, "Off", Operation::toggle, 0.0, "", ids::bypass, 1.0f },
    { "Auto gain", Role::button, "Off", Operation::toggle, 0.0, "", ids::autoGain, 1.0f },
    { "Note grid", Role::button, "On", Operation::toggle, 0.0, "", ids::noteGrid, 0.0f },
    { "Oversampling", Role::button, "Off", Operation::toggle, 0.0, "", ids::oversampling, 2.0f },
    { "Tempo sync", Role::toggleButton, "Off", Operation::toggle, 0.0, "", ids::bpmSync, 1.0f },
    { "Clamp waveforms", Role::toggleButton, "On", Operation::toggle, 0.0, "", ids::clampWaveforms, 0.0f },
    { "Advanced tempo sync times", Role::button, "", Operation::press, 0.0, "", ids::bpmSyncMode, 1.0f,
      "Tempo sync assistant" },
    { "Auto threshold", Role::toggleButton, "Off", Operation::toggle, 0.0, "", ids::autoThreshold, 1.0f },
    { "Intelligent auto threshold", Role::toggleButton, "Off", Operation::toggle, 0.0, "", ids::intAuto, 1.0f },
    { "Lookahead", Role::toggleButton, "Off", Operation::toggle, 0.0, "", ids::lookahead, 1.0f },
};

// Works through the handler alone. setValue and chooseText use the value interface without a null
// check, so rows with those operations must name controls that have one. A failed ASSERT_TRUE here
// returns from this helper only, and the caller's final expectation still runs.
void operate (juce::AccessibilityHandler& h, const ControlCase& c)
{
    switch (c.operation)
    {
        case Operation::setValue:   h.getValueInterface()->setValue (c.newValue); break;
        case Operation::chooseText: h.getValueInterface()->setValueAsString (c.newText); break;
        case Operation::toggle:     ASSERT_TRUE (h.getActions().invoke (juce::AccessibilityActionType::toggle)); break;
        case Operation::press:      ASSERT_TRUE (h.getActions().invoke (juce::AccessibilityActionType::press)); break;
    }

    // Presses reach a button as a posted click, as the mouse's do.
    test::dispatchPendingMessages();
}

// Parameterised over controlCases; each test builds its own editor, so no state carries over from
// one row to the next.
class ControlThroughAccessibility : public ::testing::TestWithParam<ControlCase> {};

TEST_P (ControlThroughAccessibility, ReadsWhatItShowsAndMovesItsParameterAsTheMouseWould)
{
    EditorOnWindow f;
    const auto& c = GetParam();
    // The time rows' expected values (31.25, 125 and 500 ms) lie on the grid only at this tempo,
    // so the test stops at once if the tempo in use differs.
    ASSERT_EQ (f.processor.tempoInUse(), 120.0) << "the time knobs' expected values lie on the 120 BPM grid";

    // Only the Advanced tempo sync times row has an opener. Its press arrives as a posted message,
    // so messages are dispatched before the control is looked up.
    if (c.opener != nullptr)
    {
        auto* opener = handlerTitled (f.root(), c.opener);
        ASSERT_NE (opener, nullptr);
        ASSERT_TRUE (opener->getActions().invoke (juce::AccessibilityActionType::press));
        test::dispatchPendingMessages();
    }

    auto* h = handlerTitled (f.root(), c.title);
    ASSERT_NE (h, nullptr) << "exactly one control titled " << c.title;
    EXPECT_EQ (h->getRole(), c.role);
    EXPECT_EQ (valueText (*h), juce::String (c.shownText));

    // What a knob reads out is what its text box shows.
    if (auto* slider = dynamic_cast<juce::Slider*> (&h->getComponent()))
        if (slider->getTextBoxPosition() != juce::Slider::NoTextBox)
            for (auto* child : slider->getChildren())
                if (auto* box = dynamic_cast<juce::Label*> (child))
                    EXPECT_EQ (box->getText(), valueText (*h));

    // The comparison is exact. A row whose expected value equals the current one would otherwise
    // pass even if the operation did nothing.
    ASSERT_NE (f.value (c.parameterID), c.expectedParameter) << "the operation must move the parameter";
    operate (*h, c);
    // EXPECT_FLOAT_EQ allows a few ulps, enough for the snapped values, which are exact in float.
    EXPECT_FLOAT_EQ (f.value (c.parameterID), c.expectedParameter);
}

// The release mode is a plain button that switches mode on each press. It must announce the mode
// as its value, never report as checkable, and keep doing so after a press changes the mode.
TEST (ControlThroughAccessibility, TheReleaseModeReadsItsModeAndNeverAsChecked)
{
    EditorOnWindow f;
    auto* h = handlerTitled (f.root(), "Release mode");
    ASSERT_NE (h, nullptr);

    // This loop reads BOX, presses, then reads AIR. The second press puts the mode back to BOX.
    for (const auto* mode : { "BOX", "AIR" })
    {
        EXPECT_EQ (valueText (*h), mode);
        EXPECT_FALSE (h->getCurrentState().isCheckable()) << "it stays lit in either mode";
        ASSERT_TRUE (h->getActions().invoke (juce::AccessibilityActionType::press));
        test::dispatchPendingMessages();
    }
}

// caseName reduces the ID to letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P (Table, ControlThroughAccessibility, ::testing::ValuesIn (controlCases),
                          [] (const auto& testCase) { return test::caseName (testCase.param.parameterID); });

// Since moved is a set, each count is 0 or 1, so this catches a parameter in ids::all that no row
// moves.
TEST (ControlThroughAccessibility, TheTableMovesEveryParameter)
{
    std::set<std::string> moved;
    for (const auto& c : controlCases)
        moved.insert (c.parameterID);

    for (const auto* id : ids::all)
        EXPECT_EQ (moved.count (id), 1u) << id;
}

// Every control-role handler beneath the root must have a non-empty title, and no two may share
// one; the set's insert reports a second use of a title.
TEST (ControlThroughAccessibility, EveryControlHasATitleOfItsOwn)
{
    EditorOnWindow f;
    std::set<juce::String> titles;
    int controls = 0;

    forEachHandler (f.root(), [&] (juce::AccessibilityHandler& h)
                    {
                        if (! isControl (h.getRole()))
                            return;

                        ++controls;
                        const auto title = h.getTitle();
                        EXPECT_TRUE (title.isNotEmpty()) << "a " << (int) h.getRole() << " without a title";
                        EXPECT_TRUE (titles.insert (title).second) << "two controls titled " << title;
                    });

    // The table holds one row more than it has distinct titles, because Hold appears twice. The
    // editor also has controls outside the table, so the count is a lower bound rather than an
    // exact match.
    EXPECT_GE (controls, (int) std::size (controlCases) - 1) << "the handlers reach every control";
}

// The sidechain high-pass screw stands for all tooltips. The help text must equal the component's
// tooltip and must not be empty, so two empty strings cannot pass.
TEST (ControlThroughAccessibility, TooltipsAreHelpTexts)
{
    EditorOnWindow f;
    auto* screw = handlerTitled (f.root(), "Sidechain high-pass");
    ASSERT_NE (screw, nullptr);
    EXPECT_EQ (screw->getHelp(), f.editor->scHPFScrew.getTooltip());
    EXPECT_TRUE (screw->getHelp().isNotEmpty());
}

// Switches whose state the editor decides read it as the panel lights them,
// also when the parameter changes behind their backs.
struct CheckedCase
{
    const char* title;
    // Set in this order through f.set, before the editor's reactions are delivered.
    std::vector<std::pair<const char*, float>> parameters;
    // Whether the switch must then read as checked. With both parameters on, the panel lights
    // Intelligent auto threshold and not Auto threshold. Intelligent auto threshold alone leaves
    // its switch unlit.
    bool checked;
};

const CheckedCase checkedCases[] = {
    { "Tempo sync", { { ids::bpmSync, 1.0f } }, true },
    { "Lookahead", { { ids::lookahead, 1.0f } }, true },
    { "Auto threshold", { { ids::autoThreshold, 1.0f } }, true },
    { "Auto threshold", { { ids::intAuto, 1.0f }, { ids::autoThreshold, 1.0f } }, false },
    { "Intelligent auto threshold", { { ids::intAuto, 1.0f }, { ids::autoThreshold, 1.0f } }, true },
    { "Intelligent auto threshold", { { ids::intAuto, 1.0f } }, false },
};

class SwitchState : public ::testing::TestWithParam<CheckedCase> {};

TEST_P (SwitchState, ReadsAsThePanelLightsIt)
{
    EditorOnWindow f;
    const auto& c = GetParam();
    auto* h = handlerTitled (f.root(), c.title);
    ASSERT_NE (h, nullptr);
    // The switch starts checkable and unchecked, so any checked state read afterwards can only
    // come from the parameters set below.
    ASSERT_TRUE (h->getCurrentState().isCheckable());
    ASSERT_FALSE (h->getCurrentState().isChecked());

    for (const auto& [id, value] : c.parameters)
        f.set (id, value);
    // The parameters change behind the switch's back. Delivering the editor's pending reactions
    // here updates the switch before it is read.
    f.editor->deliverPendingParameterReactions();

    EXPECT_EQ (h->getCurrentState().isChecked(), c.checked);
    // A checkable switch announces its state as the text On or Off, matching the button rows of
    // the control table.
    EXPECT_EQ (valueText (*h), c.checked ? "On" : "Off");
}

INSTANTIATE_TEST_SUITE_P (Table, SwitchState, ::testing::ValuesIn (checkedCases),
                          [] (const auto& testCase)
                          {
                              // Titles repeat across rows, so each parameter ID set is appended
                              // after an underscore. caseName then turns the title's spaces into
                              // underscores too, giving for example Auto_threshold followed by the
                              // IDs.
                              std::string name = testCase.param.title;
                              for (const auto& [id, value] : testCase.param.parameters)
                                  name += std::string ("_") + id;
                              return test::caseName (name);
                          });

//==============================================================================
// What the editor draws and clicks itself: each switch flips through its
// toggle action what a press on it flips, and back, and reads its state.

struct DrawnSwitchCase
{
    const char* title;
    // Reads the setting the switch drives directly from the processor, a parameter or the editor,
    // independent of the handler, so the two can be compared.
    std::function<bool (EditorOnWindow&)> state;
};

// Clamp waveforms also appears in controlCases, where only the parameter is checked. Here the
// handler's checked state must follow the parameter as well.
const DrawnSwitchCase drawnSwitchCases[] = {
    { "Compression curve", [] (EditorOnWindow& f) { return f.processor.showCmpCurve; } },
    { "Output curve", [] (EditorOnWindow& f) { return f.processor.showOutCurve; } },
    { "Clamp waveforms", [] (EditorOnWindow& f) { return f.value (ids::clampWaveforms) > 0.5f; } },
    { "Waveform bars", [] (EditorOnWindow& f) { return f.processor.showWaveformBars; } },
    { "Glow", [] (EditorOnWindow& f) { return f.processor.glowEnabled; } },
    { "Eco mode", [] (EditorOnWindow& f) { return f.processor.ecoMode; } },
    { "Wear", [] (EditorOnWindow& f) { return f.processor.showDirtEffect; } },
    { "Freeze display", [] (EditorOnWindow& f) { return f.editor->waveformFrozen; } },
    { "Hold input reading", [] (EditorOnWindow& f) { return f.editor->inputHoldActive; } },
    { "Hold gain reduction reading", [] (EditorOnWindow& f) { return f.editor->grHoldActive; } },
};

class DrawnSwitchThroughAccessibility : public ::testing::TestWithParam<DrawnSwitchCase> {};

TEST_P (DrawnSwitchThroughAccessibility, TogglesAsAPressDoesAndReadsItsState)
{
    EditorOnWindow f;
    const auto& c = GetParam();
    auto* h = handlerTitled (f.root(), c.title);
    ASSERT_NE (h, nullptr);
    ASSERT_EQ (h->getRole(), Role::toggleButton);
    ASSERT_FALSE (h->getComponent().getBounds().isEmpty()) << "it lies where the editor draws it";

    // Switches start in different states, so the starting state is read first. The handler must
    // agree with it before anything is toggled.
    const bool before = c.state (f);
    ASSERT_EQ (h->getCurrentState().isChecked(), before);

    // The first toggle must flip the state and the second must restore it, with the handler
    // following each time. No messages are dispatched in between, so the change must be complete
    // when invoke returns.
    for (const bool expected : { ! before, before })
    {
        ASSERT_TRUE (h->getActions().invoke (juce::AccessibilityActionType::toggle));
        EXPECT_EQ (c.state (f), expected);
        EXPECT_EQ (h->getCurrentState().isChecked(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P (Table, DrawnSwitchThroughAccessibility, ::testing::ValuesIn (drawnSwitchCases),
                          [] (const auto& testCase) { return test::caseName (testCase.param.title); });

TEST (DrawnSwitchThroughAccessibility, TheReadoutsAreReadAsTheirHoldsValues)
{
    EditorOnWindow f;
    auto* inputHold = handlerTitled (f.root(), "Hold input reading");
    auto* gainReductionHold = handlerTitled (f.root(), "Hold gain reduction reading");
    ASSERT_NE (inputHold, nullptr);
    ASSERT_NE (gainReductionHold, nullptr);

    // Confirming first that the label shows a dB reading keeps two empty strings from making the
    // comparison below pass.
    ASSERT_TRUE (f.editor->inputReadoutLabel.getText().endsWith (" dB"));
    EXPECT_EQ (valueText (*inputHold), f.editor->inputReadoutLabel.getText());
    // The gain-reduction hold reads the outputReadoutLabel's text, not a label of its own.
    EXPECT_EQ (valueText (*gainReductionHold), f.editor->outputReadoutLabel.getText());
}

TEST (DrawnLevelThroughAccessibility, TheMetersReadTheirLevelsReadOnly)
{
    EditorOnWindow f;
    // With the meter fields set directly, the handlers must round to one decimal: -12.44 reads as
    // -12.4 dB and 3.06 as 3.1 dB. Gain reduction reads as a positive number.
    f.editor->meterInputDb = -12.44f;
    f.editor->meterGainReduction = 3.06f;

    const std::pair<const char*, const char*> levels[] = { { "Input level", "-12.4 dB" },
                                                           { "Gain reduction", "3.1 dB" } };
    for (const auto& [title, text] : levels)
    {
        auto* h = handlerTitled (f.root(), title);
        ASSERT_NE (h, nullptr) << title;
        ASSERT_NE (h->getValueInterface(), nullptr);
        // A screen reader may read the level but must not be able to set it.
        EXPECT_TRUE (h->getValueInterface()->isReadOnly());
        EXPECT_EQ (valueText (*h), text);
        EXPECT_FALSE (h->getComponent().getBounds().isEmpty()) << "it lies over its meter";
    }
}
} // namespace
