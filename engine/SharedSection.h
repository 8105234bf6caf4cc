#pragma once

#include <juce_core/juce_core.h>

// A named block of memory shared with other processes of the same user: the
// platform layer beneath VoiceBus. On Windows it is a section backed by the
// paging file; elsewhere a POSIX shared memory object that follows the same
// lifetime: it lives while any process holds it open and is discarded when
// the last holder lets go, so the next opener creates it afresh.
class SharedSection
{
public:
    SharedSection() = default;
    ~SharedSection();

    // Creates the section with size bytes, or opens it when it exists
    // already; existed tells which. False when it can be neither.
    bool createOrOpen (const juce::String& name, size_t size, bool& existed);

    // Maps the whole section for reading and writing; nullptr on failure, also
    // when an existing section is smaller than the size asked for. Every page
    // is mapped in here, on the calling thread, so that the audio thread's
    // first write to a fresh mapping takes no page fault.
    void* map();
    void unmap (void* address);

    // Releases the section; it is discarded when this was its last holder.
    void close();

    bool isOpen() const noexcept;

    // Every name passes through this prefix, empty in the product. Tests set
    // it once per process so that they never meet a real session's sections
    // nor each other's.
    static void setNamePrefix (const juce::String& prefix);
    static juce::String getNamePrefix();

    // Removes what this platform keeps beside the sections under the current
    // prefix (the POSIX lock object); for tests that leave nothing behind.
    static void removeAuxiliaryObjects();

private:
    size_t sectionSize = 0;
#if JUCE_WINDOWS
    void* mapping = nullptr;
#else
    int descriptor = -1;
    juce::String objectName;
#endif

    JUCE_DECLARE_NON_COPYABLE (SharedSection)
};
