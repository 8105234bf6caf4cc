#include "PlantingProcess.h"
#include "PrivateMounts.h"
#include "SectionProbe.h"

#if ! JUCE_WINDOWS

    #include <gtest/gtest.h>

    #include <chrono>
    #include <fcntl.h>
    #include <functional>
    #include <sys/file.h>
    #include <sys/stat.h>

// The POSIX form of the bus contract, as a receiver written for Linux sees it
// through the system's own calls.
namespace
{
using Clock = std::chrono::steady_clock;

const juce::String sectionA = "CorvantineVoiceBus_A";
const juce::String lockObject = "CorvantineVoiceBus.lock";

struct stat statusOf (const juce::File& file)
{
    struct stat status
    {
    };
    stat (file.getFullPathName().toRawUTF8(), &status);
    return status;
}

// A section and the protocol lock as the plug-in makes them: regular files
// that only their owner may open.
void expectOwnerOnlyObjects (const juce::File& section, const juce::File& lock)
{
    const auto sectionStatus = statusOf (section);
    EXPECT_TRUE (S_ISREG (sectionStatus.st_mode));
    EXPECT_EQ (sectionStatus.st_mode & 0777, 0600u);
    EXPECT_EQ (sectionStatus.st_size, (off_t) voiceBusSize);

    const auto lockStatus = statusOf (lock);
    EXPECT_TRUE (S_ISREG (lockStatus.st_mode));
    EXPECT_EQ (lockStatus.st_mode & 0777, 0600u);
}

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Points $XDG_RUNTIME_DIR elsewhere, or nowhere, for one test.
class RuntimeFolderSetting
{
public:
    explicit RuntimeFolderSetting (const char* value)
    {
        if (value != nullptr)
            setenv ("XDG_RUNTIME_DIR", value, 1);
        else
            unsetenv ("XDG_RUNTIME_DIR");
    }

    ~RuntimeFolderSetting() { setenv ("XDG_RUNTIME_DIR", PrivateRuntimeFolder::use().getPath().c_str(), 1); }
};

TEST (PosixSection, ObjectsAreOwnerOnlyFilesInTheRuntimeFolder)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));

    expectOwnerOnlyObjects (SectionIsolation::runtimeObject (sectionA), SectionIsolation::runtimeObject (lockObject));

    EXPECT_FALSE (SectionIsolation::sharedMemoryObject (sectionA).exists());
}

TEST (PosixSection, AnOpenConnectionHoldsASharedLockOnTheObject)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));

    const auto descriptor = ::open (SectionIsolation::runtimeObject (sectionA).getFullPathName().toRawUTF8(), O_RDWR);
    ASSERT_GE (descriptor, 0);
    EXPECT_NE (flock (descriptor, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ (flock (descriptor, LOCK_SH | LOCK_NB), 0);
    ::close (descriptor);

    voiceBus.close();
    EXPECT_FALSE (SectionProbe::exists (0));
}

TEST (PosixSection, AnObjectNobodyHoldsIsReplacedByAFreshSection)
{
    // What a holder that crashed leaves: an object of any size, with any bytes,
    // and no lock on it.
    const auto leftover = SectionIsolation::runtimeObject (sectionA);
    ASSERT_TRUE (leftover.replaceWithText ("leftover"));
    ASSERT_EQ (chmod (leftover.getFullPathName().toRawUTF8(), 0600), 0);

    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));

    SectionProbe probe (0);
    EXPECT_EQ (statusOf (leftover).st_size, (off_t) voiceBusSize);
    EXPECT_EQ (probe.header().magic.load(), voiceBusMagic);
    EXPECT_EQ (probe.bytes()[4], 0);
    EXPECT_EQ (probe.bytes()[8], 0);
}

