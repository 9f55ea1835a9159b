// The display in the middle of the editor: a bar graph of the recent input
// level, the compression curve hanging from the threshold, the estimated
// output curve (red near full scale), the static transfer curve, the
// threshold line with its handle and the row of display switches.
#include "PluginEditor.h"

#include "ParameterIDs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
namespace ids = ParameterIDs;

// The display maps -60 to 0 dB onto its height. levelFloor is -80 dB as a linear level (20 * log10
// 0.0001), so levelDb meets silentLevelDb without a jump.
constexpr float displayFloorDb = -60.0f;
constexpr float displayRangeDb = 60.0f;
constexpr float silentLevelDb = -80.0f;
constexpr float levelFloor = 0.0001f;
// Bars above -40 dB but not over the threshold are drawn as audible, lower ones as quiet.
constexpr float barMeaningfulDb = -40.0f;
// Bars stand on a baseline 2 pixels above the bottom, and the threshold line uses the same
// baseline.
constexpr float baselineInset = 2.0f;

constexpr juce::uint32 displayBackground = 0xff1e1e1e;
constexpr juce::uint32 centreLine = 0xff404040;

constexpr juce::uint32 gridColour = 0xff404040;
// Horizontal lines at 0 to 10 tenths of the height (11 lines); vertical lines at the 5 inner
// sixths of the width.
constexpr int horizontalGridDivisions = 10;
constexpr int verticalGridDivisions = 6;

// Scan lines, which eco mode leaves out and GLOW recolours.
constexpr int scanLineSpacing = 4;
// The line colour is filled 1.5 pixels high centred on its row, the companion 1 pixel high just
// below it.
struct ScanLineColours
{
    juce::uint32 line, companion;
};
constexpr ScanLineColours glowingScanLines { 0xcc1a4a7a, 0x804080c0 };
constexpr ScanLineColours plainScanLines { 0x99000000, 0x26ffffff };

// A dark plate behind the display's own texts, so they read over bright bars.
constexpr juce::uint32 textPlate = 0xcc141414;
constexpr float textPlateCorner = 2.0f;
constexpr juce::uint8 barOverThresholdAlpha = 0xe6;
// Bar kinds after the over-threshold one: audible, then quiet.
constexpr juce::uint32 barAudible = 0xccdc143c;
constexpr juce::uint32 barQuiet = 0x66dc143c;

// Curves are sampled every 2 pixels, or every 4 in eco mode.
constexpr int curveStep = 2;
constexpr int ecoCurveStep = 4;
// 40 dB of makeup lifts the curves by the full height; 20 dB of gain reduction moves the
// compression curve by half the height.
constexpr float makeupScaleDb = 40.0f;
constexpr float curveScaleDb = 20.0f;
// The gain-reduction average covers entries i-2 to i+2, five in all where the history reaches.
constexpr int gainReductionWindowBefore = 2, gainReductionWindowAfter = 3;
// The output curve reads the input 32 entries earlier than the pixel's own entry.
constexpr int outputDelayEntries = 32;
// The RMS window spans up to 65 entries, 32 on each side of the centre.
constexpr int rmsWindowHalf = 32;
constexpr float rmsFloor = 0.00001f;
// Below the RMS floor the output level counts as -60 dB; gains at or below -100 dB count as
// silence; an estimated output above -4 dB turns the curve red.
constexpr float quietOutputDb = -60.0f;
constexpr float levelFloorDb = -100.0f;
constexpr float hotOutputDb = -4.0f;

constexpr juce::uint32 compressionGlow = 0x4c3498db;
constexpr juce::uint32 compressionLine = 0xcc3498db;
constexpr juce::uint32 outputColour = 0xff90ee90;
// Alphas applied over a point's colour for the glow and the line that strokeCurve draws.
constexpr juce::uint8 curveGlowAlpha = 0x4c;
constexpr juce::uint8 curveLineAlpha = 0xcc;
constexpr float curveGlowThickness = 4.0f;
constexpr float curveLineThickness = 2.0f;

// Left fades run 50 pixels in from the panel's left edge.
constexpr float fadeWidth = 50.0f;
constexpr juce::uint32 firstFade = 0xff1e1e1e;
constexpr juce::uint32 secondFade = 0xff1a1a2e;

// The transfer curve plots outputs from -60 to +12 dB, a 72 dB span over the panel height, against
// inputs from -60 to 0 dB across its width.
constexpr float transferCeilingDb = 12.0f;
constexpr float transferSpanDb = 72.0f;
constexpr juce::uint32 diagonalColour = 0xff606060;

