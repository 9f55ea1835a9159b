// The preset bar as a user works it: the combo box's sections, stepping
// through the list, the save, overwrite, conflict and delete dialogs answered
// through their buttons, and the A/B row. Each test has a home of its own.
#include "CaseNames.h"
#include "EditorTestSupport.h"
#include "ParameterIDs.h"
#include "PresetFile.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
namespace ids = ParameterIDs;
using test::click;
using test::dispatchPendingMessages;

//==============================================================================
// Dialogs are top-level windows of their own.

juce::AlertWindow* openDialog()
{
    // Walks the top-level windows from the highest index down and returns the first alert window
    // that is modal at all. isCurrentlyModal (false) does not require it to be the foremost modal
    // component, and non-modal alert windows are skipped.
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (alert->isCurrentlyModal (false))
                return alert;
    return nullptr;
}

// Unlike openDialog, this counts every alert window whether modal or not, so a dialog that lingers
// without being modal still counts.
int numberOfOpenDialogs()
{
    int count = 0;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)) != nullptr)
            ++count;
    return count;
}

// Collects the captions in child order. The tests compare this order with what the user sees, such
// as Save then Cancel, and TearDown relies on the last entry.
juce::StringArray buttonTexts (juce::AlertWindow& window)
{
    juce::StringArray texts;
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            texts.add (button->getButtonText());
    return texts;
}

// What the user sees: title, message, buttons and icon.
struct DialogShown
{
    juce::String title, message;
    juce::StringArray buttons;
    juce::MessageBoxIconType icon;
};

std::optional<DialogShown> dialogShown()
{
    auto* window = openDialog();
    if (window == nullptr)
        return std::nullopt;

    // The description is expected to start with the title and ". ". For example, "Save Preset.
    // Enter preset name:" yields "Enter preset name:". If that prefix is missing,
    // fromFirstOccurrenceOf returns an empty message.
    const auto prefix = window->getName() + ". ";
    return DialogShown { window->getName(), window->getDescription().fromFirstOccurrenceOf (prefix, false, false),
                         buttonTexts (*window), window->getAlertType() };
}

// Clicks the dialog's button and runs the message loop until it has gone.
void answer (const juce::String& buttonText)
{
    auto* window = openDialog();
    ASSERT_NE (window, nullptr);

    juce::Button* target = nullptr;
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == buttonText)
            target = button;
    // A failed ASSERT in a helper only returns from the helper. The calling test keeps running,
    // and TearDown dismisses whatever is left open.
    ASSERT_NE (target, nullptr) << "no button " << buttonText;

    // The safe pointer turns null once the alert window is deleted, which is how the loop below
    // notices that the dialog has gone.
    const juce::Component::SafePointer<juce::Component> answered (window);
    target->triggerClick();
    // The window closes through posted messages after the click, so up to 100 rounds are allowed,
    // each running everything posted so far.
    for (int round = 0; round < 100 && answered != nullptr; ++round)
        dispatchPendingMessages();
    ASSERT_EQ (answered, nullptr) << "the dialog stayed open";
}

void typeIntoDialog (const juce::String& text)
{
    auto* window = openDialog();
    ASSERT_NE (window, nullptr);
    // The field is found by the name "name". setText replaces whatever the dialog prefilled, such
    // as the current preset name.
    auto* field = window->getTextEditor ("name");
    ASSERT_NE (field, nullptr);
    field->setText (text);
}

//==============================================================================
juce::StringArray factoryNames()
{
    juce::StringArray names;
    for (const auto& preset : PresetManager::embeddedFactoryPresets)
        names.add (preset.name);
    return names;
}

// The combo box as the pop-up lists it: headings in brackets, items with ids.
juce::StringArray comboBoxListing (juce::ComboBox& box)
{
    juce::StringArray listing;
    // The iterator is not recursive, so only the root menu's entries are listed. A heading comes
    // out as "[Factory]" and an item as its id and text, for example "5 05 NORMAL SNARE".
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        listing.add (item.isSectionHeader ? "[" + item.text + "]" : juce::String (item.itemID) + " " + item.text);
    }
    return listing;
}

