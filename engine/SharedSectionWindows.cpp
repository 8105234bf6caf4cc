#include "engine/SharedSection.h"

#if JUCE_WINDOWS

    #include <windows.h>

// A section backed by the paging file, in the log-on's local namespace. The
// system itself discards it when the last handle in any process closes.

namespace
{
// Reading one byte of each page maps the page into this view, read and write,
// so that the audio thread's first block takes no page faults. The bytes are
// only read: other processes may be writing the section meanwhile.
void touchEveryPage (const void* address, size_t size)
{
    SYSTEM_INFO system;
    GetSystemInfo (&system);
    const auto* bytes = static_cast<const volatile char*> (address);

    for (size_t offset = 0; offset < size; offset += system.dwPageSize)
        (void) bytes[offset];
}
} // namespace

bool SharedSection::createOrOpen (const juce::String& name, size_t size, bool& existed)
{
    close();
    const auto fullName = getNamePrefix() + name;

    mapping = CreateFileMappingA (INVALID_HANDLE_VALUE,
                                  nullptr,
                                  PAGE_READWRITE,
                                  0,
                                  (DWORD) size,
                                  fullName.toRawUTF8());
    existed = GetLastError() == ERROR_ALREADY_EXISTS;

    if (mapping == nullptr)
        return false;

    sectionSize = size;
    return true;
}

void* SharedSection::map()
{
    if (mapping == nullptr)
        return nullptr;

    auto* address = MapViewOfFile (mapping, FILE_MAP_ALL_ACCESS, 0, 0, sectionSize);

    if (address != nullptr)
        touchEveryPage (address, sectionSize);

    return address;
}

void SharedSection::unmap (void* address)
{
    if (address != nullptr)
        UnmapViewOfFile (address);
}

void SharedSection::close()
{
    if (mapping != nullptr)
        CloseHandle (mapping);

    mapping = nullptr;
    sectionSize = 0;
}

#endif
