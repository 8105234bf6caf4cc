// The settings file as a user's machine can misbehave around it: full disks,
// files that can't be read, special files, links, and a process killed while
// it saves. Whatever happens, the file holds its old bytes or all of the new
// ones, and a file that could not be read is never replaced.
#include "SettingsProbeFixture.h"
#include "probe/SaveLoopRecords.h"

#include <csignal>
#include <functional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using SettingsFileFault = SettingsProbeFixture;

// Everything at `path` that a save could change, links not followed: type,
// permissions, a link's target text, a file's bytes, a folder's entries.
juce::String describe (const juce::File& path)
{
    struct stat info;
    const auto* name = path.getFullPathName().toRawUTF8();

    if (lstat (name, &info) != 0)
        return "nothing";

    auto text = "mode " + juce::String::toHexString ((int) info.st_mode);

    if (S_ISLNK (info.st_mode))
    {
        char target[4096] = {};
        juce::ignoreUnused (readlink (name, target, sizeof (target) - 1));
        return text + " link to " + juce::String::fromUTF8 (target);
    }

    if (S_ISREG (info.st_mode))
    {
        juce::MemoryBlock bytes;
        juce::FileInputStream (path).readIntoMemoryBlock (bytes);
        const std::string_view view (static_cast<const char*> (bytes.getData()), bytes.getSize());
        return text + " " + juce::String (bytes.getSize()) + " bytes, hash " + juce::String::toHexString ((juce::int64) std::hash<std::string_view> {}(view));
    }

    if (S_ISDIR (info.st_mode))
    {
        juce::StringArray entries;

        for (const auto& child : path.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            entries.add (child.getFileName() + ": " + describe (child));

        entries.sort (false);
        return text + " [" + entries.joinIntoString (", ") + "]";
    }

    return text;
}

juce::String nested (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}

// Each case puts something at the settings path that the first use must not
// replace. The probe must end (no hang, no crash) with the defaults in memory,
// a new identifier, and the family folder exactly as it was.
struct UnreplaceableCase
{
    const char* description;
    std::function<void (const juce::File& settingsFile)> arrange;
    bool needsUnprivilegedUser;
    const char* settingsFileMissing;
    const char* uiScale;
};

TEST_F (SettingsFileFault, WhatCannotBeReadOrWrittenIsLeftAsItWas)
{
    // Files hold no identifier and a scale of 150: a rewrite would show, and
    // the scale tells whether the load read them.
    const juce::String noIdentifier = "{\"uiScale\": 150}";

    const UnreplaceableCase cases[] = {
        { "a read-only folder", [&] (const juce::File& file) {
             ASSERT_TRUE (file.replaceWithText (noIdentifier));
             ASSERT_EQ (chmod (file.getParentDirectory().getFullPathName().toRawUTF8(), 0555), 0);
         },
          true,
          "0",
          "150" },
        { "a file of mode 000", [&] (const juce::File& file) {
             ASSERT_TRUE (file.replaceWithText (noIdentifier));
             ASSERT_EQ (chmod (file.getFullPathName().toRawUTF8(), 0), 0);
         },
          true,
          "0",
          "100" },
        { "a pipe", [] (const juce::File& file) { ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0); }, false, "1", "100" },
        { "a link to /dev/zero", [] (const juce::File& file) { ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (file, false)); }, false, "1", "100" },
        { "a file over 16 MiB", [] (const juce::File& file) { ASSERT_TRUE (file.replaceWithText ("{\"uiScale\": 150, \"padding\": \"" + juce::String::repeatedString ("x", 16 * 1024 * 1024) + "\"}")); }, false, "0", "100" },
        { "a file nested 300 levels deep, with an identifier", [] (const juce::File& file) { ASSERT_TRUE (file.replaceWithText ("{\"sessionId\": \"keep-me\", \"uiScale\": 150, \"deep\": " + nested (300) + "}")); }, false, "0", "100" },
        { "a file with an object too wide to parse, with an identifier", [] (const juce::File& file) {
             juce::StringArray members { "\"sessionId\": \"keep-me\"", "\"uiScale\": 150" };

             for (int i = 0; i < 100000; ++i)
                 members.add ("\"k" + juce::String (i) + "\": 0");

             ASSERT_TRUE (file.replaceWithText ("{" + members.joinIntoString (", ") + "}"));
         },
          false,
          "0",
          "100" },
        { "an empty folder", [] (const juce::File& file) { ASSERT_TRUE (file.createDirectory()); }, false, "1", "100" },
        { "a folder with a file in it", [] (const juce::File& file) {
             ASSERT_TRUE (file.createDirectory());
             ASSERT_TRUE (file.getChildFile ("inside").replaceWithText ("kept"));
         },
          false,
          "1",
          "100" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        familyFolder().deleteRecursively();
        ASSERT_TRUE (familyFolder().createDirectory());
        c.arrange (settingsFile());
        const auto before = describe (familyFolder());

        const auto fields = c.needsUnprivilegedUser ? runProbeAsUnprivilegedUser() : runProbe();

        ASSERT_TRUE (fields.containsKey ("sessionId"));
        expectNewSessionId (fields["sessionId"]);
        EXPECT_EQ (fields["settingsFileMissing"], c.settingsFileMissing);
        EXPECT_EQ (fields["uiScale"], c.uiScale);
        EXPECT_EQ (describe (familyFolder()), before);

        chmod (familyFolder().getFullPathName().toRawUTF8(), 0755);
    }
}

