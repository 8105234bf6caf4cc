/*
 * Checks how makeUiFont turns a height and the scale settings into a font, and that its typeface
 * is the embedded one. Most font tests pass their own SharedSettings, so the process-wide settings
 * have no part in their results; only the last uses the overload that reads them, in a process of
 * its own. The font data itself is checked by hash and then searched for in the built plug-in
 * module.
 */
#include "preferences/UiFont.h"
#include "TemporarySettingsHome.h"
#include "preferences/SharedSettings.h"

#include <UiFontData.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace
{
// One set of scale settings in percent, the height asked for and the height the font must have. A
// uiScalePlugin of -1 means not set.
struct ScaleCase
{
    int uiScale;
    int uiScalePlugin;
    bool useUiScalePlugin;
    float height;
    float expectedHeight;
};

// The rows pin two clamps: the scale to 100..200 percent, then the product to 0.1..10000. So 250
// counts as 200 and turns 10 into 20, while 9000 at 200 percent would be 18000 and ends at 10000.
const ScaleCase scaleCases[] = {
    { 150, -1, false, 10.0f, 15.0f },
    { 100, 175, false, 10.0f, 10.0f }, // the plug-in scale only counts while chosen
    { 120, -1, true, 10.0f, 12.0f }, // chosen but not set
    { 100, 150, true, 10.0f, 15.0f },
    { 100, 0, true, 10.0f, 10.0f }, // 0 is set, and clamped up
    { 80, -1, false, 10.0f, 10.0f },
    { 250, -1, false, 10.0f, 20.0f },
    { 100, -1, false, 0.0f, 0.1f },
    { 200, -1, false, -4.0f, 0.1f },
    { 200, -1, false, 9000.0f, 10000.0f },
    { 100, -1, false, 9.5f, 9.5f },
};

SharedSettings settingsWith (const ScaleCase& c)
{
    SharedSettings settings;
    settings.uiScale = c.uiScale;
    settings.uiScalePlugin = c.uiScalePlugin;
    settings.useUiScalePlugin = c.useUiScalePlugin;
    return settings;
}

// Hashes through the sha256sum command, which must be on the path. A failed write or start returns
// an empty string, which cannot equal the expected hash, so the test fails rather than passes.
juce::String sha256Of (const void* data, size_t size)
{
    const juce::TemporaryFile file;
    if (! file.getFile().replaceWithData (data, size))
        return {};

    juce::ChildProcess sha256sum;
    if (! sha256sum.start (juce::StringArray { "sha256sum", file.getFile().getFullPathName() }))
        return {};

    // The command prints the hash, spaces and the file name; only the part before the first space
    // is wanted.
    return sha256sum.readAllProcessOutput().upToFirstOccurrenceOf (" ", false, false);
}
} // namespace

TEST (UiFont, EmbedsTheJuraSemiBoldFileByteForByte)
{
    EXPECT_EQ (UiFontData::JuraSemiBold_ttfSize, 154496);
    EXPECT_EQ (sha256Of (UiFontData::JuraSemiBold_ttf, (size_t) UiFontData::JuraSemiBold_ttfSize),
               "dc2d1a4e209724578265c7ff8780d97d7b9ecdd39bf8bbae3ed5bbe061a5bf5a");
}

TEST (UiFont, ThePluginModuleCarriesTheFont)
{
    juce::MemoryBlock module;
    ASSERT_TRUE (juce::File (CORVANTINE_PLUGIN_MODULE_PATH).loadFileAsData (module));

    const auto* font = static_cast<const char*> (static_cast<const void*> (UiFontData::JuraSemiBold_ttf));
    // Views with explicit lengths, since zero bytes inside the binary data must not end the
    // search.
    const std::string_view moduleBytes (static_cast<const char*> (module.getData()), module.getSize());
    // Finds the font only as one unbroken run of bytes, so a compressed or split copy would not
    // count.
    EXPECT_NE (moduleBytes.find (std::string_view (font, (size_t) UiFontData::JuraSemiBold_ttfSize)), std::string_view::npos);
}

TEST (UiFont, HeightFollowsTheInterfaceScaleRules)
{
    for (const auto& c : scaleCases)
    {
        SCOPED_TRACE (juce::String::formatted ("uiScale %d, uiScalePlugin %d, useUiScalePlugin %d, height %g",
                                               c.uiScale,
                                               c.uiScalePlugin,
                                               (int) c.useUiScalePlugin,
                                               (double) c.height)
                          .toStdString());
        EXPECT_FLOAT_EQ (makeUiFont (c.height, settingsWith (c)).getHeight(), c.expectedHeight);
    }
}

TEST (UiFont, UsesTheEmbeddedTypefaceWithItsOwnFamilyAndStyle)
{
    const auto font = makeUiFont (12.0f, SharedSettings {});

    // The typographic names of the embedded face, not the default sans-serif
    // font and not the style "Regular" that a name-based font would carry.
    EXPECT_EQ (font.getTypefaceName(), "Jura");
    EXPECT_EQ (font.getTypefaceStyle(), "SemiBold");
    // Must stop the test on null, as the next line dereferences the pointer.
    ASSERT_NE (font.getTypefacePtr(), nullptr);
    EXPECT_EQ (font.getTypefacePtr()->getName(), "Jura");
}

TEST (UiFont, EveryFontSharesTheOneTypeface)
{
    const auto first = makeUiFont (9.0f, SharedSettings {});
    const auto second = makeUiFont (20.0f, SharedSettings {});

    EXPECT_EQ (first.getTypefacePtr(), second.getTypefacePtr());
    EXPECT_FLOAT_EQ (second.getHeight(), 20.0f);
}

TEST (UiFont, WidensTheLetterSpacingByOnePercent)
{
    const auto font = makeUiFont (10.0f, SharedSettings {});

    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.01f);

    auto unkerned = font;
    // Only the copy loses its spacing, so the difference in width comes from the kerning factor
    // alone.
    unkerned.setExtraKerningFactor (0.0f);
    EXPECT_GT (font.getStringWidthFloat ("SENDING"), unkerned.getStringWidthFloat ("SENDING"));
}

// The process-wide settings are made once per process, so the first call is
// checked in a fresh copy of this test program.
TEST (UiFont, FirstCallReadsTheSettingsFile)
{
    // The "fast" style merely forks, and the child would inherit settings that earlier tests had
    // already loaded.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // The exit code carries the result: 0 only if 10 at 150 percent gives 15 and the session id
    // came from the file. The file has to be in place before the first makeUiFont call.
    EXPECT_EXIT (
        {
            useTemporarySettingsFile (R"({"sessionId":"a","uiScale":150})");

            const auto height = makeUiFont (10.0f).getHeight();
            std::_Exit (height == 15.0f && getSharedSettings().sessionId == "a" ? 0 : 1);
        },
        testing::ExitedWithCode (0),
        "");
}
