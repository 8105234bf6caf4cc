#include "HeadlessPeer.h"
#include "SectionIsolation.h"
#include "SectionProbe.h"
#include "VoiceSendEditorFixture.h"
#include "XErrorReport.h"

#include "preferences/SharedSettings.h"
#include "preferences/ThemeTable.h"
#include "preferences/UiFont.h"

#include <cmath>
#include <cstdlib>

namespace juce
{
// The message loop's own step, which the framework keeps out of its headers;
// the tests use it to deliver the messages that a click posts.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
void dispatchPendingMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Another holder of the processor's bus that stamps a foreign magic into it:
// only a fresh open of that bus notices, which tells a reopen from none.
void markSectionForeign (VoiceBus& holder)
{
    holder.withSection ([] (const VoiceBus::LockedSection& section) { section.getHeader()->magic.store (0x12345678u); });
}

// What the host does when it loads a project into the processor.
void loadState (VoiceSendProcessor& processor, int bus, bool enabled, double gainDb)
{
    juce::XmlElement state ("CorvantineFX");
    state.setAttribute ("bus", bus);
    state.setAttribute ("enabled", enabled ? 1 : 0);
    state.setAttribute ("gainDb", gainDb);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// The editor as the host's window shows it: on the desktop, where it gets
// the mouse and the keys, through a peer that needs no display.
struct EditorOnDesktop
{
    explicit EditorOnDesktop (VoiceSendProcessor& processor)
        : editor (processor)
        , peer (editor.showOnDesktop())
    {
    }

    VoiceSendEditorInspector inspect() { return VoiceSendEditorInspector (editor); }

    OnHeadlessDesktop<VoiceSendEditor> editor;
    HeadlessPeer& peer;
};
} // namespace

using VoiceSendEditorTest = EditorFixture;

//==============================================================================
TEST_F (VoiceSendEditorTest, BuildsItsControlsFromTheProcessor)
{
    EXPECT_EQ (editor->getWidth(), 320);
    EXPECT_EQ (editor->getHeight(), 190);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_NE (dynamic_cast<FxLnF*> (&editor->getLookAndFeel()), nullptr);

    auto& box = inspect().busBox();
    ASSERT_EQ (box.getNumItems(), 8);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), juce::String ("Bus ") + (char) ('A' + i));
    }

    EXPECT_EQ (box.getSelectedId(), 1);

    auto& button = inspect().sendButton();
    EXPECT_EQ (button.getButtonText(), "SENDING");
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_TRUE (button.getToggleState());

    auto& knob = inspect().gainKnob();
    EXPECT_EQ (knob.label, "SEND");
    EXPECT_EQ (knob.getMinimum(), -12.0);
    EXPECT_EQ (knob.getMaximum(), 24.0);
    EXPECT_EQ (knob.getInterval(), 0.5);
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (knob.getTextValueSuffix(), " dB");
    EXPECT_EQ (knob.getTextFromValue (3.5), "3.5 dB");
    EXPECT_EQ (knob.resetValue, 0.0);
    EXPECT_TRUE (knob.resetOnDoubleClick);
    EXPECT_EQ (knob.getTooltip(),
               "Trim on the SENT copy only - your track is untouched.\nRaise it if the receiving Corvantine reads too quiet.");

    for (auto* child : { (juce::Component*) &box, (juce::Component*) &button, (juce::Component*) &knob })
    {
        EXPECT_EQ (child->getParentComponent(), editor.get());
        EXPECT_TRUE (child->isVisible());
    }
}

TEST_F (VoiceSendEditorTest, LaysOutTheChildrenAndTheMeter)
{
    EXPECT_EQ (inspect().busBox().getBounds(), juce::Rectangle<int> (20, 50, 104, 24));
    EXPECT_EQ (inspect().sendButton().getBounds(), juce::Rectangle<int> (132, 50, 84, 24));
    EXPECT_EQ (inspect().gainKnob().getBounds(), juce::Rectangle<int> (20, 86, 52, 50));
    EXPECT_EQ (inspect().dbLabelBounds(), juce::Rectangle<int> (248, 86, 52, 50));
    EXPECT_EQ (inspect().meterBounds(), juce::Rectangle<float> (84.0f, 105.0f, 158.0f, 12.0f));
}

