// Where every component sits. Controls keep their sizes at every window size;
// only positions, the display area and the threshold slider's height follow
// the window.
#include "PluginEditor.h"

namespace
{
// The band between header and bottom panel gets the window height minus these two, so a
// 600-pixel-high window leaves 280 pixels for the display, meters and threshold slider.
constexpr int headerHeight = 70;
constexpr int bottomPanelHeight = 250;
constexpr int middleBandInset = headerHeight + bottomPanelHeight;

constexpr int headerRowY = 5;
constexpr int secondRowY = 35;
constexpr int rowHeight = 20;

// The knob row's gap is (width - knobRowFixedWidth) / knobRowGaps in integer division, never below
// minimumKnobGap: at width 900 the gap is 345 / 8 = 43, and at width 600 it would be 5, so 8 is
// used instead.
constexpr int knobSize = 75;
constexpr int knobRowFromBottom = 220;
constexpr int knobRowLeft = 15;
constexpr int knobRowFixedWidth = 555;
constexpr int knobRowGaps = 8;
constexpr int minimumKnobGap = 8;
constexpr int knobCaptionHeight = 14;

constexpr int lowerRowFromBottom = 110;
constexpr int smallKnobWidth = 60;
constexpr int smallKnobHeight = 70;
constexpr int noteButtonSize = 24;
// In the corner below and right of OUTPUT's caption, clear of its text.
constexpr int tempoSyncScrewSize = 23;

constexpr int abStatusWidth = 200;

// Cuts widths off a row from the left, with a gap before each piece.
struct RowCursor
{
    // x is the running left edge; each call to next moves it past the piece it returns.
    int x, y, height;

    // Starting at x = 70, next (0, 30) returns 70..100 and next (5, 30) returns 105..135, leaving
    // x at 135 for the following piece.
    juce::Rectangle<int> next (int gapBefore, int width)
    {
        x += gapBefore;
        juce::Rectangle<int> area (x, y, width, height);
        x += width;
        return area;
    }
};
} // namespace

void TarnwellCompressorAudioProcessorEditor::resized()
{
    // When the size was refused, setBounds has already moved the editor to an allowed size, and
    // that size change runs the layout; laying out here would place everything at the refused
    // size.
    if (keepWithinSizeLimits())
        return;

    layOutHeader();
    layOutMiddleBand();
    layOutKnobRow();
    layOutLowerRow();
    // The ring runs last so it follows the focused control to its final bounds.
    focusRing.follow();
}

// A host may hand the editor any size without asking its constrainer; then it
// resizes itself to the nearest allowed size (and is laid out there). A size
// off the ratio keeps its width when too wide and its height when too tall.
bool TarnwellCompressorAudioProcessorEditor::keepWithinSizeLimits()
{
    auto* limits = getConstrainer();
    // Without a constrainer every size is taken as it comes.
    if (limits == nullptr)
        return false;

    auto allowed = getBounds();
    // This rectangle holds the target ratio and is passed as the previous bounds. With no edge
    // marked as dragged, checkBounds compares that ratio with the new one to choose which side to
    // adjust.
    const auto onTheRatio = allowed.withWidth (juce::roundToInt (allowed.getHeight() * aspectRatio));
    limits->checkBounds (allowed, onTheRatio, {}, false, false, false, false);

    // An allowed size goes straight on to the layout.
    if (allowed == getBounds())
        return false;

    setBounds (allowed);
    return true;
}

