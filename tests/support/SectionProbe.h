#pragma once

#include "SectionIsolation.h"

#include <cstring>
#include <vector>

#if JUCE_WINDOWS
    #include <windows.h>
#endif

// Another holder of a bus section, as a second sender or the receiving
// application would be: it sees the section's bytes independently of the
// connection under test and keeps the section alive while it is open.
class SectionProbe
{
public:
    explicit SectionProbe (int bus, size_t size = voiceBusSize)
    {
        if (section.createOrOpen (VoiceBus::getSectionName (bus), size, existedBefore))
            address = static_cast<uint8_t*> (section.map());
    }

    ~SectionProbe()
    {
        section.unmap (address);
    }

    bool isMapped() const { return address != nullptr; }
    bool existed() const { return existedBefore; }
    VoiceBusHeader& header() { return *reinterpret_cast<VoiceBusHeader*> (address); }
    uint8_t* bytes() { return address; }

    std::vector<uint8_t> snapshot() const { return { address, address + voiceBusSize }; }

    void fill (uint8_t value) { std::memset (address, value, voiceBusSize); }

    void setMagic (uint32_t magic) { header().magic.store (magic); }

    // Whether a section of that bus's name exists at all, without opening it
    // in a way that would keep it alive.
    static bool exists (int bus)
    {
#if JUCE_WINDOWS
        const auto name = SharedSection::getNamePrefix() + VoiceBus::getSectionName (bus);
        auto* handle = OpenFileMappingA (FILE_MAP_READ, FALSE, name.toRawUTF8());

        if (handle != nullptr)
            CloseHandle (handle);

        return handle != nullptr;
#else
        return SectionIsolation::runtimeObject (VoiceBus::getSectionName (bus)).exists();
#endif
    }

private:
    SharedSection section;
    bool existedBefore = false;
    uint8_t* address = nullptr;
};
