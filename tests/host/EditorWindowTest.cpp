#include "HostedSendFixture.h"
#include "HostedState.h"

#if JUCE_LINUX
    #include "ScreenInput.h"
    #include "WindowScreenshot.h"

    #include <fcntl.h>
    #include <sys/file.h>
    #include <unistd.h>
#endif

namespace
{
#if JUCE_LINUX
bool hasColourNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour wanted, int tolerance = 3)
{
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            if (std::abs (pixel.getRed() - wanted.getRed()) <= tolerance
                && std::abs (pixel.getGreen() - wanted.getGreen()) <= tolerance
                && std::abs (pixel.getBlue() - wanted.getBlue()) <= tolerance)
                return true;
        }
    }

    return false;
}

// Where the picture goes: the path in CORVANTINE_EDITOR_SCREENSHOT when the
// project's screenshot script asks for one, a temporary file otherwise.
juce::File screenshotFile (juce::TemporaryFile& temporary)
{
    const auto requested = juce::SystemStats::getEnvironmentVariable ("CORVANTINE_EDITOR_SCREENSHOT", {});
    return requested.isNotEmpty() ? juce::File (requested) : temporary.getFile();
}

// While it exists, the bus protocol's lock is held, as by a receiving
// application that hangs while holding it: the plug-in's next bus open gives
// up after its bounded wait and leaves the instance without a bus.
class HeldProtocolLock
{
public:
    HeldProtocolLock()
        : descriptor (::open ((juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {}) + "/CorvantineVoiceBus.lock").toRawUTF8(),
                              O_RDWR | O_CREAT | O_CLOEXEC,
                              0600))
    {
        EXPECT_TRUE (descriptor >= 0 && flock (descriptor, LOCK_EX | LOCK_NB) == 0) << "cannot hold the bus protocol's lock";
    }

    ~HeldProtocolLock()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

private:
    const int descriptor;
};

// Where the editor's controls sit in its window.
const juce::Point<int> busBoxCentre { 72, 62 };
const juce::Point<int> sendButtonCentre { 174, 62 };
const juce::Point<int> knobCentre { 46, 104 };
#endif

// The editor as a DAW shows it: the host opens the plug-in's view in a window
// of its own and the plug-in draws into it through its own JUCE copy.
class EditorWindow : public HostedSendFixture
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display; run under xvfb-run -a";

        HostedSendFixture::SetUp();
    }

    // Opens the window and runs the message loop for a while, long enough
    // for the view to be embedded and painted and for the status line to
    // settle: with nobody reading the bus it says so from the first tick.
    std::unique_ptr<juce::AudioProcessorEditor> openWindow()
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());

        if (editor != nullptr)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
            settle (1500);
        }

        return editor;
    }

    // The host loads a project with these settings into the instance.
    void loadProject (int bus, bool enabled = true, double gainDb = 0.0)
    {
        const auto project = HostedState::projectWith (HostedState::saveProject (*plugin), bus, enabled, gainDb);
        plugin->setStateInformation (project.getData(), (int) project.getSize());
    }

#if JUCE_LINUX
    struct StatusPictures
    {
        int pictures = 0;
        int connected = 0; // of them, those with the status line in green
    };

    // Takes pictures of the window, the first right away, for 600 ms and at
    // least five of them (on a busy machine a picture takes longer), and
    // calls betweenPictures before each.
    static StatusPictures watchStatusLine (const juce::ComponentPeer& window, const std::function<void()>& betweenPictures)
    {
        StatusPictures seen;
        const auto start = juce::Time::getMillisecondCounter();
        const auto elapsed = [start] { return juce::Time::getMillisecondCounter() - start; };

        while ((elapsed() < 600 || seen.pictures < 5) && elapsed() < 20000)
        {
            betweenPictures();
            juce::TemporaryFile temporary (".png");
            const auto picture = WindowScreenshot::capture (window, temporary.getFile());
            settle (10);

            if (picture.isValid())
            {
                ++seen.pictures;

                // The thin strokes of a short text seldom cover a pixel whole.
                if (hasColourNear (picture, { 20, 150, 280, 20 }, juce::Colour (0xFF22C55E), 30))
                    ++seen.connected;
            }
        }

        return seen;
    }
#endif

    // Lets the window handle what reached it and the timer tick a few times.
    static void settle (int milliseconds = 300)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }
};

