#include "preferences/SettingsFileAccess.h"

#if JUCE_WINDOWS

    #include <windows.h>

namespace
{
class Handle
{
public:
    explicit Handle (HANDLE h) noexcept
        : value (h)
    {
    }

    ~Handle()
    {
        if (isValid())
            CloseHandle (value);
    }

    HANDLE get() const noexcept { return value; }
    bool isValid() const noexcept { return value != INVALID_HANDLE_VALUE; }

private:
    HANDLE value;

    JUCE_DECLARE_NON_COPYABLE (Handle)
};

bool isNotFound (DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool writeAll (HANDLE file, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto chunk = (DWORD) juce::jmin (size, (size_t) 0x40000000);
        DWORD written = 0;

        if (! WriteFile (file, data, chunk, &written, nullptr) || written == 0)
            return false;

        data += written;
        size -= written;
    }

    return true;
}
} // namespace

SettingsFileAccess::ReadResult SettingsFileAccess::readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const auto& path = file.getFullPathName();
    const auto attributes = GetFileAttributesW (path.toWideCharPointer());

    if (attributes == INVALID_FILE_ATTRIBUTES)
        return isNotFound (GetLastError()) ? ReadResult::missing : ReadResult::unreadable;

    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ReadResult::notARegularFile;

    // Sharing everything, so that the host application can go on writing; a
    // writer that shares nothing makes the file unreadable for now.
    const Handle handle (CreateFileW (path.toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));

    if (! handle.isValid())
        return isNotFound (GetLastError()) ? ReadResult::missing : ReadResult::unreadable;

    if (GetFileType (handle.get()) != FILE_TYPE_DISK)
        return ReadResult::notARegularFile;

    LARGE_INTEGER size;

    if (! GetFileSizeEx (handle.get(), &size) || size.QuadPart < 0)
        return ReadResult::unreadable;

    return readAtMost ((size_t) size.QuadPart, maxBytes, bytes, [&] (void* destination, size_t wanted) {
        DWORD got = 0;
        const auto chunk = (DWORD) juce::jmin (wanted, (size_t) 0x40000000);
        return ReadFile (handle.get(), destination, chunk, &got, nullptr) ? (int64_t) got : (int64_t) -1;
    });
}

bool SettingsFileAccess::replaceDurably (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto& targetPath = file.getFullPathName();
    const auto attributes = GetFileAttributesW (targetPath.toWideCharPointer());

    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;

    // Opened sharing nothing but deletion: another save can't open the file
    // while this one writes it, and it can still be moved or deleted through
    // its name. One that a killed save left behind is truncated and reused.
    const auto temporaryPath = temporaryPathFor (targetPath);
    const Handle temporary (CreateFileW (temporaryPath.toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));

    if (! temporary.isValid())
        return false;

    const auto replaced = writeAll (temporary.get(), static_cast<const char*> (bytes.getData()), bytes.getSize())
                          && FlushFileBuffers (temporary.get())
                          && MoveFileExW (temporaryPath.toWideCharPointer(), targetPath.toWideCharPointer(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);

    // Deleted before the handle closes, so that it can't be another save's file.
    if (! replaced)
        DeleteFileW (temporaryPath.toWideCharPointer());

    return replaced;
}

#endif