// Colours of the CMP and OUT labels when their curve is shown and when hidden.
constexpr juce::uint32 cmpShown = 0xcc3498db, cmpHidden = 0x4c3498db;
constexpr juce::uint32 outShown = 0xcc90ee90, outHidden = 0x4c90ee90;
constexpr float curveLabelFontHeight = 8.0f;

constexpr juce::uint32 thresholdColour = 0xffff8000;
constexpr juce::uint32 outlineColour = 0xff404040;

constexpr juce::uint8 pauseTextAlpha = 0xcc;
constexpr juce::uint8 pauseOutlineAlpha = 0x4c;
constexpr float toggleFontHeight = 12.0f;

// Text when on, text when off, outline, underline when on.
struct ToggleColours
{
    juce::uint32 on, off, outline, underline;
};

// Each toggle colour is an alpha byte ORed onto the RGB part. CLAMP uses the same colour on and
// off and no underline, so it shows its state by its text.
constexpr juce::uint32 orangeRgb = 0x00ffa500, cyanRgb = 0x0000ffff;
constexpr ToggleColours clampColours { 0xb2000000 | cyanRgb, 0xb2000000 | cyanRgb, 0x4c000000 | cyanRgb, 0 };
constexpr ToggleColours waveColours { 0xb2000000 | orangeRgb, 0x4c000000 | orangeRgb, 0x4c000000 | orangeRgb,
                                      0x80000000 | orangeRgb };
constexpr ToggleColours glowColours { 0xe600ccff, 0x4c00ccff, 0x4c00ccff, 0x9900ccff };
constexpr ToggleColours ecoColours { 0xe600ff00, 0x4c00ff00, 0x4c00ff00, 0x9900ff00 };

// Non-finite values (NaN or infinity) become the fallback.
float finiteOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }

float levelDb (float linear)
{
    // The sign is dropped, so -0.5 and 0.5 both give about -6 dB.
    const float magnitude = std::abs (linear);
    return magnitude > levelFloor ? 20.0f * std::log10 (magnitude) : silentLevelDb;
}

// Returns exact 0 at or below -100 dB, so silence adds nothing to the output estimate.
float decibelsToGainOrZero (float db) { return db <= levelFloorDb ? 0.0f : std::pow (10.0f, db / 20.0f); }

// Maps pixel column x across the width to a history entry, clamped to the last: with 512 entries
// over 256 pixels, x = 100 gives entry 200.
int historyIndex (int x, int entries, int width)
{
    return juce::jlimit (0, entries - 1, (int) std::floor ((double) x * entries / width));
}

// What the display shows, read once per draw.
struct DisplaySettings
{
    // threshold is the parameter's value and places the compression curve; sliderThreshold is what
    // the editor shows and sets the bars' colouring, the transfer curve and the threshold line.
    float threshold, makeup, mix, outputGain;
    float sliderThreshold;
    bool eco, clamped, showCmp, showOut;
};

// One point of the two curves, y relative to the display's top; -1 when absent.
struct CurveYResult
{
    // -1 marks a curve not computed at this point; strokeCurve skips any segment with a negative
    // end.
    float compressionY = -1.0f, outputY = -1.0f;
    bool hot = false;
};

// The three kinds of bar: over the threshold, audible, quiet.
struct BarStyle
{
    juce::Colour colour;
    float thickness;
};

const std::array<BarStyle, 3>& barStyles()
{
    // Built once on first use; index 0, 1, 2 is the kind drawBarGraph picks.
    static const std::array<BarStyle, 3> styles { BarStyle { juce::Colours::yellow.withAlpha (barOverThresholdAlpha), 2.0f },
                                                  BarStyle { juce::Colour (barAudible), 1.5f },
                                                  BarStyle { juce::Colour (barQuiet), 1.0f } };
    return styles;
}

// What the background under the bars shows besides its colour and centre line.
struct BackgroundDecor
{
    // Both fields feed drawBarGraphBackground; the strip must be rebuilt when either changes.
    bool scanLines, glow;
};

// Bars stand on every second pixel column and are at most 2 pixels thick,
// so no two share a pixel, and every column lies on the same background (the
// panel colour, the horizontal grid, the scan lines and the centre line). So the rows a bar covers fully are the
// same pixels in every column of its kind: they are drawn once into a strip,
// two columns per kind, and copied. Only each bar's partly covered top row,
// and the bars the image's edges cut, are rasterised, all of a kind in one path.
constexpr int stripColumnsPerKind = 2;

