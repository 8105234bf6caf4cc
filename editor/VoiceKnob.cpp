/*
 * Paints a rotary slider and adds a hover look and an optional double-click reset to it. Each
 * paint works out the layout afresh with geometryFor, settles hover and dimming once, and passes
 * them on to the dial and caption painters. Value, range and dragging stay with the slider base
 * class, so the drawing only reads them.
 */
#include "editor/VoiceKnob.h"

#include "preferences/SharedSettings.h"
#include "preferences/ThemeTable.h"
#include "preferences/UiFont.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Angles are radians clockwise from the top. The end lies past a full turn so that it stays
// greater than the start.
constexpr float trackStart = 1.25f * pi; // lower left
constexpr float trackEnd = 2.75f * pi; // lower right
// Written as 2 pi rather than 0 to lie between the two ends, exactly halfway: (1.25 + 2.75) / 2 =
// 2.
constexpr float trackTop = 2.0f * pi;
constexpr float disabledDimming = 0.38f;

const juce::Colour bodyTop { 0xFF0F0F14 }, bodyTopHover { 0xFF141420 };
const juce::Colour bodyBottom { 0xFF0A0A10 }, bodyBottomHover { 0xFF0F0F18 };
const juce::Colour rimColour { 0xFF252530 }, rimHover { 0xFF3A3A48 };
const juce::Colour trackColour { 0xFF1C1C26 };
const juce::Colour pointerColour { 0xFFCBD5E1 }, pointerHover { 0xFFFFFFFF };
const juce::Colour captionColour { 0xFF555568 };

// Sine gives x and minus cosine gives y because y grows downwards; this matches the angles that
// addCentredArc takes.
juce::Point<float> pointAt (const VoiceKnob::Geometry& geometry, float radius, float angle)
{
    return { geometry.centreX + radius * std::sin (angle), geometry.centreY - radius * std::cos (angle) };
}

void strokeArc (juce::Graphics& g, const VoiceKnob::Geometry& geometry, float from, float to)
{
    juce::Path arc;
    arc.addCentredArc (geometry.centreX, geometry.centreY, geometry.radius, geometry.radius, 0.0f, from, to, true);
    g.strokePath (arc,
                  juce::PathStrokeType (juce::jmax (2.5f, 2.5f * geometry.unit),
                                        juce::PathStrokeType::mitered,
                                        juce::PathStrokeType::butt));
}
} // namespace

VoiceKnob::VoiceKnob (const juce::String& labelText)
    : label (labelText)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The final true stops a drag at the ends instead of letting it wrap round.
    setRotaryParameters (trackStart, trackEnd, true);
    setVelocityBasedMode (false);
    // A drag of 180 pixels covers the whole range, which holds only with velocity mode off. For a
    // range of 36 dB that is 0.2 dB per pixel.
    setMouseDragSensitivity (180);
}

VoiceKnob::~VoiceKnob() = default;

// Entering and leaving change the colours and the caption but not the value, so both handlers ask
// for the repaint themselves.
void VoiceKnob::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    repaint();
}

void VoiceKnob::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    repaint();
}

void VoiceKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Synchronous, so that the owner's change handler has run when the click
    // returns.
    if (resetOnDoubleClick)
        setValue (resetValue, juce::sendNotificationSync);
    else
        juce::Slider::mouseDoubleClick (e);
}

// A 52 x 50 knob gives a dial of 36, unit 1, a caption strip of 14, the dial's corner at (8, 0),
// its centre at (26, 18) and a radius of 15.5.
VoiceKnob::Geometry VoiceKnob::geometryFor (int width, int height)
{
    const auto s = (float) height / 50.0f;

    Geometry geometry;
    // The minimum of 12 is applied last, so it wins even over a narrower component.
    geometry.dial = juce::jmax (12, juce::jmin (width, (int) std::lround (36.0f * s)));
    geometry.unit = (float) geometry.dial / 36.0f;
    // The caption gets whatever height the dial leaves, and none when the dial is as tall as the
    // component or taller.
    geometry.labelHeight = juce::jmin (height, juce::jmax (0, height - geometry.dial));
    geometry.topHeight = height - geometry.labelHeight;

    // The dial's corner sits on whole pixels.
    const int dialLeft = (width - geometry.dial) / 2;
    const int dialTop = (geometry.topHeight - geometry.dial) / 2;
    geometry.dialX = (float) dialLeft;
    geometry.dialY = (float) dialTop;
    geometry.centreX = geometry.dialX + (float) geometry.dial / 2.0f;
    geometry.centreY = geometry.dialY + (float) geometry.dial / 2.0f;
    // The inset leaves room for the stroke, which is centred on this radius.
    geometry.radius = (float) geometry.dial / 2.0f - 2.5f * geometry.unit;
    return geometry;
}

