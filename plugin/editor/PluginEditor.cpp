// Construction and lifecycle of the editor: every component with its look,
// texts, colours and attachment, the parameter listeners, the window limits
// and the orderly teardown.
#include "PluginEditor.h"

#include "EditorColours.h"
#include "EditorImages.h"
#include "ParameterIDs.h"

namespace
{
namespace ids = ParameterIDs;
using namespace EditorColours;

// JUCE measures rotary angles clockwise from twelve o'clock, so this start and the end below give
// a sweep of 1.6π (288°). The 0.4π gap is centred at the bottom of the knob.
constexpr float rotaryStartAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float rotaryEndAngle = juce::MathConstants<float>::pi * 2.8f;

// Height of the value box under a knob; textBoxFor supplies its width.
constexpr int knobTextBoxHeight = 16;
constexpr int iconButtonSize = 24;
constexpr float captionFontHeight = 10.0f;
constexpr float toggleCaptionFontHeight = 11.0f;
constexpr float tempoTimeFontHeight = 9.0f;
constexpr float tempoFieldFontHeight = 12.0f;
constexpr int tempoFieldMaxCharacters = 3;

// The top of the sidechain high-pass screw's range. Its tooltip treats 0 as off.
constexpr double scHPFMaximumHz = 300.0;
// The values the time and knee knobs receive on an alt-click. setupKnobs hands them over and
// enables the feature knob by knob.
constexpr float attackAltClickMs = 15.63f;
constexpr float holdAltClickMs = 125.0f;
constexpr float releaseAltClickMs = 250.0f;
constexpr float kneeAltClickDb = 2.0f;

// Text box width and value suffix of a knob, by its caption.
struct KnobTextBox
{
    // Zero means the knob gets no text box at all.
    int width;
    const char* suffix;
};

// Chosen by exact, case-sensitive comparison with the caption setupKnob receives. For example,
// "ATTACK" yields a 60 px box reading "… ms". A caption not listed here, or spelt differently,
// falls through to the last return and loses its box.
KnobTextBox textBoxFor (const juce::String& caption)
{
    if (caption == "RATIO")
        return { 60, ":1" };
    if (caption == "ATTACK" || caption == "HOLD" || caption == "RELEASE")
        return { 60, " ms" };
    if (caption == "KNEE" || caption == "INPUT" || caption == "RANGE" || caption == "MAKEUP" || caption == "OUTPUT")
        return { 60, " dB" };
    if (caption == "MIX")
        return { 60, "%" };
    if (caption == "TILT" || caption == "SAFETY")
        return { 48, "%" };
    if (caption == "FORCE" || caption == "DAMPING")
        return { 48, "" };
    // The zero width sends setupKnob to its NoTextBox branch.
    return { 0, "" };
}

juce::Font boldFont (float height) { return juce::Font (height, juce::Font::bold); }
juce::Font plainFont (float height) { return juce::Font (height, juce::Font::plain); }
} // namespace

// Eight IDs fill the numListenedParameters slots. The constructor registers the editor for each
// and the destructor removes it for each. The pending-reaction arrays are sized by the same count,
// so an ID added here needs that constant raised too.
const std::array<const char*, TarnwellCompressorAudioProcessorEditor::numListenedParameters>
    TarnwellCompressorAudioProcessorEditor::listenedParameterIDs { ids::noteGrid,       ids::holdBypass,
                                                                    ids::releaseMode,    ids::rangeExtreme,
                                                                    ids::forceExtreme,   ids::dampingExtreme,
                                                                    ids::bpmSync,        ids::oversampling };

