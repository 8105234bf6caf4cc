#include "engine/SharedSection.h"

#if ! JUCE_WINDOWS

    #include <cerrno>
    #include <chrono>
    #include <cstdlib>
    #include <fcntl.h>
    #include <sys/file.h>
    #include <sys/mman.h>
    #include <sys/stat.h>
    #include <thread>
    #include <unistd.h>

// Where: Windows gives every log-on a namespace of its own. Here the same
// promise comes from the user's runtime folder ($XDG_RUNTIME_DIR, where the
// desktop's own IPC lives), which nobody else can enter; it is used only when
// it is an absolute path to a folder of this user with mode 0700. Without
// one, the objects are in /dev/shm, which every user shares, under names with
// this user's id in them. Wherever they are, an object that is not a regular
// file of this user, closed to everyone else, is refused: another user may
// have put it there to read the stream or to pull it away under our feet.
//
// Lifetime: Windows discards a section when its last handle closes; files live
// until someone unlinks them. The same lifetime is built from flock: every
// holder keeps a shared lock on its descriptor, and whoever closes checks with
// a non-blocking exclusive lock whether it was the last one, then unlinks.
// Locks die with their process, so an object whose last holder crashed is
// found with nobody holding it and is replaced by a fresh one.
//
// Creating, opening and closing are serialised across processes by an
// exclusive lock on one further object that is never unlinked; without it, a
// closer could unlink an object that an opener has just opened but not yet
// locked. Nothing waits for another process for long: the lock is tried for a
// bounded time, and a holder that keeps it longer (a receiver that hangs)
// makes an open fail rather than hang the host. A receiving application
// follows the same protocol.

