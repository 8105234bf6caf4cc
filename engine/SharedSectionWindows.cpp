#include "engine/SharedSection.h"

#if JUCE_WINDOWS

    #include <windows.h>

// A section backed by the paging file, in the log-on's local namespace. The
// system itself discards it when the last handle in any process closes.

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

    return MapViewOfFile (mapping, FILE_MAP_ALL_ACCESS, 0, 0, sectionSize);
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

bool SharedSection::isOpen() const noexcept
{
    return mapping != nullptr;
}

#endif