//==============================================================================
TarnwellCompressorAudioProcessorEditor::TarnwellCompressorAudioProcessorEditor (TarnwellCompressorAudioProcessor& p)
    : juce::AudioProcessorEditor (p), audioProcessor (p)
{
    // Every component is styled and added before the attachments are made. Each attachment then
    // pushes its parameter's current value into a control that already exists.
    setupKnobs();
    setupThresholdSliderAndReadouts();
    setupPhysicsMode();
    setupTempoTimeLabels();
    setupNoteButtons();
    setupNoteVariantButtons();
    setupSquareToggle (bypassButton, bypassLabel, "BYPASS", "BYPASS");
    setupExtremeButtons();
    // Reads the noteGrid parameter into noteGridEnabled before the variant buttons are shown.
    setupNoteGridButton();
    showNoteVariantButtons();

    // The screw has no attachment; its click goes through switchTempoSync instead.
    bpmSyncScrewButton.onClick = [this] { switchTempoSync(); };
    addAndMakeVisible (bpmSyncScrewButton);

    setupTempoSyncButtons();
    setupSquareToggle (autoGainButton, autoGainLabel, "AUTO GAIN", "AUTO GAIN");
    setupAutoButtons();
    // Attachments come after all the setup calls. A parameter that does not exist leaves its
    // control unattached rather than failing.
    createAttachments();
    setupScrews();
    setupOversamplingButton();
    setupPresetBar();
    setupTempoField();
    setupDrawnControls();
    setupAccessibility();
    setupKeyboard();

    // Registration happens only once every component exists, so a reaction never finds a
    // half-built editor. Parameter changes can arrive from any thread from this point on.
    for (const auto* id : listenedParameterIDs)
        audioProcessor.parameters.addParameterListener (id, this);

    // 0.5 splits a boolean parameter's raw value. With the 0 fallback, a missing parameter reads
    // as off.
    clampWaveformsShown = rawValue (ids::clampWaveforms, 0.0f) > 0.5f;

    // setSize comes after all children are added, so the resized() it triggers lays out every one
    // of them.
    setupWindow();

    // These calls follow createAttachments, so each control reflects the parameter values as
    // loaded rather than the member defaults.
    updateBpmSyncModeButton();
    updatePhysicsControlsAvailability();
    updateRangeExtremeButton();
    updateForceExtremeButton();
    updateDampingExtremeButton();
    // The screw would otherwise show off until bpmSync next changes.
    updateForceModeButton();

    applyNoteGridSettings();
    copyDisplaySwitches();
    loadImages();
    // The refresh tick starts last, once the images, display switches and note-grid settings are
    // all in place.
    startRefreshTimer();
}

TarnwellCompressorAudioProcessorEditor::~TarnwellCompressorAudioProcessorEditor()
{
    // The looks are members declared after the components, so they are destroyed before them. Each
    // one must therefore be detached first. Every component given a look in this file is a direct
    // child of the editor, so clearing the children is enough.
    resetLookAndFeels();

    // Removes the editor only when a preset manager exists, so a null manager is tolerated.
    if (audioProcessor.presetManager != nullptr)
        audioProcessor.presetManager->removeListener (this);

    // Without this, a later parameter change would call parameterChanged on a destroyed editor.
    for (const auto* id : listenedParameterIDs)
        audioProcessor.parameters.removeParameterListener (id, this);

    stopTimer();
}

//==============================================================================
void TarnwellCompressorAudioProcessorEditor::setupKnob (juce::Slider& slider, juce::Label& label,
                                                        const juce::String& caption)
{
    // Knobs turn by vertical drag rather than by circular mouse motion.
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setName (caption);

    const auto textBox = textBoxFor (caption);
    // A zero width from textBoxFor means the knob shows no value box at all.
    if (textBox.width > 0)
    {
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBox.width, knobTextBoxHeight);
        slider.setTextValueSuffix (textBox.suffix);
    }
    else
    {
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    }

    // The final true makes the knob stop at both ends of the sweep instead of wrapping around.
    slider.setRotaryParameters (rotaryStartAngle, rotaryEndAngle, true);
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (knobFill));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (knobOutline));
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (knobThumb));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (knobTextBoxText));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (knobTextBoxBackground));
    // All knobs share one look. copyDisplaySwitches and loadImages later set its dirt flag and
    // film strip, which changes every knob at once.
    slider.setLookAndFeel (&modernSliderLookAndFeel);
    addAndMakeVisible (slider);

    label.setText (caption, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (boldFont (captionFontHeight));
    label.setColour (juce::Label::textColourId, juce::Colours::lightgrey);
    addAndMakeVisible (label);
}

