/*
 * Exercises the built plug-in from the host's side, from what a scan reports to what reaches the
 * bus when blocks are processed. The sending tests note the write index and block counter of bus
 * 0, process seeded signals and compare the ring from the noted index with the fixture's mono mix,
 * so whatever was sent earlier does not matter.
 */
#include "HostedSendFixture.h"

namespace
{
TEST (HostedSendScan, ListsOneStereoEffectWithTheModulesIdentity)
{
    const auto found = HostedPlugin::scan();
    ASSERT_EQ (found.size(), 1);
    const auto& description = *found.getFirst();

    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Corvantine Audio Send");
    EXPECT_EQ (description.descriptiveName, "Corvantine Audio Send");
    EXPECT_EQ (description.manufacturerName, "Quellbrook");
    EXPECT_EQ (description.version, CORVANTINE_VERSION);
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

using HostedSend = HostedSendFixture;

TEST_F (HostedSend, ShowsTheWrappersBypassAsItsOnlyParameter)
{
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 1);

    EXPECT_EQ (parameters[0]->getName (100), "Bypass");
    EXPECT_EQ (parameters[0], plugin->getBypassParameter());
    EXPECT_EQ (parameters[0]->getValue(), 0.0f);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
}

TEST_F (HostedSend, BlocksArriveOnBusAAsTheMonoMix)
{
    const BusReceiver bus (0);
    ASSERT_TRUE (bus.isOpen());
    EXPECT_EQ (bus.magic(), 0x53564232u);

    for (int block = 0; block < 3; ++block)
    {
        SCOPED_TRACE (block);
        const auto start = bus.writeIndex();
        const auto blocksBefore = bus.blockCounter();
        // Seeds 100, 101 and 102 give each block its own samples, so a ring still holding the
        // previous block fails.
        const auto signal = makeSignal (blockSize, 100 + block);

        process (*plugin, signal);

        // The index counts samples and the counter blocks: one block moves them by 256 and by 1.
        EXPECT_EQ (bus.writeIndex(), start + (uint32_t) blockSize);
        EXPECT_EQ (bus.blockCounter(), blocksBefore + 1);
        EXPECT_EQ (bus.sampleRate(), sampleRate);
        EXPECT_EQ (bus.writerId() & 1, 1u);
        // The floats are compared exactly, without a tolerance.
        EXPECT_EQ (bus.readRing (start, blockSize), monoMixOf (signal));
    }
}

TEST_F (HostedSend, BypassSendsNothingUntilItIsSwitchedOff)
{
    const BusReceiver bus (0);
    ASSERT_TRUE (bus.isOpen());

    setBypass (*plugin, true);
    // Noted once and used to the end: the three bypassed blocks must not move the index, so the
    // block sent after switching off is expected at this same position.
    const auto start = bus.writeIndex();
    const auto blocksBefore = bus.blockCounter();

    for (int block = 0; block < 3; ++block)
        process (*plugin, makeSignal (blockSize, 200 + block));

    EXPECT_EQ (bus.writeIndex(), start);
    EXPECT_EQ (bus.blockCounter(), blocksBefore);

    setBypass (*plugin, false);
    const auto signal = makeSignal (blockSize, 300);
    process (*plugin, signal);

    EXPECT_EQ (bus.writeIndex(), start + (uint32_t) blockSize);
    EXPECT_EQ (bus.readRing (start, blockSize), monoMixOf (signal));
}
} // namespace