// Dotfiles kept in a repository are linked in: the save goes through the
// link into the linked file, in that file's own folder, and the link stays.
TEST_F (SettingsFileFault, ALinkedFileIsReplacedThroughTheLink)
{
    const auto dotfiles = home.getChildFile ("dotfiles/corvantine");
    const auto linked = dotfiles.getChildFile ("settings.json");
    ASSERT_TRUE (dotfiles.createDirectory());
    ASSERT_TRUE (linked.replaceWithText ("{\"uiScale\": 150}"));
    ASSERT_TRUE (familyFolder().createDirectory());
    ASSERT_EQ (symlink ("../../dotfiles/corvantine/settings.json", settingsFile().getFullPathName().toRawUTF8()), 0);

    SharedSettings loaded;
    loadSharedSettingsFromText (loaded, "{\"uiScale\": 150}");

    const auto link = describe (settingsFile());

    const auto fields = runProbe();

    ASSERT_TRUE (fields.containsKey ("sessionId"));
    EXPECT_EQ (fields["uiScale"], "150");
    EXPECT_EQ (describe (settingsFile()), link);
    EXPECT_EQ (linked.loadFileAsString(), expectedFile (loaded, fields["sessionId"]));
    EXPECT_EQ (dotfiles.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ (familyFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// A settings file without an identifier that the save can't rewrite for lack
// of room. No privilege is needed to make writes fail past a size.
struct FullDiskCase
{
    const char* description;
    juce::String text;
    int fileSizeLimit;
};

juce::String withoutIdentifier (int newsIds)
{
    juce::StringArray ids;

    for (int i = 0; i < newsIds; ++i)
        ids.add ("\"news-item-" + juce::String (i) + "\"");

    return "{\"uiScale\": 150, \"seenNewsIds\": [" + ids.joinIntoString (", ") + "]}";
}

TEST_F (SettingsFileFault, AFullDiskKeepsTheOldFile)
{
    const FullDiskCase cases[] = {
        { "a small file, no room for the defaults", "{\"uiScale\": 150, \"hostOnlyKey\": \"a few bytes of the host's\"}", 1024 },
        { "a 28 KB file, room for 8 KB", withoutIdentifier (1500), 8192 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        writeSettingsFile (c.text);
        const auto before = describe (familyFolder());

        const auto fields = runProbe ({ "--file-size-limit", juce::String (c.fileSizeLimit) });

        ASSERT_TRUE (fields.containsKey ("sessionId"));
        expectNewSessionId (fields["sessionId"]);
        EXPECT_EQ (fields["uiScale"], "150");
        EXPECT_EQ (describe (familyFolder()), before);
    }
}

// The real thing where the tests run as root: the family folder on a 64 KiB
// file system of a private mount namespace, with 8 KiB left.
TEST_F (SettingsFileFault, AFullFileSystemKeepsTheOldFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";

    const auto original = home.getChildFile ("original.json");
    ASSERT_TRUE (original.replaceWithText (withoutIdentifier (1500)));
    ASSERT_TRUE (familyFolder().createDirectory());

    const auto family = familyFolder().getFullPathName();
    const auto script = "mount -t tmpfs -o size=64k corvantine-full \"$1\" || exit 0; echo mounted=1;"
                        " cp \"$2\" \"$1/settings.json\"; dd if=/dev/zero of=\"$1/filler\" bs=1024 count=28 2>/dev/null;"
                        " \"$3\" \"$4\" \"$5\"; echo entries=$(ls -A \"$1\");"
                        " cmp -s \"$2\" \"$1/settings.json\" && echo unchanged=1; exit 0";

    const auto probe = probeCommand();
    const auto fields = runCommand ({ "/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c", script, "sh", family, original.getFullPathName(), probe[0], probe[1], probe[2] });

    if (! fields.containsKey ("mounted"))
        GTEST_SKIP() << "no private mount namespace with a tmpfs here";

    expectNewSessionId (fields["sessionId"]);
    EXPECT_EQ (fields["entries"], "filler settings.json");
    EXPECT_EQ (fields["unchanged"], "1");
}

// A save killed at any moment leaves the old text or the new one, never a
// fragment, and at most the one temporary file that the next save takes over.
TEST_F (SettingsFileFault, ASaveKilledAtAnyMomentLeavesAWholeFile)
{
    const auto shorter = writeSharedSettingsText (saveLoopRecord (false));
    const auto longer = writeSharedSettingsText (saveLoopRecord (true));
    writeSettingsFile (shorter);

    std::mt19937 random (20270101);
    std::uniform_int_distribution<int> microseconds (0, 30000);
    int sawLonger = 0;

    for (int kill = 0; kill < 200; ++kill)
    {
        juce::ChildProcess saver;
        ASSERT_TRUE (saver.start (probeCommand ({}, { "--save-loop" }), juce::ChildProcess::wantStdOut));
        char saving = 0;
        ASSERT_EQ (saver.readProcessOutput (&saving, 1), 1) << "the saving process did not start";
        usleep ((useconds_t) microseconds (random));
        ASSERT_TRUE (saver.kill());
        saver.waitForProcessToFinish (10000);

        const auto text = readSettingsFile();
        ASSERT_TRUE (text == shorter || text == longer) << "after kill " << kill << ": " << text.length() << " characters";
        sawLonger += text == longer ? 1 : 0;

        const auto entries = familyFolder().findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no);
        ASSERT_LE (entries.size(), 2) << "after kill " << kill;

        for (const auto& entry : entries)
            EXPECT_TRUE (entry == settingsFile() || entry.getFileName() == "settings.json.partial") << entry.getFullPathName();
    }

    // The kills did land in the middle of saves, not only before the first.
    EXPECT_GT (sawLonger, 0);
}
} // namespace
