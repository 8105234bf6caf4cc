#include "AllocationCounter.h"
#include "ProcessorFixture.h"

#include <vector>

TEST (AllocationCounter, SeesAMallocOnItsOwnThread)
{
    if (! AllocationCounter::countsMalloc())
        GTEST_SKIP() << "malloc cannot be replaced with this C library, or the sanitizer's allocator is in charge";

    AllocationCounter counter;
    juce::AudioBuffer<float> buffer (1, 16);
    EXPECT_GT (counter.getCount(), 0);
}

TEST (AllocationCounter, SeesANewExpression)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer's allocator is in charge";

    AllocationCounter counter;
    auto vector = std::make_unique<std::vector<int>> (8);
    EXPECT_GE (counter.getCount(), 2);
}

TEST_F (ProcessorFixture, ProcessBlockNeverAllocates)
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
