#pragma once

#include "preferences/SharedSettings.h"
#include "preferences/ShortcutTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

// JUCE finds the application-data folder below $HOME on Linux: each test gets
// a fresh temporary home, so real files are read and written without touching
// the user's own settings. The shortcut table is process-wide, so it goes back
// to its built-in content around every test.
class SettingsTestHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto* previous = std::getenv ("HOME"))
            previousHome = previous;

        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        getShortcutTable().restoreBuiltInBindings();
    }

    void TearDown() override
    {
        getShortcutTable().restoreBuiltInBindings();

        if (previousHome.has_value())
            setenv ("HOME", previousHome->toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        home.deleteRecursively();
    }

    juce::File familyFolder() const { return home.getChildFile (".config/Corvantine"); }
    juce::File settingsFile() const { return familyFolder().getChildFile ("settings.json"); }

    void writeSettingsFile (const juce::String& text) const
    {
        familyFolder().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithText (text));
    }

    void writeSettingsBytes (const juce::MemoryBlock& bytes) const
    {
        familyFolder().createDirectory();
        ASSERT_TRUE (settingsFile().replaceWithData (bytes.getData(), bytes.getSize()));
    }

    // What a first load makes of a file holding `text`.
    SharedSettings loadFrom (const juce::String& text) const
    {
        writeSettingsFile (text);
        SharedSettings settings;
        loadSharedSettings (settings);
        return settings;
    }

    juce::String readSettingsFile() const { return settingsFile().loadFileAsString(); }

    const juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("corvantine-settings-" + juce::Uuid().toString());

private:
    std::optional<juce::String> previousHome;
};