namespace
{
constexpr mode_t ownerOnly = 0600;
constexpr auto familyName = "CorvantineVoiceBus";
constexpr auto protocolLockWait = std::chrono::milliseconds (250);
constexpr auto protocolLockRetryPause = std::chrono::milliseconds (5);

// O_NONBLOCK so that a FIFO at one of the names cannot stall the open either.
constexpr int objectFlags = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

bool isOwnPrivateFolder (int folder)
{
    struct stat status;
    return fstat (folder, &status) == 0 && S_ISDIR (status.st_mode) && status.st_uid == geteuid()
           && (status.st_mode & 07777) == 0700;
}

bool isOwnPrivateFile (int descriptor)
{
    struct stat status;
    return fstat (descriptor, &status) == 0 && S_ISREG (status.st_mode) && status.st_uid == geteuid()
           && (status.st_mode & 077) == 0;
}

// The user's runtime folder, or -1 when it is unset or not the user's own.
int openRuntimeFolder()
{
    const auto* path = std::getenv ("XDG_RUNTIME_DIR");

    if (path == nullptr || path[0] != '/')
        return -1;

    const auto folder = ::open (path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

    if (folder >= 0 && ! isOwnPrivateFolder (folder))
    {
        ::close (folder);
        return -1;
    }

    return folder;
}

// The folder that holds this user's objects, and the names they have there.
struct ObjectPlace
{
    static ObjectPlace find()
    {
        const auto runtimeFolder = openRuntimeFolder();

        if (runtimeFolder >= 0)
            return { runtimeFolder, false };

        return { ::open ("/dev/shm", O_RDONLY | O_DIRECTORY | O_CLOEXEC), true };
    }

    juce::String nameOf (const juce::String& name) const
    {
        const auto userFamilyName = familyName + juce::String ("_") + juce::String ((unsigned int) geteuid());
        const auto ownName = inSharedFolder ? name.replaceFirstOccurrenceOf (familyName, userFamilyName) : name;
        return SharedSection::getNamePrefix() + ownName;
    }

    int folder;
    bool inSharedFolder;
};

bool tryLock (int descriptor, int operation)
{
    for (;;)
    {
        if (flock (descriptor, operation | LOCK_NB) == 0)
            return true;

        if (errno != EINTR)
            return false;
    }
}

// Opens an object of this user that may already exist; -1 for anything else.
int openOwn (int folder, const juce::String& name, int flags)
{
    const auto descriptor = openat (folder, name.toRawUTF8(), O_RDWR | objectFlags | flags, ownerOnly);

    if (descriptor >= 0 && ! isOwnPrivateFile (descriptor))
    {
        ::close (descriptor);
        return -1;
    }

    return descriptor;
}

// Holds the cross-process lock for as long as it exists, if it could be had
// within the bound.
class ProtocolLock
{
public:
    ProtocolLock (int folder, const juce::String& name)
        : descriptor (openOwn (folder, name, O_CREAT))
        , held (descriptor >= 0 && lockWithinBound())
    {
    }

    ~ProtocolLock()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    bool isHeld() const noexcept { return held; }

private:
    bool lockWithinBound() const
    {
        const auto deadline = std::chrono::steady_clock::now() + protocolLockWait;

        while (! tryLock (descriptor, LOCK_EX))
        {
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
                return false;

            std::this_thread::sleep_for (protocolLockRetryPause);
        }

        return true;
    }

    const int descriptor;
    const bool held;

    JUCE_DECLARE_NON_COPYABLE (ProtocolLock)
};

// A new object with all its pages reserved, so that touching them later can
// never fail for want of room; -1 when it exists already (alreadyExists) or
// cannot be made, in which case nothing of it is left.
int createExclusively (int folder, const juce::String& name, size_t size, bool& alreadyExists)
{
    const auto descriptor = openOwn (folder, name, O_CREAT | O_EXCL);
    alreadyExists = descriptor < 0 && errno == EEXIST;

    if (descriptor >= 0 && posix_fallocate (descriptor, 0, (off_t) size) != 0)
    {
        ::close (descriptor);
        unlinkat (folder, name.toRawUTF8(), 0);
        return -1;
    }

    return descriptor;
}

// Opens an existing object; when nobody holds it, its last holder died
// without closing, and it is unlinked so that the caller creates it anew.
int openHeld (int folder, const juce::String& name, bool& abandoned)
{
    abandoned = false;
    const auto descriptor = openOwn (folder, name, 0);

    if (descriptor >= 0 && tryLock (descriptor, LOCK_EX))
    {
        ::close (descriptor);
        unlinkat (folder, name.toRawUTF8(), 0);
        abandoned = true;
        return -1;
    }

    return descriptor;
}

int createOrOpenHeld (int folder, const juce::String& name, size_t size, bool& existed)
{
    auto descriptor = createExclusively (folder, name, size, existed);

    if (! existed)
        return descriptor;

    bool abandoned = false;
    descriptor = openHeld (folder, name, abandoned);

    if (abandoned)
        descriptor = createExclusively (folder, name, size, existed);

    return descriptor;
}

bool isAtLeast (int descriptor, size_t size)
{
    struct stat status;
    return fstat (descriptor, &status) == 0 && status.st_size >= (off_t) size;
}
} // namespace

bool SharedSection::createOrOpen (const juce::String& name, size_t size, bool& existed)
{
    close();
    existed = false;
    const auto place = ObjectPlace::find();

    if (place.folder < 0)
        return false;

    const auto sectionName = place.nameOf (name);
    const auto protocolLockName = place.nameOf (familyName + juce::String (".lock"));
    auto fd = -1;

    {
        const ProtocolLock lock (place.folder, protocolLockName);

        if (lock.isHeld())
        {
            fd = createOrOpenHeld (place.folder, sectionName, size, existed);

            // Exclusive locks are taken only under the protocol lock, which is
            // held here, so this never waits; one held outside the protocol
            // fails the open rather than stalling it.
            if (fd >= 0 && ! tryLock (fd, LOCK_SH))
            {
                ::close (fd);
                fd = -1;
            }
        }
    }

    if (fd < 0)
    {
        ::close (place.folder);
        return false;
    }

    descriptor = fd;
    folder = place.folder;
    sectionSize = size;
    objectName = sectionName;
    lockName = protocolLockName;
    return true;
}

void* SharedSection::map()
{
    // Mapping past the end of a smaller object would turn the first write
    // there into SIGBUS on the audio thread; refused like MapViewOfFile does.
    if (descriptor < 0 || ! isAtLeast (descriptor, sectionSize))
        return nullptr;

    auto* address = mmap (nullptr, sectionSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, descriptor, 0);
    return address == MAP_FAILED ? nullptr : address;
}

void SharedSection::unmap (void* address)
{
    if (address != nullptr)
        munmap (address, sectionSize);
}

void SharedSection::close()
{
    if (descriptor < 0)
        return;

    {
        // Without the protocol lock the object is left as it is: while it
        // exists unheld, the next opener replaces it.
        const ProtocolLock lock (folder, lockName);

        // Converting the shared lock may drop it before failing; that is fine,
        // since the descriptor is closed either way.
        if (lock.isHeld() && tryLock (descriptor, LOCK_EX))
            unlinkat (folder, objectName.toRawUTF8(), 0);
    }

    ::close (descriptor);
    ::close (folder);
    descriptor = -1;
    folder = -1;
    sectionSize = 0;
    objectName = {};
    lockName = {};
}

#endif