// Horizontal lines only, so that every column is alike.
void drawBarGraphBackground (juce::Graphics& g, int w, int h, BackgroundDecor decor)
{
    // Called both for the bar image and for the strip, so the background pixels the strip copies
    // match those around each bar.
    const float fw = (float) w, fh = (float) h;
    g.fillAll (juce::Colour (displayBackground));

    g.setColour (juce::Colour (gridColour));
    for (int k = 0; k <= horizontalGridDivisions; ++k)
        g.fillRect (0.0f, (float) k * fh / (float) horizontalGridDivisions - 0.25f, fw, 0.5f);

    if (decor.scanLines)
    {
        const auto& colours = decor.glow ? glowingScanLines : plainScanLines;
        for (int y = 0; y < h; y += scanLineSpacing)
        {
            g.setColour (juce::Colour (colours.line));
            g.fillRect (0.0f, (float) y - 0.75f, fw, 1.5f);
            g.setColour (juce::Colour (colours.companion));
            g.fillRect (0.0f, (float) y + 0.5f, fw, 1.0f);
        }
    }

    // Drawn last, over any scan lines, at half the height.
    g.setColour (juce::Colour (centreLine));
    g.drawLine (0.0f, fh / 2.0f, fw, fh / 2.0f, 0.5f);
}

// Drawn on top of the bar image on each paint, since vertical lines would make columns differ and
// break the strip copying.
void drawVerticalGrid (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (juce::Colour (gridColour));
    for (int k = 1; k < verticalGridDivisions; ++k)
    {
        const float x = area.getX() + (float) k * area.getWidth() / (float) verticalGridDivisions;
        g.drawLine (x, area.getY(), x, area.getBottom(), 0.3f);
    }
}

juce::Image makeBarStrip (int h, BackgroundDecor decor)
{
    // Six columns: two per bar kind.
    const int w = stripColumnsPerKind * (int) barStyles().size();
    juce::Image strip (juce::Image::ARGB, w, h, true);
    juce::Graphics sg (strip);
    drawBarGraphBackground (sg, w, h, decor);

    const float baseline = (float) h - baselineInset;
    for (size_t kind = 0; kind < barStyles().size(); ++kind)
    {
        // Kind k's bar is centred at 2k + 1, so strip columns 2k and 2k + 1 hold what image
        // columns x - 1 and x hold around a bar at x; it runs from the baseline past the top,
        // covering every row above the baseline.
        const float x = (float) (stripColumnsPerKind * (int) kind + 1);
        sg.setColour (barStyles()[kind].colour);
        sg.drawLine (x, baseline, x, baseline - (float) h, barStyles()[kind].thickness);
    }
    return strip;
}

