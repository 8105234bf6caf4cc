/*
 * Checks a settings record straight after construction, the percentage worked out for the
 * interface scale, and the lookup of the settings path. The first two need just a local record.
 * The location tests run in the fixture's temporary home, because asking for the path also creates
 * the family folder on disk.
 */
#include "SettingsTestHome.h"

namespace
{
using SettingsRecordLocation = SettingsTestHome;

TEST (SettingsRecord, StartsWithTheFamilyDefaults)
{
    const SharedSettings s;

    EXPECT_EQ (s.uiScale, 100);
    EXPECT_EQ (s.uiScalePlugin, -1);
    EXPECT_FALSE (s.useUiScalePlugin);
    EXPECT_EQ (s.trackpadScrollSpeed, 4.0f);
    EXPECT_EQ (s.mixerPanelX, -1);
    EXPECT_EQ (s.mixerPanelY, -1);
    EXPECT_EQ (s.keyAnalysisBars, 4);
    EXPECT_EQ (s.settingsSchemaVersion, 0);
    // Exact equality holds because both sides are the same float; the double 0.65 would not
    // compare equal.
    EXPECT_EQ (s.gridOpacity, 0.65f);
    EXPECT_EQ (s.brushSimplify, 0.3f);
    EXPECT_EQ (s.recordSimplifyStrengthExpr, 0.75f);
    EXPECT_EQ (s.pitchBendRange, 48);
    EXPECT_EQ (s.autosaveKeep, 10);
    EXPECT_EQ (s.autosaveIntervalMin, 2);
    EXPECT_EQ (s.followOffset, 0.0);
    EXPECT_TRUE (s.sessionId.isEmpty());
    EXPECT_TRUE (s.lastSeenWhatsNewVersion.isEmpty());
    EXPECT_TRUE (s.customScanPaths.isEmpty());
    EXPECT_TRUE (s.seenNewsIds.isEmpty());
    EXPECT_TRUE (s.themeGridOpacity.empty());
    EXPECT_TRUE (s.themeGridTone.empty());
    EXPECT_EQ (s.defaultMidiDirectory, juce::File());
    EXPECT_EQ (s.lastBrowseDirectory, juce::File());
    EXPECT_FALSE (s.settingsFileMissing);
    EXPECT_FALSE (s.transientFlag);
    EXPECT_EQ (s.transientValueA, 0);
    EXPECT_EQ (s.transientValueB, 0);
    EXPECT_TRUE (s.showWhatsNewOnStartup);
    EXPECT_TRUE (s.showQuickStartOnOpen);
}

TEST (SettingsRecord, InterfaceScaleComesFromTheChosenFieldWithinRange)
{
    // The source is chosen first and then limited to 100..200. With the plug-in scale chosen, -1
    // falls back to uiScale (120), but 0 counts as a value and is raised to 100, and 250 is
    // lowered to 200.
    struct
    {
        int32_t uiScale, uiScalePlugin;
        bool usePlugin;
        int expected;
    } cases[] = {
        { 100, -1, false, 100 },
        { 120, 150, false, 120 }, // the plug-in scale is not chosen in this module
        { 120, 150, true, 150 },
        { 120, -1, true, 120 },
        { 120, 0, true, 100 },
        { 130, 250, true, 200 },
        { 50, -1, false, 100 },
        { 400, 150, false, 200 },
        { 200, -1, false, 200 },
    };

    for (const auto& c : cases)
    {
        SharedSettings s;
        s.uiScale = c.uiScale;
        s.uiScalePlugin = c.uiScalePlugin;
        s.useUiScalePlugin = c.usePlugin;
        EXPECT_EQ (getInterfaceScalePercent (s), c.expected) << c.uiScale << " " << c.uiScalePlugin << " " << c.usePlugin;
    }
}

TEST_F (SettingsRecordLocation, IsInTheFamilyFolderWhichItCreates)
{
    // Without this check, the folder found after the call could have been there before it.
    ASSERT_FALSE (familyFolder().exists());

    const auto file = getSettingsFile();

    EXPECT_EQ (file, settingsFile());
    EXPECT_TRUE (familyFolder().isDirectory());
    EXPECT_FALSE (file.exists());
}

TEST_F (SettingsRecordLocation, IsStillNamedWhenAPlainFileBlocksTheFolder)
{
    // Makes the parent alone, so that a plain file can take the family folder's own name.
    home.getChildFile (".config").createDirectory();
    ASSERT_TRUE (familyFolder().replaceWithText ("blocker"));

    EXPECT_EQ (getSettingsFile(), settingsFile());
    EXPECT_EQ (familyFolder().loadFileAsString(), "blocker");
}

TEST_F (SettingsRecordLocation, CreatesMissingParentFolders)
{
    ASSERT_FALSE (home.getChildFile (".config").exists());

    // Called for its side effect; both .config and the folder inside it have to be made.
    getSettingsFile();

    EXPECT_TRUE (familyFolder().isDirectory());
}
} // namespace