void TarnwellCompressorAudioProcessorEditor::setupKnobs()
{
    setupKnob (ratioKnob, ratioLabel, "RATIO");

    setupKnob (attackKnob, attackLabel, "ATTACK");
    // Alt-click only acts once the value is set and the flag enabled.
    attackKnob.altClickValue = attackAltClickMs;
    attackKnob.altClickEnabled = true;

    setupKnob (releaseKnob, releaseLabel, "RELEASE");
    releaseKnob.altClickValue = releaseAltClickMs;
    releaseKnob.altClickEnabled = true;

    setupKnob (holdKnob, holdLabel, "HOLD");
    holdKnob.altClickValue = holdAltClickMs;
    holdKnob.altClickEnabled = true;
    // The cast yields null if the parameter is missing or is not a bool. The knob then has no
    // bypass parameter.
    holdKnob.bypassParameter = dynamic_cast<juce::AudioParameterBool*> (
        audioProcessor.parameters.getParameter (ids::holdBypass));

    setupKnob (kneeKnob, kneeLabel, "KNEE");
    kneeKnob.altClickValue = kneeAltClickDb;
    kneeKnob.altClickEnabled = true;
    // Double-clicks on the centre and on the ring of the knee knob trigger different actions.
    kneeKnob.onCentreDoubleClick = [this] { toggleKneeGlow(); };
    kneeKnob.onRingDoubleClick = [this] { resetKneeFromRing(); };

    setupKnob (rangeKnob, rangeLabel, "RANGE");
    setupKnob (forceMultiplierKnob, forceMultiplierLabel, "FORCE");
    setupKnob (dampingKnob, dampingLabel, "DAMPING");
    setupKnob (makeupGainKnob, makeupGainLabel, "MAKEUP");
    setupKnob (tiltKnob, tiltLabel, "TILT");
    setupKnob (inputGainKnob, inputGainLabel, "INPUT");

    setupKnob (outputGainKnob, outputGainLabel, "OUTPUT");
    // The editor's own mouse handlers also receive this knob's events. false means the events of
    // the knob's children are not forwarded.
    outputGainKnob.addMouseListener (this, false);

    setupKnob (mixKnob, mixLabel, "MIX");
    setupKnob (safetyKnob, safetyLabel, "SAFETY");
}

void TarnwellCompressorAudioProcessorEditor::setupThresholdSliderAndReadouts()
{
    thresholdSlider.setSliderStyle (juce::Slider::LinearVertical);
    thresholdSlider.setName ("THRESHOLD");
    // No text box is shown; the threshold readout label displays the value instead.
    thresholdSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Its value text then reads as the threshold readout shows it.
    thresholdSlider.setTextValueSuffix (" dB");
    thresholdSlider.setColour (juce::Slider::trackColourId, juce::Colour (knobOutline));
    thresholdSlider.setColour (juce::Slider::thumbColourId, juce::Colour (knobFill));
    thresholdSlider.setLookAndFeel (&modernSliderLookAndFeel);
    addAndMakeVisible (thresholdSlider);

    // The three readouts share one font and one metallic look. Only the input and output readouts
    // respond to clicks.
    for (auto* readout : { &inputReadoutLabel, &thresholdReadoutLabel, &outputReadoutLabel })
    {
        readout->setJustificationType (juce::Justification::centred);
        readout->setFont (boldFont (captionFontHeight));
        readout->setLookAndFeel (&metallicLabelLookAndFeel);
    }

    // Clicks on the input and output readouts toggle their holds.
    for (auto* clickableReadout : { &inputReadoutLabel, &outputReadoutLabel })
    {
        clickableReadout->addMouseListener (this, false);
        // Lets the labels and their children take clicks, so the editor's listener on them
        // receives the events.
        clickableReadout->setInterceptsMouseClicks (true, true);
    }

    addAndMakeVisible (inputReadoutLabel);
    addAndMakeVisible (thresholdReadoutLabel);
    addAndMakeVisible (outputReadoutLabel);
}

void TarnwellCompressorAudioProcessorEditor::setupPhysicsMode()
{
    // The items get IDs 1 to 4, because a ComboBox reserves 0 for "nothing selected". The
    // attachment matches by item index, so this order must follow the physics-mode parameter's
    // choices.
    physicsModeComboBox.addItemList ({ "Standard", "F=ma Light", "F=ma Medium", "F=ma Heavy" }, 1);
    physicsModeComboBox.setLookAndFeel (&metallicComboBoxLookAndFeel);
    addAndMakeVisible (physicsModeComboBox);

    physicsModeLabel.setText ("Physics Mode", juce::dontSendNotification);
    physicsModeLabel.setFont (boldFont (captionFontHeight));
    physicsModeLabel.setColour (juce::Label::textColourId, juce::Colours::lightgrey);
    physicsModeLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (physicsModeLabel);
}

void TarnwellCompressorAudioProcessorEditor::setupTempoTimeLabels()
{
    for (auto* label : { &tempoAttackTimeLabel, &tempoHoldTimeLabel, &tempoReleaseTimeLabel })
    {
        label->setFont (plainFont (tempoTimeFontHeight));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*label);
    }
}

