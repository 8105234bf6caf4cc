#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>

// The shared settings are read from, and may be written to, the user's
// application-data folder, which JUCE finds below $HOME on Linux. While one of
// these exists, $HOME is a fresh temporary folder of its own, so that the real
// settings file is never read or rewritten; afterwards $HOME is what it was
// and the folder is gone. A test fixture holds one for each test; a process
// that makes the process-wide settings holds one for its whole run
// (useTemporarySettingsHome).
class TemporarySettingsHome
{
public:
    TemporarySettingsHome()
    {
        if (const auto* previous = std::getenv ("HOME"))
            previousHome = previous;

        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporarySettingsHome()
    {
        if (previousHome.has_value())
            setenv ("HOME", previousHome->toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    TemporarySettingsHome (const TemporarySettingsHome&) = delete;
    TemporarySettingsHome& operator= (const TemporarySettingsHome&) = delete;

    const juce::File& getFolder() const { return folder; }
    juce::File getFamilyFolder() const { return folder.getChildFile (".config/Corvantine"); }
    juce::File getSettingsFile() const { return getFamilyFolder().getChildFile ("settings.json"); }

    bool writeSettingsFile (const juce::String& text) const
    {
        getFamilyFolder().createDirectory();
        return getSettingsFile().replaceWithText (text);
    }

    bool writeSettingsBytes (const juce::MemoryBlock& bytes) const
    {
        getFamilyFolder().createDirectory();
        return getSettingsFile().replaceWithData (bytes.getData(), bytes.getSize());
    }

private:
    std::optional<juce::String> previousHome;

    // A name of its own: test processes run side by side, and two of them
    // looking for the same "nonexistent" name at once could share it.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("corvantine-home-" + juce::Uuid().toString());
};

// The temporary home of the whole process, made by the first call before
// anything creates the process-wide settings; it goes when the process ends.
inline const TemporarySettingsHome& getProcessSettingsHome()
{
    static const TemporarySettingsHome home;
    return home;
}

inline const juce::File& useTemporarySettingsHome()
{
    return getProcessSettingsHome().getFolder();
}

// Gives the process's temporary home a settings file with this text, for a
// test that makes the process-wide settings from it (in a process of its own,
// since they are made once).
inline void useTemporarySettingsFile (const juce::String& text)
{
    getProcessSettingsHome().writeSettingsFile (text);
}
