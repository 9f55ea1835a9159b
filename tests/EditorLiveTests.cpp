// The editor's live side: the refresh tick's ballistics, holds, readouts and
// waveform copy (the tick is called directly), and what the display, meters
// and panels draw (probed in rendered pictures).
#include "CaseNames.h"
#include "EditorTestSupport.h"
#include "ParameterIDs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
namespace ids = ParameterIDs;

// Drives the editor's refresh tick by hand and checks its ballistics, peak holds, readouts, tempo
// field and waveform copies, then probes rendered pictures of the meters, display, background and
// knobs pixel by pixel. LiveEditor opens an editor with its timer stopped, so a test sets fields
// on the processor or editor, calls tick() as often as it needs, and then reads editor state or
// paints into a fresh image. The audioArrives flag decides whether the processor's block count
// rises before each tick, which picks the blocks-arriving path or the idle path. One end-to-end
// case runs processBlock on a paced thread against the real timer, and playLoudBlocks runs real
// blocks on the test thread with a tick after each. sameArea and barByBar are the comparison
// helpers that the picture tests share.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// An open editor whose tick runs only when a test calls it.
struct LiveEditor : test::EditorFixture
{
    // Stops the editor's timer first, so the only callbacks are those tick() makes. Then prepares
    // the processor at 48 kHz with 512-sample blocks, the figures the block and pacing arithmetic
    // below assume.
    LiveEditor()
    {
        editor->stopTimer();
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // Whether a block reaches the processor before each tick.
    bool audioArrives = false;

    // Runs the timer callback the given number of times, so a test can step the ballistics
    // exactly, for example 200 idle ticks to reach the floors.
    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            // Raising processedBlocks before the callback lets the tick see a new block. With
            // audioArrives false the count stays put, and the tick takes the path where meters
            // fall and histories shift.
            if (audioArrives)
                ++processor.processedBlocks;
            editor->timerCallback();
        }
    }

    // Writes the first compressor's reading. Tests pass negative values and the editor shows them
    // by magnitude, so -12 becomes a peak of 12.
    void setGainReduction (float db) { processor.compressors.front()->gainReductionDb = db; }

    // The editor's own drawing, without its child components.
    juce::Image paintBackground()
    {
        // A cleared, transparent ARGB image the size of the editor. Pixels the paint never touches
        // stay identical between pictures, so sameArea compares only what was drawn.
        juce::Image picture (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (picture);
        editor->paint (g);
        return picture;
    }

    juce::Image paintMeters()
    {
        juce::Image picture (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (picture);
        // Both meters draw at their own areas in editor coordinates, so the tests probe absolute
        // positions such as x 27, the middle of the input meter spanning x 8 to 47.
        editor->drawInputMeter (g, editor->inputMeterArea.toFloat());
        editor->drawMeter (g, editor->outputMeterArea.toFloat(), editor->meterGainReduction);
        return picture;
    }

    juce::Image paintDisplay()
    {
        juce::Image picture (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (picture);
        // Besides drawing, this call leaves waveformImage and the switch click areas set. The
        // tests below read both after calling paintDisplay.
        editor->drawWaveform (g, editor->displayPanelArea());
        return picture;
    }
};

// Pixel-by-pixel comparison over area only, returning at the first mismatch. The area is in the
// images' own coordinates, and callers keep it inside both images.
bool sameArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

//==============================================================================
// Ballistics while no blocks arrive.

TEST (WithoutBlocks, InputMeterFallsAbout0point915DbPerTickAndSnapsToMinus80BelowMinus75)
{
    LiveEditor f;

    f.editor->meterInputDb = -20.0f;
    // One idle tick multiplies the linear level by 0.9: 20·log10(0.9) ≈ -0.915 dB, so -20 becomes
    // about -20.915.
    f.tick();
    EXPECT_NEAR (f.editor->meterInputDb, -20.0f + 20.0f * std::log10 (0.9f), 1.0e-4f);

    f.editor->meterInputDb = -74.5f;
    // -74.5 would fall to about -75.4, which is below -75, so the meter snaps straight to the -80
    // floor.
    f.tick();
    EXPECT_FLOAT_EQ (f.editor->meterInputDb, -80.0f);

    f.editor->meterInputDb = -75.0f; // not above -75: left alone
    f.tick();
    EXPECT_FLOAT_EQ (f.editor->meterInputDb, -75.0f);
}

TEST (WithoutBlocks, GainReductionMeterDecaysBy0point88ToExactlyZero)
{
    LiveEditor f;
    // Each tick multiplies the reduction by 0.88, and the test expects it to hit zero only once
    // the next product falls under 0.001. From 10 that happens on the 73rd tick, since 10·0.88^73
    // ≈ 0.00089, well within the 200-tick cap that stops a stuck meter from looping forever.
    f.editor->meterGainReduction = 10.0f;

    int ticks = 0;
    float previous = f.editor->meterGainReduction;
    while (f.editor->meterGainReduction > 0.0f && ticks < 200)
    {
        f.tick();
        ++ticks;
        const float now = f.editor->meterGainReduction;
        if (now > 0.0f)
            EXPECT_NEAR (now, previous * 0.88f, 1.0e-6f);
        else
            EXPECT_LT (previous * 0.88f, 0.001f);
        previous = now;
    }

    EXPECT_EQ (f.editor->meterGainReduction, 0.0f);
    // Once the reduction reaches zero, the meter also counts as inactive.
    EXPECT_FALSE (f.editor->meterActive);
}

TEST (WithoutBlocks, CopiedHistoriesShiftLeftByFivePointsWithZerosAtTheEnd)
{
    // The same copy is checked on both tick paths, and only the shift expected differs.
    for (const bool playing : { false, true })
    {
        SCOPED_TRACE (playing ? "blocks arriving" : "no blocks");
        LiveEditor f;
        // frontSnapshot selects which of the processor's snapshots the tick reads. Entries 1 to
        // 1024, and their negatives for the gain reduction, make every copied value reveal its
        // source position.
        auto& snapshot = f.processor.waveformSnapshots[(size_t) f.processor.frontSnapshot.load()];
        for (size_t i = 0; i < snapshot.input.size(); ++i)
        {
            snapshot.input[i] = (float) (i + 1);
            snapshot.gainReduction[i] = -(float) (i + 1);
        }
        // Without ready set, the tick ignores the data and copies zeros instead (see the next
        // test).
        snapshot.ready = true;
        f.audioArrives = playing;

        f.tick();

        const auto& input = f.editor->inputHistory;
        const auto& gainReduction = f.editor->gainReductionHistory;
        ASSERT_EQ (input.size(), 1024u);
        ASSERT_EQ (gainReduction.size(), 1024u);
        // With blocks arriving, the copy matches the snapshot as is. Without blocks, the tick
        // moves everything five points left, so input[0] reads 6 and input[1018] holds the last
        // value, 1024.
        const size_t shift = playing ? 0 : 5;
        EXPECT_EQ (input[0], (float) (1 + shift));
        EXPECT_EQ (gainReduction[100], -(float) (101 + shift));
        EXPECT_EQ (input[1023 - shift], 1024.0f);
        // The five freed entries at the end are checked in input and gain-reduction pairs.
        for (size_t i = 1024 - shift; i < 1024; ++i)
            EXPECT_EQ (input[i] + gainReduction[i], 0.0f) << i;
    }
}

TEST (WaveformHistory, ANotReadySnapshotGivesZeros)
{
    LiveEditor f;
    f.audioArrives = true;
    // The history is prefilled with 0.5 so the check proves the tick overwrote all 1024 entries
    // with zeros.
    f.editor->inputHistory.assign (1024, 0.5f);
    f.tick();
    EXPECT_EQ (std::count (f.editor->inputHistory.begin(), f.editor->inputHistory.end(), 0.0f), 1024);
    EXPECT_EQ (f.editor->gainReductionHistory.size(), 1024u);
}

//==============================================================================
// The gain-reduction peak.

struct PeakHoldCase
{
    float holdMs;
    int holdTicks;
};

class PeakHold : public ::testing::TestWithParam<PeakHoldCase>
{
};

// The hold parameter in ms times 0.06, truncated, gives the hold in ticks: 100 ms gives 6, 50 ms
// gives 3, and 0 ms gives none.
TEST_P (PeakHold, StaysForTruncatedHoldTimesPoint06TicksThenDropsAtOnce)
{
    LiveEditor f;
    f.set (ids::hold, GetParam().holdMs);
    f.audioArrives = true;

    // A first reading of -12 raises the peak to 12 and loads the hold counter.
    f.setGainReduction (-12.0f);
    f.tick();
    EXPECT_FLOAT_EQ (f.editor->grPeak, 12.0f);
    EXPECT_EQ (f.editor->grPeakHoldTicks, GetParam().holdTicks);

    // A smaller reduction of 3 dB must not replace the held peak for the whole hold.
    f.setGainReduction (-3.0f);
    for (int i = 0; i < GetParam().holdTicks; ++i)
    {
        f.tick();
        EXPECT_FLOAT_EQ (f.editor->grPeak, 12.0f) << "tick " << i;
    }

    // When the hold runs out, the peak drops straight to zero rather than decaying.
    f.tick();
    EXPECT_EQ (f.editor->grPeak, 0.0f);
}

// Case names come from the hold time, for example 100 ms.
INSTANTIATE_TEST_SUITE_P (HoldTimes, PeakHold,
                          ::testing::Values (PeakHoldCase { 100.0f, 6 }, PeakHoldCase { 50.0f, 3 },
                                             PeakHoldCase { 0.0f, 0 }),
                          [] (const auto& c) { return test::caseName ("Hold", c.param.holdMs, "ms"); });

TEST (PeakHoldBypassed, DecaysBy0point95PerTickWhateverTheTransport)
{
    for (const bool playing : { true, false })
    {
        LiveEditor f;
        f.set (ids::bypass, 1.0f);
        // Confirms that set() reached the editor's bypass button before any tick relies on the
        // bypassed path.
        ASSERT_TRUE (f.editor->bypassButton.getToggleState());
        f.audioArrives = playing;
        f.setGainReduction (-20.0f); // never raises the peak while bypassed
        f.editor->grPeak = 10.0f;
        f.editor->grPeakHoldTicks = 4;

        f.tick();
        // Bypassed, the peak decays by 0.95 per tick regardless of the pending hold: 10 gives 9.5.
        EXPECT_FLOAT_EQ (f.editor->grPeak, 9.5f);

        // 200 more ticks would leave only about 10·0.95^200 ≈ 0.00035, yet the test expects
        // exactly zero with the hold counter cleared.
        f.tick (200);
        EXPECT_EQ (f.editor->grPeak, 0.0f);
        EXPECT_EQ (f.editor->grPeakHoldTicks, 0);
    }
}

//==============================================================================
// Readouts.

struct TempoTimesCase
{
    double bpm;
    bool advanced;
    double attack, hold, release;
    juce::uint32 colour;
};

class TempoTimeReadouts : public ::testing::TestWithParam<TempoTimesCase>
{
};

TEST_P (TempoTimeReadouts, ShowTheBeatFractionsWithTwoDecimals)
{
    // Each case gives the tempo, the sync mode, the three expected times and the label colour for
    // that mode.
    const auto& c = GetParam();

    // The same readouts whether the tempo comes from the host or is typed.
    for (const bool free : { false, true })
    {
        LiveEditor f;
        f.set (ids::bpmSyncMode, c.advanced ? 1.0f : 0.0f);
        // In free mode the typed manualBPM applies. Otherwise the host's savedBPM applies, and
        // each case writes the one that is in use.
        f.processor.bpmFreeMode = free;
        (free ? f.processor.manualBPM : f.processor.savedBPM) = c.bpm;
        f.tick();

        const std::pair<juce::Label*, double> expected[] = { { &f.editor->tempoAttackTimeLabel, c.attack },
                                                             { &f.editor->tempoHoldTimeLabel, c.hold },
                                                             { &f.editor->tempoReleaseTimeLabel, c.release } };
        for (const auto& [label, ms] : expected)
        {
            const auto text = label->getText();
            EXPECT_TRUE (text.endsWith (" ms")) << text;
            // Takes the number before the space, then the part after its dot. Two characters are
            // required, so 15.625 must appear as 15.62 or 15.63.
            EXPECT_EQ (text.upToFirstOccurrenceOf (" ", false, false).fromFirstOccurrenceOf (".", false, false).length(), 2)
                << text;
            // A tolerance of 0.0051 accepts either rounding of a third decimal.
            EXPECT_NEAR (text.getDoubleValue(), ms, 0.0051) << text;
            EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (c.colour));
        }
    }
}

// At 120 BPM a beat lasts 60000 / 120 = 500 ms, so a normal release of 250 ms is half a beat and a
// hold of 125 ms a quarter. The advanced rows at 120 BPM halve all three; at 100 BPM (600 ms
// beats) the attack stays at 18.75.
INSTANTIATE_TEST_SUITE_P (
    Tempi, TempoTimeReadouts,
    ::testing::Values (TempoTimesCase { 120.0, false, 31.25, 125.0, 250.0, 0xff3498db },
                       TempoTimesCase { 100.0, false, 18.75, 150.0, 300.0, 0xff3498db },
                       TempoTimesCase { 120.0, true, 15.625, 62.5, 125.0, 0xffe74c3c },
                       TempoTimesCase { 100.0, true, 18.75, 75.0, 150.0, 0xffe74c3c }),
    [] (const auto& c) { return test::caseName (c.param.bpm, "Bpm", c.param.advanced ? "Advanced" : "Normal"); });

TEST (Readouts, ShowLevelsWithOneDecimalAndHeldPeaks)
{
    LiveEditor f;
    f.processor.inputMeterLevel = 0.5f;
    f.setGainReduction (-6.26f);
    f.set (ids::threshold, -18.0f);
    // A level of 0.5 is 20·log10(0.5) ≈ -6.02 dB, shown as "-6.0 dB". A reduction of -6.26 is
    // shown by magnitude, rounded to one decimal, as "6.3 dB".
    f.tick();
    EXPECT_EQ (f.editor->inputReadoutLabel.getText(), "-6.0 dB");
    EXPECT_EQ (f.editor->outputReadoutLabel.getText(), "6.3 dB");
    EXPECT_EQ (f.editor->thresholdReadoutLabel.getText(), "-18.0 dB");

    // With the hold active, the readout keeps grHeldDb even though the live reduction is now only
    // 2 dB. The held readout's outline also differs from the input label's.
    f.editor->grHoldActive = true;
    f.editor->grHeldDb = 6.26f;
    f.setGainReduction (-2.0f);
    f.tick();
    EXPECT_EQ (f.editor->outputReadoutLabel.getText(), "6.3 dB");
    EXPECT_EQ (f.editor->outputReadoutLabel.findColour (juce::Label::outlineColourId), juce::Colour (0xff707070));
    EXPECT_EQ (f.editor->inputReadoutLabel.findColour (juce::Label::outlineColourId), juce::Colour (0xff505050));
}

// Whatever the audio thread leaves behind, the tick shows the floor value.
struct UnsafeReading
{
    const char* name;
    float value;
};

class UnsafeAudioThreadValues : public ::testing::TestWithParam<UnsafeReading>
{
};

TEST_P (UnsafeAudioThreadValues, NeverReachALabelKnobOrMeterAsNonFinite)
{
    LiveEditor f;
    const float bad = GetParam().value;
    // Auto gain is on so that the makeup knob follows makeupGainInUseDb, one of the poisoned
    // inputs.
    f.set (ids::autoGain, 1.0f);
    f.audioArrives = true;
    f.processor.inputMeterLevel = bad;
    f.setGainReduction (bad);
    f.processor.makeupGainInUseDb = bad;
    f.processor.rangeWarningGlow = bad;
    // Fills the snapshot the tick will read with the bad value, so the waveform copy is tested
    // too.
    auto& snapshot = f.processor.waveformSnapshots[(size_t) f.processor.frontSnapshot.load()];
    std::fill (snapshot.input.begin(), snapshot.input.end(), bad);
    std::fill (snapshot.gainReduction.begin(), snapshot.gainReduction.end(), bad);
    snapshot.ready = true;

    f.tick();

    EXPECT_EQ (f.editor->inputReadoutLabel.getText(), "-80.0 dB");
    EXPECT_EQ (f.editor->outputReadoutLabel.getText(), "0.0 dB");
    EXPECT_EQ (f.editor->meterInputDb, -80.0f);
    EXPECT_EQ (f.editor->meterGainReduction, 0.0f);
    EXPECT_EQ (f.editor->makeupGainKnob.getValue(), 0.0);
    EXPECT_EQ (f.editor->kneeKnob.glowLevel, 0.0f);
    // Any NaN or infinity in either entry would make the sum NaN or infinite, never zero.
    for (size_t i = 0; i < 1024; ++i)
        ASSERT_EQ (f.editor->inputHistory[i] + f.editor->gainReductionHistory[i], 0.0f);
}

// Case names come from the struct's name field.
INSTANTIATE_TEST_SUITE_P (Readings, UnsafeAudioThreadValues,
                          ::testing::Values (UnsafeReading { "NaN", std::numeric_limits<float>::quiet_NaN() },
                                             UnsafeReading { "PlusInfinity", std::numeric_limits<float>::infinity() },
                                             UnsafeReading { "MinusInfinity",
                                                             -std::numeric_limits<float>::infinity() }),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// The tick's period and the tempo field.

TEST (RefreshTimer, Runs16MsOr50MsInEcoModeAndSwitchesAtOnce)
{
    test::EditorFixture f;
    // A freshly opened editor ticks every 16 ms.
    EXPECT_EQ (f.editor->getTimerInterval(), 16);

    f.processor.ecoMode = true;
    // startRefreshTimer picks its period from the processor's ecoMode.
    f.editor->startRefreshTimer();
    EXPECT_EQ (f.editor->getTimerInterval(), 50);

    // ecoMode lives on the processor, so a reopened editor starts at 50 ms straight away.
    f.reopenEditor();
    EXPECT_EQ (f.editor->getTimerInterval(), 50);

    f.processor.ecoMode = false;
    f.editor->startRefreshTimer();
    EXPECT_EQ (f.editor->getTimerInterval(), 16);
}

TEST (TempoField, ShowsTheTempoInUseButLeavesTypingAloneWhileFocused)
{
    LiveEditor f;
    f.processor.savedBPM = 128.7;
    f.tick();
    // 128.7 shows as "128": the field takes the whole part rather than rounding up to 129.
    EXPECT_EQ (f.editor->bpmTextEditor.getText(), "128");

    f.processor.bpmFreeMode = true;
    f.processor.manualBPM = 90.0;
    f.tick();
    // In free mode the field follows manualBPM instead of the host's tempo.
    EXPECT_EQ (f.editor->bpmTextEditor.getText(), "90");

    // The editor must be on the desktop and shown before its field can take keyboard focus.
    f.editor->addToDesktop (0);
    f.editor->setVisible (true);
    test::waitUntilShown (*f.editor->getPeer());
    f.editor->bpmTextEditor.grabKeyboardFocus();
    ASSERT_TRUE (f.editor->bpmTextEditor.hasKeyboardFocus (true));
    // While focused, a half-typed "14" survives the tick instead of being replaced by 90.
    f.editor->bpmTextEditor.setText ("14", false);
    f.tick();
    EXPECT_EQ (f.editor->bpmTextEditor.getText(), "14");

    f.editor->bpmTextEditor.giveAwayKeyboardFocus();
    f.processor.manualBPM = 140.0;
    f.tick();
    // Once focus has left, the next tick writes the tempo in use again.
    EXPECT_EQ (f.editor->bpmTextEditor.getText(), "140");
    // Leaves the desktop so the fixture tears down a window-less editor.
    f.editor->removeFromDesktop();
}

TEST (FirstTick, RegistersForPresetNewsAndHandsOverARestoredPresetName)
{
    LiveEditor f;
    f.processor.pendingPresetName = "My Mix Bus";
    // The first tick passes the restored name to the preset manager and empties the pending name,
    // so later ticks have nothing to hand over again.
    f.tick();
    EXPECT_EQ (f.processor.presetManager->currentPresetName, "My Mix Bus");
    EXPECT_TRUE (f.processor.pendingPresetName.isEmpty());
}

//==============================================================================
// Meters, probed at the coordinates their scales give (input meter bounds
// 8, 80, 39, 380 at 900x720; inner area from y 81.5, 377 high).

struct MeterBandCase
{
    float inputDb;
    juce::uint32 barColour;
};

class InputMeterBands : public ::testing::TestWithParam<MeterBandCase>
{
};

TEST_P (InputMeterBands, TakeTheHigherBandAtTheirBoundary)
{
    LiveEditor f;
    // At -60 the threshold marker is below the meter's -40 dB range, so it cannot cover the probed
    // pixel.
    f.set (ids::threshold, -60.0f); // no threshold marker
    f.editor->meterInputDb = GetParam().inputDb;
    // Example: -28 dB gives fraction 0.3. The middle of the bar is then (int)(458.5 - 0.3·377 / 2)
    // = 401, and that pixel must be the upper band's colour.
    const float fraction = (GetParam().inputDb + 40.0f) / 40.0f;
    const int barMiddleY = (int) (81.5f + 377.0f - fraction * 377.0f / 2.0f);
    EXPECT_EQ (f.paintMeters().getPixelAt (27, barMiddleY), juce::Colour (GetParam().barColour));
}

// Pairs on either side of the -28 dB and -12 dB boundaries show that each boundary value takes the
// higher band.
INSTANTIATE_TEST_SUITE_P (Levels, InputMeterBands,
                          ::testing::Values (MeterBandCase { -29.0f, 0xff00a8ff }, MeterBandCase { -28.0f, 0xffffcc00 },
                                             MeterBandCase { -13.0f, 0xffffcc00 },
                                             MeterBandCase { -12.0f, 0xffff6600 }, MeterBandCase { 3.0f, 0xffff6600 }),
                          [] (const auto& c) { return test::caseName (c.param.inputDb, "dB"); });

TEST (InputMeter, ShowsNoBarAtOrBelowMinus40Db)
{
    LiveEditor f;
    f.set (ids::threshold, -60.0f);
    f.editor->meterInputDb = -80.0f;
    const auto silent = f.paintMeters();

    f.editor->meterInputDb = -40.0f;
    // -40 dB gives fraction 0, so the picture must equal the silent one across the whole meter's
    // surroundings.
    EXPECT_TRUE (sameArea (f.paintMeters(), silent, { 0, 70, 60, 420 }));

    f.editor->meterInputDb = -39.0f;
    // One dB above the bottom of the range already draws something.
    EXPECT_FALSE (sameArea (f.paintMeters(), silent, { 0, 70, 60, 420 }));
}

TEST (InputMeter, ThresholdMarkerOnlyFromMinus40DbAndOnTheTopEdgeAt0Db)
{
    LiveEditor f;
    f.editor->meterInputDb = -80.0f;
    f.set (ids::threshold, -60.0f);
    const auto noMarker = f.paintMeters();

    f.set (ids::threshold, -41.0f);
    // -41 dB is outside the meter's range, so no marker is drawn.
    EXPECT_TRUE (sameArea (f.paintMeters(), noMarker, { 0, 70, 60, 420 }));

    f.set (ids::threshold, 0.0f);
    const auto top = f.paintMeters();
    // At 0 dB the marker sits on the top edge, row 80, brightening it, while rows 100 to 400 stay
    // untouched.
    EXPECT_GT (top.getPixelAt (27, 80).getBrightness(), noMarker.getPixelAt (27, 80).getBrightness());
    EXPECT_TRUE (sameArea (top, noMarker, { 0, 100, 60, 300 }));
}

TEST (GainReductionMeter, FillsCompletelyAt40DbAndDrawsNegativeValuesByMagnitude)
{
    LiveEditor f;
    f.editor->grPeak = 0.0f;
    const auto outputMeter = f.editor->outputMeterArea; // 853, 80, 39, 380

    // 40 dB fills the meter; 55 dB is clamped to full; -40 dB is drawn by its magnitude and also
    // fills it.
    for (const float value : { 40.0f, 55.0f, -40.0f })
    {
        f.editor->meterGainReduction = value;
        const auto picture = f.paintMeters();
        const int x = outputMeter.getCentreX();
        EXPECT_EQ (picture.getPixelAt (x, 90), juce::Colour (0xffff6600)) << value;
        EXPECT_EQ (picture.getPixelAt (x, 450), juce::Colour (0xffff6600)) << value;
    }

    // 4 / 40 = 0.1, roughly 38 of the meter's 377 inner pixels, counted from the top. Row 100 is
    // inside the bar and row 300 is not.
    f.editor->meterGainReduction = 4.0f; // f = 0.1: red, hanging from the top
    const auto light = f.paintMeters();
    EXPECT_EQ (light.getPixelAt (outputMeter.getCentreX(), 100), juce::Colour (0xffdc143c));
    EXPECT_NE (light.getPixelAt (outputMeter.getCentreX(), 300), juce::Colour (0xffdc143c));
}

//==============================================================================
// The display (panel 115, 80, 715, 380 at 900x720).

struct ThresholdLineCase
{
    float thresholdDb;
    int lineRow;
};

class ThresholdLine : public ::testing::TestWithParam<ThresholdLineCase>
{
};

TEST_P (ThresholdLine, SitsTwoPixelsAboveWhereItsScalePutsIt)
{
    LiveEditor f;
    f.set (ids::threshold, GetParam().thresholdDb);
    const auto picture = f.paintDisplay();
    const juce::Colour orange (0xffff8000);

    // The 2-pixel line covers lineRow and the row below it. Four rows further down, the display
    // shows through.
    EXPECT_EQ (picture.getPixelAt (600, GetParam().lineRow), orange);
    EXPECT_EQ (picture.getPixelAt (600, GetParam().lineRow + 1), orange);
    EXPECT_NE (picture.getPixelAt (600, GetParam().lineRow + 4), orange);
    // The threshold's handle sits at x 110, just left of the panel that starts at x 115.
    EXPECT_EQ (picture.getPixelAt (110, GetParam().lineRow), orange); // the handle left of the display
}

// y = 80 + 380 - 2 - fraction * 380: the line of thickness 2 covers the rows
// just above and below it.
INSTANTIATE_TEST_SUITE_P (Thresholds, ThresholdLine,
                          ::testing::Values (ThresholdLineCase { -60.0f, 457 }, ThresholdLineCase { 0.0f, 77 }),
                          [] (const auto& c) { return test::caseName (c.param.thresholdDb, "dB"); });

TEST (Display, BarsShowTheInputHistoryColouredAgainstTheThreshold)
{
    LiveEditor f;
    f.set (ids::threshold, -20.0f);
    // 0.5 is about -6 dB, above the -20 dB threshold, so the bars take the yellow above-threshold
    // colour.
    f.editor->inputHistory.assign (1024, 0.5f); // -6 dB: above the threshold
    f.editor->gainReductionHistory.assign (1024, 0.0f);
    const auto loud = f.paintDisplay();
    const auto bar = loud.getPixelAt (600, 400);
    EXPECT_GT (bar.getRed(), 200);
    EXPECT_GT (bar.getGreen(), 200);
    EXPECT_LT (bar.getBlue(), 80);

    // Silent, the row shows the display's background between two scan lines.
    f.editor->inputHistory.assign (1024, 0.0f);
    // Row 402 falls between two scan lines, so with no bars it shows the plain background.
    EXPECT_EQ (f.paintDisplay().getPixelAt (600, 402), juce::Colour (0xff1e1e1e));
}

// The bar graph as its rules describe it: one antialiased line per bar.
// The bars drawn one by one over the display's empty background.
juce::Image barByBar (const std::vector<float>& input, const juce::Image& background, float threshold)
{
    // Works in the image's own coordinates, so the result can be compared with waveformImage
    // directly.
    const int w = background.getWidth(), h = background.getHeight();
    juce::Image picture = background.createCopy();
    juce::Graphics g (picture);

    const int entries = (int) input.size();
    // Every second column reads entry x·entries / w, spreading the history evenly across the
    // width.
    for (int x = 0; x < w && x * entries / w < entries; x += 2)
    {
        const float magnitude = std::abs (input[(size_t) (x * entries / w)]);
        // Magnitudes at or below 0.0001 (-80 dB) are floored rather than passed to log10.
        const float db = magnitude > 0.0001f ? 20.0f * std::log10 (magnitude) : -80.0f;
        // -60 dB and below give height 0, and 0 dB or more fills h. For example 0.1 → -20 dB → (40
        // / 60)·h, two thirds of the image.
        const float height = juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f) * (float) h;
        if (db > threshold)
            g.setColour (juce::Colours::yellow.withAlpha ((juce::uint8) 0xe6));
        else
            g.setColour (juce::Colour (db > -40.0f ? 0xccdc143cu : 0x66dc143cu));
        // Above the threshold a bar is 2 pixels thick. Below it, bars above -40 dB are 1.5 pixels
        // and the quietest are 1 pixel, each with its own alpha.
        const float thickness = db > threshold ? 2.0f : (db > -40.0f ? 1.5f : 1.0f);
        // Vertical lines rise from 2 pixels above the bottom edge.
        g.drawLine ((float) x, (float) h - 2.0f, (float) x, (float) h - 2.0f - height, thickness);
    }
    return picture;
}

TEST (Display, BarGraphHasExactlyThePixelsOfDrawingBarByBar)
{
    // 900×720 and the scaled 1350×1080, so the column mapping is checked at two widths.
    for (const int width : { 900, 1350 })
    {
        LiveEditor f;
        f.editor->setSize (width, (int) (width / 1.25));
        f.set (ids::threshold, -24.0f);
        f.editor->inputHistory.assign (1024, 0.0f);
        // A silent paint leaves waveformImage as the empty background the reference bars are drawn
        // over.
        f.paintDisplay();
        const auto background = f.editor->waveformImage.createCopy();

        // Levels from silence to above full scale, in uneven steps.
        std::vector<float> input (1024);
        // 37 is odd, so i·37 mod 1024 visits 0 to 1023 once each, spreading levels from -70 dB to
        // about +4.9 dB unevenly. For example, i = 1 gives about -67.3 dB.
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = std::pow (10.0f, (-70.0f + 75.0f * (float) ((i * 37) % 1024) / 1024.0f) / 20.0f);
        f.editor->inputHistory = input;
        f.paintDisplay();

        const auto& drawn = f.editor->waveformImage;
        const auto expected = barByBar (input, background, -24.0f);
        // The whole image must match exactly, not just the area of the bars.
        EXPECT_TRUE (sameArea (drawn, expected, expected.getBounds())) << width;
    }
}

TEST (Display, FreezingShowsTheCopyTakenAtThatMoment)
{
    LiveEditor f;
    f.editor->inputHistory.assign (1024, 0.5f);
    f.editor->gainReductionHistory.assign (1024, -3.0f);
    // Freezing takes a copy of the histories at this moment.
    f.editor->toggleWaveformFreeze();
    const auto frozen = f.paintDisplay();

    f.editor->inputHistory.assign (1024, 0.0f);
    // Silencing the live history after the freeze leaves the display unchanged.
    EXPECT_TRUE (sameArea (f.paintDisplay(), frozen, { 115, 80, 715, 380 }));

    // Unfreezing clears the copy, and the silent live history shows again.
    f.editor->toggleWaveformFreeze();
    EXPECT_FALSE (f.editor->waveformFrozen);
    EXPECT_TRUE (f.editor->frozenInputHistory.empty());
    EXPECT_FALSE (sameArea (f.paintDisplay(), frozen, { 115, 80, 715, 380 }));
}

TEST (Display, StoresTheClickAreasOfItsSwitches)
{
    LiveEditor f;
    // The click areas are filled in while the display paints, here at 900×720.
    f.paintDisplay();
    EXPECT_EQ (f.editor->clampButtonArea, juce::Rectangle<int> (185, 90, 60, 20));
    EXPECT_EQ (f.editor->waveButtonArea, juce::Rectangle<int> (255, 90, 50, 20));
    EXPECT_EQ (f.editor->glowButtonArea, juce::Rectangle<int> (315, 90, 50, 20));
    EXPECT_EQ (f.editor->ecoButtonArea, juce::Rectangle<int> (375, 90, 40, 20));
    EXPECT_EQ (f.editor->cmpButtonArea, juce::Rectangle<int> (802, 432, 24, 12));
    EXPECT_EQ (f.editor->outButtonArea, juce::Rectangle<int> (802, 445, 24, 12));
}

//==============================================================================
// Background and panels.

TEST (Background, EcoModeDropsTheScanLines)
{
    // Only the scan lines change colour with the glow switch.
    const juce::Rectangle<int> insideDisplay (140, 120, 600, 300);

    // Every combination of bar display and eco mode.
    for (const bool bars : { true, false })
        for (const bool eco : { false, true })
        {
            LiveEditor f;
            f.processor.showWaveformBars = bars;
            f.processor.ecoMode = eco;
            f.processor.glowEnabled = false;
            const auto plain = f.paintBackground();
            f.processor.glowEnabled = true;
            const auto glowing = f.paintBackground();
            // Inside the display, the glow switch changes the picture exactly when eco mode is
            // off.
            EXPECT_EQ (sameArea (plain, glowing, insideDisplay), eco)
                << (eco ? "eco" : "normal") << (bars ? " with bars" : " without bars");

            // And they show: eco mode, without them, looks otherwise.
            f.processor.ecoMode = ! eco;
            // Flipping eco mode always changes the display area, so the scan lines are really
            // drawn in one mode and absent in the other.
            EXPECT_FALSE (sameArea (glowing, f.paintBackground(), insideDisplay));
        }
}

TEST (Background, WearLooksTheSameOnEveryPaintAndInEveryInstance)
{
    LiveEditor f;
    // Wear is on by default, so the comparisons below include it.
    ASSERT_TRUE (f.editor->showDirtEffectShown);
    const auto first = f.paintBackground();
    // Two paints of the same editor must match: the wear must not vary between paints.
    EXPECT_TRUE (sameArea (f.paintBackground(), first, first.getBounds()));

    LiveEditor other;
    // A second instance must paint the same wear.
    EXPECT_TRUE (sameArea (other.paintBackground(), first, first.getBounds()));

    other.editor->showDirtEffectShown = false;
    // Turning wear off changes the lower 250 rows.
    EXPECT_FALSE (sameArea (other.paintBackground(), first, { 0, 470, 900, 250 }));
}

TEST (Background, WithoutTexturesTheBodyIsFlatWithSheenAndTheDisplayStaysOnTop)
{
    LiveEditor f;
    // Wear is off in both pictures, so only the panel images differ.
    f.editor->showDirtEffectShown = false;
    const auto textured = f.paintBackground();

    // Without panel images the editor paints its fallback body.
    f.editor->panelImagesLoaded = false;
    const auto fallback = f.paintBackground();

    // Lower panel, left edge, half way down: flat grey lifted by the sheen.
    const auto body = fallback.getPixelAt (3, 720 - 125);
    // The fallback is a neutral grey, brighter than 0x1a because of the sheen, and differs from
    // the textured body.
    EXPECT_EQ (body.getRed(), body.getGreen());
    EXPECT_EQ (body.getGreen(), body.getBlue());
    EXPECT_GT (body.getRed(), 0x1a);
    EXPECT_NE (body, textured.getPixelAt (3, 720 - 125));

    // The display area looks the same with or without panel images.
    EXPECT_TRUE (sameArea (fallback, textured, { 140, 120, 600, 300 }));
}

//==============================================================================
// End to end: audio on its own thread, the real timer on the message thread.

// A host's transport at 120 BPM, playing or stopped.
struct TestTransport : juce::AudioPlayHead
{
    explicit TestTransport (bool isPlaying) : playing (isPlaying) {}

    // Always 120 BPM, with no time position, playing or not as constructed.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (playing);
        return info;
    }

    bool playing;
};