// `strip` must have been made by makeBarStrip for this height and decor.
void drawBarGraph (juce::Image& image, const juce::Image& strip, const std::vector<float>& input, float threshold,
                   BackgroundDecor decor)
{
    const int w = image.getWidth(), h = image.getHeight();
    const int entries = (int) input.size();

    juce::Graphics ig (image);
    drawBarGraphBackground (ig, w, h, decor);

    if (entries == 0)
        return;

    const juce::Image::BitmapData source (strip, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (image, juce::Image::BitmapData::readWrite);

    std::array<juce::Path, 3> rasterised;
    const int baselineRow = h - (int) baselineInset;
    const float baseline = (float) baselineRow;

    // One bar on each even column, reading entry floor(x * entries / w).
    for (int x = 0; x < w; x += 2)
    {
        const int index = (int) std::floor ((double) x * entries / w);
        if (index >= entries)
            break;

        const float db = levelDb (input[(size_t) index]);
        // With h = 100 the baseline is at 98, and -30 dB gives a top of 98 - 0.5 * 100 = 48.
        const float top = baseline - juce::jlimit (0.0f, 1.0f, (db - displayFloorDb) / displayRangeDb) * (float) h;
        // Being over the threshold wins over the -40 dB split, whatever the threshold's value.
        const size_t kind = db > threshold ? 0 : (db > barMeaningfulDb ? 1 : 2);

        const float thickness = barStyles()[kind].thickness;

        // At column 0 or the last column the pair x - 1, x would leave the image, so these bars go
        // into the path instead.
        if (x < 1 || x + 1 >= w)
        {
            rasterised[kind].addLineSegment ({ (float) x, baseline, (float) x, top }, thickness);
            continue;
        }

        // Rows from the first whole one down to just above the baseline are copied, two pixels per
        // row: a top at 47.4 copies from row 48 and leaves 47.4 to 48 for the path.
        const int firstFullRow = std::max (0, (int) std::ceil (top));
        const auto bytes = (size_t) (stripColumnsPerKind * target.pixelStride);
        for (int row = firstFullRow; row < baselineRow; ++row)
            std::memcpy (target.getPixelPointer (x - 1, row),
                         source.getPixelPointer (stripColumnsPerKind * (int) kind, row), bytes);

        if ((float) firstFullRow > top)
            rasterised[kind].addRectangle ((float) x - thickness / 2.0f, top, thickness, (float) firstFullRow - top);
    }

    // One fill per kind, after all copying, so partial rows and edge bars draw over the copied
    // pixels.
    for (size_t kind = 0; kind < rasterised.size(); ++kind)
    {
        ig.setColour (barStyles()[kind].colour);
        ig.fillPath (rasterised[kind]);
    }
}

// Mean gain reduction around entry i; entries the history lacks count as none.
float averageGainReduction (const std::vector<float>& gainReduction, int i, int entries)
{
    const int available = std::min (entries, (int) gainReduction.size());
    // The window is clipped at both ends: i = 0 averages entries 0 to 2, i = 10 entries 8 to 12;
    // an i past the history gives 0.
    const int first = std::max (i, gainReductionWindowBefore) - gainReductionWindowBefore;
    const int end = std::min (i + gainReductionWindowAfter, available);

    if (end <= first)
        return i < available ? gainReduction[(size_t) i] : 0.0f;

    float sum = 0.0f;
    for (int k = first; k < end; ++k)
        sum += gainReduction[(size_t) k];
    return sum / (float) (end - first);
}

float rmsAround (const std::vector<float>& input, int i, int entries)
{
    // Clipped to the history: i = 0 covers entries 0 to 32; the sum is kept in double.
    const int first = std::max (i - rmsWindowHalf, 0);
    const int end = std::min (i + rmsWindowHalf + 1, entries);
    // An empty window gives 0.
    if (end <= first)
        return 0.0f;

    double sum = 0.0;
    for (int k = first; k < end; ++k)
        sum += (double) input[(size_t) k] * input[(size_t) k];
    return (float) std::sqrt (sum / (end - first));
}

CurveYResult curvePoint (const std::vector<float>& input, const std::vector<float>& gainReduction, int x, int w,
                         int h, const DisplaySettings& s)
{
    const int entries = (int) input.size();
    const float fh = (float) h;
    const float half = fh / 2.0f;
    const int i = historyIndex (x, entries, w);
    const float a = averageGainReduction (gainReduction, i, entries);

    CurveYResult point;

    // The compression curve needs a gain-reduction entry for each input entry; otherwise it stays
    // absent.
    if (s.showCmp && gainReduction.size() == input.size())
    {
        // With h = 200, threshold -20 and no makeup the top is 200 - 40 / 60 * 200 = 66.7, and an
        // average of 10 dB (its sign dropped) adds 10 / 20 * 100 = 50, giving 116.7.
        const float top = juce::jlimit (0.0f, fh, fh - (s.threshold + displayRangeDb) / displayRangeDb * fh
                                                       - s.makeup / makeupScaleDb * fh);
        point.compressionY = top + std::abs (a) / curveScaleDb * half;
        if (s.clamped)
            point.compressionY = std::min (point.compressionY, fh - baselineInset);
    }

    if (s.showOut)
    {
        // Shifted left by the delay in pixels: 32 entries with 512 entries over 400 pixels is 25
        // pixels; columns that fall before 1 read entry 0.
        const int delayedX = x - (int) std::floor ((double) outputDelayEntries * w / entries);
        const int delayedIndex = delayedX < 1 ? 0 : historyIndex (delayedX, entries, w);
        const float rms = rmsAround (input, delayedIndex, entries);
        const float m = rms > rmsFloor ? std::max (20.0f * std::log10 (rms), levelFloorDb) : quietOutputDb;

        // At mix 0 the curve is dry + half = (h - 2) - h * (m + 60) / 60, the top a bar of level m
        // would have: h = 200 and m = -30 give 98.
        const float dry = m > quietOutputDb ? (fh - baselineInset) - half - fh * (m + displayRangeDb) / displayRangeDb
                                            : (fh - baselineInset) - half;
        const float compressedCentre = juce::jlimit (0.0f, fh, half - s.makeup / makeupScaleDb * fh);
        // mixWeight is 1 at mix 0 or 1 and 2 at mix 0.5.
        const float mixWeight = 2.0f - 2.0f * std::abs (s.mix - 0.5f);

        point.outputY = dry * (1.0f - s.mix)
                        + (std::abs (a) / curveScaleDb * half + compressedCentre - half) * mixWeight * s.mix + half;
        if (s.clamped)
            point.outputY = std::min (point.outputY, fh - baselineInset);

        // The estimate mixes linear dry and wet gains: with mix 1, m = -6 dB, a = 0 and makeup 4
        // dB, the wet level is -2 dB, over -4, so the point is hot.
        const float dryGain = decibelsToGainOrZero (m + s.outputGain);
        const float wetGain = decibelsToGainOrZero (m + a + s.makeup + s.outputGain);
        const float v = dryGain * (1.0f - s.mix) + wetGain * s.mix;
        point.hot = v > 0.0f && std::max (20.0f * std::log10 (v), levelFloorDb) > hotOutputDb;
    }

    return point;
}

// Strokes the neighbouring points that are both present, with a glow unless
// the display is lightened for eco mode. Each segment is stroked on its own
// (where they meet, the later one lies over the earlier); segments the clip
// hides entirely are skipped. The renderer sizes a path's coverage table to
// the clip, so each segment is filled with the clip narrowed to its reach:
// the same pixels, without a table the height of the whole live region.
template <typename YOf, typename ColourOf>
void strokeCurve (juce::Graphics& g, const std::vector<CurveYResult>& points, juce::Point<float> origin, int step,
                  bool eco, YOf yOf, ColourOf colourOf)
{
    juce::Path stroke;
    const auto strokeSegment = [&g, &stroke] (juce::Line<float> segment, float thickness)
    {
        stroke.clear();
        stroke.addLineSegment (segment, thickness);
        g.fillPath (stroke);
    };

    // Segment j joins points j and j + 1, step pixels apart from the panel's left.
    for (size_t j = 0; j + 1 < points.size(); ++j)
    {
        const float y0 = yOf (points[j]), y1 = yOf (points[j + 1]);
        if (y0 < 0.0f || y1 < 0.0f)
            continue;

        const juce::Line<float> segment (origin.x + (float) (j * (size_t) step), origin.y + y0,
                                         origin.x + (float) ((j + 1) * (size_t) step), origin.y + y1);
        // The segment's box grown by the glow's thickness and rounded outward holds both strokes.
        const auto reach = juce::Rectangle<float> (segment.getStart(), segment.getEnd())
                               .expanded (curveGlowThickness)
                               .getSmallestIntegerContainer();
        if (! g.clipRegionIntersects (reach))
            continue;

        // Colour comes from the later point, so a red stretch begins with the segment that ends on
        // a hot point.
        const auto colour = colourOf (points[j + 1]);
        // Restores the clip after each segment, so the next one's narrowing starts from the full
        // clip again.
        juce::Graphics::ScopedSaveState withinReach (g);
        g.reduceClipRegion (reach);

        if (! eco)
        {
            g.setColour (colour.withAlpha (curveGlowAlpha));
            strokeSegment (segment, curveGlowThickness);
        }
        g.setColour (colour.withAlpha (curveLineAlpha));
        strokeSegment (segment, curveLineThickness);
    }
}

void drawLeftFade (juce::Graphics& g, juce::Rectangle<float> area, juce::uint32 colour)
{
    const auto opaque = juce::Colour (colour);
    // Opaque at the left edge, fully transparent 50 pixels in.
    g.setGradientFill (juce::ColourGradient (opaque, area.getX(), area.getY(), opaque.withAlpha ((juce::uint8) 0),
                                             area.getX() + fadeWidth, area.getY(), false));
    g.fillRect (juce::Rectangle<int> ((int) area.getX(), (int) area.getY(), (int) fadeWidth, (int) area.getHeight()));
}

// Output level of the static curve for an input level, all in dB.
float transferOutput (float x, float t, float r, float k)
{
    // Hard knee: with t = -20 and r = 4, an input of -8 gives -20 + 12 / 4 = -17.
    if (k <= 0.0f)
        return x <= t ? x : t + (x - t) / r;

    // Soft knee: a quadratic between t - k/2 and t + k/2 whose value and slope meet both straight
    // parts, since u = 1 gives t + b - c with slope 1 - 2c / k = 1 / r. With t = -20, r = 4, k =
    // 10: b = 5, c = 3.75, and an input of -15 gives -18.75; a ratio of 1 makes c = 0.
    const float b = k / 2.0f;
    const float c = (1.0f - 1.0f / r) * b;
    if (x <= t - b)
        return x;
    if (x >= t + b)
        return t + b - c + (x - t - b) / r;
    const float u = (x - (t - b)) / k;
    return x - c * u * u;
}

void drawTransferCurve (juce::Graphics& g, juce::Rectangle<float> area, float t, float r, float k)
{
    const float x0 = area.getX(), w = area.getWidth();
    const auto yFor = [&] (float offset)
    {
        // Column offset maps to input from -60 dB at the left to 0 dB at the right: offset w / 2
        // gives -30.
        const float in = offset * displayRangeDb / w - displayRangeDb;
        const float out = juce::jlimit (displayFloorDb, transferCeilingDb, transferOutput (in, t, r, k));
        // The 72 dB span puts 0 dB output 60 / 72 of the way up: with a 144 pixel panel, 120
        // pixels above the bottom.
        return area.getBottom() - (out - displayFloorDb) * area.getHeight() / transferSpanDb;
    };

    juce::Path curve;
    curve.startNewSubPath (x0, yFor (0.0f));
    // One point per pixel column.
    for (int offset = 1; (float) offset < w; ++offset)
        curve.lineTo (x0 + (float) offset, yFor ((float) offset));

    // Stroked only when some of the clip is left.
    if (! g.getClipBounds().isEmpty())
    {
        g.setColour (juce::Colours::white);
        g.strokePath (curve, juce::PathStrokeType (2.0f));
    }
}

void drawCurveLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, juce::Colour colour,
                     bool underlined, juce::Line<float> underline)
{
    g.setColour (juce::Colour (textPlate));
    g.fillRoundedRectangle (box.toFloat(), textPlateCorner);
    g.setColour (colour);
    // Text is right-aligned on its plate; the underline marks a shown curve.
    g.drawText (text, box, juce::Justification::centredRight);
    if (underlined)
        g.drawLine (underline, 1.0f);
}

