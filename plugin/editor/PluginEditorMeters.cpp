// The two meters beside the display: the input level rising from the bottom
// (-40 to 0 dB) and the gain reduction hanging from the top (0 to 40 dB).
// Pure drawing: the ballistics live in the refresh tick.
#include "PluginEditor.h"

#include <cmath>

namespace
{
constexpr float inputMeterRangeDb = 40.0f;
constexpr float gainReductionRangeDb = 40.0f;
// A fill of 0.1 % of the meter's height or less draws no bar; a gain-reduction peak of 0.01 dB or
// less draws no peak line.
constexpr float visibleFraction = 0.001f;
constexpr float visiblePeakDb = 0.01f;

constexpr float frameCorner = 5.0f;
constexpr float innerInset = 1.5f;
constexpr float innerCorner = 4.0f;
constexpr float lineInset = 3.0f;
constexpr int gridDivisions = 4;

constexpr juce::uint32 frameBackground = 0xff0a0a15;
constexpr juce::uint32 innerTop = 0xff101020;
constexpr juce::uint32 innerBottom = 0xff1a1a30;
constexpr juce::uint32 topShadow = 0x80000000;
constexpr juce::uint32 gridLine = 0xff2a2a3a;
constexpr juce::uint32 gridCompanionLine = 0x4c3a3a4a;
constexpr juce::uint32 frameOutline = 0xff252535;
constexpr juce::uint32 bottomHighlight = 0x4c4a4a5a;
constexpr juce::uint32 scaleText = 0xff606070;
constexpr juce::uint32 captionText = 0xffc0d8f0;
constexpr juce::uint8 captionShadowAlpha = 0x80;

constexpr float scaleFontHeight = 8.0f;
constexpr float captionFontHeight = 8.0f;

// Bar, glow and highlight colours of one level band.
struct BandColours
{
    juce::uint32 bar, glow, highlight;
};

// These are fractions of full scale. On the input meter they fall at -28 dB and -12 dB, and on the
// gain-reduction meter at 12 dB and 28 dB.
constexpr float middleBandStart = 0.3f;
constexpr float upperBandStart = 0.7f;
constexpr BandColours inputLowBand { 0xff00a8ff, 0xff00c8ff, 0x8055daff };
constexpr BandColours gainReductionLowBand { 0xffdc143c, 0xffff2050, 0x80ff6a8a };
constexpr BandColours middleBand { 0xffffcc00, 0xffffee00, 0x80fff355 };
constexpr BandColours upperBand { 0xffff6600, 0xffff8800, 0x80ffaf55 };

// A fraction of 0.5 lies in the middle band, 0.75 in the upper band, and 0.2 in the meter's own
// low band.
BandColours bandFor (float fraction, const BandColours& lowBand)
{
    if (fraction >= upperBandStart)
        return upperBand;
    if (fraction >= middleBandStart)
        return middleBand;
    return lowBand;
}

// Glow layers around the bar, widest first.
struct GlowLayer
{
    juce::uint8 alpha;
    float growX, growY, corner;
};

// The layers are painted in this order, so each narrower layer with more alpha lands on top of the
// wider, fainter one before it. meterReach reads the first layer's growX as the widest glow.
constexpr GlowLayer glowLayers[] = {
    { 0x14, 8.0f, 3.0f, 6.0f },
    { 0x1f, 5.0f, 2.0f, 5.0f },
    { 0x33, 3.0f, 1.0f, 4.0f },
    { 0x66, 1.0f, 0.0f, 3.0f },
};

constexpr float barCorner = 2.0f;
constexpr float highlightHeight = 2.0f;
constexpr float highlightCorner = 1.0f;

constexpr juce::uint8 markerGlowAlpha = 0x4c;
constexpr juce::uint8 markerLineAlpha = 0xf2;
constexpr juce::uint8 thresholdGlowAlpha = 0x26;
constexpr juce::uint8 thresholdLineAlpha = 0x80;

// NaN or infinite readings are replaced with the fallback value, so they never reach the geometry.
float finiteOr (float value, float fallback) { return std::isfinite (value) ? value : fallback; }

constexpr float reachMargin = 4.0f;
// The caption box ends 20 pixels below the frame, and its shadow is offset one more pixel; 24
// covers both.
constexpr float captionReach = 24.0f;

juce::Rectangle<float> innerAreaOf (juce::Rectangle<float> bounds)
{
    // The inset comes off both sides (1.5 + 1.5 = 3). Sizes are clamped at zero so a tiny meter
    // cannot give negative extents.
    return { bounds.getX() + innerInset, bounds.getY() + innerInset, std::fmax (bounds.getWidth() - 3.0f, 0.0f),
             std::fmax (bounds.getHeight() - 3.0f, 0.0f) };
}

void drawFrame (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Rectangle<float> inner)
{
    g.setColour (juce::Colour (frameBackground));
    g.fillRoundedRectangle (bounds, frameCorner);

    g.setGradientFill (juce::ColourGradient (juce::Colour (innerTop), inner.getX(), inner.getY(),
                                             juce::Colour (innerBottom), inner.getX(), inner.getBottom(), false));
    g.fillRoundedRectangle (inner, innerCorner);

    const float left = inner.getX() + lineInset, right = inner.getRight() - lineInset;
    g.setColour (juce::Colour (topShadow));
    g.drawLine (left, inner.getY() + 2.0f, right, inner.getY() + 2.0f, 1.5f);

    // The loop is inclusive, so it draws five lines, the inner area's top and bottom edges among
    // them.
    for (int k = 0; k <= gridDivisions; ++k)
    {
        const float y = inner.getY() + (float) k * inner.getHeight() / (float) gridDivisions;
        g.setColour (juce::Colour (gridLine));
        g.drawLine (left, y, right, y, 0.5f);
        g.setColour (juce::Colour (gridCompanionLine));
        g.drawLine (left, y + 1.0f, right, y + 1.0f, 0.5f);
    }
}

void drawInputScale (juce::Graphics& g, juce::Rectangle<float> inner)
{
    const auto trunc = [] (float v) { return (int) v; };
    g.setFont (juce::Font (scaleFontHeight, juce::Font::plain));
    g.setColour (juce::Colour (scaleText));
    // The three labels sit at the top, middle and bottom, matching the 40 dB input range.
    // Positions are truncated to whole pixels for drawText.
    g.drawText ("0", trunc (inner.getX() + 2.0f), trunc (inner.getY() + 2.0f), 12, 10, juce::Justification::left, true);
    g.drawText ("-20", trunc (inner.getX() + 1.0f), trunc (inner.getY() + inner.getHeight() / 2.0f - 5.0f), 18, 10,
                juce::Justification::left, true);
    g.drawText ("-40", trunc (inner.getX() + 1.0f), trunc (inner.getY() + inner.getHeight() - 12.0f), 18, 10,
                juce::Justification::left, true);
}

// The bar with its glow and a highlight strip at `highlightY`.
void drawBar (juce::Graphics& g, juce::Rectangle<float> bar, float highlightY, const BandColours& band)
{
    const auto glow = juce::Colour (band.glow);
    for (const auto& layer : glowLayers)
    {
        // Each layer grows the bar by growX on both sides and growY on top and bottom; fmax keeps
        // the size non-negative.
        const juce::Rectangle<float> grown (bar.getX() - layer.growX, bar.getY() - layer.growY,
                                            std::fmax (bar.getWidth() + 2.0f * layer.growX, 0.0f),
                                            std::fmax (bar.getHeight() + 2.0f * layer.growY, 0.0f));
        g.setColour (glow.withAlpha (layer.alpha));
        g.fillRoundedRectangle (grown, layer.corner);
    }

    g.setColour (juce::Colour (band.bar));
    g.fillRoundedRectangle (bar, barCorner);

    g.setColour (juce::Colour (band.highlight));
    g.fillRoundedRectangle (bar.getX() + 1.0f, highlightY, bar.getWidth() - 2.0f, highlightHeight, highlightCorner);
}

// A yellow marker with a white core across the meter at height y.
void drawLevelLine (juce::Graphics& g, juce::Rectangle<float> bounds, float y)
{
    // The marker spans the whole meter frame rather than the inner area. It is a faint 5-pixel
    // band, a 2-pixel yellow line and a 1-pixel white core on top.
    const float x = bounds.getX(), w = bounds.getWidth();
    g.setColour (juce::Colours::yellow.withAlpha (markerGlowAlpha));
    g.fillRect (x + 1.0f, y - 2.0f, w - 2.0f, 5.0f);
    g.setColour (juce::Colours::yellow.withAlpha (markerLineAlpha));
    g.drawLine (x + 2.0f, y, x + w - 2.0f, y, 2.0f);
    g.setColour (juce::Colours::white);
    g.drawLine (x + 4.0f, y, x + w - 4.0f, y, 1.0f);
}

void drawFinish (juce::Graphics& g, juce::Rectangle<float> bounds, const juce::String& caption)
{
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    g.setColour (juce::Colour (frameOutline));
    g.drawRoundedRectangle (bounds, frameCorner, 1.0f);

    g.setColour (juce::Colour (bottomHighlight));
    g.drawLine (x + 5.0f, y + h - 1.0f, x + w - 5.0f, y + h - 1.0f, 0.5f);

    // The caption box is 10 pixels wider than the meter and starts 8 pixels below it; the shadow
    // copy is drawn first, one pixel down and right.
    const juce::Rectangle<float> captionArea (x - 5.0f, y + h + 8.0f, w + 10.0f, 12.0f);
    g.setFont (juce::Font (captionFontHeight, juce::Font::bold));
    g.setColour (juce::Colours::black.withAlpha (captionShadowAlpha));
    g.drawText (caption, captionArea.translated (1.0f, 1.0f), juce::Justification::centred);
    g.setColour (juce::Colour (captionText));
    g.drawText (caption, captionArea, juce::Justification::centred);
}
} // namespace

