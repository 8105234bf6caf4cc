#include "SectionProbe.h"

#if ! JUCE_WINDOWS

    #include <gtest/gtest.h>

    #include <fcntl.h>
    #include <sys/file.h>
    #include <sys/stat.h>

// The POSIX form of the bus contract, as a receiver written for Linux sees it
// through the system's own calls.
namespace
{
juce::String objectPath (const juce::String& name)
{
    return "/" + SharedSection::getNamePrefix() + name;
}

struct stat statusOf (const juce::String& name)
{
    struct stat status
    {
    };
    const auto descriptor = shm_open (objectPath (name).toRawUTF8(), O_RDONLY, 0);

    if (descriptor >= 0)
    {
        fstat (descriptor, &status);
        ::close (descriptor);
    }

    return status;
}
} // namespace

TEST (PosixSection, ObjectsAreOwnerOnlyAndOfTheSectionSize)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));

    const auto section = statusOf ("CorvantineVoiceBus_A");
    EXPECT_EQ (section.st_mode & 0777, 0600u);
    EXPECT_EQ (section.st_size, (off_t) voiceBusSize);

    const auto lock = statusOf ("CorvantineVoiceBus.lock");
    EXPECT_EQ (lock.st_mode & 0777, 0600u);
}

TEST (PosixSection, AnOpenConnectionHoldsASharedLockOnTheObject)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));

    const auto descriptor = shm_open (objectPath ("CorvantineVoiceBus_A").toRawUTF8(), O_RDWR, 0);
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
    const auto path = objectPath ("CorvantineVoiceBus_A");
    const auto descriptor = shm_open (path.toRawUTF8(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE (descriptor, 0);
    ASSERT_EQ (ftruncate (descriptor, 4096), 0);
    const char junk[] = "leftover";
    ASSERT_EQ (write (descriptor, junk, sizeof (junk)), (ssize_t) sizeof (junk));
    ::close (descriptor);

    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));

    SectionProbe probe (0);
    EXPECT_EQ (statusOf ("CorvantineVoiceBus_A").st_size, (off_t) voiceBusSize);
    EXPECT_EQ (probe.header().magic.load(), voiceBusMagic);
    EXPECT_EQ (probe.bytes()[4], 0);
    EXPECT_EQ (probe.bytes()[8], 0);
}

#endif