// A runtime folder that is not the user's own 0700 folder could be reached
// by others; the buses then go to the per-user names in /dev/shm, and the
// folder is left alone.
TEST (PosixSection, WithoutAPrivateRuntimeFolderTheBusesUsePerUserNamesInSharedMemory)
{
    const auto scratch = juce::File (PrivateRuntimeFolder::use().getPath()).getSiblingFile (juce::File::createLegalFileName ("corvantine-scratch-" + juce::Uuid().toString()));
    ASSERT_TRUE (scratch.createDirectory());
    ASSERT_EQ (chmod (scratch.getFullPathName().toRawUTF8(), 0700), 0);

    const auto folderWithMode = [&] (mode_t mode) {
        const auto folder = scratch.getChildFile ("run" + juce::String::formatted ("%o", (unsigned int) mode));
        folder.createDirectory();
        chmod (folder.getFullPathName().toRawUTF8(), mode);
        return folder.getFullPathName();
    };

    struct Case
    {
        const char* description;
        std::function<juce::String()> makeSetting; // empty: unset
        bool needsRoot = false;
    };

    const Case cases[] = {
        { "unset", {} },
        { "relative", [] { return juce::String ("run/user"); } },
        { "open to the group and others (0755)", [&] { return folderWithMode (0755); } },
        { "open to the group (0770)", [&] { return folderWithMode (0770); } },
        { "sticky (1700)", [&] { return folderWithMode (01700); } },
        { "a symbolic link to the user's own 0700 folder", [&] {
             const auto link = scratch.getChildFile ("link");
             symlink (folderWithMode (0700).toRawUTF8(), link.getFullPathName().toRawUTF8());
             return link.getFullPathName();
         } },
        { "a regular file", [&] {
             const auto file = scratch.getChildFile ("file");
             file.create();
             chmod (file.getFullPathName().toRawUTF8(), 0700);
             return file.getFullPathName();
         } },
        { "a 0700 folder of another user", [&] {
             const auto folder = folderWithMode (0700);
             return chown (folder.toRawUTF8(), 54321, 54321) == 0 ? folder : juce::String();
         },
          true },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.description);

        if (testCase.needsRoot && geteuid() != 0)
        {
            std::printf ("skipped the case '%s': it needs root to give a folder to another user\n", testCase.description);
            continue;
        }

        const auto setting = testCase.makeSetting ? testCase.makeSetting() : juce::String();
        ASSERT_TRUE (! testCase.makeSetting || setting.isNotEmpty());
        const RuntimeFolderSetting runtimeFolder (testCase.makeSetting ? setting.toRawUTF8() : nullptr);

        VoiceBus voiceBus;
        ASSERT_TRUE (voiceBus.open (0));

        expectOwnerOnlyObjects (SectionIsolation::sharedMemoryObject (sectionA), SectionIsolation::sharedMemoryObject (lockObject));
        EXPECT_FALSE (SectionProbe::exists (0));

        voiceBus.close();
        EXPECT_FALSE (SectionIsolation::sharedMemoryObject (sectionA).exists());
    }

    for (const auto& folder : juce::RangedDirectoryIterator (scratch, true, "*", juce::File::findDirectories))
        EXPECT_EQ (folder.getFile().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << folder.getFile().getFullPathName();

    scratch.deleteRecursively();
}

// An object at a bus name that is not a regular file closed to others is not
// used, nor followed, nor removed, even when it is the user's own; the open
// fails at once.
TEST (PosixSection, ObjectsThatOthersCouldOpenAreNeverUsed)
{
    using Kind = PlantedObject::Kind;
    const auto bait = SectionIsolation::runtimeObject ("bait");
    ASSERT_NE ((PlantedObject { "bait", Kind::file, 0600, (off_t) voiceBusSize }.plant (bait.getFullPathName().toRawUTF8(), nullptr)), -2);
    const auto baitBefore = PathState::of (bait);

    const PlantedObject objects[] = {
        { "a file open to others (0644)", Kind::file, 0644, (off_t) voiceBusSize },
        { "a file open to the group (0660)", Kind::file, 0660, (off_t) voiceBusSize },
        { "a FIFO", Kind::fifo, 0600 },
        { "a folder", Kind::folder, 0700 },
        { "a symbolic link to a file of the user", Kind::symlink, 0 },
    };

    for (const auto& name : { sectionA, lockObject })
    {
        for (const auto& object : objects)
        {
            SCOPED_TRACE (name + ": " + object.description);
            const auto path = SectionIsolation::runtimeObject (name).getFullPathName();
            ASSERT_NE (object.plant (path.toRawUTF8(), bait.getFullPathName().toRawUTF8()), -2);
            const auto before = PathState::of (path);

            {
                const auto start = Clock::now();
                VoiceBus voiceBus;
                EXPECT_FALSE (voiceBus.open (0));
                EXPECT_LT (secondsSince (start), 1.0);
            }

            EXPECT_TRUE (PathState::of (path) == before);
            EXPECT_TRUE (PathState::of (bait) == baitBefore);

            if (rmdir (path.toRawUTF8()) != 0)
                unlink (path.toRawUTF8());
        }
    }
}

