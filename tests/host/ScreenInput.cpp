/*
 * Sends faked pointer, button and key events to the X server. Each call opens its own connection,
 * moves the pointer over the position and only then presses, because the server delivers a button
 * press to what lies under the pointer. If the display cannot be opened or the position cannot be
 * translated, nothing is pressed and the caller is not told.
 */
#include "ScreenInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace ScreenInput
{
namespace
{
    // A connection of its own, apart from those of the JUCE copies.
    class Connection
    {
    public:
        Connection()
            : display (XOpenDisplay (nullptr))
        {
        }

        ~Connection()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        // Puts the pointer over position in window.
        bool pointAt (const juce::ComponentPeer& window, juce::Point<int> position)
        {
            if (display == nullptr)
                return false;

            const auto handle = (Window) (juce::pointer_sized_uint) window.getNativeHandle();
            const auto root = DefaultRootWindow (display);
            int x = 0, y = 0;
            Window child = 0;

            // Motion events take screen coordinates: for a window whose corner is at 100, 50 on
            // the root, position 10, 20 becomes 110, 70.
            if (! XTranslateCoordinates (display, handle, root, position.x, position.y, &x, &y, &child))
                return false;

            XTestFakeMotionEvent (display, DefaultScreen (display), x, y, CurrentTime);
            // Xlib buffers requests. XSync sends them and waits until the server has handled them,
            // so the pointer has moved before pointAt returns.
            XSync (display, False);
            return true;
        }

        // Needs an open display, which a successful pointAt guarantees. The press and release
        // together make one click.
        void pressButton (unsigned int button)
        {
            XTestFakeButtonEvent (display, button, True, CurrentTime);
            XTestFakeButtonEvent (display, button, False, CurrentTime);
            XSync (display, False);
        }

        void pressKey (const char* keyName)
        {
            // The server takes key codes, which depend on the keyboard mapping, so the name is
            // first turned into a keysym and then into a code.
            const auto keyCode = XKeysymToKeycode (display, XStringToKeysym (keyName));
            XTestFakeKeyEvent (display, keyCode, True, CurrentTime);
            XTestFakeKeyEvent (display, keyCode, False, CurrentTime);
            XSync (display, False);
        }

    private:
        Display* const display;
    };

    constexpr unsigned int leftButton = 1;
    // X reports a wheel step as a click of a button, with 4 for up, so one press and release
    // scrolls one step.
    constexpr unsigned int wheelUp = 4;
} // namespace

void click (const juce::ComponentPeer& window, juce::Point<int> position)
{
    Connection connection;

    if (connection.pointAt (window, position))
        connection.pressButton (leftButton);
}

void scrollUpOneStep (const juce::ComponentPeer& window, juce::Point<int> position)
{
    Connection connection;

    if (connection.pointAt (window, position))
        connection.pressButton (wheelUp);
}

void pressKey (const juce::ComponentPeer& window, juce::Point<int> position, const char* keyName)
{
    Connection connection;

    // Without a window manager the keyboard follows the pointer.
    if (connection.pointAt (window, position))
        connection.pressKey (keyName);
}
} // namespace ScreenInput
