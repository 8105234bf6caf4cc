/*
 * Opens an existing voice bus section in shared memory, maps it, and reads header fields and ring
 * samples straight from the mapping. On Windows the system itself discards a named mapping with
 * its last handle; the POSIX half gets the same lifetime from a shared flock on each open section,
 * with a protocol lock around opening and closing. The accessors use the mapped address without
 * checking it, so callers must first make sure the bus is open.
 */
#include "BusReceiver.h"

#include <atomic>
#include <cstring>
#include <string>

#ifdef _WIN32
    #include <windows.h>
#else
    #include <cerrno>
    #include <fcntl.h>
    #include <sys/file.h>
    #include <sys/mman.h>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace
{
constexpr size_t ringOffset = 120;
constexpr uint32_t ringMask = 0x7FFF;
} // namespace

#ifdef _WIN32

BusReceiver::BusReceiver (int bus)
    : path (std::string ("CorvantineVoiceBus_") + (char) ('A' + bus))
{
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
void lockRetrying (int descriptor, int operation)
{
    // A signal can interrupt a blocking flock; any other error ends the loop without the lock.
    while (flock (descriptor, operation) != 0 && errno == EINTR)
    {
    }
}

// Every sender and receiver creates, opens and closes sections only while
// holding this object's exclusive lock.
class ProtocolLock
{
public:
    ProtocolLock()
        : descriptor (shm_open ("/CorvantineVoiceBus.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (descriptor >= 0)
            lockRetrying (descriptor, LOCK_EX);
    }

    ~ProtocolLock()
    {
        // Closing the descriptor also releases its flock.
        if (descriptor >= 0)
            ::close (descriptor);
    }

private:
    const int descriptor;
};
} // namespace

BusReceiver::BusReceiver (int bus)
    : path (std::string ("/CorvantineVoiceBus_") + (char) ('A' + bus))
{
    // Held until the constructor returns, so no closing holder can unlink the section between
    // shm_open and the shared lock.
    const ProtocolLock lock;
    descriptor = shm_open (path.c_str(), O_RDWR | O_CLOEXEC, 0);

    if (descriptor < 0)
        return;

    lockRetrying (descriptor, LOCK_SH);

    struct stat status;

    // Touching mapped pages beyond the object's end raises SIGBUS, so a shorter section is not
    // mapped.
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

    if (descriptor < 0)
        return;

    // Outlives the close below. The non-blocking upgrade to exclusive succeeds only when no other
    // open of the section holds its shared lock.
    const ProtocolLock lock;

    // The last holder discards the section, as Windows does.
    if (flock (descriptor, LOCK_EX | LOCK_NB) == 0)
        shm_unlink (path.c_str());

    ::close (descriptor);
}

#endif

template <typename Value>
Value BusReceiver::load (size_t offset) const
{
    Value value;
    // Acquire order keeps later reads, such as samples after the write index, from moving ahead of
    // this load.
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
    __atomic_fetch_add (reinterpret_cast<uint64_t*> (section + 32), 1, __ATOMIC_RELAXED);
}

std::vector<float> BusReceiver::readRing (uint32_t start, int count) const
{
    std::vector<float> samples ((size_t) count);

    // The mask wraps positions at 32768: start 32766 with count 4 reads slots 32766, 32767, 0 and
    // 1.
    for (int i = 0; i < count; ++i)
        std::memcpy (&samples[(size_t) i], section + ringOffset + sizeof (float) * ((start + (uint32_t) i) & ringMask), sizeof (float));

    return samples;
}
