/*
 * Runs audio blocks through VoiceSendProcessor and checks what reaches the bus, what the meter
 * shows and what the host gets back. A block is averaged to mono, trimmed by gainDb, measured into
 * peakLevel and, while enabled is set, sent to the selected bus; the host's buffer is left as it
 * was. prepareToPlay has to come first, since it sizes the scratch that limits which blocks are
 * accepted. Settings are plain atomics on the processor, so tests write them directly between
 * blocks, and a probe on the bus section observes the result.
 */
#include "ProcessorFixture.h"

#include <cmath>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST (VoiceSendProcessorIdentity, AnswersTheHostsFixedQuestions)
{
    VoiceSendProcessor processor;
    EXPECT_EQ (processor.getName(), "Corvantine Audio Send");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    // Hosts may not cope with a plugin that has no programs, so one nameless program is reported.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    // Gain, enable and bus are not host parameters, so a host cannot automate them through its
    // parameter list.
    EXPECT_TRUE (processor.getParameters().isEmpty());
}

TEST (VoiceSendProcessorIdentity, StartsStereoWithBusAOpen)
{
    VoiceSendProcessor processor;
    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getChannelLayoutOfBus (true, 0), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getChannelLayoutOfBus (false, 0), juce::AudioChannelSet::stereo());

    EXPECT_TRUE (processor.enabled.load());
    EXPECT_EQ (processor.gainDb.load(), 0.0f);
    EXPECT_EQ (processor.selectedBus.load(), 0);
    EXPECT_EQ (processor.currentSampleRate, 44100.0);
    // The scratch is empty until prepareToPlay runs, while the bus is open from construction on.
    EXPECT_EQ (processor.monoScratch.getNumSamples(), 0);
    EXPECT_EQ (processor.peakLevel.load(), 0.0f);
    EXPECT_TRUE (processor.voiceBus.isMapped());
    EXPECT_EQ (processor.voiceBus.getOpenBus(), 0);
    EXPECT_TRUE (SectionProbe::exists (0));
}

TEST (VoiceSendProcessorIdentity, DestructionClosesTheBusAndLeavesItsHeader)
{
    // Holds the section beyond the processor's life; it would otherwise vanish with its last
    // holder and leave nothing to check.
    SectionProbe probe (0);
    uint64_t senderId = 0;

    {
        VoiceSendProcessor processor;
        senderId = processor.voiceBus.getSenderId();
        processor.prepareToPlay (48000.0, 64);
        auto buffer = juce::AudioBuffer<float> (2, 16);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    EXPECT_EQ (probe.header().writerId.load(), senderId);
    EXPECT_EQ (probe.header().writeIndex.load(), 16u);
}

TEST (VoiceSendProcessorIdentity, SupportsMonoAndStereoOnlyWithEqualSides)
{
    using Set = juce::AudioChannelSet;

    const struct
    {
        Set input, output;
        bool supported;
    } cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::disabled(), Set::disabled(), false },
        { Set::discreteChannels (2), Set::discreteChannels (2), false },
    };

    VoiceSendProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.input.getDescription() + " -> " + c.output.getDescription()).toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.supported);
    }

    // A layout without buses must be answered with false as well, although there is no first bus
    // to look at.
    EXPECT_FALSE (processor.isBusesLayoutSupported ({}));
}

TEST (VoiceSendProcessorIdentity, ScratchIsTwiceTheLargestBlockAndAtLeast128)
{
    const struct
    {
        double sampleRate;
        int maximumBlock;
        // Twice the announced block, but no less than 128: 32 doubles to 64 and is raised to 128,
        // 65 gives 130, and zero or negative announcements also end at 128.
        int scratch;
    } cases[] = { { 48000.0, 32, 128 }, { 44100.0, 512, 1024 }, { 44100.0, 0, 128 }, { 96000.0, -7, 128 }, { 44100.0, 65, 130 } };

    VoiceSendProcessor processor;

    for (const auto& c : cases)
    {
        // The same processor is prepared again and again, so the length must follow each
        // announcement downwards too: 1024 is followed by 128.
        processor.prepareToPlay (c.sampleRate, c.maximumBlock);
        EXPECT_EQ (processor.monoScratch.getNumChannels(), 1);
        EXPECT_EQ (processor.monoScratch.getNumSamples(), c.scratch) << c.maximumBlock;
        EXPECT_EQ (processor.currentSampleRate, c.sampleRate);
    }
}