juce::File userFolder() { return PresetFile::userFolder(); }

void writeUserPreset (const juce::String& fileName, const juce::String& name, const juce::String& category)
{
    // Only a name and a category are written. The file name plays no part in the listing's order,
    // which follows the names inside the files.
    juce::XmlElement xml ("TarnwellCompressor");
    xml.setAttribute ("presetName", name);
    xml.setAttribute ("category", category);
    ASSERT_TRUE (userFolder().getChildFile (fileName).replaceWithText (xml.toString()));
}

// A fresh home, then a processor and its editor after its first tick.
struct PresetBar : ::testing::Test
{
    // Declared before f, so the home exists before any processor is built and is destroyed after
    // it.
    test::TemporaryHome home;
    // Optional so that a test can destroy the processor and build a new one, or build one without
    // running the first tick.
    std::optional<test::EditorFixture> f;
    // Points into f's processor. open() refreshes it after each rebuild, and a test that destroys
    // the manager must null it.
    PresetManager* manager = nullptr;

    void open()
    {
        f.emplace();
        manager = f->processor.presetManager.get();
        // The combo box stays empty until the editor's first timer tick, so each fixture runs one
        // tick by hand.
        f->editor->timerCallback();
    }

    void SetUp() override { open(); }

    // Every dialog these tests open has Cancel or OK as its last button, so dismissing with it
    // never saves, overwrites or deletes. Five rounds cover dialogs that open one after another.
    void TearDown() override
    {
        // A test that failed half-way may leave a dialog open: its last button dismisses it.
        for (int i = 0; i < 5; ++i)
            if (auto* window = openDialog())
                answer (buttonTexts (*window).strings.getLast());
        f.reset();
    }

    // User presets written before the processor starts, as if from an earlier session.
    void restartWithUserPresets (std::initializer_list<std::pair<const char*, const char*>> nameAndCategory)
    {
        // The processor goes first, so the files already exist when open() builds the new one.
        f.reset();
        // Files are named p0, p1 and so on in the order given. Any other order in the combo box
        // must therefore come from the names inside the files.
        int n = 0;
        for (const auto& [name, category] : nameAndCategory)
            writeUserPreset ("p" + juce::String (n++) + ".twpreset", name, category);
        open();
    }

    TarnwellCompressorAudioProcessorEditor& editor() { return *f->editor; }
    juce::ComboBox& combo() { return f->editor->presetComboBox; }

    // Selects by visible text with a synchronous notification, so the combo box's change handler
    // has run when this returns. A name that is not listed selects nothing; a name listed twice
    // leaves the last match selected.
    void choose (const juce::String& name)
    {
        for (int i = 0; i < combo().getNumItems(); ++i)
            if (combo().getItemText (i) == name)
                combo().setSelectedItemIndex (i, juce::sendNotificationSync);
    }
};

//==============================================================================
// The list.

TEST_F (PresetBar, ComboBoxIsEmptyUntilTheFirstTickThenListsTheFactorySection)
{
    // Replaces the fixture that SetUp built and ticked with a fresh one that has not been ticked.
    f.emplace();
    EXPECT_EQ (f->editor->presetComboBox.getNumItems(), 0);

    f->editor->timerCallback();

    juce::StringArray expected { "[Factory]" };
    for (int i = 0; i < factoryNames().size(); ++i)
        expected.add (juce::String (i + 1) + " " + factoryNames()[i]);
    EXPECT_EQ (comboBoxListing (f->editor->presetComboBox), expected);
    EXPECT_EQ (f->editor->presetComboBox.getText(), "");
}