TEST_F (VoiceSendEditorTest, ShowsTheProcessorsValuesWithoutCallingTheHandlers)
{
    processor.selectBus (5);
    processor.enabled.store (false);
    processor.voiceBus.close();
    reopenEditor();

    EXPECT_EQ (inspect().busBox().getSelectedId(), 6);
    EXPECT_EQ (inspect().busBox().getText(), "Bus F");
    EXPECT_FALSE (inspect().sendButton().getToggleState());

    // The bus handler would have reopened the closed connection.
    EXPECT_FALSE (processor.voiceBus.isMapped());
}

TEST_F (VoiceSendEditorTest, ShowsAStoredTrimClampedAndSnappedButKeepsIt)
{
    struct Case
    {
        float stored;
        double shown;
    };

    const Case cases[] = { { 30.0f, 24.0 }, { -20.0f, -12.0 }, { 3.3f, 3.5 }, { -0.2f, 0.0 }, { 7.5f, 7.5 } };

    for (const auto& c : cases)
    {
        processor.gainDb.store (c.stored);
        reopenEditor();

        EXPECT_EQ (inspect().gainKnob().getValue(), c.shown) << c.stored;
        EXPECT_EQ (processor.gainDb.load(), c.stored);
    }
}

TEST_F (VoiceSendEditorTest, ControlsShowAStateLoadedWhileOpenFromTheNextTick)
{
    struct Case
    {
        int bus;
        bool enabled;
        float gainDb;
        double shownGain;
    };

    const Case cases[] = {
        { 1, false, 6.0f, 6.0 },
        { 7, true, 30.0f, 24.0 },
        { 0, false, -20.0f, -12.0 },
        { 3, true, 3.3f, 3.5 },
    };

    for (const auto& c : cases)
    {
        loadState (processor, c.bus, c.enabled, c.gainDb);
        editor->timerCallback();

        EXPECT_EQ (inspect().busBox().getSelectedId(), c.bus + 1) << c.bus;
        EXPECT_EQ (inspect().sendButton().getToggleState(), c.enabled) << c.bus;
        EXPECT_EQ (inspect().gainKnob().getValue(), c.shownGain) << c.bus;

        // Shown without running the handlers: the stored values stay.
        EXPECT_EQ (processor.gainDb.load(), c.gainDb) << c.bus;
        EXPECT_EQ (processor.selectedBus.load(), c.bus);
        EXPECT_EQ (processor.voiceBus.getOpenBus(), c.bus);
    }
}

TEST_F (VoiceSendEditorTest, AKnobBeingDraggedKeepsWhatTheUserDoes)
{
    editor.reset();
    EditorOnDesktop shown (processor);
    auto& knob = shown.inspect().gainKnob();
    const juce::Point<float> knobCentre (46.0f, 104.0f);

    // 18 of the 180 pixels that cover the range: a tenth of 36 dB, snapped.
    shown.peer.pressMouseAt (knobCentre);
    shown.peer.dragMouseTo (knobCentre.translated (0.0f, -18.0f));
    ASSERT_EQ (knob.getValue(), 3.5);
    ASSERT_EQ (processor.gainDb.load(), 3.5f);

    loadState (processor, 0, true, -6.0);
    shown.editor.timerCallback();
    EXPECT_EQ (knob.getValue(), 3.5);
    EXPECT_EQ (processor.gainDb.load(), -6.0f);

    shown.peer.releaseMouseAt (knobCentre.translated (0.0f, -18.0f));
    shown.editor.timerCallback();
    EXPECT_EQ (knob.getValue(), -6.0);
    EXPECT_EQ (processor.gainDb.load(), -6.0f);
}

//==============================================================================
TEST_F (VoiceSendEditorTest, TrimKnobStoresItsValueAsFloat)
{
    for (const auto value : { 3.5, -12.0, 24.0, -0.5 })
    {
        inspect().gainKnob().setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (processor.gainDb.load(), (float) value);
    }
}

TEST_F (VoiceSendEditorTest, SendButtonClickTogglesSending)
{
    auto& button = inspect().sendButton();

    button.triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (processor.enabled.load());

    button.triggerClick();
    dispatchPendingMessages();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (processor.enabled.load());
}

