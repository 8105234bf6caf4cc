#pragma once

#include "SettingsTestHome.h"

#include <unistd.h>

// Runs the first-use probe (probe/SettingsFirstUseProbe.cpp) with this test's
// own temporary home, and reads back what the record held after the first
// call of getSharedSettings in that process.
class SettingsProbeFixture : public SettingsTestHome
{
protected:
    // Whole command lines around the probe: `before` goes in front of it (a
    // wrapper such as setpriv), `arguments` after it.
    juce::StringArray probeCommand (const juce::StringArray& before = {}, const juce::StringArray& arguments = {}) const
    {
        auto command = before;
        command.addArray (juce::StringArray { "/usr/bin/env", "HOME=" + home.getFullPathName(), SETTINGS_FIRST_USE_PROBE_PATH });
        command.addArray (arguments);
        return command;
    }

    // The probe's "name=value" lines; none when it fails or takes longer than
    // a first use ever should (it is then killed, so a hang fails the test).
    static juce::StringPairArray runCommand (const juce::StringArray& command)
    {
        juce::ChildProcess probe;
        juce::StringPairArray fields;

        if (! probe.start (command))
            return fields;

        if (! probe.waitForProcessToFinish (20000))
        {
            probe.kill();
            ADD_FAILURE() << "still running after 20 s: " << command.joinIntoString (" ");
            return fields;
        }

        const auto output = probe.readAllProcessOutput();

        if (probe.getExitCode() != 0)
            return fields;

        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.containsChar ('='))
                fields.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

        return fields;
    }

    juce::StringPairArray runProbe (const juce::StringArray& arguments = {}) const
    {
        return runCommand (probeCommand ({}, arguments));
    }

    // Permissions don't hold root back, so where the tests run as root the
    // probe runs as nobody, and owns the family folder as the user would.
    juce::StringPairArray runProbeAsUnprivilegedUser() const
    {
        if (geteuid() != 0)
            return runProbe();

        chownTree (familyFolder());
        return runCommand (probeCommand ({ "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" }));
    }

    static void expectNewSessionId (const juce::String& id)
    {
        ASSERT_EQ (id.length(), 32) << id;
        EXPECT_TRUE (id.containsOnly ("0123456789abcdef")) << id;
        EXPECT_EQ (id[12], '4') << id;
        EXPECT_TRUE (juce::String ("89ab").containsChar (id[16])) << id;
    }

    // What the save writes for a record that the load left at `loaded`, plus the new identifier.
    static juce::String expectedFile (SharedSettings loaded, const juce::String& sessionId)
    {
        loaded.sessionId = sessionId;
        return writeSharedSettingsText (loaded);
    }

private:
    static void chownTree (const juce::File& folder)
    {
        ASSERT_EQ (lchown (folder.getFullPathName().toRawUTF8(), 65534, 65534), 0);

        for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
            ASSERT_EQ (lchown (child.getFullPathName().toRawUTF8(), 65534, 65534), 0);
    }
};
