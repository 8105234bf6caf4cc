/*
 * Checks on Windows how the settings file is replaced and read, both when it is free and when
 * another process has it open. Each test works on a target inside a new folder that is deleted
 * afterwards. FileHolder starts the helper program and waits for its word that the file is open,
 * so what follows runs against a real sharing conflict.
 */
#include "preferences/SettingsFileAccess.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock bytesOf (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

class SettingsFileAccessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // Counts folders as well as files, so a temporary entry left beside the target raises the
    // result above 1.
    int numberOfEntries() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("corvantine-replace-" + juce::Uuid().toString());
    const juce::File target = folder.getChildFile ("settings.json");
};

// Another process holds the file open, as the host application does.
class FileHolder
{
public:
    FileHolder (const juce::File& file, const char* sharing)
    {
        if (holder.start (juce::StringArray { FILE_HOLDER_PATH, file.getFullPathName(), sharing }))
        {
            // Four characters and a closing zero, which the initialiser supplies. Reading only
            // four leaves the line end in the pipe. A helper that fails to open the file exits
            // without printing, so the read comes up short and holding stays false.
            char line[5] = {};
            holding = holder.readProcessOutput (line, 4) == 4 && juce::String (line) == "held";
        }
    }

    ~FileHolder()
    {
        // The helper sleeps for ever once it has the file, so only killing it ends it. Windows
        // closes its handle as the process ends; the wait keeps later steps, such as the second
        // replacement or deleting the folder, from meeting a file still held.
        holder.kill();
        holder.waitForProcessToFinish (10000);
    }

    bool holding = false;

private:
    juce::ChildProcess holder;
};

TEST_F (SettingsFileAccessTest, ReplacesOrCreatesTheFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE (SettingsFileAccess::replaceDurably (target, bytesOf ("first")));
    EXPECT_EQ (target.loadFileAsString(), "first");

    ASSERT_TRUE (SettingsFileAccess::replaceDurably (target, bytesOf ("second, longer")));
    EXPECT_EQ (target.loadFileAsString(), "second, longer");
    EXPECT_EQ (numberOfEntries(), 1);
}

TEST_F (SettingsFileAccessTest, AFileHeldOpenWithoutShareDeleteIsNotLost)
{
    ASSERT_TRUE (target.replaceWithText ("old"));

    {
        const FileHolder holder (target, "shared");
        ASSERT_TRUE (holder.holding);

        // A refused replacement must keep the old text and also clear away its own temporary file.
        EXPECT_FALSE (SettingsFileAccess::replaceDurably (target, bytesOf ("new")));
        EXPECT_EQ (target.loadFileAsString(), "old");
        EXPECT_EQ (numberOfEntries(), 1);
    }

    // The holder went with the scope above, so the same call now succeeds.
    EXPECT_TRUE (SettingsFileAccess::replaceDurably (target, bytesOf ("new")));
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (numberOfEntries(), 1);
}

// A writer that shares nothing makes the file unreadable for the moment,
// which is not the same as no file: the first use then leaves it alone.
TEST_F (SettingsFileAccessTest, ReadingTellsAnUnreadableFileFromAMissingOne)
{
    juce::MemoryBlock bytes;
    EXPECT_EQ (SettingsFileAccess::readRegularFile (target, 1024, bytes), SettingsFileAccess::ReadResult::missing);
    EXPECT_EQ (SettingsFileAccess::readRegularFile (folder.getChildFile ("none/settings.json"), 1024, bytes), SettingsFileAccess::ReadResult::missing);
    EXPECT_EQ (SettingsFileAccess::readRegularFile (folder, 1024, bytes), SettingsFileAccess::ReadResult::notARegularFile);

    ASSERT_TRUE (target.replaceWithText ("{}"));
    ASSERT_EQ (SettingsFileAccess::readRegularFile (target, 1024, bytes), SettingsFileAccess::ReadResult::read);
    EXPECT_EQ (bytes.toString(), "{}");
    // The file has two bytes and the limit is one: a file over the limit counts as unreadable, not
    // as missing or cut short.
    EXPECT_EQ (SettingsFileAccess::readRegularFile (target, 1, bytes), SettingsFileAccess::ReadResult::unreadable);

    const FileHolder holder (target, "exclusive");
    ASSERT_TRUE (holder.holding);
    EXPECT_EQ (SettingsFileAccess::readRegularFile (target, 1024, bytes), SettingsFileAccess::ReadResult::unreadable);
}
} // namespace
