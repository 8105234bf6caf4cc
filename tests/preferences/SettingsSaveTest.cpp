/*
 * Pins down the text that a save produces: which members appear, their order, the form of each
 * value, and what happens on disk when the file is replaced or can't be written. Format tests call
 * writeSharedSettingsText directly, while disk tests go through saveSharedSettings and read the
 * file in the temporary home. Shortcut and modifier bindings aren't part of the record: the writer
 * takes them from the shared table behind getShortcutTable, so a test changes that table before it
 * writes. The load tests close the circle by writing a loaded record again.
 */
#include "SettingsTestHome.h"

#include <functional>

namespace
{
using SettingsSave = SettingsTestHome;

// Has to stay constant, since the golden file is compared byte for byte with a save that contains
// it.
const char* const fixedSessionId = "5c1e9a0b7d3f4e2a8b6c0d1e2f3a4b5c";

// Gives the top-level names in the order of the text, because a DynamicObject keeps its properties
// in the order they were added. Text that doesn't parse to an object gives an empty list, which
// then fails the comparison in the caller.
juce::StringArray memberNames (const juce::String& json)
{
    juce::StringArray names;
    const auto parsed = juce::JSON::parse (json);

    if (auto* object = parsed.getDynamicObject())
        for (const auto& member : object->getProperties())
            names.add (member.name.toString());

    return names;
}

// Every member a save can write, in the order of the file format.
const juce::StringArray allMembers {
    "customScanPaths",
    "seenNewsIds",
    "lastSeenWhatsNewVersion",
    "showWhatsNewOnStartup",
    "defaultMidiDirectory",
    "sessionId",
    "showQuickStartOnOpen",
    "rightClickMode",
    "uiScale",
    "uiScalePlugin",
    "showSynthQuickStart",
    "showModeOnboarding",
    "realisticPianoKeys",
    "barGroupShading",
    "pointTimeRail",
    "scanOverlayOnTop",
    "scanGhostNotes",
    "autosaveEnabled",
    "autosaveIntervalMin",
    "autosaveKeep",
    "autosaveNextToVorlet",
    "scanPanelSections",
    "jiRootSource",
    "viewBeforeBarOne",
    "timeSnapping",
    "pitchSnapping",
    "scaleWashBrightness",
    "pitchBendRange",
    "recordOffsetMs",
    "followOffset",
    "trackpadScrollSpeed",
    "autoExpandTimeline",
    "hideGhostsDuringPlayback",
    "mpeHighSampleRecording",
    "recordSimplifyMode",
    "recordSimplifyStrength",
    "recordSimplifyStrengthExpr",
    "recordCaptureLFOs",
    "midiInputsChosen",
    "preserveFineTuning",
    "voicePolishPass",
    "recordDefaultsV2",
    "mixerPanelOpen",
    "synthOpensDetached",
    "mixerPanelX",
    "mixerPanelY",
    "keyAnalysisBars",
    "cameraFollowSmoothing",
    "cameraRightClickFollow",
    "brushSimplify",
    "recordCountIn",
    "brushSnapStart",
    "pianoKeyUserWidth",
    "synthSpaceLock",
    "gridOpacity",
    "themeGridOpacity",
    "themeGridTone",
    "pluginHostingMode",
    "quickBarCollapsed",
    "keyboardLayout",
    "useSoftwareRenderer",
    "settingsSchemaVersion",
    "detachedSynthOnTop",
    "usageTelemetryEnabled",
    "lastBrowseDirectory",
    "shortcuts",
    "modifiers"
};

// Works on a copy and keeps the order of the remaining names, so the result checks order as well
// as presence. A name that isn't in the list is ignored without notice.
juce::StringArray allMembersExcept (std::initializer_list<const char*> left)
{
    auto names = allMembers;

    for (const auto* name : left)
        names.removeString (name);

    return names;
}

// Returns a fresh record each time, so a test can change its copy freely. The identifier is set
// because an empty one is left out of the text.
SharedSettings defaultsWithSession()
{
    SharedSettings settings;
    settings.sessionId = fixedSessionId;
    return settings;
}

// Reads raw bytes, so encoding and line ends count in a comparison. A file that can't be read
// gives an empty block.
juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

TEST_F (SettingsSave, DefaultRecordMatchesTheGoldenFile)
{
    // Found relative to this source through __FILE__, so the golden folder must stay beside it,
    // and the build has to pass an absolute path, as juce::File expects.
    const auto golden = juce::File (__FILE__).getSiblingFile ("golden").getChildFile ("default-settings.json");
    // If both the golden file and the saved file were missing, two empty blocks would compare
    // equal and the test would pass.
    ASSERT_TRUE (golden.existsAsFile());

    saveSharedSettings (defaultsWithSession());

    EXPECT_EQ (fileBytes (settingsFile()), fileBytes (golden));
}

TEST_F (SettingsSave, DefaultRecordWritesSixtyThreeMembersInOrder)
{
    const auto names = memberNames (writeSharedSettingsText (defaultsWithSession()));

    // The full list has 67 names, and four are left out for a default record: 67 - 4 = 63. A new
    // member that is written by default needs both its place in the list and a higher number here.
    EXPECT_EQ (names.size(), 63);
    EXPECT_EQ (names, allMembersExcept ({ "defaultMidiDirectory", "lastBrowseDirectory", "shortcuts", "modifiers" }));
}

TEST_F (SettingsSave, EmptyTextsAreLeftOutOnlyWhereTheFormatSays)
{
    // With no identifier set, sessionId disappears too, leaving 62 names. lastSeenWhatsNewVersion
    // is just as empty but is still written, as "".
    const auto names = memberNames (writeSharedSettingsText (SharedSettings {}));

    EXPECT_EQ (names, allMembersExcept ({ "defaultMidiDirectory", "sessionId", "lastBrowseDirectory", "shortcuts", "modifiers" }));
}

TEST_F (SettingsSave, EveryOptionalMemberTakesItsPlace)
{
    auto settings = defaultsWithSession();
    settings.defaultMidiDirectory = home.getChildFile ("midi");
    settings.lastBrowseDirectory = home.getChildFile ("gone"); // need not exist
    // Changes the shared table and not the record; one binding of each kind is enough to bring in
    // both optional objects.
    getShortcutTable().bindings.at (static_cast<int32_t> (ShortcutAction::toolBrush)).key = 'x';
    getShortcutTable().modifierBindings.at (static_cast<int32_t> (ModifierAction::addPitchPoints)).modifier = ModifierKind::ctrl;

    const auto text = writeSharedSettingsText (settings);

    EXPECT_EQ (memberNames (text), allMembers);
    // Just the two changed bindings may appear, because those still at their built-in values are
    // left out. The closing brace in the expected text also proves that nothing follows the
    // modifiers.
    EXPECT_TRUE (text.endsWith ("\"shortcuts\": {\"toolBrush\": {\"key\": \"x\"}}, \"modifiers\": {\"addPitchPoints\": \"ctrl\"}}")) << text;
}

TEST_F (SettingsSave, ShortcutsAndModifiersAreWrittenSeparately)
{
    getShortcutTable().bindings.at (static_cast<int32_t> (ShortcutAction::toolPencil)).key = 'b';
    const auto shortcutsOnly = memberNames (writeSharedSettingsText (defaultsWithSession()));
    EXPECT_TRUE (shortcutsOnly.contains ("shortcuts"));
    EXPECT_FALSE (shortcutsOnly.contains ("modifiers"));

    // Undoes the pencil key first; otherwise "shortcuts" would still be written and the next check
    // would fail.
    getShortcutTable().restoreBuiltInBindings();
    getShortcutTable().modifierBindings.at (static_cast<int32_t> (ModifierAction::highlightSelect)).modifier = ModifierKind::rawctrl;
    const auto modifiersOnly = memberNames (writeSharedSettingsText (defaultsWithSession()));
    EXPECT_FALSE (modifiersOnly.contains ("shortcuts"));
    EXPECT_EQ (modifiersOnly[modifiersOnly.size() - 1], "modifiers");
}

// One row of the table below: a change made to a default record, and the piece of text it must
// produce.
struct ValueFormCase
{
    const char* description;
    std::function<void (SharedSettings&)> change;
    // Matched as a plain substring, so a row can include neighbouring punctuation to pin down more
    // than the value.
    const char* member; // as it appears in the text
};

TEST_F (SettingsSave, ValuesTakeTheirFileForms)
{
    const ValueFormCase cases[] = {
        { "default float", [] (SharedSettings&) {}, "\"gridOpacity\": 0.649999976158142" },
        { "default float", [] (SharedSettings&) {}, "\"brushSimplify\": 0.300000011920929" },
        { "integral float", [] (SharedSettings&) {}, "\"scaleWashBrightness\": 1.0" },
        { "integral float", [] (SharedSettings&) {}, "\"trackpadScrollSpeed\": 4.0" },
        { "exact float", [] (SharedSettings&) {}, "\"recordSimplifyStrengthExpr\": 0.75" },
        { "zero double", [] (SharedSettings&) {}, "\"followOffset\": 0.0" },
        { "negative int", [] (SharedSettings&) {}, "\"uiScalePlugin\": -1" },
        { "int", [] (SharedSettings&) {}, "\"uiScale\": 100" },
        { "bool", [] (SharedSettings&) {}, "\"pointTimeRail\": false" },
        { "marker", [] (SharedSettings&) {}, "\"recordDefaultsV2\": true" },
        { "empty lists", [] (SharedSettings&) {}, "{\"customScanPaths\": [], \"seenNewsIds\": [], \"lastSeenWhatsNewVersion\": \"\", " },
        { "empty maps", [] (SharedSettings&) {}, "\"themeGridOpacity\": {}, \"themeGridTone\": {}, " },
        { "double", [] (SharedSettings& s) { s.followOffset = 2.5; }, "\"followOffset\": 2.5" },
        { "small double", [] (SharedSettings& s) { s.followOffset = 1.0e-6; }, "\"followOffset\": 1.0e-6" },
        { "float", [] (SharedSettings& s) { s.cameraFollowSmoothing = 0.1f; }, "\"cameraFollowSmoothing\": 0.100000001490116" },
        { "int", [] (SharedSettings& s) { s.recordOffsetMs = -150; }, "\"recordOffsetMs\": -150" },
        { "text list", [] (SharedSettings& s) { s.seenNewsIds = { "n1", "", "n\"3" }; }, "\"seenNewsIds\": [\"n1\", \"\", \"n\\\"3\"]" },
        { "text", [] (SharedSettings& s) { s.lastSeenWhatsNewVersion = "0.9.96"; }, "\"lastSeenWhatsNewVersion\": \"0.9.96\"" },
        { "map in name order",
          [] (SharedSettings& s) { s.themeGridTone = { { "b", -0.5f }, { "B", 0.25f }, { "a", 1.0f } }; },
          "\"themeGridTone\": {\"B\": 0.25, \"a\": 1.0, \"b\": -0.5}" },
        { "map float", [] (SharedSettings& s) { s.themeGridOpacity = { { "Midnight", 0.65f } }; }, "\"themeGridOpacity\": {\"Midnight\": 0.649999976158142}" },
        { "non-ASCII text", [] (SharedSettings& s) { s.lastSeenWhatsNewVersion = juce::String::fromUTF8 ("\xc3\xa9\xf0\x9f\x98\x80"); }, "\"lastSeenWhatsNewVersion\": \"\\u00e9\\ud83d\\ude00\"" },
        { "path escapes",
          [] (SharedSettings& s) { s.defaultMidiDirectory = juce::File (juce::String::fromUTF8 ("/music/caf\xc3\xa9/a\\b")); },
          "\"defaultMidiDirectory\": \"/music/caf\\u00e9/a\\\\b\"" },
        { "path list",
          [] (SharedSettings& s) { s.customScanPaths = { juce::File ("/one"), juce::File ("/two"), juce::File ("/one") }; },
          "\"customScanPaths\": [\"/one\", \"/two\", \"/one\"]" },
    };

    for (const auto& c : cases)
    {
        // A fresh record for each row keeps one change from showing up in the next.
        auto settings = defaultsWithSession();
        c.change (settings);
        const auto text = writeSharedSettingsText (settings);
        EXPECT_TRUE (text.contains (c.member)) << c.description << ": " << c.member << "\n"
                                               << text;
    }
}

TEST_F (SettingsSave, FileIsOneAsciiLineWithoutMarks)
{
    auto settings = defaultsWithSession();
    // A line feed, a carriage return and a three-byte UTF-8 character: each would break the
    // one-line ASCII rule if it were written unescaped.
    settings.lastSeenWhatsNewVersion = juce::String::fromUTF8 ("line\nbreak\r\xe2\x82\xac");
    saveSharedSettings (settings);

    const auto bytes = fileBytes (settingsFile());
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    // Stops here on a missing or empty file, where data[0] would be invalid and getSize() - 1
    // would wrap round.
    ASSERT_GT (bytes.getSize(), 2u);

    EXPECT_EQ (data[0], '{');
    EXPECT_EQ (data[bytes.getSize() - 1], '}');

    // The range 32..126 rules out line ends, tabs, a byte order mark and raw UTF-8 bytes.
    for (size_t i = 0; i < bytes.getSize(); ++i)
        ASSERT_TRUE (data[i] >= 32 && data[i] < 127) << "byte " << i << " is " << (int) data[i];
}

TEST_F (SettingsSave, SavingTwiceGivesTheSameBytes)
{
    auto settings = defaultsWithSession();
    settings.themeGridOpacity = { { "x", 0.3f }, { "y", 0.7f } };
    settings.seenNewsIds = { "a", "b" };

    saveSharedSettings (settings);
    const auto first = fileBytes (settingsFile());
    saveSharedSettings (settings);

    EXPECT_EQ (fileBytes (settingsFile()), first);
}

// The load corrects the values and the save writes the corrected record, so nothing of the old
// text is carried over. For example, uiScale 999 becomes 200, the theme opacity 2 becomes 1.0, and
// the second "a" is dropped.
TEST_F (SettingsSave, ALoadedFileIsWrittenBackAsTheRecordHoldsIt)
{
    const auto scanFolder = home.getChildFile ("scan");
    scanFolder.createDirectory();

    // JSON::toString adds the quotes and escapes to the path. This folder exists and is kept,
    // while "/no/such/folder" is dropped by the load.
    writeSettingsFile ("{\"hostOnlyKey\": 1, \"uiScale\": 999, \"customScanPaths\": [" + juce::JSON::toString (scanFolder.getFullPathName())
                       + ", \"/no/such/folder\"], \"seenNewsIds\": [\"a\", \"a\"], \"recordSimplifyMode\": 2, \"UISCALE\": 5,"
                         " \"themeGridOpacity\": {\"t\": 2}, \"settingsSchemaVersion\": 0, \"useSoftwareRenderer\": true,"
                         " \"shortcuts\": {\"toolBrush\": {\"key\": \"X\"}, \"openLFODialog\": {\"key\": \"o\"}},"
                         " \"modifiers\": {\"highlightSelect\": \"shift\", \"other\": \"alt\"}}");
    SharedSettings settings;
    loadSharedSettings (settings);
    saveSharedSettings (settings);

    const auto text = readSettingsFile();
    EXPECT_FALSE (text.contains ("hostOnlyKey"));
    // Names are case-sensitive: "UISCALE" counts as unknown and must not overwrite uiScale with 5.
    EXPECT_FALSE (text.contains ("UISCALE"));
    EXPECT_FALSE (text.contains ("openLFODialog"));
    EXPECT_FALSE (text.contains ("other"));
    EXPECT_FALSE (text.contains ("/no/such/folder"));
    EXPECT_TRUE (text.contains ("\"uiScale\": 200"));
    EXPECT_TRUE (text.contains ("\"customScanPaths\": [" + juce::JSON::toString (scanFolder.getFullPathName()) + "]"));
    EXPECT_TRUE (text.contains ("\"seenNewsIds\": [\"a\"]"));
    // The input has mode 2 but no recordDefaultsV2 marker, and the mode comes back as 0 with the
    // marker set. In the round trip below, a file that has the marker keeps its mode 1.
    EXPECT_TRUE (text.contains ("\"recordSimplifyMode\": 0"));
    EXPECT_TRUE (text.contains ("\"recordDefaultsV2\": true"));
    EXPECT_TRUE (text.contains ("\"themeGridOpacity\": {\"t\": 1.0}"));
    // Schema version 0 turns the renderer choice off and moves the version to 1; the round trip
    // below keeps true at version 3.
    EXPECT_TRUE (text.contains ("\"useSoftwareRenderer\": false"));
    EXPECT_TRUE (text.contains ("\"settingsSchemaVersion\": 1"));
    // The key "X" is stored in lower case, and the unknown action and modifier names are gone.
    EXPECT_TRUE (text.endsWith ("\"shortcuts\": {\"toolBrush\": {\"key\": \"x\"}}, \"modifiers\": {\"highlightSelect\": \"shift\"}}")) << text;
}

// A written file read again gives a record that writes the same text: nothing
// is lost or changed between the two programs that share the file.
TEST_F (SettingsSave, SaveAndLoadAgreeOnEveryField)
{
    auto settings = defaultsWithSession();
    // Scan folders must exist to survive a load, so home is used; listing it twice shows that
    // duplicate paths are kept, unlike duplicate news identifiers.
    settings.customScanPaths = { home, home };
    settings.defaultMidiDirectory = juce::File (juce::String::fromUTF8 ("/m\xc3\xbcsic/\"quoted\" \\ folder"));
    settings.lastBrowseDirectory = juce::File ("/browse");
    settings.uiScale = 150;
    settings.uiScalePlugin = 175;
    // Values such as 2.7f have no exact binary form, but 15 digits are enough to read the same
    // float back.
    settings.scaleWashBrightness = 2.7f;
    settings.followOffset = 3.999999999;
    settings.trackpadScrollSpeed = 1.3f;
    settings.recordSimplifyMode = 1;
    settings.recordSimplifyStrength = 0.2f;
    settings.recordSimplifyStrengthExpr = 0.1f;
    settings.keyAnalysisBars = 32;
    settings.gridOpacity = 0.01f;
    settings.brushSimplify = 0.05f;
    settings.themeGridOpacity = { { juce::String::fromUTF8 ("n\xc3\xa4me"), 0.123f }, { "z", 0.0f } };
    settings.themeGridTone = { { "t", -1.0f } };
    // Goes with useSoftwareRenderer below, which a load at version 0 would reset to false.
    settings.settingsSchemaVersion = 3;
    settings.useSoftwareRenderer = true;
    settings.seenNewsIds = { "x", juce::String::fromUTF8 ("\xf0\x9f\x98\x80") };
    settings.lastSeenWhatsNewVersion = "1.2";
    settings.showWhatsNewOnStartup = false;
    getShortcutTable().bindings.at (static_cast<int32_t> (ShortcutAction::toggleHelp)).key = 'x';
    getShortcutTable().modifierBindings.at (static_cast<int32_t> (ModifierAction::addPitchPoints)).modifier = ModifierKind::shift;

    saveSharedSettings (settings);
    const auto written = readSettingsFile();

    // Clears the bindings set above, so that those in the second text can come from the file alone
    // and not from what was left in the shared table.
    getShortcutTable().restoreBuiltInBindings();
    SharedSettings reloaded;
    loadSharedSettings (reloaded);

    // Comparing the texts covers every written member without a field-by-field list, including the
    // bindings that the load put back into the table.
    EXPECT_EQ (writeSharedSettingsText (reloaded), written);
}

TEST_F (SettingsSave, ReplacesTheFileAndLeavesNoTemporaryFileBehind)
{
    // Far longer than the new text, so overwriting in place without cutting the file would leave a
    // tail of padding.
    writeSettingsFile ("{\"old\": true, \"padding\": \"" + juce::String::repeatedString ("x", 100000) + "\"}");

    saveSharedSettings (defaultsWithSession());

    EXPECT_EQ (readSettingsFile(), writeSharedSettingsText (defaultsWithSession()));
    // The one entry is the settings file itself; a leftover temporary or backup file would make it
    // two.
    EXPECT_EQ (familyFolder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
}

TEST_F (SettingsSave, AFolderThatCannotBeMadeFailsSilently)
{
    home.getChildFile (".config").createDirectory();
    ASSERT_TRUE (familyFolder().replaceWithText ("not a folder"));

    // Has to return normally although there is nowhere to write; the blocking file must be left as
    // it was.
    saveSharedSettings (defaultsWithSession());

    EXPECT_TRUE (familyFolder().existsAsFile());
    EXPECT_EQ (familyFolder().loadFileAsString(), "not a folder");
}

TEST_F (SettingsSave, AFolderInPlaceOfTheFileStaysAFolder)
{
    // Also creates the family folder above it, so the settings path itself is the one obstacle to
    // the save.
    settingsFile().createDirectory();
    ASSERT_TRUE (settingsFile().getChildFile ("inside").replaceWithText ("kept"));

    saveSharedSettings (defaultsWithSession());

    EXPECT_TRUE (settingsFile().isDirectory());
    // The file inside shows that the folder wasn't deleted and made again on the way.
    EXPECT_EQ (settingsFile().getChildFile ("inside").loadFileAsString(), "kept");
}
} // namespace