TEST_F (PresetBar, CategoriesAreSortedCaseSensitivelyAndUserNamesIgnoringCase)
{
    // The files are written as snare, Kick, Alpha, bass. Sections come out as Drums, Factory,
    // User, and items within a section ignore case, so bass precedes Kick.
    restartWithUserPresets ({ { "snare", "User" }, { "Kick", "Drums" }, { "Alpha", "User" }, { "bass", "Drums" } });

    const auto listing = comboBoxListing (combo());
    // Three headings, sixteen factory items and four user items make 23 entries.
    ASSERT_EQ (listing.size(), 3 + 16 + 4);
    // Cuts the joined listing just before the Factory heading, leaving the Drums section with ids
    // 1 and 2.
    EXPECT_EQ (listing.joinIntoString ("|").upToFirstOccurrenceOf ("|[Factory]", false, false),
               "[Drums]|1 bass|2 Kick");
    EXPECT_EQ (listing[3], "[Factory]");
    EXPECT_EQ (listing[4], "3 " + factoryNames()[0]);
    // Index 20 comes after heading 0, items 1 and 2, heading 3 and factory items 4 to 19. Ids run
    // on across sections, so the factory items take 3 to 18 and the user items 19 and 20.
    EXPECT_EQ (juce::StringArray (listing.begin() + 20, 3), juce::StringArray ({ "[User]", "19 Alpha", "20 snare" }));
}

TEST_F (PresetBar, ChoosingAnItemLoadsItAndTheNameFollowsLoads)
{
    choose ("02 NORMAL KICK");
    EXPECT_EQ (manager->currentPresetName, "02 NORMAL KICK");

    // A load made through the manager rather than the combo box must still update the bar's text
    // and selection.
    manager->loadPreset ("05 NORMAL SNARE");
    EXPECT_EQ (combo().getText(), "05 NORMAL SNARE");
    // Here no user section precedes the factory one, so the fifth factory preset has id 5.
    EXPECT_EQ (combo().getSelectedId(), 5);
}

//==============================================================================
// Previous and next, in the manager's list order.

struct StepCase
{
    const char* current; // "" for none
    bool next;
    int expectedIndex; // negative counts from the end
};

class PresetStep : public PresetBar, public ::testing::WithParamInterface<StepCase> {};

TEST_P (PresetStep, LoadsTheNeighbourAndWraps)
{
    const auto c = GetParam();
    const auto& presets = manager->getPresets();
    // Set directly rather than loaded, so only the name decides where stepping starts.
    manager->currentPresetName = c.current;

    click (c.next ? editor().nextPresetButton : editor().previousPresetButton);

    // A negative index counts back from the end: -1 is the last preset and -2 the one before it.
    const int index = c.expectedIndex >= 0 ? c.expectedIndex : presets.size() + c.expectedIndex;
    EXPECT_EQ (manager->currentPresetName, presets[index].name);
    EXPECT_EQ (combo().getText(), presets[index].name);
}

// From "02 NORMAL KICK", at index 1, next gives 2 and previous gives 0. Next from the last factory
// preset and previous from the first both wrap round. An empty name and the names "Slot B" and
// "Current State", which are not in the list, fix where stepping goes from such names.
INSTANTIATE_TEST_SUITE_P (Cases, PresetStep,
                          ::testing::Values (StepCase { "02 NORMAL KICK", true, 2 },
                                             StepCase { "02 NORMAL KICK", false, 0 },
                                             StepCase { "16 EX TRIGGER BLEND ADV", true, 0 },
                                             StepCase { "01 Default", false, -1 },
                                             StepCase { "", true, 0 },
                                             StepCase { "Slot B", false, -2 },
                                             StepCase { "Current State", true, 0 }),
                          [] (const auto& c)
                          { return test::caseName (c.param.next ? "NextFrom " : "PreviousFrom ", c.param.current); });

TEST_F (PresetBar, WithoutAPresetManagerEveryControlIsInert)
{
    // Destroys the manager; the pointer is nulled so nothing in the test reads the freed object.
    f->processor.presetManager.reset();
    manager = nullptr;

    click (editor().nextPresetButton);
    click (editor().savePresetButton);
    click (editor().deletePresetButton);
    click (editor().abButton);
    click (editor().abSwapButton);
    editor().updatePresetComboBox();

    // No control opened a dialog or switched A/B on, and the swap button was never given bounds.
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_FALSE (editor().abButton.getToggleState());
    EXPECT_FALSE (editor().abModeActive);
    EXPECT_TRUE (editor().abSwapButton.getBounds().isEmpty());
}

//==============================================================================
// Saving.

