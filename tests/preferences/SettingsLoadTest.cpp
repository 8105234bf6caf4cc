/*
 * Feeds small settings texts through the load and checks what the record holds afterwards, which
 * fixes conversion, bounds and migrations by example. Most tests use loadFrom, which gives a new
 * record for one text; tests about earlier contents of a record, raw bytes or an absent file
 * prepare the test home and call loadSharedSettings themselves. Two fields tell whether a text was
 * used at all: schema 1 or more and a scroll speed of 3 when the key is absent, against 0 and 4 in
 * an untouched record. Shortcuts don't land in the record but in the table behind
 * getShortcutTable().
 */
#include "SettingsTestHome.h"

#include <functional>

namespace
{
using SettingsLoad = SettingsTestHome;

// The value goes in as raw JSON and nothing is escaped, so a string has to bring its own quotes:
// the key uiScale with "150" in quotes tests text, without them a number.
juce::String object (const juce::String& key, const juce::String& jsonValue)
{
    return "{\"" + key + "\": " + jsonValue + "}";
}

// One key, one JSON value as it appears in the file, and what the field holds
// after the load. A file holding other keys only proves that a field takes
// its value for an absent key.
struct IntCase
{
    const char* key;
    const char* json;
    int32_t expected;
    // A pointer to member lets one table reach different fields; the key is spelled out separately
    // because the file's name for a value is what the load must match.
    int32_t SharedSettings::*field;
};

TEST_F (SettingsLoad, IntegerKeysAreConvertedAndBounded)
{
    // Conversion comes before the bounds: 150.9 is cut to 150, " 160px" gives its leading 160, and
    // true becomes 1, which is then raised to 100. keyAnalysisBars is not clamped but checked
    // against accepted values, so 2 and 64 both fall back to 4, while 8.7 is cut to 8 and
    // accepted. For uiScalePlugin a negative number passes, null becomes 0 and so 100, and only an
    // absent key gives -1.
    const IntCase cases[] = {
        { "uiScale", "250", 200, &SharedSettings::uiScale },
        { "uiScale", "50", 100, &SharedSettings::uiScale },
        { "uiScale", "\"150\"", 150, &SharedSettings::uiScale },
        { "uiScale", "\" 160px\"", 160, &SharedSettings::uiScale },
        { "uiScale", "150.9", 150, &SharedSettings::uiScale },
        { "uiScale", "null", 100, &SharedSettings::uiScale },
        { "uiScale", "true", 100, &SharedSettings::uiScale },
        { "uiScale", "[150]", 100, &SharedSettings::uiScale },
        { "uiScale", "1e12", 100, &SharedSettings::uiScale },
        { "uiScalePlugin", "-5", -5, &SharedSettings::uiScalePlugin },
        { "uiScalePlugin", "0", 100, &SharedSettings::uiScalePlugin },
        { "uiScalePlugin", "300", 200, &SharedSettings::uiScalePlugin },
        { "uiScalePlugin", "150", 150, &SharedSettings::uiScalePlugin },
        { "uiScalePlugin", "null", 100, &SharedSettings::uiScalePlugin },
        { "uiScalePlugin", "\"abc\"", 100, &SharedSettings::uiScalePlugin },
        { "keyAnalysisBars", "16", 16, &SharedSettings::keyAnalysisBars },
        { "keyAnalysisBars", "1", 1, &SharedSettings::keyAnalysisBars },
        { "keyAnalysisBars", "32", 32, &SharedSettings::keyAnalysisBars },
        { "keyAnalysisBars", "2", 4, &SharedSettings::keyAnalysisBars },
        { "keyAnalysisBars", "0", 4, &SharedSettings::keyAnalysisBars },
        { "keyAnalysisBars", "-1", 4, &SharedSettings::keyAnalysisBars },
        { "keyAnalysisBars", "64", 4, &SharedSettings::keyAnalysisBars },
        { "keyAnalysisBars", "8.7", 8, &SharedSettings::keyAnalysisBars },
        { "recordOffsetMs", "-200", -150, &SharedSettings::recordOffsetMs },
        { "recordOffsetMs", "200", 150, &SharedSettings::recordOffsetMs },
        { "recordOffsetMs", "-20.9", -20, &SharedSettings::recordOffsetMs },
        { "autosaveIntervalMin", "0", 1, &SharedSettings::autosaveIntervalMin },
        { "autosaveIntervalMin", "61", 60, &SharedSettings::autosaveIntervalMin },
        { "autosaveKeep", "0", 1, &SharedSettings::autosaveKeep },
        { "autosaveKeep", "101", 100, &SharedSettings::autosaveKeep },
        { "pitchBendRange", "0", 1, &SharedSettings::pitchBendRange },
        { "pitchBendRange", "97", 96, &SharedSettings::pitchBendRange },
        { "pluginHostingMode", "3", 2, &SharedSettings::pluginHostingMode },
        { "pluginHostingMode", "-1", 0, &SharedSettings::pluginHostingMode },
        { "keyboardLayout", "5", 2, &SharedSettings::keyboardLayout },
        { "keyboardLayout", "false", 0, &SharedSettings::keyboardLayout },
        { "rightClickMode", "-7", -7, &SharedSettings::rightClickMode },
        { "rightClickMode", "true", 1, &SharedSettings::rightClickMode },
        { "scanPanelSections", "{}", 0, &SharedSettings::scanPanelSections },
        { "jiRootSource", "\"-12abc\"", -12, &SharedSettings::jiRootSource },
        { "mixerPanelX", "1234", 1234, &SharedSettings::mixerPanelX },
        { "mixerPanelY", "null", 0, &SharedSettings::mixerPanelY },
        { "pianoKeyUserWidth", "\"\"", 0, &SharedSettings::pianoKeyUserWidth },
        // A key differing only in letter case is no match.
        { "UiScale", "150", 100, &SharedSettings::uiScale },
        { "other", "1", -1, &SharedSettings::uiScalePlugin },
        { "other", "1", -1, &SharedSettings::mixerPanelX },
        { "other", "1", 4, &SharedSettings::keyAnalysisBars },
        { "other", "1", 48, &SharedSettings::pitchBendRange },
    };

    // EXPECT_EQ carries on after a failure, so the key and the JSON in the message are what
    // identify the failing row.
    for (const auto& c : cases)
        EXPECT_EQ (loadFrom (object (c.key, c.json)).*c.field, c.expected) << c.key << ": " << c.json;
}

struct FloatCase
{
    const char* key;
    const char* json;
    float expected;
    float SharedSettings::*field;
};

TEST_F (SettingsLoad, FloatKeysAreNarrowedAndBounded)
{
    // A null is not the same as an absent key: for scaleWashBrightness null converts to 0 and is
    // raised to the lower bound 0.5, while absence gives 1.0. Values beyond the range of a float,
    // such as 1e300, still end at the nearer bound. A tiny value inside the range, 1.0e-30, must
    // not be rounded to zero.
    const FloatCase cases[] = {
        { "scaleWashBrightness", "0.1", 0.5f, &SharedSettings::scaleWashBrightness },
        { "scaleWashBrightness", "3.5", 3.0f, &SharedSettings::scaleWashBrightness },
        { "scaleWashBrightness", "\"2.25\"", 2.25f, &SharedSettings::scaleWashBrightness },
        { "scaleWashBrightness", "null", 0.5f, &SharedSettings::scaleWashBrightness },
        { "trackpadScrollSpeed", "0", 1.0f, &SharedSettings::trackpadScrollSpeed },
        { "trackpadScrollSpeed", "9", 5.0f, &SharedSettings::trackpadScrollSpeed },
        { "trackpadScrollSpeed", "2", 2.0f, &SharedSettings::trackpadScrollSpeed },
        { "trackpadScrollSpeed", "true", 1.0f, &SharedSettings::trackpadScrollSpeed },
        { "cameraFollowSmoothing", "-0.5", 0.0f, &SharedSettings::cameraFollowSmoothing },
        { "cameraFollowSmoothing", "1.5", 1.0f, &SharedSettings::cameraFollowSmoothing },
        { "cameraFollowSmoothing", "0.25", 0.25f, &SharedSettings::cameraFollowSmoothing },
        { "brushSimplify", "0.01", 0.05f, &SharedSettings::brushSimplify },
        { "brushSimplify", "2", 1.0f, &SharedSettings::brushSimplify },
        { "brushSimplify", "{\"a\": 1}", 0.05f, &SharedSettings::brushSimplify },
        { "gridOpacity", "1.0e-30", 1.0e-30f, &SharedSettings::gridOpacity },
        { "gridOpacity", "-1e300", 0.0f, &SharedSettings::gridOpacity },
        { "gridOpacity", "1e300", 1.0f, &SharedSettings::gridOpacity },
        { "gridOpacity", "\"0.4 and more\"", 0.4f, &SharedSettings::gridOpacity },
        { "other", "1", 3.0f, &SharedSettings::trackpadScrollSpeed },
        { "other", "1", 0.65f, &SharedSettings::gridOpacity },
        { "other", "1", 0.3f, &SharedSettings::brushSimplify },
        { "other", "1", 1.0f, &SharedSettings::scaleWashBrightness },
        { "other", "1", 0.5f, &SharedSettings::cameraFollowSmoothing },
    };

    for (const auto& c : cases)
        EXPECT_EQ (loadFrom (object (c.key, c.json)).*c.field, c.expected) << c.key << ": " << c.json;
}

TEST_F (SettingsLoad, FollowOffsetKeepsItsDoubleAndItsRange)
{
    // The last row guards the type: floats near 1 are about 1.2e-7 apart, so passing 1.0000000001
    // through a float would give exactly 1.0. The first two rows show the range, 0 to 4.
    const std::pair<const char*, double> cases[] = {
        { "4.5", 4.0 },
        { "-1", 0.0 },
        { "0.1", 0.1 },
        { "\"3.75\"", 3.75 },
        { "null", 0.0 },
        { "1.0000000001", 1.0000000001 }
    };

    for (const auto& [json, expected] : cases)
        EXPECT_EQ (loadFrom (object ("followOffset", json)).followOffset, expected) << json;
}

TEST_F (SettingsLoad, BooleanKeysFollowTheVarConversion)
{
    // Text is true when it says yes or true, whatever the letter case and the blanks around it, or
    // when it starts with a non-zero integer, as "2" and "-3" do. "truex" is neither and gives
    // false. Objects and arrays are true even when empty, and null is false.
    const std::pair<const char*, bool> cases[] = {
        { "true", true },
        { "false", false },
        { "\"yes\"", true },
        { "\"YES\"", true },
        { "\"TRUE\"", true },
        { "\"  true \"", true },
        { "\"2\"", true },
        { "\"-3\"", true },
        { "1.5", true },
        { "0.0", false },
        { "7", true },
        { "0", false },
        { "{}", true },
        { "[]", true },
        { "\"no\"", false },
        { "\"0\"", false },
        { "\"\"", false },
        { "\"false\"", false },
        { "\"truex\"", false },
        { "null", false },
    };

    for (const auto& [json, expected] : cases)
    {
        // One key that is true by default and one that is false by default.
        EXPECT_EQ (loadFrom (object ("autosaveEnabled", json)).autosaveEnabled, expected) << json;
        // Both defaults are needed: a load that ignored the value would still pass the true rows
        // for one key and the false rows for the other.
        EXPECT_EQ (loadFrom (object ("pointTimeRail", json)).pointTimeRail, expected) << json;
    }
}

TEST_F (SettingsLoad, AbsentKeysTakeTheirDefaultsExceptTheScrollSpeed)
{
    // A top-level array counts as a usable text without keys. The object inside the third one is
    // not searched, so its scale of 150 must not show up.
    for (const auto* text : { "{}", "[]", "[1, {\"uiScale\": 150}]", "{\"unknown\": 5}" })
    {
        const auto loaded = loadFrom (text);
        const SharedSettings defaults;

        // This is the one value checked here where an absent key and the constructor differ: 3
        // after a load, 4 in a new record. Comparing it with the defaults object would fail.
        EXPECT_EQ (loaded.trackpadScrollSpeed, 3.0f) << text;
        EXPECT_EQ (loaded.settingsSchemaVersion, 1) << text;
        EXPECT_FALSE (loaded.useSoftwareRenderer) << text;
        EXPECT_TRUE (loaded.sessionId.isEmpty()) << text;
        EXPECT_FALSE (loaded.settingsFileMissing) << text;
        EXPECT_EQ (loaded.uiScale, defaults.uiScale) << text;
        EXPECT_EQ (loaded.uiScalePlugin, defaults.uiScalePlugin) << text;
        EXPECT_EQ (loaded.gridOpacity, defaults.gridOpacity) << text;
        EXPECT_EQ (loaded.showWhatsNewOnStartup, defaults.showWhatsNewOnStartup) << text;
        EXPECT_EQ (loaded.recordCaptureLFOs, defaults.recordCaptureLFOs) << text;
        EXPECT_EQ (loaded.keyAnalysisBars, defaults.keyAnalysisBars) << text;
        EXPECT_TRUE (loaded.customScanPaths.isEmpty()) << text;
        EXPECT_TRUE (loaded.seenNewsIds.isEmpty()) << text;
        EXPECT_TRUE (loaded.themeGridOpacity.empty()) << text;
    }
}

// Files the load cannot use leave every field at its constructor default.
TEST_F (SettingsLoad, UnusableTextLeavesTheRecordUnchanged)
{
    // 42, "text" and true are valid JSON but neither object nor array, so they are refused like
    // broken text. The last entry is a byte-order mark with nothing after it.
    const char* texts[] = { "", "   \n\t ", "null", "42", "\"text\"", "true", "{\"uiScale\": 150", "{\"uiScale\" 150}", "[1, 2", "{'a': }", "garbage{}", "\xef\xbb\xbf" };

    for (const auto* text : texts)
    {
        auto loaded = loadFrom (juce::String::fromUTF8 (text));
        // Comparing the saved texts covers the saved fields in one step. The scroll speed and the
        // schema are repeated below because they are the values that even an empty object would
        // change.
        EXPECT_EQ (writeSharedSettingsText (loaded), writeSharedSettingsText (SharedSettings {})) << text;
        EXPECT_EQ (loaded.trackpadScrollSpeed, 4.0f) << text;
        EXPECT_EQ (loaded.settingsSchemaVersion, 0) << text;
        EXPECT_FALSE (loaded.settingsFileMissing) << text;
    }
}

// Text that would overflow the parser's stack, or cost it seconds, is
// rejected before the parser sees it.
TEST_F (SettingsLoad, TextTooCostlyForTheParserIsNotParsed)
{
    // All openings come first, then all closings: a depth of 3 gives [[[]]]. The result is
    // balanced, so depth is the only thing that can get it refused.
    const auto nested = [] (const char* open, int depth, const char* close) { return juce::String::repeatedString (open, depth) + juce::String::repeatedString (close, depth); };

    // Each member has a distinct name, k0, k1 and so on, so that the object really grows to the
    // full count instead of repeating one key.
    const auto members = [] (int count) {
        juce::StringArray list;

        for (int i = 0; i < count; ++i)
            list.add ("\"k" + juce::String (i) + "\": [1, 2]");

        return list.joinIntoString (", ");
    };

    // The depth limit lies between 256, accepted, and 257, refused. For width, 5000 members pass
    // and 6000 don't, and two objects of 4500 are refused together although each is narrower than
    // the accepted one. A long array of empty objects passes, so length alone is no reason to
    // refuse. Commas in a string don't count either.
    struct
    {
        juce::String text;
        bool parsed;
    } cases[] = {
        { nested ("[", 256, "]"), true },
        { nested ("[", 257, "]"), false },
        { juce::String::repeatedString ("[", 1000000), false },
        { juce::String::repeatedString ("{\"a\": ", 300000), false },
        { "{\"a\": " + nested ("[", 10000, "]") + "}", false },
        // Brackets inside strings, and text after the value, don't count.
        { "{\"s\": \"" + juce::String::repeatedString ("[{", 5000) + "\", \"t\": '" + juce::String::repeatedString ("[", 5000) + "'}", true },
        { "{\"s\": \"\\\"" + juce::String::repeatedString ("[", 5000) + "\"}", true },
        { "{\"uiScale\": 150}" + juce::String::repeatedString ("[", 100000), true },
        // Objects as wide as the parser can take in a moment, and wider.
        { "{" + members (5000) + "}", true },
        { "{" + members (6000) + "}", false },
        { "{\"a\": {" + members (4500) + "}, \"b\": {" + members (4500) + "}}", false },
        { "[" + juce::String::repeatedString ("{}, ", 100000) + "{}]", true },
        { "{\"s\": \"" + juce::String::repeatedString (",", 100000) + "\"}", true },
    };

    for (const auto& c : cases)
    {
        const auto loaded = loadFrom (c.text);
        // The outcome is read from the record: 1 and 3 after parsing, 0 and 4 if the text was
        // refused. The message shows only 40 characters because some texts run to a million.
        EXPECT_EQ (loaded.settingsSchemaVersion, c.parsed ? 1 : 0) << c.text.substring (0, 40);
        EXPECT_EQ (loaded.trackpadScrollSpeed, c.parsed ? 3.0f : 4.0f) << c.text.substring (0, 40);
    }
}

TEST_F (SettingsLoad, ByteOrderMarkAndTrailingTextAreAccepted)
{
    // The mark is skipped together with the blank after it. Whatever follows the closing brace is
    // ignored, so the stray bracket in the next text does no harm.
    EXPECT_EQ (loadFrom (juce::String::fromUTF8 ("\xef\xbb\xbf {\"uiScale\": 150}")).uiScale, 150);
    EXPECT_EQ (loadFrom ("{\"uiScale\": 130} trailing ] garbage").uiScale, 130);
    EXPECT_EQ (loadFrom ("\r\n {\n \"uiScale\" :\t140 }").uiScale, 140);
}

TEST_F (SettingsLoad, FileBytesAreReadAsTheFrameworkDecodesThem)
{
    // Sizes are given by hand because the bytes contain zeros, which would end a plain C string
    // early. In the UTF-16 row the digits are written as \x31 and so on, since \0 followed by a
    // digit would be read as one octal escape. The zero byte in the second row cuts the text
    // before its closing brace, so the default 100 stays. Bad bytes ahead of the brace make the
    // text unusable; inside a string they don't keep the next key from loading.
    struct
    {
        const char* description;
        juce::MemoryBlock bytes;
        int32_t uiScale;
    } cases[] = {
        { "UTF-16 with its byte-order mark", juce::MemoryBlock ("\xff\xfe{\0\"\0u\0i\0S\0c\0a\0l\0e\0\"\0:\0 \0\x31\0\x35\0\x30\0}\0", 34), 150 },
        { "a zero byte inside the text", juce::MemoryBlock ("{\"uiScale\": 150\0, \"x\": 1}", 25), 100 },
        { "bytes that are no UTF-8", juce::MemoryBlock ("\x80\xff\xc3{\"uiScale\": 150}", 19), 100 },
        { "no UTF-8 inside a string", juce::MemoryBlock ("{\"s\": \"\xc3\x28\xf0\x9f\", \"uiScale\": 140}", 29), 140 },
    };

    for (const auto& c : cases)
    {
        // These bytes can't pass through a juce::String unchanged, so they are written to the file
        // directly and the load is called on it.
        writeSettingsBytes (c.bytes);
        SharedSettings settings;
        loadSharedSettings (settings);
        EXPECT_EQ (settings.uiScale, c.uiScale) << c.description;
        EXPECT_FALSE (settings.settingsFileMissing) << c.description;
    }
}

TEST_F (SettingsLoad, NoFileMarksTheRecordAndChangesNothingElse)
{
    SharedSettings settings;
    loadSharedSettings (settings);

    // Scroll speed and schema look the same as after an unusable text; only this mark tells an
    // absent file from a broken one.
    EXPECT_TRUE (settings.settingsFileMissing);
    EXPECT_EQ (settings.trackpadScrollSpeed, 4.0f);
    EXPECT_EQ (settings.settingsSchemaVersion, 0);
    EXPECT_TRUE (familyFolder().isDirectory()); // the location makes the folder
    EXPECT_FALSE (settingsFile().exists()); // the load never writes
}

TEST_F (SettingsLoad, AFolderInPlaceOfTheFileCountsAsNoFile)
{
    // createDirectory also makes the parent folders, so the settings path itself exists here, but
    // as a folder. The mark is about a file, not about the path existing.
    settingsFile().createDirectory();

    SharedSettings settings;
    loadSharedSettings (settings);

    EXPECT_TRUE (settings.settingsFileMissing);
    EXPECT_EQ (settings.trackpadScrollSpeed, 4.0f);
}

TEST_F (SettingsLoad, ThePresentFileNeverClearsTheMissingMark)
{
    writeSettingsFile ("{}");
    SharedSettings settings;
    // Set by hand to stand for an earlier load that found no file. The load sets this mark but
    // doesn't reset it, so a record used again keeps it; the scroll speed of 3 below proves that
    // the file was read.
    settings.settingsFileMissing = true;
    loadSharedSettings (settings);

    EXPECT_TRUE (settings.settingsFileMissing);
    EXPECT_EQ (settings.trackpadScrollSpeed, 3.0f);
}

TEST_F (SettingsLoad, RecordDefaultsMigrationResetsUnmarkedFiles)
{
    // Each value differs from what the reset gives: 2 against 0, 0.25 against 1.0, and 1.5 against
    // 0.75. The last one is also above its limit, so a marked file ends at 1.0, which tells a
    // bounded value from a reset one.
    const juce::String values = "\"recordSimplifyMode\": 2, \"recordSimplifyStrength\": 0.25, \"recordSimplifyStrengthExpr\": 1.5";
    struct
    {
        // Appended inside the object after the shared values, which is why a marker starts with
        // its own comma and the empty one means no marker key.
        const char* marker;
        int32_t mode;
        float strength, strengthExpr;
    } cases[] = {
        { "", 0, 1.0f, 0.75f },
        { ", \"recordDefaultsV2\": false", 0, 1.0f, 0.75f },
        { ", \"recordDefaultsV2\": null", 0, 1.0f, 0.75f },
        { ", \"recordDefaultsV2\": \"no\"", 0, 1.0f, 0.75f },
        { ", \"recordDefaultsV2\": true", 2, 0.25f, 1.0f },
        { ", \"recordDefaultsV2\": \"yes\"", 2, 0.25f, 1.0f },
        { ", \"recordDefaultsV2\": 1", 2, 0.25f, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto loaded = loadFrom ("{" + values + c.marker + "}");
        EXPECT_EQ (loaded.recordSimplifyMode, c.mode) << c.marker;
        EXPECT_EQ (loaded.recordSimplifyStrength, c.strength) << c.marker;
        EXPECT_EQ (loaded.recordSimplifyStrengthExpr, c.strengthExpr) << c.marker;
    }

    // With the marker set, the values are kept but still bounded: 7 becomes 2 and -1 becomes 0.
    // The third key is absent and takes its default of 0.75.
    const auto bounded = loadFrom ("{\"recordSimplifyMode\": 7, \"recordSimplifyStrength\": -1, \"recordDefaultsV2\": true}");
    EXPECT_EQ (bounded.recordSimplifyMode, 2);
    EXPECT_EQ (bounded.recordSimplifyStrength, 0.0f);
    EXPECT_EQ (bounded.recordSimplifyStrengthExpr, 0.75f);
}

TEST_F (SettingsLoad, SchemaMigrationDropsTheOldRendererChoice)
{
    // The stored renderer choice survives only from schema 1 on; anything lower, including null
    // and -4, drops it and is raised to 1. A higher version such as 7 is not lowered, and the text
    // "3" counts as the number.
    struct
    {
        const char* version;
        bool softwareRenderer;
        int32_t schema;
    } cases[] = {
        { "", false, 1 },
        { ", \"settingsSchemaVersion\": 0", false, 1 },
        { ", \"settingsSchemaVersion\": -4", false, 1 },
        { ", \"settingsSchemaVersion\": null", false, 1 },
        { ", \"settingsSchemaVersion\": 1", true, 1 },
        { ", \"settingsSchemaVersion\": 7", true, 7 },
        { ", \"settingsSchemaVersion\": \"3\"", true, 3 },
    };

    for (const auto& c : cases)
    {
        const auto loaded = loadFrom (juce::String ("{\"useSoftwareRenderer\": true") + c.version + "}");
        EXPECT_EQ (loaded.useSoftwareRenderer, c.softwareRenderer) << c.version;
        EXPECT_EQ (loaded.settingsSchemaVersion, c.schema) << c.version;
    }
}

TEST_F (SettingsLoad, RuntimeFieldsAreResetOrLeftAlone)
{
    // The file offers values for fields that exist only at run time. The transient ones must come
    // out as false and 0, neither the file's 5 and 6 nor the 3 and 4 set in the record below.
    writeSettingsFile ("{\"transientFlag\": true, \"transientValueA\": 5, \"transientValueB\": 6, \"useUiScalePlugin\": true, \"settingsFileMissing\": true}");

    SharedSettings settings;
    settings.transientFlag = true;
    settings.transientValueA = 3;
    settings.transientValueB = 4;
    settings.useUiScalePlugin = true;
    loadSharedSettings (settings);

    EXPECT_FALSE (settings.transientFlag);
    EXPECT_EQ (settings.transientValueA, 0);
    EXPECT_EQ (settings.transientValueB, 0);
    EXPECT_TRUE (settings.useUiScalePlugin); // not the load's to touch
    EXPECT_FALSE (settings.settingsFileMissing);
}

TEST_F (SettingsLoad, TextsAreTakenAsConverted)
{
    // Only null and empty text give an empty result. A boolean turns into "1" or "0", so even
    // false leaves a text that isn't empty.
    const std::pair<const char*, const char*> cases[] = {
        { "\"abc\"", "abc" },
        { "\"\"", "" },
        { "null", "" },
        { "12", "12" },
        { "true", "1" },
        { "false", "0" },
        { "\"caf\\u00e9\"", "caf\xc3\xa9" }
    };

    for (const auto& [json, expected] : cases)
    {
        EXPECT_EQ (loadFrom (object ("sessionId", json)).sessionId, juce::String::fromUTF8 (expected)) << json;
        EXPECT_EQ (loadFrom (object ("lastSeenWhatsNewVersion", json)).lastSeenWhatsNewVersion, juce::String::fromUTF8 (expected)) << json;
    }
}

TEST_F (SettingsLoad, FolderFieldsTakeAnyNonEmptyPath)
{
    const auto existing = home.getChildFile ("midi");
    existing.createDirectory();
    // Never created: unlike the scan paths, these two fields accept a folder that doesn't exist.
    const auto missing = home.getChildFile ("nowhere/at/all");

    // Writing the path as JSON adds the quotes and escapes whatever the test home's path may
    // contain.
    const auto quoted = [] (const juce::File& f) { return juce::JSON::toString (f.getFullPathName()); };

    struct
    {
        juce::String json;
        juce::File expected;
    } cases[] = {
        { quoted (existing), existing },
        { quoted (missing), missing },
        { "\"\"", juce::File() },
        { "null", juce::File() },
    };

    for (const auto& c : cases)
    {
        const auto loaded = loadFrom ("{\"defaultMidiDirectory\": " + c.json + ", \"lastBrowseDirectory\": " + c.json + "}");
        EXPECT_EQ (loaded.defaultMidiDirectory, c.expected) << c.json;
        EXPECT_EQ (loaded.lastBrowseDirectory, c.expected) << c.json;
    }

    // Empty text leaves a folder the record already holds.
    writeSettingsFile ("{\"defaultMidiDirectory\": \"\"}");
    SharedSettings settings;
    settings.defaultMidiDirectory = existing;
    settings.lastBrowseDirectory = missing;
    loadSharedSettings (settings);
    EXPECT_EQ (settings.defaultMidiDirectory, existing);
    // This key is absent from the text, not empty, and has the same effect: the folder stays.
    EXPECT_EQ (settings.lastBrowseDirectory, missing);
}

TEST_F (SettingsLoad, ScanPathsKeepOnlyExistingFolders)
{
    const auto folderA = home.getChildFile ("scan a");
    const auto folderB = home.getChildFile ("scan b");
    const auto plainFile = home.getChildFile ("plain.txt");
    folderA.createDirectory();
    folderB.createDirectory();
    plainFile.replaceWithText ("x");

    const auto path = [] (const juce::File& f) { return juce::JSON::toString (f.getFullPathName()); };
    // Seven entries, three of which survive: the plain file, the empty text, the null and the
    // missing folder are dropped. Order is kept, and so is the second mention of folder A, because
    // repeats are not removed here.
    const auto list = "[" + path (folderA) + ", " + path (plainFile) + ", \"\", null, " + path (home.getChildFile ("missing")) + ", " + path (folderB) + ", " + path (folderA) + "]";

    const auto loaded = loadFrom (object ("customScanPaths", list));
    // An assertion, so that the test stops before it indexes a list of the wrong length.
    ASSERT_EQ (loaded.customScanPaths.size(), 3);
    EXPECT_EQ (loaded.customScanPaths[0], folderA);
    EXPECT_EQ (loaded.customScanPaths[1], folderB);
    EXPECT_EQ (loaded.customScanPaths[2], folderA);

    for (const auto* notAList : { "\"/tmp\"", "{\"a\": \"/tmp\"}", "null", "5" })
        EXPECT_TRUE (loadFrom (object ("customScanPaths", notAList)).customScanPaths.isEmpty()) << notAList;

    // The list is rebuilt, not appended to.
    writeSettingsFile ("{}");
    SharedSettings settings;
    // The folder exists, so the check for existing folders would not remove it; the list ends
    // empty only if the load starts it afresh.
    settings.customScanPaths.add (folderA);
    loadSharedSettings (settings);
    EXPECT_TRUE (settings.customScanPaths.isEmpty());
}

TEST_F (SettingsLoad, NewsIdsDropRepeatsExactly)
{
    // Entries are converted to text before they are compared: 7 becomes "7", which makes the later
    // "7" a repeat, and null becomes empty text, a repeat of the first "". Letter case counts, so
    // "A" stays next to "a". Nine entries leave five, in order of first appearance.
    const auto loaded = loadFrom (object ("seenNewsIds", "[\"a\", \"b\", \"a\", \"A\", \"\", 7, \"\", \"7\", null]"));
    EXPECT_EQ (loaded.seenNewsIds, juce::StringArray ({ "a", "b", "A", "", "7" }));

    for (const auto* notAList : { "\"a\"", "{\"a\": 1}", "null" })
        EXPECT_TRUE (loadFrom (object ("seenNewsIds", notAList)).seenNewsIds.isEmpty()) << notAList;
}

TEST_F (SettingsLoad, NumberMapsBoundEachMember)
{
    const auto loaded = loadFrom ("{\"themeGridOpacity\": {\"x\": 1.5, \"y\": -0.2, \"z\": \"0.4\", \"w\": null},"
                                  " \"themeGridTone\": {\"x\": -3, \"Y\": 0.5, \"b\": true}}");

    // Opacities are held between 0 and 1, tones between -1 and 1: 1.5 becomes 1.0, -0.2 becomes 0
    // and -3 becomes -1. Members are converted like single keys, so null gives 0, true gives 1 and
    // the text "0.4" its number, and no member is dropped.
    const SharedSettings::NumberMap opacity { { "w", 0.0f }, { "x", 1.0f }, { "y", 0.0f }, { "z", 0.4f } };
    const SharedSettings::NumberMap tone { { "Y", 0.5f }, { "b", 1.0f }, { "x", -1.0f } };
    EXPECT_EQ (loaded.themeGridOpacity, opacity);
    EXPECT_EQ (loaded.themeGridTone, tone);

    for (const auto* notAnObject : { "[1, 2]", "\"x\"", "null", "3" })
    {
        const auto other = loadFrom ("{\"themeGridOpacity\": " + juce::String (notAnObject) + ", \"themeGridTone\": " + notAnObject + "}");
        EXPECT_TRUE (other.themeGridOpacity.empty()) << notAnObject;
        EXPECT_TRUE (other.themeGridTone.empty()) << notAnObject;
    }
}

TEST_F (SettingsLoad, NumberMapsAreOrderedByCodePoint)
{
    const auto loaded = loadFrom ("{\"themeGridTone\": {\"b\": 0, \"\\u00e9\": 0, \"B\": 0, \"a\": 0, \"_\": 0}}");

    juce::StringArray names;
    for (const auto& entry : loaded.themeGridTone)
        names.add (entry.first);

    // Code points rise from B (0x42) over _ (0x5f), a (0x61) and b (0x62) to 0xe9. An order that
    // ignored letter case would put a before B, and the order of the map is the order this loop
    // sees.
    juce::StringArray expected { "B", "_", "a", "b" };
    expected.add (juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_EQ (names, expected);
}

TEST_F (SettingsLoad, ShortcutObjectsReachTheTable)
{
    // The returned record is not needed, only the effect on the table. toolSelect names just its
    // key, so its alternative must keep the built-in h; its capital Q is stored in lower case.
    loadFrom ("{\"shortcuts\": {\"toolSelect\": {\"key\": \"Q\"}, \"toolBrush\": {\"key\": \"x\", \"alt\": \"y\"}},"
              " \"modifiers\": {\"addPitchPoints\": \"shift\"}}");

    const auto& table = getShortcutTable();
    EXPECT_EQ (table.bindings.at (static_cast<int32_t> (ShortcutAction::toolSelect)).key, 'q');
    EXPECT_EQ (table.bindings.at (static_cast<int32_t> (ShortcutAction::toolSelect)).altKey, 'h');
    EXPECT_EQ (table.bindings.at (static_cast<int32_t> (ShortcutAction::toolBrush)).key, 'x');
    EXPECT_EQ (table.bindings.at (static_cast<int32_t> (ShortcutAction::toolBrush)).altKey, 'y');
    EXPECT_EQ (table.modifierBindings.at (static_cast<int32_t> (ModifierAction::addPitchPoints)).modifier, ModifierKind::shift);
}

TEST_F (SettingsLoad, ShortcutValuesThatAreNoObjectsChangeNothing)
{
    // Each value is used for both keys. The array even wraps a valid binding, which would turn e
    // into q if the load looked inside it.
    for (const auto* value : { "\"x\"", "[{\"toolSelect\": {\"key\": \"q\"}}]", "null", "5" })
    {
        loadFrom ("{\"shortcuts\": " + juce::String (value) + ", \"modifiers\": " + value + "}");

        const auto& table = getShortcutTable();
        EXPECT_EQ (table.bindings.at (static_cast<int32_t> (ShortcutAction::toolSelect)).key, 'e') << value;
        EXPECT_EQ (table.modifierBindings.at (static_cast<int32_t> (ModifierAction::addPitchPoints)).modifier, ModifierKind::alt) << value;
    }
}

TEST_F (SettingsLoad, ShortcutObjectsInATopLevelArrayAreIgnored)
{
    // The same binding works in a top-level object; in an array it must not reach the table, so
    // the built-in e stays.
    loadFrom ("[{\"shortcuts\": {\"toolSelect\": {\"key\": \"q\"}}}]");
    EXPECT_EQ (getShortcutTable().bindings.at (static_cast<int32_t> (ShortcutAction::toolSelect)).key, 'e');
}

TEST_F (SettingsLoad, ValuesOfAFullFileAreLoaded)
{
    const auto loaded = loadFrom (
        "{\"showQuickStartOnOpen\": false, \"rightClickMode\": 2, \"uiScale\": 125, \"uiScalePlugin\": 175,"
        " \"showSynthQuickStart\": false, \"showModeOnboarding\": false, \"realisticPianoKeys\": false,"
        " \"barGroupShading\": false, \"pointTimeRail\": true, \"scanOverlayOnTop\": true, \"scanGhostNotes\": true,"
        " \"autosaveEnabled\": false, \"autosaveIntervalMin\": 15, \"autosaveKeep\": 20, \"autosaveNextToVorlet\": true,"
        " \"scanPanelSections\": 3, \"jiRootSource\": 1, \"viewBeforeBarOne\": true, \"timeSnapping\": false,"
        " \"pitchSnapping\": false, \"pitchBendRange\": 2, \"autoExpandTimeline\": true,"
        " \"hideGhostsDuringPlayback\": true, \"mpeHighSampleRecording\": true, \"recordCaptureLFOs\": false,"
        " \"midiInputsChosen\": true, \"preserveFineTuning\": true, \"voicePolishPass\": false, \"mixerPanelOpen\": false,"
        " \"synthOpensDetached\": false, \"mixerPanelX\": 10, \"mixerPanelY\": 20, \"cameraRightClickFollow\": false,"
        " \"recordCountIn\": false, \"brushSnapStart\": false, \"pianoKeyUserWidth\": 90, \"synthSpaceLock\": true,"
        " \"quickBarCollapsed\": true, \"detachedSynthOnTop\": false, \"usageTelemetryEnabled\": true,"
        " \"showWhatsNewOnStartup\": false, \"sessionId\": \"abc\"}");

    // Starts from the constructor defaults and changes only what the text above names, plus what
    // the load sets by itself. A key missing from the text is therefore compared with its default.
    SharedSettings expected;
    expected.showQuickStartOnOpen = false;
    expected.rightClickMode = 2;
    expected.uiScale = 125;
    expected.uiScalePlugin = 175;
    expected.showSynthQuickStart = false;
    expected.showModeOnboarding = false;
    expected.realisticPianoKeys = false;
    expected.barGroupShading = false;
    expected.pointTimeRail = true;
    expected.scanOverlayOnTop = true;
    expected.scanGhostNotes = true;
    expected.autosaveEnabled = false;
    expected.autosaveIntervalMin = 15;
    expected.autosaveKeep = 20;
    expected.autosaveNextToVorlet = true;
    expected.scanPanelSections = 3;
    expected.jiRootSource = 1;
    expected.viewBeforeBarOne = true;
    expected.timeSnapping = false;
    expected.pitchSnapping = false;
    expected.pitchBendRange = 2;
    // Not in the text: an absent scroll speed loads as 3, while the constructor gives 4.
    expected.trackpadScrollSpeed = 3.0f;
    expected.autoExpandTimeline = true;
    expected.hideGhostsDuringPlayback = true;
    expected.mpeHighSampleRecording = true;
    expected.recordCaptureLFOs = false;
    expected.midiInputsChosen = true;
    expected.preserveFineTuning = true;
    expected.voicePolishPass = false;
    expected.mixerPanelOpen = false;
    expected.synthOpensDetached = false;
    expected.mixerPanelX = 10;
    expected.mixerPanelY = 20;
    expected.cameraRightClickFollow = false;
    expected.recordCountIn = false;
    expected.brushSnapStart = false;
    expected.pianoKeyUserWidth = 90;
    expected.synthSpaceLock = true;
    expected.quickBarCollapsed = true;
    // Not in the text either; the schema migration raises the absent version to 1.
    expected.settingsSchemaVersion = 1;
    expected.detachedSynthOnTop = false;
    expected.usageTelemetryEnabled = true;
    expected.showWhatsNewOnStartup = false;
    expected.sessionId = "abc";

    // The saved text compares every persisted field at once.
    EXPECT_EQ (writeSharedSettingsText (loaded), writeSharedSettingsText (expected));
}
} // namespace