TEST_F (VoiceSendEditorTest, ChoosingAnotherBusStoresItAndOpensIt)
{
    inspect().busBox().setSelectedId (3, juce::sendNotificationSync);

    EXPECT_EQ (processor.selectedBus.load(), 2);
    EXPECT_EQ (processor.voiceBus.getOpenBus(), 2);
    EXPECT_TRUE (processor.voiceBus.isMapped());
}

TEST_F (VoiceSendEditorTest, NoSelectionChoosesBusA)
{
    processor.selectBus (2);
    reopenEditor();

    inspect().busBox().setSelectedId (0, juce::sendNotificationSync);

    EXPECT_EQ (processor.selectedBus.load(), 0);
    EXPECT_EQ (processor.voiceBus.getOpenBus(), 0);
}

TEST_F (VoiceSendEditorTest, ChoosingTheCurrentBusLeavesAMappedConnectionAlone)
{
    VoiceBus holder;
    ASSERT_TRUE (holder.open (0));
    markSectionForeign (holder);

    inspect().busBox().onChange();

    EXPECT_EQ (processor.selectedBus.load(), 0);
    EXPECT_FALSE (processor.voiceBus.versionMismatch.load());
}

TEST_F (VoiceSendEditorTest, ChoosingTheCurrentBusRetriesAClosedConnection)
{
    VoiceBus holder;
    ASSERT_TRUE (holder.open (0));
    markSectionForeign (holder);
    processor.voiceBus.close();

    inspect().busBox().onChange();

    EXPECT_TRUE (processor.voiceBus.isMapped());
    EXPECT_EQ (processor.voiceBus.getOpenBus(), 0);
    EXPECT_TRUE (processor.voiceBus.versionMismatch.load());
}

// The bus menu is a window of its own on the desktop, so these tests need a
// display (ctest runs under xvfb-run).
TEST_F (VoiceSendEditorTest, ChoosingInTheBusMenuReachesTheHandlerOnceEvenForTheShownBus)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs an X display; run under xvfb-run -a";

    installXErrorReport();
    editor.reset();
    EditorOnDesktop shown (processor);
    auto& box = shown.inspect().busBox();

    // Bus F's section is too small to map, so the load cannot open it.
    auto tooSmall = std::make_unique<SectionProbe> (5, 4096);
    loadState (processor, 5, true, 0.0);
    ASSERT_FALSE (processor.voiceBus.isMapped());
    shown.editor.timerCallback();
    ASSERT_EQ (box.getText(), "Bus F");
    tooSmall.reset();

    int handlerCalls = 0;
    const auto handler = box.onChange;
    box.onChange = [&] {
        ++handlerCalls;
        handler();
    };

    struct Case
    {
        const char* name;
        std::vector<int> keysBeforeReturn;
        int expectedBus;
    };

    // The menu opens with the shown bus highlighted.
    const Case cases[] = {
        { "the shown bus", {}, 5 },
        { "the next bus", { juce::KeyPress::downKey }, 6 },
        { "the shown bus while it is open", {}, 6 },
    };

    const juce::Point<float> boxCentre (72.0f, 62.0f);

    for (const auto& c : cases)
    {
        handlerCalls = 0;
        shown.peer.pressMouseAt (boxCentre);
        shown.peer.releaseMouseAt (boxCentre);
        dispatchPendingMessages();
        ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr) << c.name;

        for (const auto key : c.keysBeforeReturn)
            shown.peer.handleKeyPress (juce::KeyPress (key));

        shown.peer.handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        dispatchPendingMessages();

        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << c.name;
        EXPECT_EQ (handlerCalls, 1) << c.name;
        EXPECT_EQ (processor.selectedBus.load(), c.expectedBus) << c.name;
        EXPECT_EQ (processor.voiceBus.getOpenBus(), c.expectedBus) << c.name;
        EXPECT_TRUE (processor.voiceBus.isMapped()) << c.name;
    }
}