// Twice so large an announcement would not fit an int; the scratch is then
// as large as an int allows and blocks still go through.
using VoiceSendProcessorBlocks = ProcessorFixture;

TEST_F (VoiceSendProcessorBlocks, AnAnnouncedBlockTooLargeToDoubleStillLetsBlocksThrough)
{
    // 1 << 30 is the smallest announcement whose double, 2^31, no longer fits an int. Both values
    // end at 2147483646, the largest even int.
    for (auto maximumBlock : { 1 << 30, std::numeric_limits<int>::max() })
    {
        processor.prepareToPlay (48000.0, maximumBlock);
        EXPECT_EQ (processor.monoScratch.getNumSamples(), std::numeric_limits<int>::max() - 1) << maximumBlock;

        // The index carries over from the pass before, so growth is measured from here.
        const auto start = writeIndex();
        auto buffer = makeBuffer ({ 0.5f, 0.25f }, 16);
        process (buffer);
        EXPECT_EQ (writeIndex(), start + 16u) << maximumBlock;
        EXPECT_EQ (processor.peakLevel.load(), 0.375f);
    }
}

TEST (VoiceSendProcessorIdentity, ABlockBeforePreparationIsIgnored)
{
    // Opened before the processor so that the header can be read whatever the processor does; an
    // ignored block must leave both the index and the block counter at 0.
    SectionProbe probe (0);
    VoiceSendProcessor processor;
    auto buffer = juce::AudioBuffer<float> (2, 32);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (probe.header().writeIndex.load(), 0u);
    EXPECT_EQ (probe.header().blockCounter.load(), 0u);
}

struct MixCase
{
    const char* name;
    // One constant level for each channel, so the number of entries is also the channel count of
    // the buffer.
    std::vector<float> channels;
    float gainDb;
    // Compared with each sample in the ring, sign included, whereas the peak is an absolute value:
    // a mono -0.8 expects -0.8 here and 0.8 there.
    float expectedSample;
    float expectedPeak;

    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo (const MixCase& c, std::ostream* out) { *out << c.name; }
};

class VoiceSendProcessorMix : public ProcessorFixture, public testing::WithParamInterface<MixCase>
{
};

TEST_P (VoiceSendProcessorMix, SendsTheTrimmedAverageAndMeasuresItsPeak)
{
    const auto& c = GetParam();
    processor.gainDb = c.gainDb;
    auto buffer = makeBuffer (c.channels, 64);
    process (buffer);

    EXPECT_EQ (writeIndex(), 64u);

    for (uint32_t i = 0; i < 64; ++i)
        ASSERT_FLOAT_EQ (ringAt (i), c.expectedSample) << "sample " << i;

    // The tolerance is relative, one part in ten thousand, so it also suits the tiny level at
    // -99.5 dB. For an expected peak of 0 it becomes 0, and silence has to be exact.
    EXPECT_NEAR (processor.peakLevel.load(), c.expectedPeak, std::abs (c.expectedPeak) * 1.0e-4f);
}