void TarnwellCompressorAudioProcessorEditor::layOutHeader()
{
    const int w = getWidth();

    presetLabel.setBounds (10, headerRowY, 60, rowHeight);
    // The combo box is 165 wide but shrinks with narrow windows: at width 200 it gets 115, so it
    // ends 15 pixels before the right edge.
    presetComboBox.setBounds (70, headerRowY, juce::jmin (165, w - 85), rowHeight);

    RowCursor row { 70, secondRowY, rowHeight };
    previousPresetButton.setBounds (row.next (0, 30));
    nextPresetButton.setBounds (row.next (5, 30));
    savePresetButton.setBounds (row.next (15, 55));
    deletePresetButton.setBounds (row.next (3, 55));
    abButton.setBounds (row.next (8, 35));

    // Before A/B mode is first switched on these keep empty bounds.
    if (abModeActive)
    {
        // These follow the A/B button in the same cursor row, so at their default gaps they span
        // 311..351 and 356..556.
        abSwapButton.setBounds (row.next (5, 40));
        abStatusLabel.setBounds (row.next (5, abStatusWidth));
    }

    // The tempo group is anchored to the right edge, so it moves with the width; the lookahead
    // button ends 5 pixels before the edge.
    bpmLabel.setBounds (w - 291, secondRowY, 35, rowHeight);
    bpmTextEditor.setBounds (w - 253, secondRowY, 40, rowHeight);
    bpmModeButton.setBounds (w - 209, secondRowY, 53, rowHeight);
    intAutoButton.setBounds (w - 153, secondRowY, 70, rowHeight);
    lookaheadButton.setBounds (w - 80, secondRowY, 75, rowHeight);
}

void TarnwellCompressorAudioProcessorEditor::layOutMiddleBand()
{
    const int w = getWidth();
    const int d = getHeight() - middleBandInset;

    thresholdSlider.setBounds (63, headerHeight, 39, d);

    // The meters start 10 pixels below the header and are 20 pixels shorter than the band, so they
    // end at d + 60.
    inputMeterArea = { 8, 80, 39, d - 20 };
    outputMeterArea = { w - 47, 80, 39, d - 20 };
    displayArea = { 110, headerHeight, w - 165, d };
    thresholdStripArea = { 100, headerHeight, 12, d };

    // Each meter draws its caption from 8 to 20 pixels below its frame, that is from d + 68 to d +
    // 80, so the readouts start just under it at d + 82.
    const int readoutY = d + 82;
    inputReadoutLabel.setBounds (3, readoutY, 48, 16);
    thresholdReadoutLabel.setBounds (58, readoutY, 48, 16);
    autoThresholdButton.setBounds (109, readoutY, 38, 17);
    outputReadoutLabel.setBounds (w - 52, readoutY, 48, 16);
}

void TarnwellCompressorAudioProcessorEditor::layOutKnobRow()
{
    const int y1 = getHeight() - knobRowFromBottom;
    const int gap = juce::jmax (minimumKnobGap, (getWidth() - knobRowFixedWidth) / knobRowGaps);

    const std::pair<juce::Slider*, juce::Label*> knobs[] = {
        { &ratioKnob, &ratioLabel },   { &attackKnob, &attackLabel },         { &holdKnob, &holdLabel },
        { &releaseKnob, &releaseLabel }, { &kneeKnob, &kneeLabel },           { &rangeKnob, &rangeLabel },
        { &makeupGainKnob, &makeupGainLabel },
    };

    // A gap also comes before the first knob. At width 900 the knobs start at 58 and step 118, so
    // the seventh one starts at 766.
    int x = knobRowLeft + gap;
    for (const auto& [knob, label] : knobs)
    {
        knob->setBounds (x, y1, knobSize, knobSize);
        label->setBounds (x, y1 + knobSize, knobSize, knobCaptionHeight);
        x += knobSize + gap;
    }

    // This reads the range knob's x, so it has to come after the loop that places the knobs.
    rangeExtremeButton.setBounds (rangeKnob.getX() + 21, y1 + 89, 32, 14);

    struct TimeKnobExtras
    {
        juce::Slider& knob;
        juce::Label& timeLabel;
        juce::Button& note;
        juce::Button& dotted;
        juce::Button& triplet;
    };

    const TimeKnobExtras extras[] = {
        { attackKnob, tempoAttackTimeLabel, attackNoteButton, attackDottedButton, attackTripletButton },
        { holdKnob, tempoHoldTimeLabel, holdNoteButton, holdDottedButton, holdTripletButton },
        { releaseKnob, tempoReleaseTimeLabel, releaseNoteButton, releaseDottedButton, releaseTripletButton },
    };

    for (const auto& e : extras)
    {
        // Each group is placed relative to its knob's x, which the loop above has just set.
        const int k = e.knob.getX();
        e.timeLabel.setBounds (k, y1 + 90, 57, 12);
        e.note.setBounds (k + 65, y1 + 74, noteButtonSize, noteButtonSize);
        e.dotted.setBounds (k + 87, y1 + 60, noteButtonSize, noteButtonSize);
        e.triplet.setBounds (k + 87, y1 + 88, noteButtonSize, noteButtonSize);
    }
}

