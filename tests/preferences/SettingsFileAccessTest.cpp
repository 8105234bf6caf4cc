#include "preferences/SettingsFileAccess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::String linkText (const juce::File& link)
{
    char target[4096] = {};
    return readlink (link.getFullPathName().toRawUTF8(), target, sizeof (target) - 1) > 0 ? juce::String (target) : juce::String();
}

class SettingsFileAccessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (family.createDirectory() && elsewhere.createDirectory()); }
    void TearDown() override { root.deleteRecursively(); }

    void makeLink (const juce::File& link, const char* to) const
    {
        ASSERT_EQ (symlink (to, link.getFullPathName().toRawUTF8()), 0);
    }

    static juce::StringArray entriesOf (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (entry.getFileName());

        names.sort (false);
        return names;
    }

    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("corvantine-replace-" + juce::Uuid().toString());
    const juce::File family = root.getChildFile ("family");
    const juce::File elsewhere = root.getChildFile ("elsewhere");
    const juce::File target = family.getChildFile ("settings.json");
};

// Links at the settings path: the file that the chain ends at gets the new
// bytes, in its own folder, and every link stays as it was.
TEST_F (SettingsFileAccessTest, LinksAreFollowedToTheFileTheyEndAt)
{
    struct
    {
        const char* description;
        std::vector<std::pair<const char*, const char*>> links; // in the family folder: name, link text
        const char* endsAt; // in the folder "elsewhere"
        bool endExists;
    } cases[] = {
        { "a relative link", { { "settings.json", "../elsewhere/real.json" } }, "real.json", true },
        { "a chain of two links", { { "settings.json", "middle" }, { "middle", "../elsewhere/real.json" } }, "real.json", true },
        { "a link to a file not made yet", { { "settings.json", "../elsewhere/new.json" } }, "new.json", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        family.deleteRecursively();
        elsewhere.deleteRecursively();
        ASSERT_TRUE (family.createDirectory() && elsewhere.createDirectory());

        const auto end = elsewhere.getChildFile (c.endsAt);

        if (c.endExists)
            ASSERT_TRUE (end.replaceWithText ("old"));

        for (const auto& [name, to] : c.links)
            makeLink (family.getChildFile (name), to);

        ASSERT_TRUE (SettingsFileAccess::replaceDurably (target, bytesOf ("new")));

        EXPECT_EQ (end.loadFileAsString(), "new");
        EXPECT_EQ (entriesOf (elsewhere), juce::StringArray (c.endsAt));

        for (const auto& [name, to] : c.links)
            EXPECT_EQ (linkText (family.getChildFile (name)), to);
    }
}

// ".." in a link is taken as the system takes it: from the folder the link
// is really in, also when the path to it passes through a linked folder.
TEST_F (SettingsFileAccessTest, ALinkIsResolvedAsTheSystemResolvesIt)
{
    const auto deep = elsewhere.getChildFile ("deep");
    ASSERT_TRUE (deep.createDirectory());
    ASSERT_TRUE (elsewhere.getChildFile ("real.json").replaceWithText ("old"));
    makeLink (root.getChildFile ("shortcut"), "elsewhere/deep");
    makeLink (deep.getChildFile ("settings.json"), "../real.json");

    ASSERT_TRUE (SettingsFileAccess::replaceDurably (root.getChildFile ("shortcut/settings.json"), bytesOf ("new")));

    EXPECT_EQ (elsewhere.getChildFile ("real.json").loadFileAsString(), "new");
    EXPECT_FALSE (root.getChildFile ("real.json").exists());
}

// What the path names must be a regular file or nothing; anything else stays.
TEST_F (SettingsFileAccessTest, NothingButARegularFileIsReplaced)
{
    struct
    {
        const char* description;
        std::function<void()> arrange;
    } cases[] = {
        { "a folder", [&] { ASSERT_TRUE (target.createDirectory()); } },
        { "a pipe", [&] { ASSERT_EQ (mkfifo (target.getFullPathName().toRawUTF8(), 0644), 0); } },
        { "a link to a device", [&] { makeLink (target, "/dev/null"); } },
        { "a link to a folder", [&] { makeLink (target, "../elsewhere"); } },
        { "a loop of links", [&] { makeLink (target, "settings.json"); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        family.deleteRecursively();
        ASSERT_TRUE (family.createDirectory());
        c.arrange();
        const auto before = entriesOf (family);

        EXPECT_FALSE (SettingsFileAccess::replaceDurably (target, bytesOf ("new")));
        EXPECT_EQ (entriesOf (family), before);
    }

    EXPECT_TRUE (entriesOf (elsewhere).isEmpty());
}

// The temporary file has one name per target. A save that was killed left it
// behind with a fragment: the next save takes it over. A save still writing
// holds it locked: another save then fails and touches neither file.
TEST_F (SettingsFileAccessTest, TheTemporaryFileIsTakenOverOnlyWhenNobodyWritesIt)
{
    const juce::File temporary (SettingsFileAccess::temporaryPathFor (target.getFullPathName()));
    EXPECT_EQ (temporary.getParentDirectory(), family);

    ASSERT_TRUE (target.replaceWithText ("old"));
    ASSERT_TRUE (temporary.replaceWithText ("{\"fragment\": "));

    ASSERT_TRUE (SettingsFileAccess::replaceDurably (target, bytesOf ("new")));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (entriesOf (family), juce::StringArray ("settings.json"));

    ASSERT_TRUE (temporary.replaceWithText ("being written"));
    const auto writer = open (temporary.getFullPathName().toRawUTF8(), O_RDWR | O_CLOEXEC);
    ASSERT_GE (writer, 0);
    ASSERT_EQ (flock (writer, LOCK_EX), 0);

    EXPECT_FALSE (SettingsFileAccess::replaceDurably (target, bytesOf ("newer")));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (temporary.loadFileAsString(), "being written");
    close (writer);
}

// A link in the temporary file's place is not followed: whatever it points
// at is not written.
TEST_F (SettingsFileAccessTest, ALinkAtTheTemporaryPathIsNotFollowed)
{
    const auto victim = elsewhere.getChildFile ("victim");
    ASSERT_TRUE (victim.replaceWithText ("untouched"));
    ASSERT_TRUE (target.replaceWithText ("old"));
    makeLink (juce::File (SettingsFileAccess::temporaryPathFor (target.getFullPathName())), "../elsewhere/victim");

    EXPECT_FALSE (SettingsFileAccess::replaceDurably (target, bytesOf ("new")));
    EXPECT_EQ (victim.loadFileAsString(), "untouched");
    EXPECT_EQ (target.loadFileAsString(), "old");
}

TEST_F (SettingsFileAccessTest, ReadingStopsAtTheBound)
{
    juce::MemoryBlock bytes;
    using Result = SettingsFileAccess::ReadResult;

    EXPECT_EQ (SettingsFileAccess::readRegularFile (target, 8, bytes), Result::missing);
    EXPECT_EQ (SettingsFileAccess::readRegularFile (family.getChildFile ("none/settings.json"), 8, bytes), Result::missing);

    ASSERT_TRUE (target.replaceWithText ("12345678"));
    ASSERT_EQ (SettingsFileAccess::readRegularFile (target, 8, bytes), Result::read);
    EXPECT_EQ (bytes.toString(), "12345678");
    EXPECT_EQ (SettingsFileAccess::readRegularFile (target, 7, bytes), Result::unreadable);

    // A file whose size says nothing about its content, like those of /proc.
    EXPECT_EQ (SettingsFileAccess::readRegularFile (juce::File ("/proc/self/status"), 1 << 20, bytes), Result::read);
    EXPECT_TRUE (bytes.toString().contains ("Name:"));
    EXPECT_EQ (SettingsFileAccess::readRegularFile (juce::File ("/proc/self/status"), 16, bytes), Result::unreadable);
}
} // namespace