void TarnwellCompressorAudioProcessorEditor::setupNoteButtons()
{
    for (auto* button : { &attackNoteButton, &holdNoteButton, &releaseNoteButton })
    {
        // "N" is also the key under which loadImages registers the first circular icon set.
        button->setButtonText ("N");
        // Sizes are fixed here; a button the layout does not place keeps 24×24.
        button->setSize (iconButtonSize, iconButtonSize);
        button->setLookAndFeel (&circularButtonLookAndFeel);
        addAndMakeVisible (*button);
    }

    attackNoteButton.onClick = [this] { openNoteSelectorFor (attackNoteButton, attackKnob); };
    holdNoteButton.onClick = [this] { openNoteSelectorFor (holdNoteButton, holdKnob); };
    releaseNoteButton.onClick = [this] { openNoteSelectorFor (releaseNoteButton, releaseKnob); };
}

void TarnwellCompressorAudioProcessorEditor::setupNoteVariantButtons()
{
    struct Variant
    {
        juce::TextButton& button;
        const char* text;
        const char* tooltip;
    };

    const Variant variants[] = {
        { attackDottedButton, "D", "ATTACK Dotted notes (x1.5)" },
        { attackTripletButton, "T", "ATTACK Triplet notes (x2/3)" },
        { holdDottedButton, "D", "HOLD Dotted notes (x1.5)" },
        { holdTripletButton, "T", "HOLD Triplet notes (x2/3)" },
        { releaseDottedButton, "D", "RELEASE Dotted notes (x1.5)" },
        { releaseTripletButton, "T", "RELEASE Triplet notes (x2/3)" },
    };

    for (const auto& variant : variants)
    {
        variant.button.setButtonText (variant.text);
        variant.button.setSize (iconButtonSize, iconButtonSize);
        variant.button.setLookAndFeel (&circularButtonLookAndFeel);
        // Each variant button keeps its own toggle state. Its click also flips the matching editor
        // flag through switchNoteVariant.
        variant.button.setClickingTogglesState (true);
        variant.button.setTooltip (variant.tooltip);
        addAndMakeVisible (variant.button);
    }

    // Each flag is passed by reference, so switchNoteVariant writes the editor's own member such
    // as attackDotted.
    attackDottedButton.onClick = [this] { switchNoteVariant (attackDottedButton, attackDotted, attackKnob); };
    attackTripletButton.onClick = [this] { switchNoteVariant (attackTripletButton, attackTriplet, attackKnob); };
    holdDottedButton.onClick = [this] { switchNoteVariant (holdDottedButton, holdDotted, holdKnob); };
    holdTripletButton.onClick = [this] { switchNoteVariant (holdTripletButton, holdTriplet, holdKnob); };
    releaseDottedButton.onClick = [this] { switchNoteVariant (releaseDottedButton, releaseDotted, releaseKnob); };
    releaseTripletButton.onClick = [this] { switchNoteVariant (releaseTripletButton, releaseTriplet, releaseKnob); };
}

void TarnwellCompressorAudioProcessorEditor::setupSquareToggle (juce::TextButton& button, juce::Label& label,
                                                                const juce::String& text,
                                                                const juce::String& caption)
{
    // Used for bypass and auto gain. The toggle state comes from the ButtonAttachment made later,
    // not from this setup.
    button.setButtonText (text);
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&toggleButtonLookAndFeel);
    addAndMakeVisible (button);

    label.setText (caption, juce::dontSendNotification);
    label.setFont (plainFont (toggleCaptionFontHeight));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (label);
}

