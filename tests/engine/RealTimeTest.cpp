#include "AllocationCounter.h"
#include "ProcessorFixture.h"

#include <vector>

#if JUCE_LINUX
    #include <sys/resource.h>
#endif

TEST (RealTimeAllocationCounter, SeesAMallocOnItsOwnThread)
{
    if (! AllocationCounter::countsMalloc())
        GTEST_SKIP() << "malloc cannot be replaced with this C library, or the sanitizer's allocator is in charge";

    AllocationCounter counter;
    juce::AudioBuffer<float> buffer (1, 16);
    EXPECT_GT (counter.getCount(), 0);
}

TEST (RealTimeAllocationCounter, SeesANewExpression)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is in charge";

    AllocationCounter counter;
    auto vector = std::make_unique<std::vector<int>> (8);
    EXPECT_GE (counter.getCount(), 2);
}

using RealTimeBlocks = ProcessorFixture;

TEST_F (RealTimeBlocks, ProcessBlockNeverAllocates)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is in charge";

    juce::MidiBuffer midi;
    auto stereo = makeBuffer ({ 0.5f, -0.25f }, 512);
    auto mono = makeBuffer ({ 0.5f }, 64);
    auto tooLong = makeBuffer ({ 0.5f, 0.5f }, 2048);
    juce::AudioBuffer<float>* blocks[] = { &stereo, &mono, &tooLong };

    const float gains[] = { 0.0f, 6.0f, -300.0f };
    const bool sending[] = { true, false };

    AllocationCounter counter;

    for (auto* block : blocks)
        for (auto gain : gains)
            for (auto on : sending)
            {
                processor.gainDb = gain;
                processor.enabled = on;
                processor.processBlock (*block, midi);
            }

    EXPECT_EQ (counter.getCount(), 0);
    EXPECT_GT (writeIndex(), 0u);
}

TEST (RealTime, WriteBlockNeverAllocates)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is in charge";

    VoiceBus voiceBus;
    voiceBus.open (0);
    std::vector<float> block (40000, 0.5f);

    AllocationCounter counter;
    voiceBus.writeBlock (block.data(), 3, 44100.0);
    voiceBus.writeBlock (block.data(), 40000, 44100.0);
    EXPECT_EQ (counter.getCount(), 0);
}

#if JUCE_LINUX
namespace
{
long minorFaultsOfThisThread()
{
    struct rusage usage;
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}
} // namespace

// A bus switch maps a section that this process has not touched through the
// new mapping yet; its pages must be in place before the audio thread writes.
TEST_F (RealTimeBlocks, TheFirstBlockOnAFreshlyMappedBusTakesNoPageFault)
{
    #if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer maps its own shadow of a new mapping at the first access";
    #endif

    // Far from the header, which open reads, and so from the pages that the
    // kernel maps in around that read.
    constexpr uint32_t start = 20000;
    SectionProbe busB (1);
    VoiceBus creator;
    ASSERT_TRUE (creator.open (1));
    busB.header().writeIndex.store (start);

    juce::MidiBuffer midi;
    auto block = makeBuffer ({ 0.5f, -0.25f }, 512);

    // Warms up the code, the stack and the host's buffer on bus A first.
    processor.processBlock (block, midi);
    processor.processBlock (block, midi);
    processor.selectBus (1);
    ASSERT_EQ (processor.voiceBus.getOpenBus(), 1);

    const auto before = minorFaultsOfThisThread();
    processor.processBlock (block, midi);
    const auto after = minorFaultsOfThisThread();

    EXPECT_EQ (after - before, 0);
    EXPECT_EQ (busB.header().writeIndex.load(), start + 512u);
}
#endif