TEST (LiveEditorEndToEnd, APlayingSignalReachesTheWaveformMetersAndReadouts)
{
    // A plain fixture, so the editor's own timer keeps running and ticks on the message thread.
    test::EditorFixture f;
    TestTransport transport (true);
    // The playhead is attached before prepareToPlay, so the processor sees a playing host from the
    // first block.
    f.processor.setPlayHead (&transport);
    f.processor.prepareToPlay (sampleRate, blockSize);
    f.set (ids::threshold, -30.0f);

    // The readout before any audio, for comparison at the end.
    const auto silent = f.editor->inputReadoutLabel.getText();
    std::atomic<bool> running { true };

    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        int position = 0;
        // 512 / 48000 s ≈ 10.67 ms per block, so one second of pacing is about 94 blocks.
        const auto blockMs = 1000.0 * blockSize / sampleRate;
        auto next = juce::Time::getMillisecondCounterHiRes();

        while (running)
        {
            test::fillTestSignal (block, sampleRate, position);
            f.processor.processBlock (block, midi);
            position += blockSize;
            next += blockMs;
            // Paced like an audio device, so the display scrolls as it would.
            while (running && juce::Time::getMillisecondCounterHiRes() < next)
                std::this_thread::yield();
        }
    });

    // Runs the message loop for a second, letting the real timer tick about 60 times at 16 ms.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    // The audio thread is stopped and joined before the picture is taken, so no processBlock runs
    // during painting or checks.
    running = false;
    audioThread.join();

    juce::Image picture (juce::Image::ARGB, f.editor->getWidth(), f.editor->getHeight(), true);
    {
        juce::Graphics g (picture);
        // Includes the child components, as a real repaint would.
        f.editor->paintEntireComponent (g, false);
    }

    // Waveform bars rise from the display's baseline (panel 115, 80, 715, 380).
    int barColumns = 0;
    // Row 440 is near the bottom of the display. A bar column counts if its red channel passes
    // 120, and more than 50 of the 330 probed columns must pass.
    for (int x = 170; x < 830; x += 2)
        if (picture.getPixelAt (x, 440).getRed() > 120)
            ++barColumns;
    EXPECT_GT (barColumns, 50);

    // Both meters show a bar: the input meter low down, the gain-reduction meter at its top.
    const auto inputBar = picture.getPixelAt (27, 450);
    // The input bar's brightest channel must pass 150, whatever band colour it takes.
    EXPECT_GT (std::max ({ inputBar.getRed(), inputBar.getGreen(), inputBar.getBlue() }), 150);
    const auto reductionBar = picture.getPixelAt (f.editor->outputMeterArea.getCentreX(), 85);
    EXPECT_GT (reductionBar.getRed(), 150);

    EXPECT_GT (f.editor->meterInputDb, -40.0f);
    EXPECT_GT (f.editor->meterGainReduction, 0.0f);
    EXPECT_NE (f.editor->inputReadoutLabel.getText(), silent);
    EXPECT_NE (f.editor->outputReadoutLabel.getText(), "0.0 dB");

    // Detached before the transport goes out of scope.
    f.processor.setPlayHead (nullptr);
}