void TarnwellCompressorAudioProcessorEditor::setupExtremeButtons()
{
    // The same text for both states; this mode switch shows its state through the lit accent
    // rather than through its label.
    releaseModeButton.offText = "BOX";
    releaseModeButton.onText = "BOX";
    releaseModeButton.accentColour = juce::Colour (boxAccent);
    releaseModeButton.modeSwitch = true;
    // The light's animation period comes from lightAnimationPeriodMs rather than a fixed value.
    releaseModeButton.setLit (true, lightAnimationPeriodMs());
    releaseModeButton.onClick = [this]
    {
        // The button is refreshed right after the toggle instead of waiting for the releaseMode
        // listener's reaction. The same update also runs once at setup, so the first paint shows
        // the stored state.
        toggleParameter (ids::releaseMode);
        updateReleaseModeButton();
    };
    addAndMakeVisible (releaseModeButton);
    updateReleaseModeButton();

    // The captions for the range's narrow and wide settings. The knob's actual range is applied
    // elsewhere.
    rangeExtremeButton.offText = "40";
    rangeExtremeButton.onText = "80";
    rangeExtremeButton.accentColour = juce::Colour (rangeExtremeAccent);
    rangeExtremeButton.onClick = [this]
    {
        toggleParameter (ids::rangeExtreme);
        updateRangeExtremeButton();
    };
    addAndMakeVisible (rangeExtremeButton);
    updateRangeExtremeButton();

    forceExtremeButton.offText = "FORCE";
    forceExtremeButton.onText = "FORCE EX";
    forceExtremeButton.accentColour = juce::Colour (extremeAccent);
    forceExtremeButton.onClick = [this]
    {
        toggleParameter (ids::forceExtreme);
        updateForceExtremeButton();
    };
    addAndMakeVisible (forceExtremeButton);
    updateForceExtremeButton();

    dampingExtremeButton.offText = "DAMPING";
    dampingExtremeButton.onText = "DAMP EX";
    dampingExtremeButton.accentColour = juce::Colour (extremeAccent);
    dampingExtremeButton.onClick = [this]
    {
        toggleParameter (ids::dampingExtreme);
        updateDampingExtremeButton();
    };
    addAndMakeVisible (dampingExtremeButton);
    updateDampingExtremeButton();
}

void TarnwellCompressorAudioProcessorEditor::setupNoteGridButton()
{
    noteGridButton.setButtonText ("NOTE GRID");
    noteGridButton.setClickingTogglesState (true);
    noteGridButton.setLookAndFeel (&toggleButtonLookAndFeel);
    noteGridButton.onClick = [this] { switchNoteGrid(); };
    // The 1.0 fallback makes a missing parameter read as enabled, matching the member's default of
    // true.
    noteGridEnabled = rawValue (ids::noteGrid, 1.0f) > 0.5f;
    // dontSendNotification keeps this startup sync from running switchNoteGrid.
    noteGridButton.setToggleState (noteGridEnabled, juce::dontSendNotification);
    addAndMakeVisible (noteGridButton);

    noteGridLabel.setText ("NOTE GRID", juce::dontSendNotification);
    noteGridLabel.setFont (plainFont (toggleCaptionFontHeight));
    noteGridLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (noteGridLabel);
}

void TarnwellCompressorAudioProcessorEditor::setupTempoSyncButtons()
{
    struct ModeButton
    {
        juce::TextButton& button;
        const char* text;
        juce::uint32 colour;
    };

    const ModeButton buttons[] = {
        { bpmSyncModeButton, "ASSIST", assistButton },
        { bpmSyncNormalButton, "NORMAL", normalButtonActive },
        { bpmSyncAdvancedButton, "ADVANCED", advancedButtonActive },
    };

    // All three share the metallic mode look. Each keeps its own button colour.
    for (const auto& b : buttons)
    {
        b.button.setButtonText (b.text);
        b.button.setColour (juce::TextButton::buttonColourId, juce::Colour (b.colour));
        b.button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        b.button.setLookAndFeel (&metallicModeButtonLookAndFeel);
        addAndMakeVisible (b.button);
    }

    bpmSyncModeButton.onClick = [this] { openTempoSyncModeChoice(); };
    bpmSyncNormalButton.onClick = [this] { applyTempoSyncPreset (false); };
    bpmSyncAdvancedButton.onClick = [this] { applyTempoSyncPreset (true); };

    // Only ASSIST is visible at first. NORMAL and ADVANCED stay hidden until something makes them
    // visible.
    bpmSyncNormalButton.setVisible (false);
    bpmSyncAdvancedButton.setVisible (false);
}

