#pragma once

#include "engine/SharedSection.h"
#include "engine/VoiceBusHeader.h"

#include <atomic>
#include <mutex>
#include <optional>

// One processor's connection to one voice bus: the mapped section, this
// sender's identity and the counters that the editor's status line reads.
//
// Hand-over between the audio thread and the others: open, close and the
// re-initialisation of a mapped section run on non-audio threads and take
// connectionLock among themselves; writeBlock never waits for them. Instead,
// each block announces itself in blocksInFlight before it loads view, and a
// non-audio thread that wants to unmap or rewrite the section first swaps view
// to nullptr and then waits until no block is in flight. Both sides use
// sequentially consistent operations, so in their single total order either
// the block's load of view comes after the swap (it finds nullptr and skips),
// or its announcement comes before the wait's load (the waiter sees it and
// waits until the block's release decrement, after which every write of the
// block happens-before the unmap). A block that starts after open returns
// loads the newly published view.
class VoiceBus
{
public:
    VoiceBus();
    ~VoiceBus();

    // Connects to bus 0..7 (other numbers are clamped), creating and
    // initialising the section when it does not exist. Non-audio threads only.
    bool open (int bus);
    void close();

    // Appends one block to the ring with the header protocol. Audio thread:
    // allocates nothing, locks nothing, makes no system call.
    void writeBlock (const float* samples, int numSamples, double sampleRate) noexcept;

    // The same protocol, with the samples made in place: writeRun (float*
    // destination, int first, int count) is called for the ring's one or two
    // runs (more only for a block longer than the ring) and stores samples
    // first .. first + count - 1 of the block there. Returns false, without
    // calling writeRun, when nothing was written (no section mapped, or a
    // section of another version).
    template <typename WriteRun>
    bool writeBlockInPlace (int numSamples, double sampleRate, WriteRun&& writeRun) noexcept
    {
        const BlockInFlight block (blocksInFlight);
        auto* header = beginBlock (numSamples, sampleRate);

        if (header == nullptr)
            return false;

        const auto start = header->writeIndex.load (std::memory_order_relaxed);
        const auto count = (uint32_t) numSamples;

        // Each sample lands at its running count's position; a block longer
        // than the ring overwrites its own start.
        for (uint32_t done = 0; done < count;)
        {
            const auto position = (start + done) & ringMask;
            const auto run = juce::jmin (count - done, (uint32_t) voiceBusRingLength - position);
            writeRun (header->ring + position, (int) done, (int) run);
            done += run;
        }

        header->writeIndex.store (start + count, std::memory_order_release);
        return true;
    }

    // What withSection hands its function: the mapped header, nullptr when no
    // section is mapped, and the proof that this bus's connection lock is
    // held. Only the bus makes one, so what needs that lock cannot be called
    // without it.
    class LockedSection
    {
    public:
        VoiceBusHeader* getHeader() const noexcept { return header; }

    private:
        friend class VoiceBus;
        LockedSection (const VoiceBus& lockedBus, VoiceBusHeader* mapped) noexcept
            : bus (lockedBus)
            , header (mapped)
        {
        }

        const VoiceBus& bus;
        VoiceBusHeader* const header;

        JUCE_DECLARE_NON_COPYABLE (LockedSection)
    };

    // Lays the mapped section out afresh: all bytes zero, then the magic by an
    // atomic exchange. Blocks are kept out of the section while it is
    // rewritten.
    void initialiseSection (const LockedSection&);

    // A section of another version is left alone until its reader and writers
    // have been quiet for this long, so that a running session of the other
    // version is never overwritten.
    static constexpr double takeoverIdleMs = 2000.0;

    // Watches the activity of a section of another version and, once it has
    // not moved for takeoverIdleMs, claims the section for this version: lays
    // it out afresh, and only then lets blocks write into it. Returns whether
    // it took over. The first call after an open only records the activity.
    // Message thread.
    bool takeOverIfIdle (const LockedSection&, double nowMs);

    bool isMapped() const noexcept;
    uint64_t getSenderId() const noexcept;
    int getOpenBus() const noexcept;

    // Runs fn (const LockedSection&) while no other non-audio thread can open,
    // close or replace the mapping.
    template <typename Function>
    void withSection (Function&& fn)
    {
        const std::lock_guard<std::mutex> lock (connectionLock);
        const LockedSection locked (*this, section.load (std::memory_order_relaxed));
        fn (locked);
    }

    // Bus numbers run from 0 to 7 and are shown as the letters A to H; any
    // other number stands for the nearest of them.
    static constexpr int lastBus = 7;
    static int clampBus (int bus) noexcept;
    static juce::String getBusLetter (int bus);
    static juce::String getSectionName (int bus);

    std::atomic<int32_t> conflictCount { 0 };
    std::atomic<bool> versionMismatch { false };

private:
    // The last activity sum that takeOverIfIdle saw on the open section, and
    // when it first saw it; nothing before the first call after an open. Used
    // only under connectionLock.
    struct ActivityWatch
    {
        uint64_t sum;
        double sinceMs;
    };

    void takeOver (const LockedSection&);

    // The header that `locked` holds, when it holds this bus's lock.
    VoiceBusHeader* getLockedHeader (const LockedSection& locked) const noexcept;
    void closeLocked();
    bool openLocked (int bus);
    void retireView() noexcept;

    // The header steps that come before the samples; the header to write the
    // samples into, or nullptr when this block writes nothing.
    VoiceBusHeader* beginBlock (int numSamples, double sampleRate) noexcept;

    // Announces a block for the whole time that it may use view.
    class BlockInFlight
    {
    public:
        explicit BlockInFlight (std::atomic<int>& counter) noexcept
            : blocks (counter)
        {
            blocks.fetch_add (1, std::memory_order_seq_cst);
        }

        ~BlockInFlight() { blocks.fetch_sub (1, std::memory_order_release); }

    private:
        std::atomic<int>& blocks;

        JUCE_DECLARE_NON_COPYABLE (BlockInFlight)
    };

    static constexpr uint32_t ringMask = (uint32_t) voiceBusRingLength - 1;
    static_assert ((voiceBusRingLength & (voiceBusRingLength - 1)) == 0, "the ring position is a mask");

    std::mutex connectionLock;
    SharedSection mapping;
    std::atomic<VoiceBusHeader*> section { nullptr }; // what the non-audio side has mapped
    std::atomic<VoiceBusHeader*> view { nullptr }; // what blocks may write through
    std::atomic<int> blocksInFlight { 0 };
    std::atomic<int> openBus { -1 };
    std::optional<ActivityWatch> activityWatch;
    const uint64_t senderId;

    JUCE_DECLARE_NON_COPYABLE (VoiceBus)
};
