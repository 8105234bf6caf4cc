#pragma once

#include "TemporarySettingsHome.h"
#include "preferences/SharedSettings.h"
#include "preferences/ShortcutTable.h"

#include <gtest/gtest.h>

// Each test gets a temporary home of its own, so real files are read and
// written without touching the user's own settings. The shortcut table is
// process-wide, so it goes back to its built-in content around every test.
class SettingsTestHome : public ::testing::Test
{
protected:
    void SetUp() override { getShortcutTable().restoreBuiltInBindings(); }
    void TearDown() override { getShortcutTable().restoreBuiltInBindings(); }

    juce::File familyFolder() const { return temporaryHome.getFamilyFolder(); }
    juce::File settingsFile() const { return temporaryHome.getSettingsFile(); }

    void writeSettingsFile (const juce::String& text) const { ASSERT_TRUE (temporaryHome.writeSettingsFile (text)); }
    void writeSettingsBytes (const juce::MemoryBlock& bytes) const { ASSERT_TRUE (temporaryHome.writeSettingsBytes (bytes)); }

    // What a first load makes of a file holding `text`.
    SharedSettings loadFrom (const juce::String& text) const
    {
        writeSettingsFile (text);
        SharedSettings settings;
        loadSharedSettings (settings);
        return settings;
    }

    juce::String readSettingsFile() const { return settingsFile().loadFileAsString(); }

    const TemporarySettingsHome temporaryHome;
    const juce::File& home = temporaryHome.getFolder();
};