void TarnwellCompressorAudioProcessorEditor::setupAutoButtons()
{
    struct AutoButton
    {
        juce::TextButton& button;
        const char* text;
    };

    const AutoButton buttons[] = {
        { autoThresholdButton, "AUTO" },
        { intAutoButton, "INT AUTO" },
        { lookaheadButton, "LOOKAHEAD" },
    };

    for (const auto& b : buttons)
    {
        b.button.setButtonText (b.text);
        // The buttons never toggle themselves. Their lit state comes only from the isOn lambdas,
        // which read the parameters.
        b.button.setClickingTogglesState (false);
        b.button.setColour (juce::TextButton::buttonColourId, juce::Colour (autoButtonIdle));
        b.button.setColour (juce::TextButton::textColourOffId, juce::Colours::lightgrey);
        b.button.setLookAndFeel (&metallicModeButtonLookAndFeel);
        addAndMakeVisible (b.button);
    }

    // Read as lit the way the refresh tick lights them.
    autoThresholdButton.isOn = [this]
    { return parameterIsOn (ids::autoThreshold, true) && ! parameterIsOn (ids::intAuto, true); };
    // INT AUTO is lit only when both autoThreshold and intAuto are on. AUTO needs intAuto off, so
    // the two are never lit together.
    intAutoButton.isOn = [this]
    { return parameterIsOn (ids::autoThreshold, true) && parameterIsOn (ids::intAuto, true); };
    lookaheadButton.isOn = [this] { return parameterIsOn (ids::lookahead, true); };

    // AUTO flips autoThreshold directly, while INT AUTO goes through
    // switchIntelligentAutoThreshold.
    autoThresholdButton.onClick = [this] { toggleParameter (ids::autoThreshold); };
    intAutoButton.onClick = [this] { switchIntelligentAutoThreshold(); };
    lookaheadButton.onClick = [this] { toggleParameter (ids::lookahead); };
}

void TarnwellCompressorAudioProcessorEditor::createAttachments()
{
    auto& tree = audioProcessor.parameters;

    // Making an attachment for an ID the tree lacks would have no parameter to bind. Returning
    // null instead leaves the control free and its pointer empty.
    const auto attachSlider = [&tree] (const char* id, juce::Slider& slider) -> std::unique_ptr<SliderAttachment>
    {
        if (tree.getParameter (id) == nullptr)
            return nullptr;
        return std::make_unique<SliderAttachment> (tree, id, slider);
    };

    const auto attachButton = [&tree] (const char* id, juce::Button& button) -> std::unique_ptr<ButtonAttachment>
    {
        if (tree.getParameter (id) == nullptr)
            return nullptr;
        return std::make_unique<ButtonAttachment> (tree, id, button);
    };

    thresholdAttachment = attachSlider (ids::threshold, thresholdSlider);
    ratioAttachment = attachSlider (ids::ratio, ratioKnob);
    attackAttachment = attachSlider (ids::attack, attackKnob);
    releaseAttachment = attachSlider (ids::release, releaseKnob);
    holdAttachment = attachSlider (ids::hold, holdKnob);
    kneeAttachment = attachSlider (ids::knee, kneeKnob);
    rangeAttachment = attachSlider (ids::range, rangeKnob);

    // The combo box is checked inline because it needs the third attachment type.
    if (tree.getParameter (ids::physicsMode) != nullptr)
        physicsModeAttachment = std::make_unique<ComboBoxAttachment> (tree, ids::physicsMode, physicsModeComboBox);

    forceMultiplierAttachment = attachSlider (ids::forceMultiplier, forceMultiplierKnob);
    dampingAttachment = attachSlider (ids::damping, dampingKnob);
    bypassAttachment = attachButton (ids::bypass, bypassButton);
    makeupGainAttachment = attachSlider (ids::makeupGain, makeupGainKnob);
    tiltAttachment = attachSlider (ids::tilt, tiltKnob);
    inputGainAttachment = attachSlider (ids::inputGain, inputGainKnob);
    outputGainAttachment = attachSlider (ids::outputGain, outputGainKnob);
    autoGainAttachment = attachButton (ids::autoGain, autoGainButton);
    mixAttachment = attachSlider (ids::mix, mixKnob);
    safetyAttachment = attachSlider (ids::safety, safetyKnob);
}

void TarnwellCompressorAudioProcessorEditor::setupScrews()
{
    auto& tree = audioProcessor.parameters;

    addAndMakeVisible (stabilityScrew);
    stabilityScrew.caption = "STB";
    stabilityScrew.setTooltip ("Stability: Reduces gain fluctuation at low threshold settings (0-100%)");
    // The screw is attached only when the parameter exists; otherwise it keeps a default slider
    // range.
    if (tree.getParameter (ids::stability) != nullptr)
        stabilityAttachment = std::make_unique<SliderAttachment> (tree, ids::stability, stabilityScrew);

    addAndMakeVisible (scHPFScrew);
    scHPFScrew.caption = "HPF";
    // The range is set before the attachment is made below. Steps of 1 Hz give values 0, 1, … 300.
    scHPFScrew.setRange (0.0, scHPFMaximumHz, 1.0);
    // Alt-double-click returns the screw to 0, which the tooltip calls off.
    scHPFScrew.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    scHPFScrew.setTooltip ("SC HPF: Sidechain High-Pass Filter (0-300Hz, 0=Off)");
    if (tree.getParameter (ids::scHPF) != nullptr)
        scHPFAttachment = std::make_unique<SliderAttachment> (tree, ids::scHPF, scHPFScrew);
}