juce::Colour VoiceKnob::arcColour() const
{
    return accentColour.getAlpha() != 0 ? accentColour : getCurrentAccent();
}

// The slider's text already contains any suffix set with setTextValueSuffix, and valueSuffix is
// added after it. valueDecimals counts only for the fallback number.
juce::String VoiceKnob::getHoverText()
{
    auto text = getTextFromValue (getValue());

    if (text.isEmpty())
        text = juce::String (getValue(), valueDecimals);

    return text + valueSuffix;
}

void VoiceKnob::paint (juce::Graphics& g)
{
    const auto geometry = geometryFor (getWidth(), getHeight());
    const auto enabled = isEnabled();
    // A disabled knob never shows hover, and a drag keeps it on after the mouse has left the knob.
    const auto hover = enabled && isMouseOverOrDragging();
    const auto dimming = enabled ? 1.0f : disabledDimming;

    paintDial (g, geometry, hover, dimming);
    paintCaption (g, geometry, hover);
}

// Dimming reaches the rim, the value arc and the pointer; the body and the track keep their full
// strength.
void VoiceKnob::paintDial (juce::Graphics& g, const Geometry& geometry, bool hover, float dimming) const
{
    const auto unit = geometry.unit;
    const auto dial = (float) geometry.dial;
    const auto bodyDiameter = juce::jmax (0.0f, dial - 8.0f * unit);
    const juce::Rectangle<float> body (geometry.dialX + 4.0f * unit, geometry.dialY + 4.0f * unit, bodyDiameter, bodyDiameter);

    g.setGradientFill (juce::ColourGradient (hover ? bodyTopHover : bodyTop,
                                             geometry.dialX,
                                             geometry.dialY,
                                             hover ? bodyBottomHover : bodyBottom,
                                             geometry.dialX,
                                             geometry.dialY + dial,
                                             false));
    g.fillEllipse (body);

    g.setColour ((hover ? rimHover : rimColour).withMultipliedAlpha (dimming));
    g.drawEllipse (body, juce::jmax (0.8f, 0.8f * unit));

    g.setColour (trackColour);
    strokeArc (g, geometry, trackStart, trackEnd);

    const auto minimum = getMinimum();
    const auto maximum = getMaximum();
    // An empty range would divide by zero, so it counts as 0. For -12 to 24, a value of 0 gives 12
    // / 36 = 1/3 and an angle of 1.75 pi, at the upper left.
    const auto proportion = maximum > minimum ? (float) ((getValue() - minimum) / (maximum - minimum)) : 0.0f;
    const auto angle = trackStart + proportion * (trackEnd - trackStart);
    // The top stands for the middle of the range, not for the value 0.
    const auto origin = bipolar ? trackTop : trackStart;

    if (std::abs (angle - origin) > 0.001f)
    {
        g.setColour (arcColour().withMultipliedAlpha (dimming));
        // Left of the top, a bipolar angle is smaller than its origin, so the two are put in order
        // first.
        strokeArc (g, geometry, juce::jmin (angle, origin), juce::jmax (angle, origin));
    }

    g.setColour ((hover ? pointerHover : pointerColour).withMultipliedAlpha (dimming));
    g.drawLine ({ pointAt (geometry, geometry.radius - 7.0f * unit, angle),
                  pointAt (geometry, geometry.radius - 2.0f * unit, angle) },
                juce::jmax (1.6f, 1.6f * unit));
}

void VoiceKnob::paintCaption (juce::Graphics& g, const Geometry& geometry, bool hover)
{
    // makeUiFont scales by the interface scale again, so the caption follows
    // the knob's size, but never gets smaller than 7 scaled pixels.
    const auto s = (float) getHeight() / 50.0f;
    const auto f = (float) getInterfaceScalePercent (getSharedSettings()) / 100.0f;
    // At height 50 and a scale of 150 %, 9 / 1.5 = 6 is raised to 7; at height 75 it is 13.5 / 1.5
    // = 9. The 0.01 guards the division against a zero scale.
    g.setFont (makeUiFont (juce::jmax (7.0f, 9.0f * s / juce::jmax (0.01f, f))));

    g.setColour (hover ? arcColour() : captionColour);
    g.drawFittedText (hover ? getHoverText() : label,
                      { 0, geometry.topHeight, getWidth(), geometry.labelHeight },
                      juce::Justification::centred,
                      1,
                      0.65f);
}
