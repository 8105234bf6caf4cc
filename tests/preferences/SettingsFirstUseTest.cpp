/*
 * Runs the settings' first use in a separate probe process for each starting state, then checks
 * both the fields the probe reports and the file it leaves. Two questions decide the outcome:
 * whether the text could be loaded, and whether it gave an identifier. Without one, a new
 * identifier is made and saved where the location allows it; with one, the file stays untouched. A
 * scroll speed of 4 marks the constructor defaults, 3 a loaded text that lacks the key.
 */
#include "SettingsProbeFixture.h"

namespace
{
using SettingsFirstUse = SettingsProbeFixture;

TEST_F (SettingsFirstUse, NoFileGivesDefaultsANewIdentifierAndTheFile)
{
    const auto fields = runProbe();

    ASSERT_TRUE (fields.containsKey ("sessionId"));
    expectNewSessionId (fields["sessionId"]);
    EXPECT_EQ (fields["settingsFileMissing"], "1");
    EXPECT_EQ (fields["trackpadScrollSpeed"], "4");
    EXPECT_EQ (fields["settingsSchemaVersion"], "0");
    EXPECT_EQ (fields["sameRecord"], "1");

    // The whole file: the constructor defaults, schema 0, and the new identifier.
    EXPECT_EQ (readSettingsFile(), expectedFile (SharedSettings {}, fields["sessionId"]));
}

TEST_F (SettingsFirstUse, UnusableFilesAreReplacedByTheDefaults)
{
    // The last two are cut short, so no value comes out of them; the complete "[1, 2]" counts as
    // readable and belongs to the next test.
    for (const auto* text : { "", "  ", "not json", "null", "42", "\"text\"", "{\"uiScale\": 150", "[1, 2" })
    {
        writeSettingsFile (juce::String::fromUTF8 (text));

        const auto fields = runProbe();

        ASSERT_TRUE (fields.containsKey ("sessionId")) << text;
        expectNewSessionId (fields["sessionId"]);
        EXPECT_EQ (fields["settingsFileMissing"], "0") << text;
        EXPECT_EQ (fields["trackpadScrollSpeed"], "4") << text;
        EXPECT_EQ (readSettingsFile(), expectedFile (SharedSettings {}, fields["sessionId"])) << text;
    }
}

// Files the load can read but that give no identifier: the load's values are
// kept, migrated, and written back with a new identifier.
TEST_F (SettingsFirstUse, ReadableFilesWithoutAnIdentifierAreRewritten)
{
    // An empty or null sessionId counts as none. The fourth text already has schema 4, which stays
    // 4, while the others are migrated to 1.
    const char* texts[] = {
        "[1, 2]",
        "{}",
        "{\"uiScale\": 150, \"hostOnlyKey\": true}",
        "{\"sessionId\": \"\", \"uiScale\": 120, \"settingsSchemaVersion\": 4}",
        "{\"sessionId\": null, \"useSoftwareRenderer\": true}",
        "{\"shortcuts\": {\"toolBrush\": {\"key\": \"x\"}}, \"modifiers\": {\"addPitchPoints\": \"ctrl\"}}",
    };

    for (const auto* text : texts)
    {
        writeSettingsFile (text);

        // What the same file gives in this process, where the record is not
        // process-wide: the probe must end with the same values.
        getShortcutTable().restoreBuiltInBindings();
        SharedSettings loaded;
        // Loading also changes the table behind getShortcutTable(), so without the reset above,
        // bindings from one text could carry over into the next comparison.
        loadSharedSettingsFromText (loaded, text);

        const auto fields = runProbe();

        ASSERT_TRUE (fields.containsKey ("sessionId")) << text;
        expectNewSessionId (fields["sessionId"]);
        EXPECT_EQ (fields["settingsFileMissing"], "0") << text;
        EXPECT_EQ (fields["uiScale"], juce::String (loaded.uiScale)) << text;
        EXPECT_EQ (fields["settingsSchemaVersion"], juce::String (loaded.settingsSchemaVersion)) << text;
        EXPECT_GE (loaded.settingsSchemaVersion, 1) << text;

        const auto written = readSettingsFile();
        EXPECT_EQ (written, expectedFile (loaded, fields["sessionId"])) << text;
        // The rewrite is made from the record, so a key the record doesn't know is lost.
        EXPECT_FALSE (written.contains ("hostOnlyKey")) << text;
    }
}

TEST_F (SettingsFirstUse, ArrayFileTakesTheValuesForAbsentKeys)
{
    writeSettingsFile ("[{\"uiScale\": 150}]");

    const auto fields = runProbe();

    // The array is readable but its inner object is not searched: the scale stays 100, and the
    // absent scroll speed becomes 3 instead of 4.
    EXPECT_EQ (fields["trackpadScrollSpeed"], "3");
    EXPECT_EQ (fields["uiScale"], "100");
    EXPECT_TRUE (readSettingsFile().contains ("\"settingsSchemaVersion\": 1"));
    EXPECT_TRUE (readSettingsFile().contains ("\"trackpadScrollSpeed\": 3.0"));
}

TEST_F (SettingsFirstUse, AFileWithAnIdentifierIsNeverWritten)
{
    // A rewrite would show in the first text: 500 would be capped at 200 and the key x dropped.
    // The values 12 and true count as identifiers too, converted to "12" and "1".
    for (const auto* text : { "{\"sessionId\": \"keep-me\", \"uiScale\": 500, \"x\": 1}", "{\"sessionId\": 12}", "{\"sessionId\": true}" })
    {
        writeSettingsFile (text);
        const auto before = settingsFile().getLastModificationTime();
        juce::Thread::sleep (20); // a rewrite would show in the modification time

        const auto fields = runProbe();

        SharedSettings loaded;
        loadSharedSettingsFromText (loaded, text);
        EXPECT_EQ (fields["sessionId"], loaded.sessionId) << text;
        EXPECT_EQ (fields["settingsFileMissing"], "0") << text;
        EXPECT_EQ (readSettingsFile(), text);
        EXPECT_EQ (settingsFile().getLastModificationTime(), before) << text;
        EXPECT_EQ (familyFolder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1) << text;
    }
}

TEST_F (SettingsFirstUse, AnUnwritableLocationStillGivesARecord)
{
    home.getChildFile (".config").createDirectory();
    // A plain file where the folder belongs keeps the folder from being created, so there is
    // nowhere to save.
    ASSERT_TRUE (familyFolder().replaceWithText ("blocker"));

    const auto fields = runProbe();

    ASSERT_TRUE (fields.containsKey ("sessionId"));
    expectNewSessionId (fields["sessionId"]);
    EXPECT_EQ (fields["settingsFileMissing"], "1");
    EXPECT_EQ (familyFolder().loadFileAsString(), "blocker");
}

TEST_F (SettingsFirstUse, EachLoadingMakesItsOwnIdentifierUntilOneIsStored)
{
    home.getChildFile (".config").createDirectory();
    ASSERT_TRUE (familyFolder().replaceWithText ("blocker"));

    const auto first = runProbe()["sessionId"];
    const auto second = runProbe()["sessionId"];
    EXPECT_NE (first, second);

    // With the blocker gone, the next run can create the folder and store its identifier, which
    // the run after it must read back.
    ASSERT_TRUE (familyFolder().deleteFile());
    const auto stored = runProbe()["sessionId"];
    EXPECT_EQ (runProbe()["sessionId"], stored);
}
} // namespace
