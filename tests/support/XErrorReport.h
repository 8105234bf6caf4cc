#pragma once

// Xlib's default handler ends the process on any protocol error. A JUCE
// application installs its own, but a test program is not one; without a
// window manager JUCE asks for properties that do not exist, so each kind of
// error is reported once instead and the test passes or fails on what it
// sees. X11 platforms only.
void installXErrorReport();
