#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

namespace
{
// Xlib's default handler ends the process on any protocol error. A JUCE
// application installs its own, but this host is not one, and two JUCE copies
// (the host's and the plug-in's) share the one display connection per copy;
// an error is reported and the test goes on to fail or pass on what it sees.
int reportXError (Display* display, XErrorEvent* event)
{
    char description[256] = {};
    XGetErrorText (display, event->error_code, description, (int) sizeof (description));
    std::fprintf (stderr, "X error: %s (request %d)\n", description, (int) event->request_code);
    return 0;
}
} // namespace

// The host side runs like a DAW's: JUCE's message manager on the main thread,
// which also runs the tests.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (reportXError);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
