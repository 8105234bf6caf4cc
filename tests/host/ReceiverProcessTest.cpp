/*
 * Runs the reader program before and after one processed block and compares its two readings. The
 * first supplies the write index at which the second starts reading, so the samples returned are
 * those of the block in between. The reader's output is a header line of five words and a line of
 * samples, parsed into a BusReading.
 */
#include "HostedSendFixture.h"

// The hosted plug-in's blocks as the receiving application sees them: read
// from the bus by a process of its own while the plug-in holds the bus.
namespace
{
struct BusReading
{
    uint32_t magic = 0;
    uint32_t writeIndex = 0;
    double sampleRate = 0.0;
    uint64_t blockCounter = 0;
    uint64_t writerId = 0;
    std::vector<float> samples;
};

// Runs the reader program on a bus; false when it cannot read the bus.
bool readInAnotherProcess (int bus, uint32_t start, int count, BusReading& reading)
{
    juce::ChildProcess reader;
    const juce::StringArray command { CORVANTINE_BUS_READER, juce::String (bus), juce::String (start), juce::String (count) };

    if (! reader.start (command))
        return false;

    // Reading lasts until the reader closes its output, so the exit code is asked for only after
    // that.
    const auto lines = juce::StringArray::fromLines (reader.readAllProcessOutput());

    if (reader.getExitCode() != 0 || lines.size() < 2)
        return false;

    const auto header = juce::StringArray::fromTokens (lines[0].trim(), false);

    if (header.size() != 5)
        return false;

    // The magic and the writer id are in hexadecimal, the other three words in decimal.
    reading.magic = (uint32_t) header[0].getHexValue32();
    reading.writeIndex = (uint32_t) header[1].getLargeIntValue();
    reading.sampleRate = header[2].getDoubleValue();
    reading.blockCounter = (uint64_t) header[3].getLargeIntValue();
    reading.writerId = (uint64_t) header[4].getHexValue64();

    reading.samples.clear();

    for (const auto& word : juce::StringArray::fromTokens (lines[1].trim(), false))
    {
        // Samples travel as the hexadecimal bits of each float: 3f000000 is 0.5. Copying the bits
        // avoids any rounding through decimal text, which the exact comparison in the test relies
        // on.
        const auto bits = (uint32_t) word.getHexValue32();
        float sample = 0.0f;
        std::memcpy (&sample, &bits, sizeof (sample));
        reading.samples.push_back (sample);
    }

    return true;
}

using ReceiverProcess = HostedSendFixture;

TEST_F (ReceiverProcess, ReadsEachBlockAsTheMonoMix)
{
    BusReading before;
    // A count of 0 asks for the header alone; the second line must still be there but may be
    // empty.
    ASSERT_TRUE (readInAnotherProcess (0, 0, 0, before));
    EXPECT_EQ (before.magic, 0x53564232u);

    const auto signal = makeSignal (blockSize, 400);
    process (*plugin, signal);

    BusReading after;
    ASSERT_TRUE (readInAnotherProcess (0, before.writeIndex, blockSize, after));

    EXPECT_EQ (after.magic, 0x53564232u);
    EXPECT_EQ (after.writeIndex, before.writeIndex + (uint32_t) blockSize);
    EXPECT_EQ (after.blockCounter, before.blockCounter + 1);
    EXPECT_EQ (after.sampleRate, sampleRate);
    EXPECT_EQ (after.writerId & 1, 1u);
    EXPECT_EQ (after.samples, monoMixOf (signal));
}
} // namespace
