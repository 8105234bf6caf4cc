#include "engine/SharedSection.h"

#if ! JUCE_WINDOWS

    #include <cerrno>
    #include <fcntl.h>
    #include <sys/file.h>
    #include <sys/mman.h>
    #include <sys/stat.h>
    #include <unistd.h>

// Windows discards a section when its last handle closes; POSIX objects live
// until someone unlinks them. The same lifetime is built from flock: every
// holder keeps a shared lock on its descriptor, and whoever closes checks with
// a non-blocking exclusive lock whether it was the last one, then unlinks.
// Locks die with their process, so an object whose last holder crashed is
// found with nobody holding it and is replaced by a fresh one.
//
// Creating, opening and closing are serialised across processes by an
// exclusive lock on one further object that is never unlinked; without it, a
// closer could unlink an object that an opener has just opened but not yet
// locked. A receiving application follows the same protocol.

namespace
{
constexpr mode_t ownerOnly = 0600;

juce::String objectPath (const juce::String& name)
{
    return "/" + SharedSection::getNamePrefix() + name;
}

juce::String lockObjectPath()
{
    return objectPath ("CorvantineVoiceBus.lock");
}

bool takeLock (int descriptor, int operation)
{
    for (;;)
    {
        if (flock (descriptor, operation) == 0)
            return true;

        if (errno != EINTR)
            return false;
    }
}

// Holds the cross-process lock for as long as it exists. If the lock object
// cannot be had, the caller goes on unserialised rather than not at all.
class ProtocolLock
{
public:
    ProtocolLock()
        : descriptor (shm_open (lockObjectPath().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, ownerOnly))
    {
        if (descriptor >= 0)
            takeLock (descriptor, LOCK_EX);
    }

    ~ProtocolLock()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

private:
    const int descriptor;

    JUCE_DECLARE_NON_COPYABLE (ProtocolLock)
};

int createExclusively (const char* path, size_t size)
{
    const auto descriptor = shm_open (path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly);

    if (descriptor >= 0 && ftruncate (descriptor, (off_t) size) != 0)
    {
        ::close (descriptor);
        shm_unlink (path);
        return -1;
    }

    return descriptor;
}

// Opens an existing object; when nobody holds it, its last holder died
// without closing, and it is unlinked so that the caller creates it anew.
int openHeld (const char* path, bool& abandoned)
{
    abandoned = false;
    const auto descriptor = shm_open (path, O_RDWR | O_CLOEXEC, 0);

    if (descriptor >= 0 && takeLock (descriptor, LOCK_EX | LOCK_NB))
    {
        ::close (descriptor);
        shm_unlink (path);
        abandoned = true;
        return -1;
    }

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
    const ProtocolLock lock;
    const auto path = objectPath (name);

    auto fd = createExclusively (path.toRawUTF8(), size);
    existed = fd < 0 && errno == EEXIST;

    if (existed)
    {
        bool abandoned = false;
        fd = openHeld (path.toRawUTF8(), abandoned);

        if (abandoned)
        {
            existed = false;
            fd = createExclusively (path.toRawUTF8(), size);
        }
    }

    if (fd < 0)
        return false;

    // Exclusive locks are taken only under the protocol lock, which is held
    // here, so this never waits; one held outside the protocol fails the open
    // rather than stalling it.
    if (! takeLock (fd, LOCK_SH | LOCK_NB))
    {
        ::close (fd);
        return false;
    }

    descriptor = fd;
    sectionSize = size;
    objectName = path;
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

    const ProtocolLock lock;

    // Converting the shared lock may drop it before failing; that is fine,
    // since the descriptor is closed either way.
    if (takeLock (descriptor, LOCK_EX | LOCK_NB))
        shm_unlink (objectName.toRawUTF8());

    ::close (descriptor);
    descriptor = -1;
    sectionSize = 0;
    objectName = {};
}

bool SharedSection::isOpen() const noexcept
{
    return descriptor >= 0;
}

void SharedSection::removeAuxiliaryObjects()
{
    shm_unlink (lockObjectPath().toRawUTF8());
}

#endif
