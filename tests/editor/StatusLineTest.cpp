#include "VoiceSendEditorFixture.h"

#include "preferences/UiFont.h"

#include <limits>
#include <thread>

namespace
{
const juce::String foreignText = "Corvantine / FX version mismatch - update BOTH plugins";
const juce::Colour grey { 0xFF555568 }, red { 0xFFEF4444 }, green { 0xFF22C55E }, yellow { 0xFFEAB308 };
constexpr uint32_t otherVersionMagic = 0x53564231;

juce::String conflictText (char letter)
{
    return juce::String ("Another Corvantine Audio Send is sending on bus ") + letter + " - pick different buses";
}

juce::String noReceiverText (char letter)
{
    return juce::String ("No Corvantine on bus ") + letter;
}
} // namespace

// The editor's processor on bus A, prepared at 48 kHz, with a second
// connection to the same section that plays the receiving application or
// another sender. The tests drive the timer's ticks themselves, on a clock of
// their own.
class StatusLineTest : public EditorFixture
{
protected:
    StatusLineTest()
    {
        processor.prepareToPlay (48000.0, 512);
        other.open (0);
    }

    void tick() { inspect().tickAt (clockMs); }
    void waitMs (double ms) { clockMs += ms; }

    void expectStatus (const juce::String& text, juce::Colour colour)
    {
        EXPECT_EQ (inspect().statusText(), text);
        EXPECT_EQ (inspect().statusColour(), colour);
    }

    void sendBlock()
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        buffer.setSample (0, 10, 0.5f);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    template <typename Function>
    void onSection (Function&& fn)
    {
        other.withSection ([&] (const VoiceBus::LockedSection& section) { fn (*section.getHeader()); });
    }

    void beat()
    {
        onSection ([] (VoiceBusHeader& h) { h.readerHeartbeat.fetch_add (1); });
    }

    uint64_t blockCounter()
    {
        uint64_t count = 0;
        onSection ([&] (VoiceBusHeader& h) { count = h.blockCounter.load(); });
        return count;
    }

    // Reopens the processor's bus on a section that another version laid out,
    // with some activity of that version already counted in it.
    void makeBusForeign()
    {
        onSection ([] (VoiceBusHeader& h) {
            h.magic.store (otherVersionMagic);
            h.readerHeartbeat.store (7);
            h.blockCounter.store (100);
        });

        processor.voiceBus.open (0);
        ASSERT_TRUE (processor.voiceBus.versionMismatch.load());
    }

    VoiceBus other;
    double clockMs = 1.0e6;
};

//==============================================================================
TEST_F (StatusLineTest, ShowsStartingUntilTheFirstTick)
{
    expectStatus ("Starting...", grey);
}

TEST_F (StatusLineTest, ShowsTheSampleRateFromTheSecondTickOfABeatingReceiver)
{
    sendBlock();

    // The first tick has nothing to compare the heartbeat with.
    beat();
    tick();
    expectStatus (noReceiverText ('A'), yellow);

    for (int i = 0; i < 6; ++i)
    {
        beat();
        tick();
        expectStatus ("Connected  -  48000 Hz", green);
    }
}

