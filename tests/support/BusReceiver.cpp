/*
 * Attaches to a voice bus section in shared memory and reads its fields and samples at fixed
 * offsets. On the POSIX side the constructor picks a folder, takes the protocol lock, opens the
 * section, locks it as shared and maps it; a failure at any step leaves the section null. The
 * accessors do not test for that, so callers must check isOpen first. The destructor detaches, and
 * on POSIX the last holder also removes the name.
 */
#include "BusReceiver.h"

#include <atomic>
#include <cstring>
#include <string>

#ifdef _WIN32
    #include <windows.h>
#else
    #include <chrono>
    #include <cstdlib>
    #include <fcntl.h>
    #include <sys/file.h>
    #include <sys/mman.h>
    #include <sys/stat.h>
    #include <thread>
    #include <unistd.h>
#endif

namespace
{
// The ring follows the header fields and fills the rest of the section: 120 + 32768 floats of 4
// bytes = 131192, which is sectionSize.
constexpr size_t ringOffset = 120;
constexpr uint32_t ringMask = 0x7FFF;
} // namespace

#ifdef _WIN32

BusReceiver::BusReceiver (int bus)
    : path (std::string ("CorvantineVoiceBus_") + (char) ('A' + bus))
{
    // Opens an existing mapping only, so the result is null when nobody has created the bus.
    mapping = OpenFileMappingA (FILE_MAP_ALL_ACCESS, FALSE, path.c_str());

    if (mapping != nullptr)
        section = static_cast<unsigned char*> (MapViewOfFile (mapping, FILE_MAP_ALL_ACCESS, 0, 0, sectionSize));
}

BusReceiver::~BusReceiver()
{
    if (section != nullptr)
        UnmapViewOfFile (section);

    if (mapping != nullptr)
        CloseHandle (mapping);
}

#else