void TarnwellCompressorAudioProcessorEditor::setupOversamplingButton()
{
    oversamplingButton.setButtonText ("OVERSAMP");
    oversamplingButton.setClickingTogglesState (true);
    oversamplingButton.setLookAndFeel (&toggleButtonLookAndFeel);
    oversamplingButton.onClick = [this] { switchOversampling(); };
    // Syncs the toggle with the parameter before the first paint; this button has no attachment.
    updateOversamplingButton();
    addAndMakeVisible (oversamplingButton);

    // Named after the choice the toggle switches to, as the host names it.
    juce::String caption ("OVERSAMP");
    // The cast fails if the parameter is missing or is not a choice, leaving the caption as plain
    // "OVERSAMP". Otherwise the last choice's name is appended: a last choice "X" gives "OVERSAMP
    // X".
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (audioProcessor.parameters.getParameter (ids::oversampling)))
        caption << " " << choice->choices[choice->choices.size() - 1];
    oversamplingLabel.setText (caption, juce::dontSendNotification);
    oversamplingLabel.setFont (plainFont (toggleCaptionFontHeight));
    oversamplingLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (oversamplingLabel);
}

void TarnwellCompressorAudioProcessorEditor::setupPresetBar()
{
    presetLabel.setText ("PRESET", juce::dontSendNotification);
    presetLabel.setFont (boldFont (captionFontHeight));
    presetLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible (presetLabel);

    presetComboBox.setTextWhenNothingSelected ("Select Preset...");
    presetComboBox.setLookAndFeel (&metallicComboBoxLookAndFeel);
    addAndMakeVisible (presetComboBox);

    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { &previousPresetButton, "<" }, { &nextPresetButton, ">" }, { &savePresetButton, "Save" },
        { &deletePresetButton, "Delete" }, { &abButton, "A/B" },    { &abSwapButton, "A<->B" },
    };

    // The structured binding gives each button pointer with its text.
    for (const auto& [button, text] : buttons)
    {
        button->setButtonText (text);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (presetButton));
        button->setLookAndFeel (&metallicModeButtonLookAndFeel);
        addAndMakeVisible (*button);
    }

    // Only the A/B button toggles; the others act on click.
    abButton.setClickingTogglesState (true);
    abButton.setTooltip ("Enable A/B comparison mode");
    abSwapButton.setTooltip ("Swap between A and B slots");

    presetComboBox.onChange = [this] { loadChosenPreset(); };
    previousPresetButton.onClick = [this] { stepPreset (-1); };
    nextPresetButton.onClick = [this] { stepPreset (1); };
    savePresetButton.onClick = [this] { savePreset(); };
    deletePresetButton.onClick = [this] { deleteCurrentPreset(); };
    abButton.onClick = [this] { switchAbMode(); };
    abSwapButton.onClick = [this] { swapAbSlots(); };

    abStatusLabel.setFont (boldFont (captionFontHeight));
    abStatusLabel.setJustificationType (juce::Justification::centred);
    abStatusLabel.setColour (juce::Label::textColourId, juce::Colour (abStatusText));
    addAndMakeVisible (abStatusLabel);
}

void TarnwellCompressorAudioProcessorEditor::setupTempoField()
{
    bpmLabel.setText ("BPM:", juce::dontSendNotification);
    bpmLabel.setFont (plainFont (captionFontHeight));
    bpmLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    bpmLabel.setJustificationType (juce::Justification::centredRight);
    addAndMakeVisible (bpmLabel);

    // Accepts at most three digits, so 0 to 999 with no sign or decimal point. The true hands
    // ownership of the filter to the editor.
    bpmTextEditor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (tempoFieldMaxCharacters,
                                                                                       "0123456789"),
                                  true);
    bpmTextEditor.setJustification (juce::Justification::centred);
    bpmTextEditor.setFont (plainFont (tempoFieldFontHeight));
    bpmTextEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (tempoFieldBackground));
    bpmTextEditor.setColour (juce::TextEditor::textColourId, juce::Colour (tempoFieldText));
    bpmTextEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (tempoFieldOutline));
    bpmTextEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (tempoFieldHighlight));
    bpmTextEditor.setIndents (0, -2);
    bpmTextEditor.setLookAndFeel (&metallicTextEditorLookAndFeel);
    // The cast truncates, so a manual tempo of 120.7 shows as "120".
    bpmTextEditor.setText (juce::String ((int) audioProcessor.manualBPM), juce::dontSendNotification);
    // Both paths commit the typed tempo, but only Return gives the focus away; losing the focus
    // already means it has gone.
    bpmTextEditor.onReturnKey = [this] { commitManualTempo (true); };
    bpmTextEditor.onFocusLost = [this] { commitManualTempo (false); };
    addAndMakeVisible (bpmTextEditor);

    bpmModeButton.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    bpmModeButton.setLookAndFeel (&metallicModeButtonLookAndFeel);
    bpmModeButton.onClick = [this] { switchTempoMode(); };
    addAndMakeVisible (bpmModeButton);

    showTempoMode();
}