// The screenshot comes from the X server, which only the Linux build talks to.
#if JUCE_LINUX
TEST_F (EditorWindow, ShowsThePanelTitleAndStatusLineOnScreen)
{
    auto editor = openWindow();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getPeer(), nullptr);

    juce::TemporaryFile temporary (".png");
    const auto picture = WindowScreenshot::capture (*editor->getPeer(), screenshotFile (temporary));
    editor.reset();

    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), 320);
    EXPECT_EQ (picture.getHeight(), 190);

    EXPECT_TRUE (hasColourNear (picture, { 0, 0, 320, 8 }, juce::Colour (0xFF0A0A10))) << "panel background";
    EXPECT_TRUE (hasColourNear (picture, { 20, 20, 280, 22 }, juce::Colour (0xFF22C534))) << "accent title";
    EXPECT_TRUE (hasColourNear (picture, { 20, 150, 280, 20 }, juce::Colour (0xFFEAB308))) << "status line: no receiver";
}

// The status line claims a connection only for a heartbeat that moves while
// it watches: a bus whose receiver stopped after one beat, chosen by a project
// while the window is open, shows none; as soon as the receiver beats again,
// it does.
TEST_F (EditorWindow, ClaimsAConnectionOnlyWhileTheHeartbeatMoves)
{
    // Bus G, which no other test reads.
    constexpr int busG = 6;
    loadProject (busG);
    BusReceiver receiver (busG);
    ASSERT_TRUE (receiver.isOpen());
    receiver.beat();
    loadProject (0);

    auto editor = openWindow();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getPeer(), nullptr);

    loadProject (busG);
    const auto stale = watchStatusLine (*editor->getPeer(), [] {});
    EXPECT_GE (stale.pictures, 5);
    EXPECT_EQ (stale.connected, 0);

    const auto beating = watchStatusLine (*editor->getPeer(), [&] { receiver.beat(); });
    EXPECT_GT (beating.connected, 0) << beating.pictures << " pictures";
}

// The user turns the knob and presses the button after the host loaded a
// project into the open window: they act on what the project holds.
TEST_F (EditorWindow, ControlsFollowAProjectLoadedWhileTheWindowIsOpen)
{
    auto editor = openWindow();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getPeer(), nullptr);

    loadProject (1, false, 6.0);
    settle();

    // A wheel step moves the trim by a little more than 1 dB, snapped to 1.
    // The knob takes one step per moment, as a real wheel gives them.
    for (int step = 0; step < 3; ++step)
    {
        ScreenInput::scrollUpOneStep (*editor->getPeer(), knobCentre);
        settle (100);
    }

    ScreenInput::click (*editor->getPeer(), sendButtonCentre);
    settle();

    EXPECT_EQ (HostedState::pluginXmlOf (HostedState::saveProject (*plugin)),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvantineFX bus=\"1\" enabled=\"1\" gainDb=\"9.0\"/>");
}

// After a bus failed to open, choosing it again in the bus menu opens it.
TEST_F (EditorWindow, ChoosingTheShownBusInTheMenuOpensABusThatHadFailed)
{
    constexpr int busH = 7;
    auto editor = openWindow();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->getPeer(), nullptr);

    {
        const HeldProtocolLock heldLock;
        loadProject (busH);
    }

    settle();
    ASSERT_FALSE (BusReceiver (busH).isOpen()) << "nobody else may hold bus H during this test";

    // The menu opens with the shown bus highlighted; Return chooses it.
    ScreenInput::click (*editor->getPeer(), busBoxCentre);
    settle();
    ScreenInput::pressKey (*editor->getPeer(), busBoxCentre, "Return");
    settle();

    const BusReceiver bus (busH);
    ASSERT_TRUE (bus.isOpen());
    EXPECT_EQ (bus.magic(), 0x53564232u);

    const auto start = bus.writeIndex();
    process (*plugin, makeSignal (blockSize, 700));
    EXPECT_EQ (bus.writeIndex(), start + (uint32_t) blockSize);
}
#endif

// The host's main gives the process an empty home, so only the plug-in can
// have written the settings file there: when its first paint found none.
TEST_F (EditorWindow, PaintingWritesTheMissingSettingsFileWithASessionId)
{
    ASSERT_NE (openWindow(), nullptr);

    const auto settings = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Corvantine/settings.json");
    ASSERT_TRUE (settings.existsAsFile());
    EXPECT_TRUE (juce::JSON::parse (settings)["sessionId"].toString().isNotEmpty()) << settings.loadFileAsString();
}
} // namespace