namespace
{
// Checks the open descriptor rather than the path, so the answer concerns the object actually
// opened. A folder must be exactly 0700, special bits included; a file may grant nothing to group
// or others, so 0600 passes and 0640 does not.
bool isOwnedAndClosed (int descriptor, bool folder)
{
    struct stat status;

    if (fstat (descriptor, &status) != 0 || status.st_uid != geteuid())
        return false;

    return folder ? S_ISDIR (status.st_mode) && (status.st_mode & 07777) == 0700
                  : S_ISREG (status.st_mode) && (status.st_mode & 077) == 0;
}

// The user's runtime folder when it is the user's own 0700 folder; otherwise
// /dev/shm, where the names carry the user id.
int openObjectFolder (bool& perUserNames)
{
    const char* runtime = std::getenv ("XDG_RUNTIME_DIR");
    perUserNames = true;

    // An unset, empty or relative path goes straight to the fallback.
    if (runtime != nullptr && runtime[0] == '/')
    {
        const auto folder = ::open (runtime, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

        if (folder >= 0 && isOwnedAndClosed (folder, true))
        {
            perUserNames = false;
            return folder;
        }

        if (folder >= 0)
            ::close (folder);
    }

    return ::open ("/dev/shm", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::string nameIn (bool perUserNames, const std::string& rest)
{
    // Bus 0 of user 1000 is CorvantineVoiceBus_1000_A in /dev/shm and CorvantineVoiceBus_A in the
    // runtime folder.
    return "CorvantineVoiceBus" + (perUserNames ? "_" + std::to_string (geteuid()) : std::string()) + rest;
}

int openOwn (int folder, const std::string& name, int flags)
{
    const auto descriptor = openat (folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | flags, 0600);

    if (descriptor >= 0 && ! isOwnedAndClosed (descriptor, false))
    {
        ::close (descriptor);
        return -1;
    }

    return descriptor;
}

// Every sender and receiver creates, opens and closes sections only while
// holding this object's exclusive lock, tried for a quarter of a second.
class ProtocolLock
{
public:
    ProtocolLock (int folder, bool perUserNames)
        : descriptor (openOwn (folder, nameIn (perUserNames, ".lock"), O_CREAT))
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (250);

        while (descriptor >= 0 && ! held && std::chrono::steady_clock::now() < deadline)
        {
            // A non-blocking attempt every 5 ms keeps the wait bounded, which a blocking flock
            // would not.
            held = flock (descriptor, LOCK_EX | LOCK_NB) == 0;

            if (! held)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    ~ProtocolLock()
    {
        // Closing the descriptor also releases the lock.
        if (descriptor >= 0)
            ::close (descriptor);
    }

    bool isHeld() const noexcept { return held; }

private:
    const int descriptor;
    bool held = false;
};
} // namespace

// Initialisation follows the declaration order in the class: openObjectFolder sets perUserNames,
// which nameIn then reads for the path. Moving those members would build the wrong name.
BusReceiver::BusReceiver (int bus)
    : folder (openObjectFolder (perUserNames))
    , path (nameIn (perUserNames, std::string ("_") + (char) ('A' + bus)))
{
    if (folder < 0)
        return;

    const ProtocolLock lock (folder, perUserNames);

    if (! lock.isHeld())
        return;

    descriptor = openOwn (folder, path, 0);

    // This shared lock marks the reader as a holder and lasts as long as the descriptor stays
    // open.
    if (descriptor < 0 || flock (descriptor, LOCK_SH | LOCK_NB) != 0)
        return;

    struct stat status;

    // Touching mapped pages beyond the end of a shorter file would raise SIGBUS.
    if (fstat (descriptor, &status) != 0 || status.st_size < (off_t) sectionSize)
        return;

    auto* address = mmap (nullptr, sectionSize, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);

    if (address != MAP_FAILED)
        section = static_cast<unsigned char*> (address);
}

BusReceiver::~BusReceiver()
{
    if (section != nullptr)
        munmap (section, sectionSize);

    if (descriptor >= 0)
    {
        // With the protocol lock held, nobody can join between the test for other holders and the
        // unlink. The exclusive lock is granted only when no other shared lock remains; otherwise
        // the name stays.
        const ProtocolLock lock (folder, perUserNames);

        // The last holder discards the section, as Windows does.
        if (lock.isHeld() && flock (descriptor, LOCK_EX | LOCK_NB) == 0)
            unlinkat (folder, path.c_str(), 0);

        ::close (descriptor);
    }

    // Closed last, because the lock and the unlink above both work relative to this folder.
    if (folder >= 0)
        ::close (folder);
}

#endif

// Acquire order keeps later reads, such as those of the ring, from moving ahead of this load.
// Offsets must be multiples of the value's size.
template <typename Value>
Value BusReceiver::load (size_t offset) const
{
    Value value;
    __atomic_load (reinterpret_cast<const Value*> (section + offset), &value, __ATOMIC_ACQUIRE);
    return value;
}

uint32_t BusReceiver::magic() const { return load<uint32_t> (0); }
uint32_t BusReceiver::writeIndex() const { return load<uint32_t> (4); }
double BusReceiver::sampleRate() const { return load<double> (16); }
uint64_t BusReceiver::blockCounter() const { return load<uint64_t> (24); }
uint64_t BusReceiver::writerId() const { return load<uint64_t> (40); }

void BusReceiver::beat()
{
    // Atomic so that simultaneous beats are not lost; relaxed because no other data is ordered by
    // this counter.
    __atomic_fetch_add (reinterpret_cast<uint64_t*> (section + 32), 1, __ATOMIC_RELAXED);
}

// From start 0x7FFE, four samples come from positions 32766, 32767, 0 and 1. A 32-bit overflow of
// the sum is harmless, as 2^32 is a multiple of the ring length.
std::vector<float> BusReceiver::readRing (uint32_t start, int count) const
{
    std::vector<float> samples ((size_t) count);

    for (int i = 0; i < count; ++i)
        std::memcpy (&samples[(size_t) i], section + ringOffset + sizeof (float) * ((start + (uint32_t) i) & ringMask), sizeof (float));

    return samples;
}