//==============================================================================
namespace
{
enum class Segment
{
    lit,
    dim,
    empty // the meter box shows through
};

struct MeterCase
{
    const char* name;
    float peak;
    Segment slateLow, slateHigh, greenLow, greenHigh, yellow, red;
};

// Columns well inside each segment of the bar, which runs from x 86 to 240:
// slate -60..-18 dB ends at 193.8, green at 224.6, yellow at 232.3.
struct Probe
{
    int x;
    juce::uint32 colour;
    Segment MeterCase::*expected;
};

const Probe probes[] = {
    { 120, 0xFF334155, &MeterCase::slateLow },
    { 180, 0xFF334155, &MeterCase::slateHigh },
    { 200, 0xFF22C55E, &MeterCase::greenLow },
    { 220, 0xFF22C55E, &MeterCase::greenHigh },
    { 228, 0xFFEAB308, &MeterCase::yellow },
    { 236, 0xFFEF4444, &MeterCase::red },
};

constexpr int barRow = 110;
const juce::Colour meterBox { 0xFF07070C };

float gainOf (float db) { return std::pow (10.0f, db / 20.0f); }

// The level whose dB value, as the meter computes it in 32-bit floats, is
// exactly -18: the lower bound of the green segment.
float levelOfExactlyMinus18Db()
{
    for (auto up = gainOf (-18.0f), down = up; up < 0.2f; up = std::nextafter (up, 1.0f), down = std::nextafter (down, 0.0f))
    {
        for (const auto candidate : { up, down })
            if (20.0f * std::log10 (candidate) == -18.0f)
                return candidate;
    }

    return 0.0f;
}

juce::Colour expectedColour (const Probe& probe, Segment segment)
{
    if (segment == Segment::empty)
        return meterBox;

    const auto alpha = segment == Segment::lit ? 0.85f : 0.16f;
    return blendedOver (juce::Colour (probe.colour).withAlpha (alpha), meterBox);
}
} // namespace

TEST_F (VoiceSendEditorTest, MeterLightsTheSegmentsUpToTheLevel)
{
    const auto minus18 = levelOfExactlyMinus18Db();
    ASSERT_GT (minus18, 0.0f);

    constexpr auto L = Segment::lit;
    constexpr auto D = Segment::dim;
    constexpr auto E = Segment::empty;

    const MeterCase cases[] = {
        { "silence", 0.0f, D, D, D, D, D, D },
        { "at the floor of the readout", 0.00001f, D, D, D, D, D, D },
        { "-99.5 dB", gainOf (-99.5f), D, D, D, D, D, D },
        { "-30 dB", gainOf (-30.0f), L, E, D, D, D, D },
        { "exactly -18 dB", minus18, L, L, E, E, D, D },
        { "-10 dB", gainOf (-10.0f), L, L, L, E, D, D },
        { "full scale", 1.0f, L, L, L, L, L, L },
        { "+6 dB", 2.0f, L, L, L, L, L, L },
    };

    for (const auto& c : cases)
    {
        processor.peakLevel.store (c.peak);
        const auto image = paintEditor();

        for (const auto& probe : probes)
            EXPECT_TRUE (coloursNear (image.getPixelAt (probe.x, barRow), expectedColour (probe, c.*probe.expected)))
                << c.name << " at x " << probe.x;
    }
}

TEST_F (VoiceSendEditorTest, MeterBoxSurroundsTheBarWithItsOwnColour)
{
    processor.peakLevel.store (1.0f);
    const auto image = paintEditor();

    // Left of the bar, and above and below it: the box inside its outline.
    for (const auto& [x, y] : { std::pair { 85, 110 }, std::pair { 150, 106 }, std::pair { 150, 115 } })
        EXPECT_TRUE (coloursNear (image.getPixelAt (x, y), meterBox)) << x << ", " << y;
}

TEST_F (VoiceSendEditorTest, ReadoutShowsTheRoundedLevelOrDashes)
{
    struct Case
    {
        float peak;
        const char* text;
        juce::uint32 colour;
    };

    const Case cases[] = {
        { 0.0f, "--", 0xFF555568 },
        { gainOf (-99.5f), "--", 0xFF555568 },
        { gainOf (-98.6f), "-99 dB", 0xFFCBD5E1 },
        { gainOf (-18.0f), "-18 dB", 0xFFCBD5E1 },
        { 1.0f, "0 dB", 0xFFCBD5E1 },
        { 2.0f, "6 dB", 0xFFCBD5E1 },
    };

    const auto area = inspect().dbLabelBounds();

    for (const auto& c : cases)
    {
        processor.peakLevel.store (c.peak);

        const auto expected = paintPanelWith ([&] (juce::Graphics& g) {
            g.setFont (makeUiFont (9.5f));
            g.setColour (juce::Colour (c.colour));
            g.drawText (c.text, area.toFloat(), juce::Justification::centredRight, true);
        });

        EXPECT_EQ (differingPixels (paintEditor(), expected, area), 0) << c.text;
    }
}