TEST_F (PresetBar, SaveDialogPrefillsTheCurrentNameAndSavesANewOne)
{
    manager->loadPreset ("02 NORMAL KICK");
    // The click opens a modal dialog and returns at once; the answers below go through the
    // dialog's own buttons.
    click (editor().savePresetButton);

    const auto shown = dialogShown();
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (shown->title, "Save Preset");
    EXPECT_EQ (shown->message, "Enter preset name:");
    EXPECT_EQ (shown->buttons, juce::StringArray ({ "Save", "Cancel" }));
    EXPECT_EQ (shown->icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (openDialog()->getTextEditorContents ("name"), "02 NORMAL KICK");

    typeIntoDialog ("My Kick");
    answer ("Save");

    EXPECT_TRUE (userFolder().getChildFile ("My Kick.twpreset").existsAsFile());
    EXPECT_EQ (combo().getText(), "My Kick");
    // The new preset takes id 17, after the sixteen factory ids, and is the last entry in the
    // listing.
    EXPECT_EQ (comboBoxListing (combo()).joinIntoString ("|").fromLastOccurrenceOf ("|", false, false), "17 My Kick");
    EXPECT_EQ (openDialog(), nullptr);
}

TEST_F (PresetBar, CancelAndAnEmptyNameSaveNothing)
{
    // There are two separate dialogs here: the first is cancelled with a name typed, and the
    // second is confirmed with the field emptied.
    click (editor().savePresetButton);
    typeIntoDialog ("Never");
    answer ("Cancel");

    click (editor().savePresetButton);
    typeIntoDialog ("");
    answer ("Save");

    EXPECT_EQ (PresetFile::list (userFolder()).size(), 0);
    EXPECT_EQ (openDialog(), nullptr);
}

TEST_F (PresetBar, AFactoryNameIsOfferedForOverwritingThenRefusedWithoutWritingAFile)
{
    click (editor().savePresetButton);
    // A factory name first brings up the overwrite prompt. The refusal only appears after
    // Overwrite, and no file is written at either step.
    typeIntoDialog ("02 NORMAL KICK");
    answer ("Save");

    auto shown = dialogShown();
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (shown->title, "Overwrite Preset");
    EXPECT_EQ (shown->message, "Preset \"02 NORMAL KICK\" already exists.\nDo you want to overwrite it?");
    EXPECT_EQ (shown->buttons, juce::StringArray ({ "Overwrite", "Cancel" }));
    EXPECT_EQ (shown->icon, juce::MessageBoxIconType::WarningIcon);
    answer ("Overwrite");

    shown = dialogShown();
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (shown->title, "Cannot Save Preset");
    EXPECT_EQ (shown->message, "Cannot save preset with name \"02 NORMAL KICK\" because it conflicts with a factory "
                               "preset name.\n\nPlease choose a different name.");
    EXPECT_EQ (shown->buttons, juce::StringArray ({ "OK" }));
    EXPECT_EQ (shown->icon, juce::MessageBoxIconType::WarningIcon);
    answer ("OK");

    EXPECT_EQ (PresetFile::list (userFolder()).size(), 0);
    // numberOfOpenDialogs counts non-modal alert windows too, so neither dialog may linger in any
    // form.
    EXPECT_EQ (numberOfOpenDialogs(), 0);
}

TEST_F (PresetBar, OverwritingAUserPresetStoresTheLiveValues)
{
    restartWithUserPresets ({ { "Mine", "User" } });
    // The file from restartWithUserPresets holds only a name and a category. Setting 7 here and
    // getting 7 back after changing to 2 shows the overwrite stored the live values.
    f->set (ids::ratio, 7.0f);

    click (editor().savePresetButton);
    typeIntoDialog ("Mine");
    answer ("Save");
    ASSERT_EQ (dialogShown()->title, "Overwrite Preset");
    answer ("Overwrite");

    EXPECT_EQ (openDialog(), nullptr);
    f->set (ids::ratio, 2.0f);
    ASSERT_TRUE (manager->loadPreset ("Mine"));
    EXPECT_FLOAT_EQ (f->value (ids::ratio), 7.0f);
}

TEST_F (PresetBar, ADialogAnsweredAfterTheEditorClosedDoesNothing)
{
    click (editor().savePresetButton);
    typeIntoDialog ("Orphan");
    // The dialog outlives its editor. Answering Save afterwards must still close the dialog but
    // write nothing.
    f->closeEditor();

    answer ("Save");
    EXPECT_EQ (PresetFile::list (userFolder()).size(), 0);
}

//==============================================================================
// Deleting.

TEST_F (PresetBar, DeletingTheCurrentUserPresetRefillsTheListAndKeepsItsNameAsText)
{
    restartWithUserPresets ({ { "Doomed", "User" } });
    choose ("Doomed");
    ASSERT_EQ (combo().getText(), "Doomed");

    click (editor().deletePresetButton);
    const auto shown = dialogShown();
    ASSERT_TRUE (shown.has_value());
    EXPECT_EQ (shown->title, "Delete Preset");
    EXPECT_EQ (shown->message, "Are you sure you want to delete \"Doomed\"?");
    EXPECT_EQ (shown->buttons, juce::StringArray ({ "Delete", "Cancel" }));
    EXPECT_EQ (shown->icon, juce::MessageBoxIconType::WarningIcon);
    answer ("Delete");

    EXPECT_EQ (PresetFile::list (userFolder()).size(), 0);
    // getNumItems leaves out section headings, so 16 means only the factory items remain and the
    // User section has gone.
    EXPECT_EQ (combo().getNumItems(), 16);
    EXPECT_EQ (combo().getText(), "Doomed");
    // Id 0 means no item is selected; the deleted name stays on as plain text.
    EXPECT_EQ (combo().getSelectedId(), 0);
}

TEST_F (PresetBar, DeleteNeedsACurrentNameAndLeavesFactoryPresetsAlone)
{
    click (editor().deletePresetButton);
    EXPECT_EQ (openDialog(), nullptr);

    choose ("05 NORMAL SNARE");
    click (editor().deletePresetButton);
    // A factory preset still gets the confirmation dialog, since answer fails without one, but
    // confirming removes nothing.
    answer ("Delete");
    EXPECT_EQ (combo().getNumItems(), 16);
}

//==============================================================================
// A/B.

TEST_F (PresetBar, ABShowsItsRowLabelsTheSlotsAndNamesThemInTheComboBox)
{
    manager->loadPreset ("02 NORMAL KICK");
    // Until A/B is switched on, the swap button has no bounds at all.
    EXPECT_TRUE (editor().abSwapButton.getBounds().isEmpty());

    click (editor().abButton);
    EXPECT_TRUE (editor().abButton.getToggleState());
    EXPECT_EQ (editor().abButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffdc143c));
    EXPECT_EQ (editor().abButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffdc143c));
    // At the default 900x720 size, the A/B button ends at x 306. The swap button starts 5 px later
    // at 311 and ends at 351, and the status label starts 5 px after that at 356.
    EXPECT_EQ (editor().abSwapButton.getBounds(), juce::Rectangle<int> (311, 35, 40, 20));
    EXPECT_EQ (editor().abStatusLabel.getBounds(), juce::Rectangle<int> (356, 35, 200, 20));
    EXPECT_EQ (editor().abStatusLabel.getText(), "A: 02 NORMAL KICK");
    EXPECT_EQ (editor().abStatusLabel.findColour (juce::Label::textColourId), juce::Colour (0xff00ff00));

    const float ratio = f->value (ids::ratio);
    click (editor().abSwapButton);
    // The first swap moves to slot B, which starts with the values in force. The ratio is
    // therefore unchanged, and the combo box shows the slot's name with nothing selected.
    EXPECT_EQ (editor().abStatusLabel.getText(), "B: Slot B");
    EXPECT_EQ (editor().abStatusLabel.findColour (juce::Label::textColourId), juce::Colour (0xffffff00));
    EXPECT_EQ (combo().getText(), "Slot B");
    EXPECT_EQ (combo().getSelectedId(), 0);
    EXPECT_FLOAT_EQ (f->value (ids::ratio), ratio);

    click (editor().abSwapButton);
    EXPECT_EQ (combo().getText(), "02 NORMAL KICK");
    EXPECT_EQ (editor().abStatusLabel.getText(), "A: 02 NORMAL KICK");

    click (editor().abButton);
    EXPECT_FALSE (editor().abButton.getToggleState());
    EXPECT_EQ (editor().abButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff555555));
    // Switching A/B off hides the row but keeps its bounds, unlike a new editor, whose swap button
    // has empty bounds.
    EXPECT_FALSE (editor().abSwapButton.isVisible());
    EXPECT_FALSE (editor().abStatusLabel.isVisible());
    EXPECT_EQ (editor().abSwapButton.getBounds(), juce::Rectangle<int> (311, 35, 40, 20));
    EXPECT_FALSE (manager->getAbState().isActive);
}

