/*
 * Looks at a bus section through plain Win32 calls to confirm its name, namespace and size as
 * another program would find them. Each test keeps a VoiceBus open while SystemView maps the same
 * section by name, since the section exists only while it is held. The include has to stay above
 * the platform check, because it brings in the JUCE macro; elsewhere than on Windows no tests
 * remain.
 */
#include "SectionIsolation.h"

#if JUCE_WINDOWS

    #include <gtest/gtest.h>
    #include <windows.h>

    #include <cstring>

// The bus section as any other Windows program sees it: through the system's
// own calls, independently of the section layer under test.
namespace
{
juce::String sectionName (int bus)
{
    return SharedSection::getNamePrefix() + VoiceBus::getSectionName (bus);
}

class SystemView
{
public:
    // Opens an existing mapping and never creates one, so a wrong name leaves bytes() null instead
    // of showing an empty section.
    explicit SystemView (const juce::String& name)
        : mapping (OpenFileMappingA (FILE_MAP_ALL_ACCESS, FALSE, name.toRawUTF8()))
    {
        if (mapping != nullptr)
            view = static_cast<uint8_t*> (MapViewOfFile (mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    }

    ~SystemView()
    {
        if (view != nullptr)
            UnmapViewOfFile (view);

        if (mapping != nullptr)
            CloseHandle (mapping);
    }

    uint8_t* bytes() const { return view; }

    // Needs a mapped view, so check bytes() first. The size counts whole pages, not the bytes
    // asked for at creation.
    size_t regionSize() const
    {
        MEMORY_BASIC_INFORMATION info {};
        VirtualQuery (view, &info, sizeof (info));
        return info.RegionSize;
    }

private:
    HANDLE mapping;
    uint8_t* view = nullptr;

    // A copy would unmap the view and close the handle a second time.
    JUCE_DECLARE_NON_COPYABLE (SystemView)
};
} // namespace

TEST (WindowsSection, LivesUnderItsBareNameInTheSessionsLocalNamespace)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (2));

    SystemView bare (sectionName (2));
    SystemView local ("Local\\" + sectionName (2));
    ASSERT_NE (bare.bytes(), nullptr);
    ASSERT_NE (local.bytes(), nullptr);

    const uint8_t magic[] = { 0x32, 0x42, 0x56, 0x53 };
    EXPECT_EQ (std::memcmp (bare.bytes(), magic, sizeof (magic)), 0);

    // A byte written through one name and read through the other proves that both lead to the same
    // memory, and using the last byte shows that it reaches the full bus size.
    local.bytes()[voiceBusSize - 1] = 0x5A;
    EXPECT_EQ (bare.bytes()[voiceBusSize - 1], 0x5A);
}

TEST (WindowsSection, IsCreatedWithExactlyTheBusSize)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (3));

    // A view of length 0 covers the whole section, rounded up to pages.
    SystemView whole (sectionName (3));
    ASSERT_NE (whole.bytes(), nullptr);

    SYSTEM_INFO system {};
    GetSystemInfo (&system);
    const size_t page = system.dwPageSize;
    // Rounds up to whole pages: with pages of 4096, a size of 5000 would give 9095 / 4096 = 2
    // pages, or 8192 bytes.
    EXPECT_EQ (whole.regionSize(), (voiceBusSize + page - 1) / page * page);
}

#endif
