#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS

    #include <cstring>
    #include <fcntl.h>
    #include <string>
    #include <sys/file.h>
    #include <sys/stat.h>
    #include <unistd.h>

// Something other than a bus section that sits at a bus object's name: what
// another user, a stale tool or an attacker may have left there. It is made
// with plain system calls only, so that a freshly forked child that has just
// taken on another user's identity can plant it.
struct PlantedObject
{
    enum class Kind
    {
        file,
        fifo,
        folder,
        symlink
    };

    const char* description;
    Kind kind;
    mode_t mode;
    off_t size = 0;
    int lock = 0; // LOCK_SH or LOCK_EX, held by the planting process while it lives

    static constexpr unsigned char filling = 0x5a;

    // Returns the descriptor that holds the lock (or any descriptor kept
    // open), -1 when there is none, -2 on failure.
    int plant (const char* path, const char* symlinkTarget) const
    {
        switch (kind)
        {
            case Kind::file:
            {
                const auto descriptor = ::open (path, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);

                if (descriptor < 0 || fchmod (descriptor, mode) != 0 || ! fill (descriptor))
                    return -2;

                return holdLock (descriptor);
            }

            case Kind::fifo:
                if (mkfifo (path, 0600) != 0 || chmod (path, mode) != 0)
                    return -2;

                return lock == 0 ? -1 : holdLock (::open (path, O_RDWR | O_NONBLOCK | O_CLOEXEC));

            case Kind::folder:
                return mkdir (path, 0700) == 0 && chmod (path, mode) == 0 ? -1 : -2;

            case Kind::symlink:
                return symlink (symlinkTarget, path) == 0 ? -1 : -2;
        }

        return -2;
    }

private:
    bool fill (int descriptor) const
    {
        unsigned char block[4096];
        std::memset (block, filling, sizeof (block));

        for (off_t written = 0; written < size;)
        {
            const auto count = (size_t) juce::jmin ((off_t) sizeof (block), size - written);

            if (write (descriptor, block, count) != (ssize_t) count)
                return false;

            written += (off_t) count;
        }

        return true;
    }

    int holdLock (int descriptor) const
    {
        if (descriptor < 0 || (lock != 0 && flock (descriptor, lock | LOCK_NB) != 0))
            return -2;

        return descriptor;
    }
};

// What is at a path, to tell whether anybody changed it: its own type, owner,
// mode and size, without following a link, and a regular file's bytes.
struct PathState
{
    static PathState of (const juce::File& file)
    {
        PathState state;
        struct stat status;

        if (lstat (file.getFullPathName().toRawUTF8(), &status) != 0)
            return state;

        state.mode = status.st_mode;
        state.owner = status.st_uid;
        state.size = status.st_size;

        if (S_ISREG (status.st_mode))
        {
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            state.bytes.assign (static_cast<const char*> (bytes.getData()), bytes.getSize());
        }

        return state;
    }

    bool exists() const { return mode != 0; }

    bool operator== (const PathState& other) const
    {
        return mode == other.mode && owner == other.owner && size == other.size && bytes == other.bytes;
    }

    mode_t mode = 0;
    uid_t owner = 0;
    off_t size = 0;
    std::string bytes;
};

#endif