TEST_F (PresetBar, ABWithNoCurrentNameCallsSlotACurrentState)
{
    click (editor().abButton);
    EXPECT_EQ (editor().abStatusLabel.getText(), "A: Current State");
}

TEST_F (PresetBar, EditsOnSlotBComeBackAndSlotAKeepsTheStartingValues)
{
    // 3 is in force when A/B starts, so slot A holds it; 9 is an edit made while on slot B.
    f->set (ids::ratio, 3.0f);
    click (editor().abButton);
    click (editor().abSwapButton);
    f->set (ids::ratio, 9.0f);

    click (editor().abSwapButton);
    // Each swap brings back the values of the slot it lands on: A's 3, then B's 9.
    EXPECT_FLOAT_EQ (f->value (ids::ratio), 3.0f);
    click (editor().abSwapButton);
    EXPECT_FLOAT_EQ (f->value (ids::ratio), 9.0f);
}

TEST_F (PresetBar, ANewEditorStartsWithTheABRowClosedAndSwapDoesNothingWhileOff)
{
    // While A/B is off, the swap button changes nothing, not even the combo box text.
    click (editor().abSwapButton);
    EXPECT_EQ (combo().getText(), "");

    click (editor().abButton);
    // A/B was switched on just before the reopen; the new editor, ticked once, still starts with
    // the row closed.
    f->reopenEditor();
    f->editor->timerCallback();
    EXPECT_FALSE (editor().abModeActive);
    EXPECT_TRUE (editor().abSwapButton.getBounds().isEmpty());

    // The next click switches it on afresh, from the live state.
    click (editor().abButton);
    EXPECT_TRUE (manager->getAbState().isActive);
    EXPECT_EQ (editor().abStatusLabel.getText(), "A: Current State");
}
//==============================================================================
// Loads with the editor open: a preset, an A/B swap or a host state.