// One switch of the display's toggle row; a switch without an underline
// colour shows its state by its text alone.
void drawToggle (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& text, bool on,
                 const ToggleColours& colours)
{
    const auto box = area.toFloat();
    g.setColour (juce::Colour (textPlate));
    g.fillRoundedRectangle (box, textPlateCorner);
    g.setColour (juce::Colour (on ? colours.on : colours.off));
    g.drawText (text, area, juce::Justification::centred);
    g.setColour (juce::Colour (colours.outline));
    g.drawRoundedRectangle (box, 2.0f, 1.0f);

    // The underline runs 2 pixels in from the sides and 2 up from the bottom.
    if (on && colours.underline != 0)
    {
        g.setColour (juce::Colour (colours.underline));
        g.drawLine (box.getX() + 2.0f, box.getBottom() - 2.0f, box.getRight() - 2.0f, box.getBottom() - 2.0f, 1.5f);
    }
}
} // namespace

//==============================================================================
float TarnwellCompressorAudioProcessorEditor::thresholdLineY (float thresholdDb) const
{
    const auto panel = displayPanelArea();
    // Same mapping as a bar's top, in editor coordinates: with the panel from y 80 to 380, -60 dB
    // sits at 378 and 0 dB at 78.
    const float level = juce::jlimit (0.0f, 1.0f, (thresholdDb - displayFloorDb) / displayRangeDb);
    return panel.getBottom() - baselineInset - level * panel.getHeight();
}

