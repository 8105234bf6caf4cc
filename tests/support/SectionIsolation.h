#pragma once

#include "engine/SharedSection.h"
#include "engine/VoiceBus.h"

#if ! JUCE_WINDOWS
    #include "PrivateRuntimeFolder.h"

    #include <unistd.h>
#else
    #include <process.h>
#endif

// Test programs keep their sections apart from a real session's and from each
// other's. On Linux every test process has a runtime folder of its own
// (PrivateRuntimeFolder), and the per-user names in /dev/shm, which a test
// reaches when it takes that folder away, carry a name prefix of the
// process's own, built from its process id. On Windows the prefix alone
// does it.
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

// Joins the sections of a test process that started this one: the runtime
// folder comes with the environment, the prefix on the command line.
inline void use (const juce::String& prefix)
{
    SharedSection::setNamePrefix (prefix);
}

// Gives this test process a place of its own.
inline void begin (const juce::String& kind)
{
#if ! JUCE_WINDOWS
    PrivateRuntimeFolder::use();
#endif
    use (makePrefix (kind));
}

#if ! JUCE_WINDOWS
// Where an object of the bus family is for this process, as a receiver finds
// it: in the runtime folder under its own name, or in /dev/shm under the name
// with the user id after the family's name.
inline juce::File runtimeObject (const juce::String& name)
{
    return juce::File (PrivateRuntimeFolder::use().getPath()).getChildFile (SharedSection::getNamePrefix() + name);
}

inline juce::File sharedMemoryObject (const juce::String& name)
{
    const auto userName = name.replaceFirstOccurrenceOf ("CorvantineVoiceBus", "CorvantineVoiceBus_" + juce::String ((unsigned int) geteuid()));
    return juce::File ("/dev/shm").getChildFile (SharedSection::getNamePrefix() + userName);
}

inline juce::StringArray familyNames()
{
    juce::StringArray names { "CorvantineVoiceBus.lock" };

    for (int bus = 0; bus <= VoiceBus::lastBus; ++bus)
        names.add (VoiceBus::getSectionName (bus));

    return names;
}
#endif

// At the end of a test process: removes whatever is left, the sections of a
// test that failed half-way and the lock object.
inline void removeLeftovers()
{
#if ! JUCE_WINDOWS
    PrivateRuntimeFolder::use().remove();

    for (const auto& name : familyNames())
        unlink (sharedMemoryObject (name).getFullPathName().toRawUTF8());
#endif
}
} // namespace SectionIsolation