// Another process of the user, a receiver that hangs for instance, that keeps
// the protocol lock: opening gives up within a quarter of a second, and
// closing does not wait for it either.
class PosixSectionHeldProtocolLock : public testing::Test
{
protected:
    std::unique_ptr<PlantingProcess> holdLock()
    {
        auto holder = std::make_unique<PlantingProcess> (PlantedObject { "lock", PlantedObject::Kind::file, 0600, 0, LOCK_EX },
                                                         SectionIsolation::runtimeObject (lockObject));
        return holder->isPlanted() ? std::move (holder) : nullptr;
    }
};

TEST_F (PosixSectionHeldProtocolLock, AnOpenGivesUpWithinTheBound)
{
    auto holder = holdLock();
    ASSERT_NE (holder, nullptr);

    VoiceBus voiceBus;
    const auto start = Clock::now();
    EXPECT_FALSE (voiceBus.open (0));
    const auto waited = secondsSince (start);

    EXPECT_GE (waited, 0.2);
    EXPECT_LT (waited, 1.0);
    EXPECT_FALSE (voiceBus.isMapped());
    EXPECT_FALSE (SectionProbe::exists (0));

    // Choosing the bus again, once the lock is free, opens it.
    holder->stop();
    EXPECT_TRUE (voiceBus.open (0));
}

TEST_F (PosixSectionHeldProtocolLock, AClosedSectionLeftBehindIsReplacedByTheNextOpener)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));
    const float block[] = { 0.5f, 0.25f };
    voiceBus.writeBlock (block, 2, 48000.0);

    auto holder = holdLock();
    ASSERT_NE (holder, nullptr);

    const auto start = Clock::now();
    voiceBus.close();
    EXPECT_LT (secondsSince (start), 1.0);
    EXPECT_FALSE (voiceBus.isMapped());
    EXPECT_TRUE (SectionProbe::exists (0));

    holder->stop();
    VoiceBus next;
    ASSERT_TRUE (next.open (0));
    SectionProbe probe (0);
    EXPECT_EQ (probe.header().writeIndex.load(), 0u);
    EXPECT_EQ (probe.header().blockCounter.load(), 0u);
}

// A filesystem too full for one more section: tmpfs reserves no pages when a
// file grows, so without reserving them first, zeroing the new section would
// end in SIGBUS.
TEST (PosixSection, AnOpenWithoutRoomForTheSectionFailsAndLeavesNothing)
{
    if (! PrivateMounts::areAvailable())
        GTEST_SKIP() << "needs root and a private mount namespace for a small filesystem";

    GTEST_FLAG_SET (death_test_style, "fast");
    EXPECT_EXIT (
        {
            const auto& folder = PrivateRuntimeFolder::use().getPath();

            if (! PrivateMounts::enter() || ! PrivateMounts::mountMemoryFilesystem (folder.c_str(), "mode=0700,size=64k"))
                std::_Exit (2);

            VoiceBus voiceBus;
            const auto opened = voiceBus.open (0);
            const auto left = SectionIsolation::runtimeObject (sectionA).exists();
            std::fprintf (stderr, "opened %d, section left %d\n", (int) opened, (int) left);
            std::_Exit (opened || left ? 1 : 0);
        },
        testing::ExitedWithCode (0),
        "");
}
} // namespace

#endif
