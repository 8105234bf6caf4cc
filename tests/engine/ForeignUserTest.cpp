#include "PlantingProcess.h"
#include "PrivateMounts.h"
#include "SectionIsolation.h"
#include "engine/VoiceSendProcessor.h"

#if ! JUCE_WINDOWS

    #include <gtest/gtest.h>

    #include <chrono>
    #include <optional>
    #include <pwd.h>
    #include <sys/stat.h>

// Another user of the same machine, who puts objects at this user's bus
// names before the plug-in starts: to read the stream, to pull a section away
// under the audio thread, to hang every instantiation, or just by leaving
// things behind. Only the per-user names in /dev/shm are within that user's
// reach; the runtime folder (0700) is not. Each case runs in a process of its
// own with an empty /dev/shm of its own, so the machine's real one is never
// touched.
namespace
{
// A user made for the test and removed with it.
class SecondUser
{
public:
    SecondUser()
    {
        if (run ({ "useradd", "--system", "--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin", name }))
            if (const auto* entry = getpwnam (name.toRawUTF8()))
                identity = { entry->pw_uid, entry->pw_gid };
    }

    ~SecondUser()
    {
        if (identity.has_value())
            run ({ "userdel", name });
    }

    const PlantingProcess::Identity* getIdentity() const { return identity.has_value() ? &*identity : nullptr; }

private:
    static bool run (const juce::StringArray& command)
    {
        juce::ChildProcess child;
        return child.start (command) && child.waitForProcessToFinish (30000) && child.getExitCode() == 0;
    }

    const juce::String name = "corvtest" + juce::String (SectionIsolation::processId());
    std::optional<PlantingProcess::Identity> identity;
};

struct Intrusion
{
    PlantedObject object;
    juce::String at;
    bool truncatedWhileRunning = false;
};

void fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::_Exit (1);
}

// The plug-in against one intrusion; ends the process with 0 when it neither
// used the object nor hung nor died, and its user's own bus works.
[[noreturn]] void startPluginBeside (const Intrusion& intrusion, const PlantingProcess::Identity& intruder)
{
    using Clock = std::chrono::steady_clock;

    // A hang fails the case instead of stalling the test run.
    alarm (20);

    if (! PrivateMounts::enterWithOwnSharedMemory() || unsetenv ("XDG_RUNTIME_DIR") != 0)
        fail ("no private /dev/shm");

    const auto path = SectionIsolation::sharedMemoryObject (intrusion.at);
    const auto bait = juce::File ("/dev/shm/bait");

    if (PlantedObject { "bait", PlantedObject::Kind::file, 0600, (off_t) voiceBusSize }.plant (bait.getFullPathName().toRawUTF8(), nullptr) == -2)
        fail ("no bait");

    PlantingProcess intruderProcess (intrusion.object, path, bait, &intruder);

    if (! intruderProcess.isPlanted())
        fail ("the other user could not plant the object");

    auto expected = PathState::of (path);
    const auto baitBefore = PathState::of (bait);

    const auto start = Clock::now();
    auto processor = std::make_unique<VoiceSendProcessor>();

    if (Clock::now() - start > std::chrono::seconds (1))
        fail ("constructing the processor took more than a second");

    if (processor->voiceBus.isMapped())
        fail ("the processor mapped the other user's object");

    if (intrusion.truncatedWhileRunning)
    {
        if (! intruderProcess.truncate())
            fail ("the other user could not truncate the section");

        expected = PathState::of (path);
    }

    processor->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;

    for (int block = 0; block < 4; ++block)
        processor->processBlock (buffer, midi);

    processor.reset();

    if (! (PathState::of (path) == expected) || ! (PathState::of (bait) == baitBefore))
        fail ("the other user's object or what it points to changed");

    // The test's own runtime folder is hidden beneath the private /dev/shm,
    // so the user's own bus gets a runtime folder inside that.
    const auto* ownRuntimeFolder = "/dev/shm/runtime";

    if (mkdir (ownRuntimeFolder, 0700) != 0 || setenv ("XDG_RUNTIME_DIR", ownRuntimeFolder, 1) != 0)
        fail ("no runtime folder for the user's own bus");

    VoiceBus ownBus;

    if (! ownBus.open (0))
        fail ("the user's own bus in the runtime folder did not open");

    ownBus.close();
    std::_Exit (0);
}

TEST (ForeignUser, ObjectsAtTheBusNamesAreNeverUsedAndNeverStallThePlugin)
{
    if (! PrivateMounts::areAvailable())
        GTEST_SKIP() << "needs root, to add a second user and give this test a /dev/shm of its own";

    const SecondUser intruder;
    ASSERT_NE (intruder.getIdentity(), nullptr) << "useradd failed";

    using Kind = PlantedObject::Kind;
    const auto size = (off_t) voiceBusSize;
    const juce::String section = "CorvantineVoiceBus_A", lock = "CorvantineVoiceBus.lock";

    const Intrusion intrusions[] = {
        { { "a section anybody may read and write (0666)", Kind::file, 0666, size }, section },
        { { "a held section (0666), truncated while the plug-in runs", Kind::file, 0666, size, LOCK_SH }, section, true },
        { { "another user's leftover (0600, empty)", Kind::file, 0600, 0 }, section },
        { { "a FIFO", Kind::fifo, 0666 }, section },
        { { "a folder", Kind::folder, 0777 }, section },
        { { "a symbolic link to a file of this user", Kind::symlink, 0 }, section },
        { { "a lock object held exclusively (0666)", Kind::file, 0666, 0, LOCK_EX }, lock },
        { { "a FIFO held exclusively", Kind::fifo, 0666, 0, LOCK_EX }, lock },
        { { "a folder", Kind::folder, 0777 }, lock },
        { { "a symbolic link to a file of this user", Kind::symlink, 0 }, lock },
    };

    GTEST_FLAG_SET (death_test_style, "fast");

    for (const auto& intrusion : intrusions)
    {
        SCOPED_TRACE (intrusion.at + ": " + intrusion.object.description);
        EXPECT_EXIT (startPluginBeside (intrusion, *intruder.getIdentity()), testing::ExitedWithCode (0), "");
    }
}
} // namespace

#endif
