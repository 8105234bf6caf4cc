/*
 * Checks what a host project stores for the plug-in and what loading it brings back. Each test
 * saves a project from a prepared instance, often swaps in other settings or a forged block, and
 * loads the result into the same or a fresh instance. The outcome is read from the XML of a new
 * save, or from which bus's write index moves when a block is processed.
 */
#include "HostedState.h"
#include "HostedSendFixture.h"

#include "StateBlockLayout.h"

namespace
{
using HostedState::componentState;
using HostedState::pluginBlock;
using HostedState::pluginXmlOf;
using HostedState::projectWith;
using HostedState::projectWithBlock;
using HostedState::saveProject;
using HostedState::wrapperRecord;

using HostedStateInProject = HostedSendFixture;

TEST_F (HostedStateInProject, SavedStateIsThePluginBlockFollowedByTheWrappersRecord)
{
    const auto component = componentState (saveProject (*plugin));
    const auto block = pluginBlock (component);
    const auto record = wrapperRecord (component);

    // The XML text compared below is 87 characters long; the block also holds the little-endian
    // number at its start.
    ASSERT_EQ (block.getSize(), 96u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (block.getData()), 0x21324356u);
    EXPECT_EQ (pluginXmlOf (saveProject (*plugin)), "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvantineFX bus=\"0\" enabled=\"1\" gainDb=\"0.0\"/>");
    const juce::String identifier ("JUCEPrivateData");
    // The identifier has 15 characters, so the record must be longer than 31 bytes. That also
    // keeps the step back from its end, below, inside the record.
    ASSERT_GT (record.getSize(), (size_t) identifier.length() + 16);
    const auto* recordEnd = static_cast<const char*> (record.getData()) + record.getSize();
    EXPECT_EQ (juce::String::fromUTF8 (recordEnd - identifier.length(), identifier.length()), identifier);
}

TEST_F (HostedStateInProject, LoadingIntoAFreshInstanceGivesTheSameState)
{
    // Bus 5, off and -6.5 all differ from a new instance's 0, 1 and 0.0, so a value lost on the
    // way shows up.
    const auto saved = projectWith (saveProject (*plugin), 5, false, -6.5);
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto reSaved = saveProject (*plugin);

    auto fresh = createPrepared();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (reSaved.getData(), (int) reSaved.getSize());

    EXPECT_EQ (pluginXmlOf (saveProject (*fresh)), "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvantineFX bus=\"5\" enabled=\"0\" gainDb=\"-6.5\"/>");
    EXPECT_EQ (componentState (saveProject (*fresh)), componentState (reSaved));
}

// 95 bytes that once kept the host's load from ever returning: an overlong
// '<' after the start tag makes JUCE's XML reader loop on the text behind it.
TEST_F (HostedStateInProject, TheBlockThatHungTheLoadLoadsItsStartTag)
{
    // The two escaped bytes carry the bits of 0x3C, '<', in a two-byte form that UTF-8 does not
    // allow. The second escape ends at the '?', which is no hex digit.
    const auto forged = StateBlockLayout::blockAround (StateBlockLayout::declaration + " <CorvantineFX bus=\"2\">\xc0\xbc?x?>text</CorvantineFX>");
    ASSERT_EQ (forged.getSize(), 95u);
    const auto project = projectWithBlock (saveProject (*plugin), forged);
    plugin->setStateInformation (project.getData(), (int) project.getSize());

    // The tag names only the bus; the other two attributes come out with the values a new instance
    // has.
    EXPECT_EQ (pluginXmlOf (saveProject (*plugin)), "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <CorvantineFX bus=\"2\" enabled=\"1\" gainDb=\"0.0\"/>");
}

TEST_F (HostedStateInProject, AStateWithAnotherBusMovesTheNextBlocksThere)
{
    const BusReceiver busA (0);
    ASSERT_TRUE (busA.isOpen());
    const auto project = projectWith (saveProject (*plugin), 3, true, 0.0);

    auto fresh = createPrepared();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (project.getData(), (int) project.getSize());

    const BusReceiver busD (3);
    ASSERT_TRUE (busD.isOpen());
    // Both indexes are noted after the load, so the single block below is all that may move them.
    // Bus 0 is watched too, to show that the block is moved and not sent twice.
    const auto startA = busA.writeIndex();
    const auto startD = busD.writeIndex();
    const auto signal = makeSignal (blockSize, 400);

    process (*fresh, signal);

    EXPECT_EQ (busA.writeIndex(), startA);
    EXPECT_EQ (busD.writeIndex(), startD + (uint32_t) blockSize);
    EXPECT_EQ (busD.readRing (startD, blockSize), monoMixOf (signal));
}

TEST_F (HostedStateInProject, AStateWithSendingOffSendsNothing)
{
    const BusReceiver bus (0);
    ASSERT_TRUE (bus.isOpen());
    const auto project = projectWith (saveProject (*plugin), 0, false, 0.0);
    plugin->setStateInformation (project.getData(), (int) project.getSize());

    const auto start = bus.writeIndex();
    process (*plugin, makeSignal (blockSize, 500));

    EXPECT_EQ (bus.writeIndex(), start);
}

TEST_F (HostedStateInProject, BypassSurvivesSaveAndLoad)
{
    const BusReceiver bus (0);
    ASSERT_TRUE (bus.isOpen());

    setBypass (*plugin, true);
    // A VST3 host hands parameter changes to the processor together with a block, so one is
    // processed between the switch and the save.
    process (*plugin, makeSignal (blockSize, 600));
    const auto saved = saveProject (*plugin);

    auto fresh = createPrepared();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (fresh->getBypassParameter()->getValue(), 1.0f);

    // The parameter's value alone would not show that the loaded bypass takes effect, so a block
    // is processed as well.
    const auto start = bus.writeIndex();
    process (*fresh, makeSignal (blockSize, 601));
    EXPECT_EQ (bus.writeIndex(), start);
}
} // namespace
