#include "HostedSendFixture.h"

#if JUCE_LINUX
    #include "WindowScreenshot.h"
#endif

namespace
{
#if JUCE_LINUX
bool hasColourNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour wanted)
{
    constexpr int tolerance = 3;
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
    // settle: with nobody reading the bus it says so after three 50 ms ticks.
    std::unique_ptr<juce::AudioProcessorEditor> openWindow()
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());

        if (editor != nullptr)
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);
        }

        return editor;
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
