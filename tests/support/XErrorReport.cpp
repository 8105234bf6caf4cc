/*
 * Replaces Xlib's process-wide error handler with one that prints each distinct error to stderr
 * and lets the program carry on.
 */
#include "XErrorReport.h"

#include <cstdio>
#include <set>
#include <utility>

#include <X11/Xlib.h>

namespace
{
int reportXError (Display* display, XErrorEvent* event)
{
    static std::set<std::pair<int, int>> reported;

    // A repeat of the same code pair inserts nothing, so second is false.
    if (reported.insert ({ event->error_code, event->request_code }).second)
    {
        char description[256] = {};
        XGetErrorText (display, event->error_code, description, (int) sizeof (description));
        std::fprintf (stderr, "X error (reported once): %s, request %d\n", description, (int) event->request_code);
    }

    return 0;
}
} // namespace

void installXErrorReport()
{
    XSetErrorHandler (reportXError);
}
