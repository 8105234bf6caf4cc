#include "preferences/SettingsFileAccess.h"

#if ! JUCE_WINDOWS

    #include <cerrno>
    #include <climits>
    #include <fcntl.h>
    #include <sys/file.h>
    #include <sys/stat.h>
    #include <unistd.h>

namespace
{
// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int maxLinksFollowed = 40;

class Descriptor
{
public:
    explicit Descriptor (int d) noexcept
        : value (d)
    {
    }

    ~Descriptor()
    {
        if (value >= 0)
            ::close (value);
    }

    int get() const noexcept { return value; }
    bool isValid() const noexcept { return value >= 0; }

private:
    int value;

    JUCE_DECLARE_NON_COPYABLE (Descriptor)
};

template <typename Call>
auto retryOnInterrupt (Call call)
{
    for (;;)
    {
        const auto result = call();

        if (result >= 0 || errno != EINTR)
            return result;
    }
}

bool writeAll (int descriptor, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = retryOnInterrupt ([&] { return ::write (descriptor, data, size); });

        if (written <= 0)
            return false;

        data += written;
        size -= (size_t) written;
    }

    return true;
}

// The folder part of a path, as text: juce::File would resolve "..", which
// the system resolves differently after a folder that is itself a link.
juce::String folderOf (const juce::String& path)
{
    return path.upToLastOccurrenceOf ("/", false, false);
}

// The path that a chain of symbolic links ends at, each relative link taken
// from its own folder. Empty when the chain is too long or a link can't be read.
juce::String finalTargetOf (juce::String path)
{
    for (int followed = 0; followed <= maxLinksFollowed; ++followed)
    {
        struct stat info;

        if (lstat (path.toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return path;

        char target[PATH_MAX];
        const auto length = readlink (path.toRawUTF8(), target, sizeof (target));

        if (length <= 0 || (size_t) length >= sizeof (target))
            return {};

        const auto linkText = juce::String::fromUTF8 (target, (int) length);
        path = linkText.startsWithChar ('/') ? linkText : folderOf (path) + "/" + linkText;
    }

    return {};
}

bool isRegularFileOrNothing (const juce::String& path)
{
    struct stat info;

    if (lstat (path.toRawUTF8(), &info) != 0)
        return errno == ENOENT;

    return S_ISREG (info.st_mode);
}

bool isSameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the temporary file and takes it over: an exclusive lock shows that no
// other process is writing it, and the path must still name the locked file,
// which a save that has just finished would have renamed away. Whatever a
// killed save left in it is then discarded. The lock lasts until the
// descriptor is closed, after the rename.
int openTemporaryFile (const juce::String& path)
{
    return retryOnInterrupt ([&] { return ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666); });
}

bool takeOver (const Descriptor& temporary, const juce::String& path)
{
    struct stat opened, named;

    return temporary.isValid()
           && flock (temporary.get(), LOCK_EX | LOCK_NB) == 0
           && fstat (temporary.get(), &opened) == 0
           && lstat (path.toRawUTF8(), &named) == 0
           && S_ISREG (opened.st_mode)
           && isSameFile (opened, named)
           && ftruncate (temporary.get(), 0) == 0;
}

// Makes the rename itself durable; the new bytes are already on the disk, so
// a failure here changes nothing the caller could act on.
void syncFolder (const juce::String& folder)
{
    const Descriptor descriptor (::open (folder.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));

    if (descriptor.isValid())
        fsync (descriptor.get());
}
} // namespace

SettingsFileAccess::ReadResult SettingsFileAccess::readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat info;

    // Only a regular file is opened at all: opening a device can do things.
    if (stat (path, &info) != 0)
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::missing : ReadResult::unreadable;

    if (! S_ISREG (info.st_mode))
        return ReadResult::notARegularFile;

    // Not blocking, and checked again once open, in case a pipe has taken
    // the file's place meanwhile: opening one would wait for a writer.
    const Descriptor descriptor (retryOnInterrupt ([&] { return ::open (path, O_RDONLY | O_CLOEXEC | O_NONBLOCK); }));

    if (! descriptor.isValid())
        return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::missing : ReadResult::unreadable;

    if (fstat (descriptor.get(), &info) != 0)
        return ReadResult::unreadable;

    if (! S_ISREG (info.st_mode))
        return ReadResult::notARegularFile;

    if (info.st_size < 0)
        return ReadResult::unreadable;

    return readAtMost ((size_t) info.st_size, maxBytes, bytes, [&] (void* destination, size_t wanted) {
        return (int64_t) retryOnInterrupt ([&] { return ::read (descriptor.get(), destination, wanted); });
    });
}

bool SettingsFileAccess::replaceDurably (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto targetPath = finalTargetOf (file.getFullPathName());

    if (targetPath.isEmpty() || ! isRegularFileOrNothing (targetPath))
        return false;

    const auto temporaryPath = temporaryPathFor (targetPath);
    const Descriptor temporary (openTemporaryFile (temporaryPath));

    if (! takeOver (temporary, temporaryPath))
        return false;

    // fsync reports every write error that a close could still report, and
    // the rename happens while the lock is held, so no other save can have
    // truncated the file in between.
    const auto replaced = writeAll (temporary.get(), static_cast<const char*> (bytes.getData()), bytes.getSize())
                          && fsync (temporary.get()) == 0
                          && ::rename (temporaryPath.toRawUTF8(), targetPath.toRawUTF8()) == 0;

    if (! replaced)
        ::unlink (temporaryPath.toRawUTF8());
    else
        syncFolder (folderOf (targetPath));

    return replaced;
}

#endif