// The title at the left of its row in the accent colour, the subtitle at the
// right of it in grey and the status at the left of the status line: the ink
// of each is its text, whole and in its colour, inside its row, and the panel
// around the rows and the controls keeps its own pixels.
TEST_F (VoiceSendEditorTest, PaintsTitleSubtitleAndStatusOnThePanel)
{
    const juce::Rectangle<int> titleRow { 20, 20, 280, 22 };
    const juce::Rectangle<int> statusRow { 20, 150, 280, 20 };
    const juce::Colour grey (0xFF555568);

    const auto subtitleFont = makeUiFont (9.0f);
    const auto subtitleWidth = (int) std::ceil (textOutlineBounds (subtitleFont, "VOICE SEND").getWidth());
    const auto [titleArea, subtitleArea] = [&] {
        auto row = titleRow;
        const auto right = row.removeFromRight (subtitleWidth + 4);
        return std::pair { row, right };
    }();

    struct Text
    {
        const char* text;
        juce::Font font;
        juce::Colour colour;
        juce::Rectangle<int> area;
        bool atTheLeft;
    };

    const Text texts[] = {
        { "Corvantine Audio Send", makeUiFont (13.0f), getCurrentAccent(), titleArea, true },
        { "VOICE SEND", subtitleFont, grey, subtitleArea, false },
        { "Starting...", makeUiFont (10.0f), grey, statusRow, true },
    };

    const auto image = paintEditor();
    const auto panel = paintPanelWith ([] (juce::Graphics&) {});

    for (const auto& t : texts)
    {
        const auto ink = findInkOver (image, panel, t.area, t.colour);

        EXPECT_TRUE (inkMatchesText (ink, t.font, t.text)) << t.text;
        EXPECT_LE (t.atTheLeft ? ink.bounds.getX() - t.area.getX() : t.area.getRight() - ink.bounds.getRight(), 2)
            << t.text << ": " << ink.bounds.toString();
    }

    // The panel outside the rows and the controls: its margins, and the gaps
    // below the title row and above the status line.
    const juce::Rectangle<int> untouched[] = {
        { 0, 0, 320, 20 },
        { 0, 170, 320, 20 },
        { 0, 20, 20, 150 },
        { 300, 20, 20, 150 },
        { 20, 42, 280, 8 },
        { 20, 136, 280, 14 },
    };

    for (const auto& area : untouched)
        EXPECT_EQ (differingPixels (image, panel, area), 0) << area.toString();
}

//==============================================================================
// The shared settings are made once per process, so the first paint is
// checked in a fresh copy of this test program.
TEST (VoiceSendEditorFirstPaint, CreatesTheSettingsFileWithANewSessionId)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (
        {
            const auto& home = useTemporarySettingsHome();
            const auto settingsFile = home.getChildFile (".config/Corvantine/settings.json");

            auto createdBeforePaint = true;

            // The processor and its editor close their bus before the child
            // exits, so that no section outlives the test.
            {
                VoiceSendProcessor processor;
                VoiceSendEditor editor (processor);
                createdBeforePaint = settingsFile.getParentDirectory().exists();

                auto image = makeCanvas (320, 190);
                juce::Graphics g (image);
                editor.paintEntireComponent (g, false);
            }

            const auto written = juce::JSON::parse (settingsFile.loadFileAsString());
            const auto sessionId = written.getProperty ("sessionId", {}).toString();
            const auto ok = ! createdBeforePaint && sessionId.length() == 32
                            && sessionId.containsOnly ("0123456789abcdef") && sessionId == getSharedSettings().sessionId;

            home.deleteRecursively();
            SectionIsolation::removeLeftovers();
            std::_Exit (ok ? 0 : 1);
        },
        testing::ExitedWithCode (0),
        "");
}