//==============================================================================
// Meters follow the audio, whatever the transport says.


// Loud blocks through the processor on this thread, the tick after each.
void playLoudBlocks (LiveEditor& f, int blocks)
{
    // Stereo blocks of 512 samples. Positions advance by i·blockSize, so the test signal runs on
    // without gaps.
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i)
    {
        test::fillTestSignal (block, sampleRate, i * blockSize);
        f.processor.processBlock (block, midi);
        // audioArrives stays false here: the tick sees these real blocks through the processor
        // alone.
        f.tick();
    }
}

class MetersWithoutPlayingTransport : public ::testing::TestWithParam<bool> {};

TEST_P (MetersWithoutPlayingTransport, FollowTheAudioWhileBlocksArriveAndFallWhenTheyStop)
{
    LiveEditor f;
    TestTransport stopped (false);
    // false runs with no playhead, true with a stopped transport.
    if (GetParam())
        f.processor.setPlayHead (&stopped);
    f.set (ids::threshold, -30.0f);

    playLoudBlocks (f, 30);
    EXPECT_TRUE (f.editor->meterActive);
    EXPECT_GT (f.editor->meterInputDb, -40.0f);
    EXPECT_GT (f.editor->meterGainReduction, 1.0f);
    // The meter matches the current reading, meaning it followed the reduction rather than holding
    // an old value.
    EXPECT_NEAR (f.editor->meterGainReduction, f.editor->currentGainReductionDb(), 1.0e-4f);
    // The display does not scroll the newest audio away.
    EXPECT_GT (f.editor->inputHistory.back(), 0.01f);

    // Each idle tick appends five zeros, so the newest entry is already zero after the first.
    f.tick (200); // no more blocks
    EXPECT_FALSE (f.editor->meterActive);
    EXPECT_EQ (f.editor->meterInputDb, -80.0f);
    EXPECT_EQ (f.editor->meterGainReduction, 0.0f);
    EXPECT_EQ (f.editor->inputHistory.back(), 0.0f);

    f.processor.setPlayHead (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Transports, MetersWithoutPlayingTransport, ::testing::Values (false, true),
                          [] (const auto& info) { return std::string (info.param ? "Stopped" : "None"); });

//==============================================================================
// Bypassed: no reduction shown.

TEST (Bypassed, ReadoutAndMeterShowNoReduction)
{
    LiveEditor f;
    f.set (ids::threshold, -30.0f);
    playLoudBlocks (f, 30);
    // Sets up a real, visible reduction before bypassing, so the zeros afterwards mean something.
    ASSERT_GT (f.editor->currentGainReductionDb(), 1.0f);
    ASSERT_NE (f.editor->outputReadoutLabel.getText(), "0.0 dB");

    f.set (ids::bypass, 1.0f);
    // Five bypassed blocks, each followed by a tick.
    playLoudBlocks (f, 5);

    EXPECT_EQ (f.editor->outputReadoutLabel.getText(), "0.0 dB");
    EXPECT_EQ (f.editor->meterGainReduction, 0.0f);
    // The input meter still follows the audio while bypassed.
    EXPECT_GT (f.editor->meterInputDb, -40.0f);

    // The meter draws no bar: its top matches the empty meter's.
    const auto shown = f.paintMeters();
    // Clears the level and peak so the comparison picture is an empty meter. The top 100 rows of
    // the output meter must match it.
    f.editor->meterGainReduction = 0.0f;
    f.editor->grPeak = 0.0f;
    EXPECT_TRUE (sameArea (shown, f.paintMeters(), f.editor->outputMeterArea.withHeight (100)));
}

//==============================================================================
// The tick repaints all the meters draw.

TEST (RefreshTimer, RepaintsEveryPixelTheMetersChange)
{
    LiveEditor f;
    f.editor->meterInputDb = -80.0f;
    f.editor->meterGainReduction = 0.0f;
    // Both meters empty versus both full (0 dB input, 40 dB reduction) gives the largest set of
    // pixels the meters can change.
    const auto empty = f.paintMeters();
    f.editor->meterInputDb = 0.0f;
    f.editor->meterGainReduction = 40.0f;
    const auto full = f.paintMeters();

    const auto region = f.editor->liveRegion();
    int changed = 0;
    for (int y = 0; y < full.getHeight(); ++y)
        for (int x = 0; x < full.getWidth(); ++x)
            if (full.getPixelAt (x, y) != empty.getPixelAt (x, y))
            {
                ++changed;
                EXPECT_TRUE (region.contains (x, y)) << x << ", " << y;
                // Stops at the first pixel outside the region rather than reporting thousands.
                if (! region.contains (x, y))
                    return;
            }
    // More than 1000 changed pixels, so the containment check is not vacuous.
    EXPECT_GT (changed, 1000);
}

//==============================================================================
// Wear marks of knobs of one size.

TEST (KnobWear, EachKnobOfASizeWearsItsOwnWay)
{
    test::EditorFixture f;
    auto& e = *f.editor;
    // Wear is on by default, so the first pass compares worn knobs.
    ASSERT_TRUE (f.processor.showDirtEffect);

    // The same turn (none) on every knob, and only the dial (not the value
    // box) compared; hold is left out, as it is drawn dimmed at its minimum.
    const auto dial = [] (juce::Slider& knob)
    {
        // Every knob is set to its minimum without notifications, and the bottom 16 pixels holding
        // the value box are trimmed off.
        knob.setValue (knob.getMinimum(), juce::dontSendNotification);
        return knob.createComponentSnapshot (knob.getLocalBounds().withTrimmedBottom (16));
    };
    const auto sameImage = [] (const juce::Image& a, const juce::Image& b)
    { return sameArea (a, b, a.getBounds()); };

    // All five knobs must be 75 pixels wide, so their snapshots are the same size and comparable.
    juce::Slider* const knobs[] = { &e.attackKnob, &e.holdKnob, &e.releaseKnob, &e.rangeKnob, &e.makeupGainKnob };
    for (auto* knob : knobs)
        ASSERT_EQ (knob->getWidth(), 75);

    const auto attack = dial (e.attackKnob);
    // With wear on, release, range and makeup must each differ from attack.
    for (auto* knob : std::initializer_list<juce::Slider*> { &e.releaseKnob, &e.rangeKnob, &e.makeupGainKnob })
        EXPECT_FALSE (sameImage (dial (*knob), attack)) << knob->getName();

    // Without wear the same dials are alike, so the marks make the difference.
    f.processor.showDirtEffect = false;
    // Reopening applies the changed wear setting to a new editor.
    f.reopenEditor();
    auto& clean = *f.editor;
    const auto cleanAttack = dial (clean.attackKnob);
    // Without wear these dials are identical, so any difference above comes from the wear marks.
    for (auto* knob : std::initializer_list<juce::Slider*> { &clean.releaseKnob, &clean.rangeKnob, &clean.makeupGainKnob })
        ASSERT_TRUE (sameImage (dial (*knob), cleanAttack)) << knob->getName();
}
//==============================================================================
// The display's texts over a loud waveform.

TEST (Display, ItsTextsStandOnADarkPlateOverLoudBars)
{
    LiveEditor f;
    auto& snapshot = f.processor.waveformSnapshots[(size_t) f.processor.frontSnapshot.load()];
    // Full scale, 1.0, is 0 dB, well above the -40 dB threshold, so tall yellow bars fill the
    // display.
    std::fill (snapshot.input.begin(), snapshot.input.end(), 1.0f);
    snapshot.ready = true;
    f.set (ids::threshold, -40.0f);
    f.audioArrives = true;
    // audioArrives makes the tick copy the ready snapshot into the history.
    f.tick();
    const auto picture = f.paintDisplay();

    const auto isYellow = [] (juce::Colour c) { return c.getRed() > 180 && c.getGreen() > 180 && c.getBlue() < 90; };
    // Confirms that the bars reach the probed point before checking the texts.
    ASSERT_TRUE (isYellow (picture.getPixelAt (500, 300))); // the bars are there

    auto& e = *f.editor;
    const juce::Rectangle<int> texts[] = { e.clampButtonArea, e.waveButtonArea, e.glowButtonArea, e.ecoButtonArea,
                                           e.cmpButtonArea, e.outButtonArea };
    for (const auto& area : texts)
    {
        int yellow = 0;
        // Each area is inset by one pixel, so its border is not checked.
        for (int y = area.getY() + 1; y < area.getBottom() - 1; ++y)
            for (int x = area.getX() + 1; x < area.getRight() - 1; ++x)
                yellow += isYellow (picture.getPixelAt (x, y)) ? 1 : 0;
        // No yellow pixel may show through inside any switch's area.
        EXPECT_EQ (yellow, 0) << area.toString();
    }
}
} // namespace
