#include "SectionProbe.h"
#include "engine/VoiceSendProcessor.h"

#include <gtest/gtest.h>

#include <thread>

// Bus switches, state loads and takeovers on other threads while the audio
// thread runs blocks without pause. Meant to run under ThreadSanitizer and
// AddressSanitizer: a block that wrote through a view being unmapped, or into
// a section being zeroed, shows up there (or as a crash here).
namespace
{
constexpr uint32_t foreignMagic = 0x0badf00d;

juce::MemoryBlock stateForBus (int bus)
{
    juce::XmlElement state ("CorvantineFX");
    state.setAttribute ("bus", bus);
    state.setAttribute ("enabled", 1);
    state.setAttribute ("gainDb", 3.0);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}
} // namespace

TEST (BusHandOverStress, SwitchesStateLoadsAndTakeoversBesideRunningBlocks)
{
    SectionProbe foreign (7);
    foreign.setMagic (foreignMagic);

    VoiceSendProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> takeovers { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;

        while (! stop.load())
        {
            buffer.setSample (0, 0, (float) (blocks.load() % 100) * 0.01f);
            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
        }
    });

    std::thread selector ([&] {
        juce::Random random (1);

        for (int i = 0; i < 300; ++i)
            processor.selectBus (random.nextInt (8));
    });

    std::thread stateLoader ([&] {
        juce::Random random (2);

        for (int i = 0; i < 300; ++i)
        {
            const auto state = stateForBus (random.nextInt (8));
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }
    });

    // Each tick comes an idle spell after the one before, so that a foreign
    // section whose activity stood still since the last tick is taken over.
    std::thread statusLine ([&] {
        uint64_t seen = 0;
        double nowMs = 0.0;

        while (! stop.load())
        {
            nowMs += VoiceBus::takeoverIdleMs;

            processor.voiceBus.withSection ([&] (const VoiceBus::LockedSection& section) {
                const auto* header = section.getHeader();

                if (header == nullptr)
                    return;

                seen += header->readerHeartbeat.load (std::memory_order_relaxed)
                        + header->blockCounter.load (std::memory_order_relaxed)
                        + (uint64_t) header->sampleRate.load (std::memory_order_relaxed);

                if (processor.voiceBus.takeOverIfIdle (section, nowMs))
                    takeovers.fetch_add (1);
            });

            seen += (uint64_t) processor.voiceBus.conflictCount.load() + (uint64_t) processor.peakLevel.load();

            // The bus turns foreign again, as if an older sender had re-laid it out.
            foreign.setMagic (foreignMagic);
            std::this_thread::yield();
        }

        EXPECT_GT (seen, 0u);
    });

    selector.join();
    stateLoader.join();

    while (blocks.load() < 1000)
        std::this_thread::yield();

    stop = true;
    audio.join();
    statusLine.join();

    // The connection still works as a new one would.
    SectionProbe busC (2);
    processor.selectBus (2);
    juce::AudioBuffer<float> buffer (2, 8);
    buffer.clear();
    juce::MidiBuffer midi;
    const auto before = busC.header().writeIndex.load();
    processor.processBlock (buffer, midi);
    EXPECT_EQ (busC.header().writeIndex.load(), before + 8);
    EXPECT_EQ (processor.selectedBus.load(), processor.voiceBus.getOpenBus());
}

TEST (BusHandOverStress, ReinitialisingAndReopeningNeverMeetsALongBlock)
{
    VoiceBus voiceBus;
    voiceBus.open (0);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        const std::vector<float> block (8192, 0.5f);

        while (! stop.load())
        {
            voiceBus.writeBlock (block.data(), (int) block.size(), 48000.0);
            blocks.fetch_add (1);
        }
    });

    std::thread reopener ([&] {
        for (int i = 0; i < 300; ++i)
            voiceBus.open (i % 2);
    });

    std::thread initialiser ([&] {
        for (int i = 0; i < 1000; ++i)
            voiceBus.withSection ([&] (const VoiceBus::LockedSection& section) { voiceBus.initialiseSection (section); });
    });

    reopener.join();
    initialiser.join();

    while (blocks.load() < 100)
        std::this_thread::yield();

    stop = true;
    audio.join();

    SectionProbe probe (voiceBus.getOpenBus());
    EXPECT_EQ (probe.header().magic.load(), voiceBusMagic);
}
