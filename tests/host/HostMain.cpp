#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if JUCE_LINUX
    #include "PrivateRuntimeFolder.h"
    #include "XErrorReport.h"

    #include <cstdlib>
    #include <set>
    #include <utility>
#endif

namespace
{
#if JUCE_LINUX
// The plug-in reads, and when it finds none writes, the family's settings
// file under the user's home; the host gives it an empty home of its own so
// that every run starts without one and the real home is never touched.
juce::File makePrivateHome()
{
    char path[] = "/tmp/corvantine-host-XXXXXX";

    if (mkdtemp (path) == nullptr)
        return {};

    setenv ("HOME", path, 1);
    return juce::File (path);
}
#elif JUCE_WINDOWS
// On Windows the settings folder is in the user profile and does not follow
// the environment. Run by tools/wine-run.sh, the profile belongs to the build
// folder's own Wine prefix, which says so; there the family's folder is
// removed so that every run starts without a settings file. Any other
// profile is left alone.
juce::File makePrivateHome()
{
    if (juce::SystemStats::getEnvironmentVariable ("CORVANTINE_PRIVATE_PROFILE", {}) == "1")
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Corvantine").deleteRecursively();

    return {};
}
#else
// Elsewhere the settings folder does not follow the environment, and there
// is no X error handler to install.
juce::File makePrivateHome()
{
    return {};
}
#endif
} // namespace

// The host side runs like a DAW's: JUCE's message manager on the main thread,
// which also runs the tests.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    const auto home = makePrivateHome();
#if JUCE_LINUX
    // The module's instances and the receiver processes meet on voice buses
    // of this run's own, never on the user's real ones.
    PrivateRuntimeFolder::use();
    installXErrorReport();
#endif

    int result = 0;

    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