TEST_F (StatusLineTest, NoReceiverNeverShowsConnected)
{
    struct Case
    {
        const char* name;
        uint64_t heartbeatAtOpening;
        bool mapped;
    };

    // A heartbeat that a receiver left behind when it stopped is no sign of
    // one, whatever its value.
    const Case cases[] = {
        { "stale heartbeat", 41, true },
        { "heartbeat 0", 0, true },
        { "no section", 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        onSection ([&] (VoiceBusHeader& h) { h.readerHeartbeat.store (c.heartbeatAtOpening); });

        if (! c.mapped)
            processor.voiceBus.close();

        reopenEditor();

        for (int i = 0; i < 6; ++i)
        {
            tick();
            expectStatus (noReceiverText ('A'), yellow);
        }

        // A section that is mapped now is new to the watch: its first tick
        // only learns the heartbeat, whatever it did since the last one.
        if (! c.mapped)
        {
            processor.voiceBus.open (0);
            beat();
            tick();
            expectStatus (noReceiverText ('A'), yellow);
        }

        beat();
        tick();
        expectStatus ("Connected  -  0 Hz", green);
    }
}

TEST_F (StatusLineTest, ReceiverCountsAsGoneAfterThreeUnchangedTicks)
{
    tick();
    beat();
    tick();
    expectStatus ("Connected  -  0 Hz", green);

    for (int i = 0; i < 2; ++i)
    {
        tick();
        expectStatus ("Connected  -  0 Hz", green);
    }

    for (int i = 0; i < 3; ++i)
    {
        tick();
        expectStatus (noReceiverText ('A'), yellow);
    }
}

TEST_F (StatusLineTest, AnotherBusStartsTheHeartbeatWatchAfresh)
{
    // Bus D's section holds a heartbeat that its stopped receiver left.
    VoiceBus holderOfD;
    ASSERT_TRUE (holderOfD.open (3));
    holderOfD.withSection ([] (const VoiceBus::LockedSection& section) { section.getHeader()->readerHeartbeat.store (900); });

    tick();
    beat();
    tick();
    expectStatus ("Connected  -  0 Hz", green);

    // A state load moves the processor to bus D between two ticks.
    processor.selectBus (3);

    for (int i = 0; i < 4; ++i)
    {
        tick();
        expectStatus (noReceiverText ('D'), yellow);
    }

    holderOfD.withSection ([] (const VoiceBus::LockedSection& section) { section.getHeader()->readerHeartbeat.fetch_add (1); });
    tick();
    expectStatus ("Connected  -  0 Hz", green);
}

TEST_F (StatusLineTest, NamesTheSelectedBus)
{
    processor.selectBus (3);

    for (int i = 0; i < 3; ++i)
        tick();

    expectStatus (noReceiverText ('D'), yellow);
}

TEST_F (StatusLineTest, PausedOutranksConflictsAndTheReceiver)
{
    processor.enabled.store (false);
    processor.voiceBus.conflictCount.store (5);

    beat();
    tick();
    expectStatus ("Send paused", grey);
}

TEST_F (StatusLineTest, ShowsAConflictWhileAnotherSenderWritesTheBus)
{
    const float samples[16] = {};

    for (int i = 0; i < 3; ++i)
    {
        other.writeBlock (samples, 16, 44100.0);
        sendBlock();
        beat();
        tick();
        expectStatus (conflictText ('A'), red);
    }

    // The other sender stopped: one tick without a new conflict.
    sendBlock();
    beat();
    tick();
    expectStatus ("Connected  -  48000 Hz", green);
}

TEST_F (StatusLineTest, ConflictsCountedBeforeTheEditorOpenedShowOnTheFirstTick)
{
    processor.voiceBus.conflictCount.store (2);
    reopenEditor();

    tick();
    expectStatus (conflictText ('A'), red);

    tick();
    expectStatus (noReceiverText ('A'), yellow);
}

//==============================================================================
TEST_F (StatusLineTest, ForeignVersionOutranksEverythingAndBlocksSending)
{
    makeBusForeign();
    processor.enabled.store (false);
    processor.voiceBus.conflictCount.store (3);

    tick();
    expectStatus (foreignText, red);

    processor.enabled.store (true);
    sendBlock();
    tick();
    expectStatus (foreignText, red);
    EXPECT_EQ (blockCounter(), 100u);
}

TEST_F (StatusLineTest, TakesOverAfterTwoIdleSecondsAndSendsAgain)
{
    makeBusForeign();

    tick();
    expectStatus (foreignText, red);

    // Long enough for the stale heartbeat to count as gone, not yet idle.
    for (int i = 0; i < 3; ++i)
    {
        waitMs (633.0);
        tick();
        expectStatus (foreignText, red);
    }

    ASSERT_TRUE (processor.voiceBus.versionMismatch.load());

    waitMs (101.0);
    tick();

    // The section is laid out afresh in this version's format; this tick's
    // status comes from the heartbeat read before, which had gone stale.
    EXPECT_FALSE (processor.voiceBus.versionMismatch.load());
    expectStatus (noReceiverText ('A'), yellow);

    onSection ([] (VoiceBusHeader& h) {
        EXPECT_EQ (h.magic.load(), voiceBusMagic);
        EXPECT_EQ (h.readerHeartbeat.load(), 0u);
        EXPECT_EQ (h.blockCounter.load(), 0u);
        EXPECT_EQ (h.writerId.load(), 0u);
    });

    sendBlock();
    EXPECT_EQ (blockCounter(), 1u);

    // The zeroed heartbeat is no receiver: the tick after the takeover only
    // learns it, and a receiver of this version shows on the next change.
    for (int i = 0; i < 4; ++i)
    {
        tick();
        expectStatus (noReceiverText ('A'), yellow);
    }

    beat();
    tick();
    expectStatus ("Connected  -  48000 Hz", green);
}

// Heartbeat and block counter that add up to the largest 64-bit value, the
// one sum that a watch could mistake for "nothing recorded yet".
TEST_F (StatusLineTest, AForeignBusWhoseActivityAddsUpToTheLargestSumGetsItsTwoSeconds)
{
    onSection ([] (VoiceBusHeader& h) {
        h.magic.store (otherVersionMagic);
        h.readerHeartbeat.store (7);
        h.blockCounter.store (std::numeric_limits<uint64_t>::max() - 7);
    });
    processor.voiceBus.open (0);
    ASSERT_TRUE (processor.voiceBus.versionMismatch.load());

    tick();
    expectStatus (foreignText, red);
    EXPECT_TRUE (processor.voiceBus.versionMismatch.load());

    waitMs (1999.0);
    tick();
    EXPECT_TRUE (processor.voiceBus.versionMismatch.load());

    waitMs (1.0);
    tick();
    EXPECT_FALSE (processor.voiceBus.versionMismatch.load());
}

TEST_F (StatusLineTest, TakesOverWhilePausedAndThenShowsThePause)
{
    makeBusForeign();
    processor.enabled.store (false);

    tick();
    expectStatus (foreignText, red);

    waitMs (2001.0);
    tick();

    EXPECT_FALSE (processor.voiceBus.versionMismatch.load());
    expectStatus ("Send paused", grey);
    onSection ([] (VoiceBusHeader& h) { EXPECT_EQ (h.magic.load(), voiceBusMagic); });
}

TEST_F (StatusLineTest, TakesOverOnTheRealClock)
{
    makeBusForeign();

    editor->timerCallback();
    std::this_thread::sleep_for (std::chrono::milliseconds (2050));
    editor->timerCallback();

    EXPECT_FALSE (processor.voiceBus.versionMismatch.load());
    onSection ([] (VoiceBusHeader& h) { EXPECT_EQ (h.magic.load(), voiceBusMagic); });
}

TEST_F (StatusLineTest, ActivityOfTheOtherVersionPreventsTheTakeover)
{
    makeBusForeign();
    tick();

    for (int i = 0; i < 5; ++i)
    {
        waitMs (5000.0);
        onSection ([] (VoiceBusHeader& h) { h.blockCounter.fetch_add (1); });
        tick();
        expectStatus (foreignText, red);
    }

    onSection ([] (VoiceBusHeader& h) { EXPECT_EQ (h.magic.load(), otherVersionMagic); });
}

TEST_F (StatusLineTest, ALaterEditorTakesOverOnItsFirstTickWhenTheBusStayedIdle)
{
    makeBusForeign();
    tick();

    editor.reset();
    waitMs (2500.0);
    reopenEditor();

    tick();
    EXPECT_FALSE (processor.voiceBus.versionMismatch.load());
}

TEST_F (StatusLineTest, ReopeningOnAForeignBusRestartsTheActivityWatch)
{
    makeBusForeign();
    tick();
    waitMs (2500.0);

    // The open forgets the sum seen, so the next tick only records it.
    processor.voiceBus.open (0);
    tick();
    expectStatus (foreignText, red);
    EXPECT_TRUE (processor.voiceBus.versionMismatch.load());
}

TEST_F (StatusLineTest, PaintsTheChosenStatus)
{
    sendBlock();
    tick();
    beat();
    tick();

    const juce::Rectangle<int> statusRow { 20, 150, 280, 20 };
    const auto ink = findInkOver (paintEditor(), paintPanelWith ([] (juce::Graphics&) {}), statusRow, green);

    EXPECT_TRUE (inkMatchesText (ink, makeUiFont (10.0f), "Connected  -  48000 Hz"));
    EXPECT_LE (ink.bounds.getX() - statusRow.getX(), 2) << ink.bounds.toString();
}

// The ticks run on this thread while the host's thread loads states that
// reopen the bus and its audio thread runs blocks, as in a session. Meant for
// the sanitizer builds as much as for this one: a tick that read a header
// being unmapped, or a takeover that zeroed a section being written, shows
// up there.
TEST_F (StatusLineTest, TicksBesideStateLoadsAndRunningBlocks)
{
    VoiceBus foreignHolder;
    ASSERT_TRUE (foreignHolder.open (1));
    foreignHolder.withSection ([] (const VoiceBus::LockedSection& section) { section.getHeader()->magic.store (otherVersionMagic); });

    std::atomic<bool> stop { false };

    std::thread audio ([&] {
        while (! stop.load())
            sendBlock();
    });

    std::thread host ([&] {
        for (int i = 0; i < 400; ++i)
        {
            juce::XmlElement state ("CorvantineFX");
            state.setAttribute ("bus", i % 3);
            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (state, block);
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }
    });

    const juce::StringArray statusTexts { foreignText, "Send paused", conflictText ('A'), conflictText ('B'), conflictText ('C'), noReceiverText ('A'), noReceiverText ('B'), noReceiverText ('C') };

    for (int i = 0; i < 400; ++i)
    {
        waitMs (3000.0);
        tick();
        EXPECT_TRUE (statusTexts.contains (inspect().statusText()) || inspect().statusText().startsWith ("Connected  -  "))
            << inspect().statusText();
    }

    host.join();
    stop.store (true);
    audio.join();
}