//==============================================================================
// The renderer sizes each shape's coverage table to the clip's bounds, so a
// meter is drawn with the clip narrowed to its reach; the tick repaints the
// same reach. The pixels stay the same.
juce::Rectangle<int> TarnwellCompressorAudioProcessorEditor::meterReach (juce::Rectangle<float> bounds, float markerY)
{
    // Sideways the reach allows for the widest glow plus margin, 12 pixels on each side. For a
    // meter at y 80 that is 260 pixels high, with the marker at its top, the reach runs from 76 to
    // 368.
    const float widestGlow = glowLayers[0].growX;
    const auto reach = bounds.withTop (std::fmin (bounds.getY(), markerY))
                           .withBottom (std::fmax (bounds.getBottom() + captionReach, markerY))
                           .expanded (widestGlow + reachMargin, reachMargin);
    return reach.getSmallestIntegerContainer();
}

void TarnwellCompressorAudioProcessorEditor::drawInputMeter (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    const float threshold = thresholdShown();
    // The threshold maps linearly from -40 dB at the bottom to 0 dB at the top: -20 dB lands
    // halfway. A threshold below -40 dB gets no line, and one above 0 dB lands above the frame,
    // where meterReach stretches the clip upward to include it.
    const float thresholdY =
        bounds.getY() + (1.0f - (threshold + inputMeterRangeDb) / inputMeterRangeDb) * bounds.getHeight();
    const bool thresholdMarked = threshold >= -inputMeterRangeDb;

    // The clip and colour are restored when this scope ends, so the narrowed clip does not reach
    // later drawing.
    juce::Graphics::ScopedSaveState withinReach (g);
    g.reduceClipRegion (meterReach (bounds, thresholdMarked ? thresholdY : bounds.getY()));

    const auto inner = innerAreaOf (bounds);
    drawFrame (g, bounds, inner);
    drawInputScale (g, inner);

    const float levelDb = finiteOr (meterInputDb, -inputMeterRangeDb);
    // The level is clamped to the meter's range: -10 dB gives 0.75, which is drawn in the upper
    // band.
    const float f = juce::jlimit (0.0f, 1.0f, (levelDb + inputMeterRangeDb) / inputMeterRangeDb);

    if (f > visibleFraction)
    {
        // The bar rises from the inner area's bottom by f times the inner height.
        const float top = inner.getY() + inner.getHeight() - f * inner.getHeight();
        drawBar (g, { inner.getX() + 2.0f, top, inner.getWidth() - 4.0f, f * inner.getHeight() }, top,
                 bandFor (f, inputLowBand));
        drawLevelLine (g, bounds, bounds.getY() + (1.0f - f) * bounds.getHeight());
    }

    if (thresholdMarked)
    {
        const float y = thresholdY;
        g.setColour (juce::Colours::white.withAlpha (thresholdGlowAlpha));
        g.fillRect (bounds.getX() + 2.0f, y - 1.0f, bounds.getWidth() - 4.0f, 3.0f);
        g.setColour (juce::Colours::white.withAlpha (thresholdLineAlpha));
        g.drawLine (bounds.getX() + 2.0f, y, bounds.getRight() - 2.0f, y, 1.5f);
    }

    drawFinish (g, bounds, "INPUT");
}