void TarnwellCompressorAudioProcessorEditor::layOutLowerRow()
{
    const int w = getWidth();
    const int h = getHeight();
    const int y2 = h - lowerRowFromBottom;

    forceMultiplierKnob.setBounds (15, y2, smallKnobWidth, smallKnobHeight);
    dampingKnob.setBounds (93, y2, smallKnobWidth, smallKnobHeight);
    tiltKnob.setBounds (171, y2, smallKnobWidth, smallKnobHeight);
    forceExtremeButton.setBounds (16, y2 + 72, 58, 14);
    dampingExtremeButton.setBounds (92, y2 + 72, 62, 14);
    releaseModeButton.setBounds (104, y2 + 88, 38, 14);
    tiltLabel.setBounds (171, y2 + 73, smallKnobWidth, knobCaptionHeight);
    // The extreme buttons caption these two knobs.
    forceMultiplierLabel.setBounds ({});
    dampingLabel.setBounds ({});

    const std::pair<juce::Button*, juce::Label*> toggles[] = {
        { &bypassButton, &bypassLabel },
        { &autoGainButton, &autoGainLabel },
        { &noteGridButton, &noteGridLabel },
        { &oversamplingButton, &oversamplingLabel },
    };

    // The four toggles are stacked 22 pixels apart: y2 + 5, y2 + 27, y2 + 49 and y2 + 71.
    int toggleY = y2 + 5;
    for (const auto& [button, label] : toggles)
    {
        button->setBounds (251, toggleY, 18, 18);
        label->setBounds (273, toggleY, 70, 18);
        toggleY += 22;
    }

    physicsModeComboBox.setBounds (346, y2 + 40, 125, 24);
    physicsModeLabel.setBounds (346, y2 + 67, 125, 14);
    // The mode button covers the same 476..588 span as the Normal and Advanced buttons together
    // (476..531 and 533..588).
    bpmSyncModeButton.setBounds (476, y2 + 40, 112, 20);
    bpmSyncNormalButton.setBounds (476, y2 + 40, 55, 20);
    bpmSyncAdvancedButton.setBounds (533, y2 + 40, 55, 20);
    scHPFScrew.setBounds (460, y2 + 73, 70, 18);
    stabilityScrew.setBounds (534, y2 + 73, 70, 18);

    const std::pair<juce::Slider*, juce::Label*> rightKnobs[] = {
        { &safetyKnob, &safetyLabel },
        { &inputGainKnob, &inputGainLabel },
        { &mixKnob, &mixLabel },
        { &outputGainKnob, &outputGainLabel },
    };

    // Four knobs stepping 78 from w - 309 put the last one at w - 75, so it ends 15 pixels before
    // the right edge.
    int x = w - 309;
    for (const auto& [knob, label] : rightKnobs)
    {
        knob->setBounds (x, y2, smallKnobWidth, smallKnobHeight);
        label->setBounds (x, y2 + 73, smallKnobWidth, knobCaptionHeight);
        x += 78;
    }

    // The screw sits flush in the editor's bottom-right corner.
    bpmSyncScrewButton.setBounds (w - tempoSyncScrewSize, h - tempoSyncScrewSize, tempoSyncScrewSize,
                                  tempoSyncScrewSize);
}