enum class Load
{
    preset,
    abSwap,
    hostState
};

// Gives names to the parameterised cases; the final return covers a value outside the three
// enumerators.
std::string loadName (Load load)
{
    switch (load)
    {
        case Load::preset:    return "Preset";
        case Load::abSwap:    return "ABSwap";
        case Load::hostState: return "HostState";
    }
    return {};
}

// Makes `inForce` the state a load brings back and `meanwhile` the state it
// replaces, then loads it the given way.
struct Loader
{
    PresetBar& bar;
    Load load;

    // inForce sets the state that the load should bring back, and meanwhile changes it. A failed
    // ASSERT inside returns from run early and skips the final dispatch; the test's own checks
    // then report the failure.
    void run (const std::function<void()>& inForce, const std::function<void()>& meanwhile)
    {
        auto& f = *bar.f;
        switch (load)
        {
            case Load::preset:
                inForce();
                // The state goes under the new name "Loaded", which must save without a conflict.
                ASSERT_EQ (bar.manager->savePreset ("Loaded"), PresetManager::saved);
                meanwhile();
                ASSERT_TRUE (bar.manager->loadPreset ("Loaded"));
                break;

            case Load::abSwap:
                inForce();
                click (bar.editor().abButton); // slot A holds it
                click (bar.editor().abSwapButton);
                meanwhile();
                click (bar.editor().abSwapButton); // back to A
                break;

            case Load::hostState:
            {
                inForce();
                juce::MemoryBlock state;
                // Captures the whole processor state as a host would, and restores it after
                // meanwhile has changed it.
                f.processor.getStateInformation (state);
                meanwhile();
                f.processor.setStateInformation (state.getData(), (int) state.getSize());
                break;
            }
        }
        // Lets anything the load posted, such as editor updates, run before the test checks.
        dispatchPendingMessages();
    }
};