void TarnwellCompressorAudioProcessorEditor::drawMeter (juce::Graphics& g, juce::Rectangle<float> bounds, float value)
{
    juce::Graphics::ScopedSaveState withinReach (g);
    g.reduceClipRegion (meterReach (bounds, bounds.getY()));

    const auto inner = innerAreaOf (bounds);
    drawFrame (g, bounds, inner);

    // Only the magnitude counts, so -6 and 6 both fill 0.15. A non-finite value shows as an empty
    // meter, and anything beyond 40 dB fills the meter.
    const float f = std::fmin (std::abs (finiteOr (value, 0.0f)) / gainReductionRangeDb, 1.0f);

    if (f > visibleFraction)
    {
        const float length = f * inner.getHeight();
        // The bar hangs from the inner top; its highlight sits at the bar's lower end.
        drawBar (g, { inner.getX() + 2.0f, inner.getY(), inner.getWidth() - 4.0f, length },
                 inner.getY() + length - highlightHeight, bandFor (f, gainReductionLowBand));
    }

    // The peak line needs both a visible peak and a hold count that has not gone negative. Peaks
    // beyond 40 dB are pinned to the meter's bottom.
    if (grPeak > visiblePeakDb && grPeakHoldTicks >= 0)
        drawLevelLine (g, bounds, bounds.getY() + std::fmin (grPeak / gainReductionRangeDb, 1.0f) * bounds.getHeight());

    drawFinish (g, bounds, "GAIN");
}
