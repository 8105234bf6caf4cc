#include "preferences/UiFont.h"

#include "preferences/SharedSettings.h"

#include <UiFontData.h>

namespace
{
// A typeface that the platform could read no face from has no name; it is
// treated like no typeface at all, so that the default font stands in.
juce::Typeface::Ptr createUiTypeface()
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (UiFontData::JuraSemiBold_ttf,
                                                             (size_t) UiFontData::JuraSemiBold_ttfSize);

    if (typeface != nullptr && typeface->getName().isEmpty())
        return nullptr;

    return typeface;
}

// Made once, on the first call; a failed attempt is not repeated.
const juce::Typeface::Ptr& getUiTypeface()
{
    static const juce::Typeface::Ptr uiTypeface = createUiTypeface();
    return uiTypeface;
}

float scaledHeight (float height, const SharedSettings& settings)
{
    const auto scale = (float) getInterfaceScalePercent (settings) / 100.0f;
    return juce::jlimit (0.1f, 10000.0f, scale * height);
}
} // namespace

juce::Font makeUiFont (float height, const SharedSettings& settings)
{
    const auto h = scaledHeight (height, settings);
    const auto& typeface = getUiTypeface();

    // The embedded face brings its own family and style; without it the empty
    // name resolves to the framework's default sans-serif typeface.
    auto font = typeface != nullptr ? juce::Font (typeface) : juce::Font (juce::String(), "Regular", h);
    font.setHeight (h);
    font.setExtraKerningFactor (0.01f);
    return font;
}

juce::Font makeUiFont (float height)
{
    return makeUiFont (height, getSharedSettings());
}
