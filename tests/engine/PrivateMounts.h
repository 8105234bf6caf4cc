#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS

    #include <sched.h>
    #include <sys/mount.h>
    #include <sys/wait.h>
    #include <unistd.h>

// Mounts that nobody outside one process sees: a private mount namespace, in
// which a test puts a small filesystem of its own, or an empty /dev/shm in
// place of the machine's. Only for a process of its own (a death test's
// child); it needs root.
namespace PrivateMounts
{
inline bool enter()
{
    return unshare (CLONE_NEWNS) == 0 && mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

inline bool mountMemoryFilesystem (const char* path, const char* options)
{
    return mount ("tmpfs", path, "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
}

// An empty /dev/shm as the machine has it, with the sticky bit.
inline bool enterWithOwnSharedMemory()
{
    return enter() && mountMemoryFilesystem ("/dev/shm", "mode=1777,size=4m");
}

// Whether this machine lets the tests do it, tried in a child process.
inline bool areAvailable()
{
    if (geteuid() != 0)
        return false;

    const auto child = fork();

    if (child == 0)
        _exit (enterWithOwnSharedMemory() ? 0 : 1);

    int status = 0;
    return child > 0 && waitpid (child, &status, 0) == child && WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
} // namespace PrivateMounts

#endif