float TarnwellCompressorAudioProcessorEditor::thresholdAtLineY (float y) const
{
    const auto panel = displayPanelArea();
    // Inverse of thresholdLineY without its clamp, so a y above the panel gives more than 0 dB; a
    // panel of no height gives -60.
    if (panel.getHeight() <= 0.0f)
        return displayFloorDb;
    return displayFloorDb + displayRangeDb * (panel.getBottom() - baselineInset - y) / panel.getHeight();
}

juce::Rectangle<float> TarnwellCompressorAudioProcessorEditor::displayPanelArea() const
{
    // For an 800 by 600 editor: header 70, left 70, meter 35, rest 695, body 530, giving a panel
    // at 115, 80 sized 615 by 260; each min and max keeps sizes at 0 or more in a small window.
    const int w = getWidth(), h = getHeight();
    const int headerHeight = std::min (h, 70);
    const int left = std::min (w, 70);
    const int meterColumn = std::min (w - left, 35);
    const int rest = w - left - meterColumn;
    const int bodyHeight = h - headerHeight;

    return { (float) (left + meterColumn + 10), (float) (headerHeight + 10),
             (float) std::max (rest - std::min (rest, 60) - 20, 0),
             (float) std::max (bodyHeight - std::min (bodyHeight, 250) - 20, 0) };
}

void TarnwellCompressorAudioProcessorEditor::toggleWaveformFreeze()
{
    // Freezing copies both histories; drawWaveform reads the copies while frozen.
    if (! waveformFrozen)
    {
        frozenInputHistory = inputHistory;
        frozenGainReductionHistory = gainReductionHistory;
        waveformFrozen = true;
        return;
    }

    // Unfreezing drops the copies and wipes the cached image to the background colour, so no
    // frozen bars linger.
    frozenInputHistory.clear();
    frozenGainReductionHistory.clear();
    if (waveformImage.isValid())
        waveformImage.clear (waveformImage.getBounds(), juce::Colour (displayBackground));
    waveformFrozen = false;
}

