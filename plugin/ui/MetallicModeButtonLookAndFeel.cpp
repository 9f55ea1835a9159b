/*
 * Paints text buttons as metallic faces. The background is a three-stop vertical gradient chosen
 * by hover and press, with a top sheen line, a darker outline and, on hover alone, an outer halo.
 * The label is drawn twice, first a shadow and then the main text. Disabled buttons get a
 * desaturated, darkened colour and faded text.
 */
#include "MetallicModeButtonLookAndFeel.h"

namespace
{
constexpr float cornerSize = 4.0f;
// The middle stop sits 40% of the way down the face.
constexpr float middleStopPosition = 0.4f;
constexpr float highlightLineInset = 4.5f;
constexpr float highlightLineY = 2.0f;
constexpr juce::uint8 highlightLineAlphaDown = 0x1a;
constexpr juce::uint8 highlightLineAlpha = 0x40;
constexpr float haloCornerSize = 5.0f;
constexpr float haloThickness = 2.0f;
constexpr juce::uint8 haloAlpha = 0x4c;

constexpr float fontHeight = 11.0f;
constexpr float minimumTextScale = 0.7f;
constexpr juce::uint8 textShadowAlpha = 0x66;
constexpr int textShadowOffset = 1;
constexpr float downTextDarkening = 0.1f;

// A disabled button loses most of its colour and its text fades.
constexpr float disabledSaturation = 0.25f;
constexpr float disabledBrightness = 0.6f;
constexpr float disabledTextAlpha = 0.4f;

struct FaceGradient
{
    juce::Colour top, middle, bottom;
};

// Pressed faces sink into darker tones; hovered faces lift towards white.
FaceGradient faceGradientFor (juce::Colour colour, bool highlighted, bool down)
{
    if (down)
        return { colour.darker (0.3f), colour.darker (0.15f), colour.darker (0.4f) };

    if (highlighted)
        return { colour.brighter (0.3f), colour.brighter (0.15f), colour };

    // The resting face runs from a lighter top through the colour itself to a darker bottom.
    return { colour.brighter (0.2f), colour, colour.darker (0.25f) };
}
} // namespace

void MetallicModeButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                          const juce::Colour& backgroundColour,
                                                          bool shouldDrawButtonAsHighlighted,
                                                          bool shouldDrawButtonAsDown)
{
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();
    // Shrunk by half a pixel so one-pixel outlines land on pixel centres.
    const auto face = button.getLocalBounds().toFloat().reduced (0.5f);
    // Example: a disabled button whose colour is at full saturation and brightness is painted at a
    // quarter of that saturation and 60% of that brightness.
    const auto colour = button.isEnabled() ? backgroundColour
                                           : backgroundColour.withMultipliedSaturation (disabledSaturation)
                                                 .withMultipliedBrightness (disabledBrightness);
    const auto stops = faceGradientFor (colour, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    // The gradient runs from the top to the bottom pixel centre at x 0, so the fill changes only
    // vertically.
    juce::ColourGradient gradient (stops.top, 0.0f, 0.5f, stops.bottom, 0.0f, height - 0.5f, false);
    gradient.addColour (middleStopPosition, stops.middle);
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (face, cornerSize);

    g.setColour (juce::Colours::white.withAlpha (shouldDrawButtonAsDown ? highlightLineAlphaDown : highlightLineAlpha));
    // A one-pixel sheen line near the top, inset from both sides and dimmer while pressed.
    g.drawLine (highlightLineInset, highlightLineY, width - highlightLineInset, highlightLineY, 1.0f);

    g.setColour (colour.darker (0.5f));
    g.drawRoundedRectangle (face, cornerSize, 1.0f);

    if (shouldDrawButtonAsHighlighted && ! shouldDrawButtonAsDown)
    {
        g.setColour (colour.withAlpha (haloAlpha));
        // The halo is traced half a pixel outside the bounds, with a wider stroke and rounder
        // corners than the outline.
        g.drawRoundedRectangle (-0.5f, -0.5f, width + 1.0f, height + 1.0f, haloCornerSize, haloThickness);
    }
}

void MetallicModeButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                                    bool, bool shouldDrawButtonAsDown)
{
    const auto text = button.getButtonText();
    const auto area = button.getLocalBounds();

    g.setFont (juce::Font (fontHeight, juce::Font::bold));
    // The same alpha multiplies the shadow and the main text, so a disabled label fades as a
    // whole.
    const float alpha = button.isEnabled() ? 1.0f : disabledTextAlpha;

    // Squeezed rather than cut short when the button is narrow.
    g.setColour (juce::Colours::black.withAlpha (textShadowAlpha).withMultipliedAlpha (alpha));
    // The shadow copy is offset one pixel right and down and kept to a single line, as the main
    // text is.
    g.drawFittedText (text, area.translated (textShadowOffset, textShadowOffset), juce::Justification::centred, 1,
                      minimumTextScale);

    g.setColour ((shouldDrawButtonAsDown ? juce::Colours::white.darker (downTextDarkening) : juce::Colours::white)
                     .withMultipliedAlpha (alpha));
    g.drawFittedText (text, area, juce::Justification::centred, 1, minimumTextScale);
}
