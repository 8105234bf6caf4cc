#pragma once

#include <juce_core/juce_core.h>

// A named block of memory shared with other processes of the same user: the
// platform layer beneath VoiceBus. On Windows it is a section backed by the
// paging file, in the namespace of the user's log-on. On Linux it is a file
// in the user's own runtime folder ($XDG_RUNTIME_DIR), or a per-user object in
// /dev/shm where there is no such folder; it follows the same lifetime: it
// lives while any process holds it open and is discarded when the last holder
// lets go, so the next opener creates it afresh. Objects that belong to
// another user, or that others may open, are never used.
class SharedSection
{
public:
    SharedSection() = default;
    ~SharedSection();

    // Creates the section with size bytes, or opens it when it exists
    // already; existed tells which. False when it can be neither; it never
    // waits on another process for longer than a fraction of a second.
    bool createOrOpen (const juce::String& name, size_t size, bool& existed);

    // Maps the whole section for reading and writing; nullptr on failure, also
    // when an existing section is smaller than the size asked for. Every page
    // is mapped in here, on the calling thread, so that the audio thread's
    // first write to a fresh mapping takes no page fault.
    void* map();
    void unmap (void* address);

    // Releases the section; it is discarded when this was its last holder.
    void close();

    // For tests only, empty in the product: every name passes through this
    // prefix. Test processes set it once, so that they never meet a real
    // session's objects nor each other's where a name is shared machine-wide
    // (a Wine prefix's namespace, the per-user names in /dev/shm).
    static void setNamePrefix (const juce::String& prefix);
    static juce::String getNamePrefix();

private:
    size_t sectionSize = 0;
#if JUCE_WINDOWS
    void* mapping = nullptr;
#else
    int descriptor = -1;
    int folder = -1;
    juce::String objectName, lockName;
#endif

    JUCE_DECLARE_NON_COPYABLE (SharedSection)
};