void TarnwellCompressorAudioProcessorEditor::drawWaveform (juce::Graphics& g, juce::Rectangle<float> area)
{
    const float X = area.getX(), Y = area.getY(), W = area.getWidth(), H = area.getHeight();
    const int w = (int) W, h = (int) H;

    // The image is remade when its size or the area (position included) changes; with no width or
    // height it is left as it was.
    if (w > 0 && h > 0
        && (! waveformImage.isValid() || waveformImage.getWidth() != w || waveformImage.getHeight() != h
            || waveformImageArea != area))
    {
        waveformImage = juce::Image (juce::Image::ARGB, w, h, true);
        waveformImageArea = area;
    }

    const auto& input = waveformFrozen ? frozenInputHistory : inputHistory;
    const auto& gainReduction = waveformFrozen ? frozenGainReductionHistory : gainReductionHistory;
    const int entries = (int) input.size();

    DisplaySettings s;
    s.threshold = finiteOr (rawValue (ids::threshold, displayFloorDb), displayFloorDb);
    // With autoGain on, the processor's makeup in use is shown instead of the parameter.
    s.makeup = parameterIsOn (ids::autoGain, false) ? audioProcessor.makeupGainInUseDb.load()
                                                    : rawValue (ids::makeupGain, 0.0f);
    s.makeup = finiteOr (s.makeup, 0.0f);
    // Mix arrives in percent and becomes 0 to 1: 50 gives 0.5; a missing or non-finite value
    // counts as 100.
    s.mix = juce::jlimit (0.0f, 1.0f, finiteOr (rawValue (ids::mix, 100.0f), 100.0f) / 100.0f);
    s.outputGain = finiteOr (rawValue (ids::outputGain, 0.0f), 0.0f);
    s.sliderThreshold = thresholdShown();
    s.eco = audioProcessor.ecoMode;
    s.clamped = clampWaveformsShown;
    s.showCmp = showCmpCurveShown;
    s.showOut = showOutCurveShown;

    // Background: the bar graph, or the plain panel with its grid, scan lines
    // and centre line.
    const BackgroundDecor decor { ! s.eco, audioProcessor.glowEnabled };
    // Bars need the option on and an image made; the decor leaves scan lines out in eco mode for
    // either background.
    if (audioProcessor.showWaveformBars && waveformImage.isValid())
    {
        // Rendered only when some of it will be seen.
        if (g.clipRegionIntersects ({ (int) X, (int) Y, w, h }))
        {
            // The strip depends only on height and decor, not on width.
            if (waveformBarStrip.getHeight() != h || waveformBarStripScanLines != decor.scanLines
                || waveformBarStripGlow != decor.glow)
            {
                waveformBarStrip = makeBarStrip (h, decor);
                waveformBarStripScanLines = decor.scanLines;
                waveformBarStripGlow = decor.glow;
            }

            drawBarGraph (waveformImage, waveformBarStrip, input, s.sliderThreshold, decor);
            // Images are drawn at the current colour's opacity: this one is opaque.
            g.setOpacity (1.0f);
            g.drawImageAt (waveformImage, (int) X, (int) Y);
        }
    }
    else if (w > 0 && h > 0)
    {
        // Without bars the background is drawn directly, moved to the panel and clipped to it.
        juce::Graphics::ScopedSaveState atTheDisplay (g);
        g.addTransform (juce::AffineTransform::translation (X, Y));
        g.reduceClipRegion (0, 0, w, h);
        drawBarGraphBackground (g, w, h, decor);
    }

    // The vertical grid goes over either background.
    drawVerticalGrid (g, area);

    // Curves: they may run below the display when unclamped, never beside it.
    if (entries > 0 && w > 0)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion ((int) X, 0, w, getHeight());

        const int step = s.eco ? ecoCurveStep : curveStep;
        // With w = 615 and step 2 there are 307 points, the last at x = 612.
        std::vector<CurveYResult> points ((size_t) (w / step));
        for (size_t j = 0; j < points.size(); ++j)
            points[j] = curvePoint (input, gainReduction, (int) j * step, w, h, s);

        const juce::Point<float> origin (X, Y);
        if (s.showCmp)
            strokeCurve (g, points, origin, step, s.eco, [] (const CurveYResult& p) { return p.compressionY; },
                         [] (const CurveYResult&) { return juce::Colour (compressionLine); });
        if (s.showOut)
            strokeCurve (g, points, origin, step, s.eco, [] (const CurveYResult& p) { return p.outputY; },
                         [] (const CurveYResult& p) { return p.hot ? juce::Colours::red : juce::Colour (outputColour); });
    }

    // The first fade covers bars and curves; the transfer curve, diagonal and labels come after
    // it, and the second fade then covers the transfer curve and diagonal at the left too.
    drawLeftFade (g, area, firstFade);

    if (W > 0.0f)
    {
        const float ratio = (float) ratioKnob.getValue();
        // A ratio below 1 or non-finite draws as 1, a straight line; a negative or non-finite knee
        // as 0, a hard knee.
        drawTransferCurve (g, area, s.sliderThreshold, std::isfinite (ratio) && ratio >= 1.0f ? ratio : 1.0f,
                           std::fmax (finiteOr ((float) kneeKnob.getValue(), 0.0f), 0.0f));
    }

    // Diagonal from the panel's bottom-left to its top-right.
    g.setColour (juce::Colour (diagonalColour));
    g.drawLine (X, Y + H, X + W, Y, 1.0f);

    // Curve labels, which are also the curve switches.
    const int labelX = (int) (X + W - 30.0f);
    // The label areas are members set on each paint, so they follow the panel.
    cmpButtonArea = { (int) (X + W - 28.0f), (int) (Y + H - 28.0f), 24, 12 };
    outButtonArea = { cmpButtonArea.getX(), (int) (Y + H - 15.0f), 24, 12 };
    g.setFont (juce::Font (curveLabelFontHeight, juce::Font::bold));

    // CMP appears only when the live histories match in size; OUT always appears.
    if (! gainReductionHistory.empty() && gainReductionHistory.size() == inputHistory.size())
        drawCurveLabel (g, "CMP", { labelX, cmpButtonArea.getY(), 28, 12 },
                        juce::Colour (showCmpCurveShown ? cmpShown : cmpHidden), showCmpCurveShown,
                        { X + W - 28.0f, Y + H - 16.0f, X + W - 4.0f, Y + H - 16.0f });

    drawCurveLabel (g, "OUT", { labelX, outButtonArea.getY(), 28, 12 },
                    juce::Colour (showOutCurveShown ? outShown : outHidden), showOutCurveShown,
                    { X + W - 28.0f, Y + H - 3.0f, X + W - 4.0f, Y + H - 3.0f });

    drawLeftFade (g, area, secondFade);

    // The threshold line and its handle, pointing in from the left.
    const float thresholdY = thresholdLineY (s.sliderThreshold);
    g.setColour (juce::Colour (thresholdColour));
    g.drawLine (X, thresholdY, X + W, thresholdY, 2.0f);
    juce::Path handle;
    handle.addTriangle (X - 8.0f, thresholdY - 5.0f, X - 8.0f, thresholdY + 5.0f, X - 2.0f, thresholdY);
    g.fillPath (handle);

    g.setColour (juce::Colour (outlineColour));
    g.drawRoundedRectangle (area, 2.0f, 1.0f);

    // While frozen, a PAUSE badge and an inset outline mark the display.
    if (waveformFrozen)
    {
        g.setColour (juce::Colours::cyan.withAlpha (pauseTextAlpha));
        g.setFont (juce::Font (toggleFontHeight, juce::Font::bold));
        g.drawText ("PAUSE", juce::Rectangle<int> ((int) (X + 10.0f), (int) (Y + 10.0f), 50, 20),
                    juce::Justification::centred);
        g.setColour (juce::Colours::cyan.withAlpha (pauseOutlineAlpha));
        g.drawRoundedRectangle (X + 2.0f, Y + 2.0f, std::fmax (W - 4.0f, 0.0f), std::fmax (H - 4.0f, 0.0f), 2.0f, 2.0f);
    }

    // The switch row.
    const int row = (int) (Y + 10.0f);
    // Switch areas at fixed offsets from the panel's left edge, stored on each paint like the
    // label areas.
    clampButtonArea = { (int) (X + 70.0f), row, 60, 20 };
    waveButtonArea = { (int) (X + 140.0f), row, 50, 20 };
    glowButtonArea = { (int) (X + 200.0f), row, 50, 20 };
    ecoButtonArea = { (int) (X + 260.0f), row, 40, 20 };

    g.setFont (juce::Font (toggleFontHeight, juce::Font::bold));
    // CLAMP is always drawn as on; its text, CLAMP or FREE, carries the state.
    drawToggle (g, clampButtonArea, clampWaveformsShown ? "CLAMP" : "FREE", true, clampColours);
    drawToggle (g, waveButtonArea, "WAVE", audioProcessor.showWaveformBars, waveColours);
    drawToggle (g, glowButtonArea, "GLOW", audioProcessor.glowEnabled, glowColours);
    drawToggle (g, ecoButtonArea, "ECO", audioProcessor.ecoMode, ecoColours);
}