// Gain is 10^(dB / 20): 6 dB gives 10^0.3, about 1.995, and turns 0.25 into about 0.499. At -100
// dB and below the result is exact silence, while -99.5 dB still passes a signal. NaN and both
// infinities count as no trim, so even minus infinity does not mute. At +24 dB, 0.1 becomes about
// 1.585, which shows that nothing clips at 1. Case names must be unique and made of letters,
// digits or underscores, as they become test names.
INSTANTIATE_TEST_SUITE_P (
    Cases,
    VoiceSendProcessorMix,
    testing::Values (
        MixCase { "stereoHalf", { 1.0f, 0.0f }, 0.0f, 0.5f, 0.5f },
        MixCase { "monoUnscaled", { 0.7f }, 0.0f, 0.7f, 0.7f },
        MixCase { "negativeMono", { -0.8f }, 0.0f, -0.8f, 0.8f },
        MixCase { "threeChannels", { 0.3f, 0.6f, 0.9f }, 0.0f, (0.3f + 0.6f + 0.9f) * (1.0f / 3.0f), (0.3f + 0.6f + 0.9f) * (1.0f / 3.0f) },
        MixCase { "plusSixDb", { 0.25f, 0.25f }, 6.0f, 0.25f * std::pow (10.0f, 0.3f), 0.25f * std::pow (10.0f, 0.3f) },
        MixCase { "minusSixDbFullScale", { 1.0f, 1.0f }, -6.0f, std::pow (10.0f, -0.3f), 0.5012f },
        MixCase { "minusHundredIsSilence", { 1.0f, 1.0f }, -100.0f, 0.0f, 0.0f },
        MixCase { "belowMinusHundredIsSilence", { 1.0f, 1.0f }, -140.0f, 0.0f, 0.0f },
        MixCase { "notANumberIsNoTrim", { 0.5f, 0.5f }, notANumber, 0.5f, 0.5f },
        MixCase { "infinityIsNoTrim", { 0.5f, 0.5f }, std::numeric_limits<float>::infinity(), 0.5f, 0.5f },
        MixCase { "minusInfinityIsNoTrim", { 0.5f, 0.5f }, -std::numeric_limits<float>::infinity(), 0.5f, 0.5f },
        MixCase { "minusNinetyNineAndAHalf", { 1.0f }, -99.5f, std::pow (10.0f, -99.5f * 0.05f), std::pow (10.0f, -99.5f * 0.05f) },
        MixCase { "plusTwentyFour", { 0.1f }, 24.0f, 0.1f * std::pow (10.0f, 1.2f), 0.1f * std::pow (10.0f, 1.2f) }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (VoiceSendProcessorBlocks, ATrimWithinAThousandthOfUnityLeavesSamplesBitForBit)
{
    // 0.005 dB is a factor of about 1.0006, less than 0.001 away from 1, so the multiplication is
    // left out and the bits survive.
    const float gains[] = { 0.005f, -0.005f, 0.0f };

    for (auto gain : gains)
    {
        processor.gainDb = gain;
        auto buffer = makeBuffer ({ 0.123456789f }, 8);
        const auto start = writeIndex();
        process (buffer);
        EXPECT_EQ (ringAt (start), 0.123456789f) << gain;
    }

    // 0.01 dB is a factor of about 1.0012, just outside that band, so the sample has to change.
    processor.gainDb = 0.01f;
    auto buffer = makeBuffer ({ 0.123456789f }, 8);
    const auto start = writeIndex();
    process (buffer);
    EXPECT_NE (ringAt (start), 0.123456789f);
}

TEST_F (VoiceSendProcessorBlocks, ANotANumberSampleIsSentButNotMeasured)
{
    auto buffer = makeBuffer ({ 0.25f }, 8);
    // The NaN lies before the loudest sample on purpose: a peak search that let it in could lose
    // track of the -0.5 that follows.
    buffer.setSample (0, 3, notANumber);
    buffer.setSample (0, 5, -0.5f);
    process (buffer);

    EXPECT_EQ (processor.peakLevel.load(), 0.5f);
    EXPECT_TRUE (std::isnan (ringAt (3)));
    EXPECT_EQ (ringAt (5), -0.5f);
}

TEST_F (VoiceSendProcessorBlocks, SkippedBlocksChangeNeitherPeakNorBus)
{
    auto first = makeBuffer ({ 0.5f, 0.5f }, 16);
    process (first);
    const auto before = probe.snapshot();

    juce::AudioBuffer<float> noSamples (2, 0);
    juce::AudioBuffer<float> noChannels (0, 16);
    // One sample more than the scratch holds. Its level of 0.9 would show in the meter if any part
    // of it were processed.
    auto tooLong = makeBuffer ({ 0.9f, 0.9f }, 1025);
    juce::AudioBuffer<float>* blocks[] = { &noSamples, &noChannels, &tooLong };

    for (auto* block : blocks)
    {
        process (*block);
        // A skipped block keeps the last measured peak instead of resetting it to 0.
        EXPECT_EQ (processor.peakLevel.load(), 0.5f);
        EXPECT_EQ (probe.snapshot(), before);
    }

    // Exactly as long as the scratch and therefore accepted, which places the limit between 1024
    // and 1025.
    auto longest = makeBuffer ({ 0.9f, 0.9f }, 1024);
    process (longest);
    EXPECT_FLOAT_EQ (processor.peakLevel.load(), 0.9f);
    EXPECT_EQ (writeIndex(), 16u + 1024u);
}

TEST_F (VoiceSendProcessorBlocks, SendingOffStillMeters)
{
    processor.enabled = false;
    const auto before = probe.snapshot();

    // Loud, then quiet: the peak belongs to the latest block alone and is not held, so 0.1 must
    // replace 0.6.
    const float levels[] = { 0.2f, 0.6f, 0.1f };

    for (auto level : levels)
    {
        auto buffer = makeBuffer ({ level, level }, 32);
        process (buffer);
        EXPECT_FLOAT_EQ (processor.peakLevel.load(), level);
    }

    EXPECT_EQ (probe.snapshot(), before);

    processor.enabled = true;
    auto buffer = makeBuffer ({ 0.3f }, 32);
    process (buffer);
    // Only this block's 32 samples are counted; those processed while sending was off left no gap
    // in the index.
    EXPECT_EQ (writeIndex(), 32u);
    EXPECT_EQ (probe.header().sampleRate.load(), 48000.0);
}

TEST_F (VoiceSendProcessorBlocks, TheHostsBufferComesBackBitForBit)
{
    // The fixed seed gives the same samples on each run, so a failure can be repeated.
    juce::Random random (42);

    for (int numChannels = 1; numChannels <= 4; ++numChannels)
    {
        // No trim, a boost and silence: the trim must act on the mono copy only, so even -200 dB
        // must not mute the host's own buffer.
        for (auto gain : { 0.0f, 12.0f, -200.0f })
        {
            processor.gainDb = gain;
            juce::AudioBuffer<float> buffer (numChannels, 256);

            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

            // Values that arithmetic could alter or spread. Two of them sit in the last channel,
            // so channels other than the first are tested too.
            buffer.setSample (0, 7, notANumber);
            buffer.setSample (numChannels - 1, 9, std::numeric_limits<float>::denorm_min());
            buffer.setSample (numChannels - 1, 11, std::numeric_limits<float>::infinity());

            juce::AudioBuffer<float> original;
            original.makeCopyOf (buffer);
            process (buffer);

            for (int channel = 0; channel < numChannels; ++channel)
                ASSERT_EQ (std::memcmp (buffer.getReadPointer (channel), original.getReadPointer (channel), 256 * sizeof (float)), 0) // NOLINT(bugprone-suspicious-memory-comparison): the bits are what is tested
                    << numChannels << " channels, channel " << channel;
        }
    }
}

TEST_F (VoiceSendProcessorBlocks, TwoProcessorsOnOneBusCountConflictsAgainstEachOther)
{
    VoiceSendProcessor other;
    other.prepareToPlay (48000.0, 512);
    EXPECT_NE (other.voiceBus.getSenderId(), processor.voiceBus.getSenderId());
    EXPECT_EQ (other.voiceBus.getSenderId() & 1u, 1u);

    auto buffer = makeBuffer ({ 0.1f, 0.1f }, 16);
    juce::MidiBuffer midi;

    for (int block = 0; block < 4; ++block)
    {
        processor.processBlock (buffer, midi);
        other.processBlock (buffer, midi);
    }

    // processor writes first and finds nobody, then meets the other's id in the three later
    // rounds; other meets a stranger in all four.
    EXPECT_EQ (processor.voiceBus.conflictCount.load(), 3);
    EXPECT_EQ (other.voiceBus.conflictCount.load(), 4);
}

TEST_F (VoiceSendProcessorBlocks, SelectingABusSendsTheNextBlockThere)
{
    // Opened before the switch, so the probe shows what arrives on bus 3 while the fixture's own
    // probe shows that bus 0 stays at 0.
    SectionProbe busD (3);
    processor.selectBus (3);
    EXPECT_EQ (processor.selectedBus.load(), 3);
    EXPECT_EQ (processor.voiceBus.getOpenBus(), 3);

    auto buffer = makeBuffer ({ 0.5f }, 10);
    process (buffer);
    EXPECT_EQ (busD.header().writeIndex.load(), 10u);
    EXPECT_EQ (writeIndex(), 0u);
}

TEST_F (VoiceSendProcessorBlocks, SelectingTheOpenBusKeepsTheConnection)
{
    // The magic is judged only when a bus is opened, so the processor has to leave bus 0 and come
    // back before it notices the foreign one.
    probe.setMagic (0x99999999);
    processor.selectBus (1);
    processor.selectBus (0);
    ASSERT_TRUE (processor.voiceBus.versionMismatch.load());

    // With the magic valid again, a real reopen would clear the mismatch. That it stays set proves
    // that selecting the bus already open does nothing.
    probe.setMagic (voiceBusMagic);
    processor.selectBus (0);
    EXPECT_TRUE (processor.voiceBus.versionMismatch.load());
}

TEST (VoiceSendProcessorEditor, IsA320By190Window)
{
    VoiceSendProcessor processor;
    // createEditor hands ownership to the caller. Declared after the processor, the editor is
    // destroyed before the processor it refers to.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 320);
    EXPECT_EQ (editor->getHeight(), 190);
}