// wideValue lies above the knob's narrow maximum and fits only with the extreme switch on;
// narrowValue fits the narrow range. knob is a captureless lambda, converted to a function
// pointer, that picks the knob from an editor.
struct WideKnobCase
{
    const char* name;
    const char* extremeID;
    const char* valueID;
    float wideValue, narrowValue;
    juce::Slider& (*knob) (TarnwellCompressorAudioProcessorEditor&);
};

// Against the narrow maxima of 100, 10000 and 40 in the ExtremeSwitch table, 200, 20000 and 65
// each need their switch on.
const WideKnobCase wideKnobCases[] = {
    { "Force", ids::forceExtreme, ids::forceMultiplier, 200.0f, 50.0f,
      [] (TarnwellCompressorAudioProcessorEditor& e) -> juce::Slider& { return e.forceMultiplierKnob; } },
    { "Damping", ids::dampingExtreme, ids::damping, 20000.0f, 5000.0f,
      [] (TarnwellCompressorAudioProcessorEditor& e) -> juce::Slider& { return e.dampingKnob; } },
    { "Range", ids::rangeExtreme, ids::range, 65.0f, 20.0f,
      [] (TarnwellCompressorAudioProcessorEditor& e) -> juce::Slider& { return e.rangeKnob; } },
};

class KnobAfterLoad : public PresetBar, public ::testing::WithParamInterface<std::tuple<WideKnobCase, Load>>
{
};

// The values arrive before their extreme switches, which widen the knobs.
TEST_P (KnobAfterLoad, ShowsTheValueInForceBeyondTheNarrowRange)
{
    const auto& [c, load] = GetParam();
    auto& knob = c.knob (editor());

    // The switch is set before the value, so the wide value is not held to the narrow range.
    Loader { *this, load }.run (
        [&]
        {
            f->set (c.extremeID, 1.0f);
            f->set (c.valueID, c.wideValue);
        },
        [&]
        {
            // The switch goes off first, so the knob is already narrow when the narrow value is
            // checked and when the load begins.
            f->set (c.extremeID, 0.0f);
            f->set (c.valueID, c.narrowValue);
            ASSERT_NEAR (knob.getValue(), c.narrowValue, 0.01);
        });

    // After the load the switch is on and the value wide. A knob left narrow would show at most
    // its narrow maximum, for example 100 instead of 200 for force.
    ASSERT_EQ (f->value (c.extremeID), 1.0f);
    ASSERT_NEAR (f->value (c.valueID), c.wideValue, 0.01f);
    EXPECT_NEAR (knob.getValue(), c.wideValue, 0.01);
}

INSTANTIATE_TEST_SUITE_P (KnobsAndLoads, KnobAfterLoad,
                          ::testing::Combine (::testing::ValuesIn (wideKnobCases),
                                              ::testing::Values (Load::preset, Load::abSwap, Load::hostState)),
                          [] (const auto& info)
                          { return std::get<0> (info.param).name + loadName (std::get<1> (info.param)); });

TEST_F (PresetBar, FactoryPresetWithExtremeForceAndDampingShowsThemOnItsKnobs)
{
    ASSERT_TRUE (manager->loadPreset ("16 EX TRIGGER BLEND ADV"));
    dispatchPendingMessages();
    ASSERT_TRUE (editor().forceExtremeButton.lit);
    ASSERT_TRUE (editor().dampingExtremeButton.lit);
    // 200 and 20000 lie above the narrow maxima, so both knobs must already be wide.
    EXPECT_NEAR (editor().forceMultiplierKnob.getValue(), 200.0, 0.01);
    EXPECT_NEAR (editor().dampingKnob.getValue(), 20000.0, 0.1);
}

class LoadDuringThresholdRun : public PresetBar, public ::testing::WithParamInterface<Load>
{
};