void TarnwellCompressorAudioProcessorEditor::setupWindow()
{
    // The editor opens at its minimum size. 900/720 and 1350/1080 both equal the 1.25 aspect
    // ratio, so the limits and the fixed ratio agree.
    setSize (minimumWidth, minimumHeight);
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    getConstrainer()->setFixedAspectRatio (aspectRatio);
    // The editor itself never takes the keyboard focus; its child controls do.
    setWantsKeyboardFocus (false);
}

void TarnwellCompressorAudioProcessorEditor::copyDisplaySwitches()
{
    // These are snapshots of the processor's display flags. They do not change when the
    // processor's flags change later.
    showCmpCurveShown = audioProcessor.showCmpCurve;
    showOutCurveShown = audioProcessor.showOutCurve;
    showDirtEffectShown = audioProcessor.showDirtEffect;
    // The shared knob look gets the same dirt flag, so knob drawing follows the switch.
    modernSliderLookAndFeel.showDirtEffect = showDirtEffectShown;
}

void TarnwellCompressorAudioProcessorEditor::loadImages()
{
    topPanelImage = EditorImages::get (EditorImages::topPanel);
    bottomPanelImage = EditorImages::get (EditorImages::bottomPanel);
    knobFilmStripImage = EditorImages::get (EditorImages::knobFilmStrip);
    logoImage = EditorImages::get (EditorImages::logo);

    // Icons are fetched by consecutive indices from each first entry. Nine circular icons and
    // twelve toggle icons fill three and four sets of three.
    for (size_t i = 0; i < circularButtonIcons.size(); ++i)
        circularButtonIcons[i] = EditorImages::get (EditorImages::firstCircularButtonIcon + (int) i);
    for (size_t i = 0; i < toggleButtonIcons.size(); ++i)
        toggleButtonIcons[i] = EditorImages::get (EditorImages::firstToggleButtonIcon + (int) i);

    modernSliderLookAndFeel.knobFilmStrip = knobFilmStripImage;
    modernSliderLookAndFeel.filmStripFrames = EditorImages::knobFilmStripFrames;
    modernSliderLookAndFeel.useFilmStrip = knobFilmStripImage.isValid();

    // Only the first icon is checked before all nine are used.
    if (circularButtonIcons[0].isValid())
    {
        const char* keys[] = { "N", "T", "D" };
        // Set s takes icons 3s, 3s+1 and 3s+2; "T", for example, gets icons 3, 4 and 5. The keys
        // match the texts the note and variant buttons carry.
        for (size_t set = 0; set < 3; ++set)
            circularButtonLookAndFeel.setIconSet (keys[set], circularButtonIcons[set * 3],
                                                  circularButtonIcons[set * 3 + 1],
                                                  circularButtonIcons[set * 3 + 2]);
    }

    if (toggleButtonIcons[0].isValid())
    {
        const char* keys[] = { "BYPASS", "AUTOGAIN", "NOTEGRID", "OVERSAMP" };
        // Four sets of three use icons 0 to 11. Set 3 ("OVERSAMP") gets icons 9, 10 and 11.
        for (size_t set = 0; set < 4; ++set)
            toggleButtonLookAndFeel.setIconSet (keys[set], toggleButtonIcons[set * 3],
                                                toggleButtonIcons[set * 3 + 1], toggleButtonIcons[set * 3 + 2]);
    }

    // False if any of the three images failed to decode, even when the others loaded.
    panelImagesLoaded = topPanelImage.isValid() && bottomPanelImage.isValid() && knobFilmStripImage.isValid();
}

void TarnwellCompressorAudioProcessorEditor::resetLookAndFeels()
{
    // Only direct children are reset, which covers every component this file gives a look.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

