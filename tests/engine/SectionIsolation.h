#pragma once

#include "engine/SharedSection.h"
#include "engine/VoiceBus.h"

#if ! JUCE_WINDOWS
    #include <sys/mman.h>
    #include <unistd.h>
#else
    #include <process.h>
#endif

// Test programs give every section they use a name prefix of their own, built
// from their process id, so that tests running side by side never meet each
// other's sections nor those of a real session on the same machine.
namespace SectionIsolation
{
inline int processId()
{
#if JUCE_WINDOWS
    return _getpid();
#else
    return (int) getpid();
#endif
}

inline juce::String makePrefix (const juce::String& kind)
{
    return kind + juce::String (processId()) + "_";
}

// Sets the prefix for this process; children get it on their command line.
inline void use (const juce::String& prefix)
{
    SharedSection::setNamePrefix (prefix);
}

// Removes whatever is left under the prefix: the sections of a test that
// failed half-way and the lock object.
inline void removeLeftovers()
{
#if ! JUCE_WINDOWS
    for (int bus = 0; bus < 8; ++bus)
        shm_unlink (("/" + SharedSection::getNamePrefix() + VoiceBus::getSectionName (bus)).toRawUTF8());
#endif
    SharedSection::removeAuxiliaryObjects();
}
} // namespace SectionIsolation