// The run's cancellation must not put back what it saved at its start.
TEST_P (LoadDuringThresholdRun, KeepsTheLoadedThresholdAndMakeup)
{
    // meanwhile sets the threshold to -10 and the makeup to 0, then starts an automatic threshold
    // run from those two values.
    Loader { *this, GetParam() }.run (
        [&]
        {
            f->set (ids::threshold, -25.0f);
            f->set (ids::makeupGain, 4.0f);
        },
        [&]
        {
            f->set (ids::threshold, -10.0f);
            f->set (ids::makeupGain, 0.0f);
            f->set (ids::autoThreshold, 1.0f);
            ASSERT_TRUE (f->processor.autoThresholdActive);
        });

    // The load ends the run, and the threshold and makeup are the loaded -25 and 4, not the -10
    // and 0 in force when the run began.
    ASSERT_EQ (f->value (ids::autoThreshold), 0.0f);
    EXPECT_FALSE (f->processor.autoThresholdActive);
    EXPECT_NEAR (f->value (ids::threshold), -25.0f, 0.01f);
    EXPECT_NEAR (f->value (ids::makeupGain), 4.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P (Loads, LoadDuringThresholdRun,
                          ::testing::Values (Load::preset, Load::abSwap, Load::hostState),
                          [] (const auto& info) { return loadName (info.param); });

TEST_F (PresetBar, PresetNameOfAHostStateReachesTheBarOfAnEditorOpenedAfterwards)
{
    ASSERT_TRUE (manager->loadPreset ("05 NORMAL SNARE"));
    juce::MemoryBlock state;
    f->processor.getStateInformation (state);

    // The state is restored while no editor exists, after another preset has changed the current
    // name.
    f->closeEditor();
    manager->loadPreset ("02 NORMAL KICK");
    f->processor.setStateInformation (state.getData(), (int) state.getSize());
    f->openEditor();
    // The new editor fills its bar on its first tick, which must pick up the restored name.
    f->editor->timerCallback();

    EXPECT_EQ (manager->currentPresetName, "05 NORMAL SNARE");
    EXPECT_EQ (combo().getText(), "05 NORMAL SNARE");
}

TEST_F (PresetBar, PresetNameOfAHostStateReachesTheBarOfAnOpenEditor)
{
    ASSERT_TRUE (manager->loadPreset ("05 NORMAL SNARE"));
    juce::MemoryBlock state;
    f->processor.getStateInformation (state);

    manager->loadPreset ("02 NORMAL KICK");
    f->processor.setStateInformation (state.getData(), (int) state.getSize());
    f->editor->timerCallback();

    EXPECT_EQ (combo().getText(), "05 NORMAL SNARE");
}
TEST_F (PresetBar, ABStatusIsShownWholeAndClearOfTheSubtitle)
{
    click (editor().abButton);
    auto& status = editor().abStatusLabel;
    ASSERT_EQ (status.getText(), "A: Current State");

    // The text must fit within the label's width minus its left and right borders, so nothing is
    // cut off.
    const auto border = status.getBorderSize();
    EXPECT_LE (status.getFont().getStringWidthFloat (status.getText()),
               (float) (status.getWidth() - border.getLeftAndRight()));

    // The editor's own drawing (the red subtitle) leaves the label's place alone.
    juce::Image picture (juce::Image::ARGB, editor().getWidth(), editor().getHeight(), true);
    {
        // Only the editor's own paint runs, not its children's, into an image cleared to
        // transparent, so any pixel it leaves alone reads as zero.
        juce::Graphics g (picture);
        editor().paint (g);
    }
    const auto area = status.getBounds();
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = picture.getPixelAt (x, y);
            // A pixel counts as red when its red channel exceeds 120 and is more than twice both
            // others. So (200, 90, 90) counts, but (200, 110, 50) does not, since 2 x 110 = 220 >
            // 200.
            ASSERT_FALSE (c.getRed() > 120 && c.getRed() > 2 * c.getGreen() && c.getRed() > 2 * c.getBlue())
                << x << ", " << y;
        }
}
} // namespace
