#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// The process-wide settings are read from, and may be written to, the user's
// application-data folder, which JUCE finds below $HOME on Linux. Tests point
// $HOME at a fresh temporary folder before anything creates the settings, so
// that the real settings file is never read or rewritten. Only the first call
// in a process changes anything; the folder is removed when the process ends.
inline const juce::File& useTemporarySettingsHome()
{
    struct Home
    {
        Home()
        {
            folder.createDirectory();
            setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~Home() { folder.deleteRecursively(); }

        // A name of its own: test processes run side by side, and two of them
        // looking for the same "nonexistent" name at once could share it.
        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("corvantine-home-" + juce::Uuid().toString());
    };

    static const Home home;
    return home.folder;
}

// Gives the process's temporary home a settings file with this text, for a
// test that makes the process-wide settings from it (in a process of its own,
// since they are made once).
inline void useTemporarySettingsFile (const juce::String& text)
{
    const auto folder = useTemporarySettingsHome().getChildFile (".config/Corvantine");
    folder.createDirectory();
    folder.getChildFile ("settings.json").replaceWithText (text);
}
