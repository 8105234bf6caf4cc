/*
 * Connects a sender to a shared memory section and lets the audio thread write into it without a
 * lock. Opening maps the section, lays it out or marks it as another version's, and only then
 * publishes it through view, which is where blocks find it. Closing and rewriting go the other
 * way: view is withdrawn and running blocks are waited for before the memory is touched. section
 * keeps the mapping known to the non-audio side even while view is empty.
 */
#include "engine/VoiceBus.h"

#include <cstring>
#include <thread>

namespace
{
// Odd, so that it is never the 0 that marks a section nobody has written.
uint64_t drawSenderId()
{
    return (uint64_t) juce::Random::getSystemRandom().nextInt64() | 1u;
}
} // namespace

VoiceBus::VoiceBus()
    : senderId (drawSenderId())
{
}

VoiceBus::~VoiceBus()
{
    close();
}

int VoiceBus::clampBus (int bus) noexcept
{
    return juce::jlimit (0, lastBus, bus);
}

juce::String VoiceBus::getBusLetter (int bus)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + clampBus (bus)));
}

juce::String VoiceBus::getSectionName (int bus)
{
    return "CorvantineVoiceBus_" + getBusLetter (bus);
}

bool VoiceBus::open (int bus)
{
    const std::lock_guard<std::mutex> lock (connectionLock);
    return openLocked (bus);
}

void VoiceBus::close()
{
    const std::lock_guard<std::mutex> lock (connectionLock);
    closeLocked();
}

// The caller holds connectionLock. A failed open leaves the bus closed, as the previous connection
// is given up first.
bool VoiceBus::openLocked (int bus)
{
    closeLocked();
    versionMismatch.store (false, std::memory_order_release);

    bool existed = false;

    if (! mapping.createOrOpen (getSectionName (bus), voiceBusSize, existed))
        return false;

    auto* header = static_cast<VoiceBusHeader*> (mapping.map());

    if (header == nullptr)
    {
        mapping.close();
        return false;
    }

    section.store (header, std::memory_order_relaxed);
    const auto magic = header->magic.load();

    // A sum recorded on the previous section says nothing about this one.
    activityWatch.reset();

    // The token is made directly because the lock is already held, and withSection would try to
    // take it again.
    if (! existed || magic == 0)
        initialiseSection (LockedSection (*this, header));
    else if (magic != voiceBusMagic)
        versionMismatch.store (true, std::memory_order_release);

    // Published after the version flag is set, because beginBlock loads view first and the flag
    // second. A block that sees this header therefore also sees the flag that goes with it.
    view.store (header, std::memory_order_seq_cst);
    openBus.store (bus, std::memory_order_relaxed);
    return true;
}

void VoiceBus::closeLocked()
{
    retireView();

    // The exchange leaves nullptr behind, so a second close does not unmap again.
    if (auto* header = section.exchange (nullptr, std::memory_order_relaxed))
        mapping.unmap (header);

    mapping.close();
    openBus.store (-1, std::memory_order_relaxed);
}

void VoiceBus::retireView() noexcept
{
    view.store (nullptr, std::memory_order_seq_cst);

    while (blocksInFlight.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

VoiceBusHeader* VoiceBus::getLockedHeader (const LockedSection& locked) const noexcept
{
    // Another bus's token proves nothing about this bus's lock.
    return &locked.bus == this ? locked.header : nullptr;
}

void VoiceBus::initialiseSection (const LockedSection& locked)
{
    auto* header = getLockedHeader (locked);

    if (header == nullptr)
        return;

    // During an open, view is still empty and openLocked publishes it later. During a takeover it
    // was published and has to be restored here.
    const bool wasPublished = view.load (std::memory_order_relaxed) != nullptr;
    retireView();

    std::memset (static_cast<void*> (header), 0, voiceBusSize);
    header->magic.exchange (voiceBusMagic, std::memory_order_seq_cst);

    if (wasPublished)
        view.store (header, std::memory_order_seq_cst);
}

bool VoiceBus::takeOverIfIdle (const LockedSection& locked, double nowMs)
{
    auto* header = getLockedHeader (locked);

    if (header == nullptr || ! versionMismatch.load (std::memory_order_acquire))
        return false;

    // Wrapping addition: only whether the sum moves matters.
    const auto sum = header->readerHeartbeat.load (std::memory_order_relaxed)
                     + header->blockCounter.load (std::memory_order_relaxed);

    // Any movement restarts the wait. If the sum is first seen at 1000 ms and stays the same, a
    // call at 2500 ms returns false and one at 3000 ms takes over.
    if (! activityWatch.has_value() || activityWatch->sum != sum)
    {
        activityWatch = ActivityWatch { sum, nowMs };
        return false;
    }

    if (nowMs - activityWatch->sinceMs < takeoverIdleMs)
        return false;

    takeOver (locked);
    return true;
}

void VoiceBus::takeOver (const LockedSection& locked)
{
    // This publishes view again while the flag is still set, so blocks keep writing nothing until
    // the store below.
    initialiseSection (locked);

    // Blocks load the flag with acquire ordering, so one that finds it clear
    // also finds the section laid out afresh.
    versionMismatch.store (false, std::memory_order_release);
}

// With the ring position at 32760, a block of 16 samples is copied as two runs of 8, the second
// from samples + 8.
void VoiceBus::writeBlock (const float* samples, int numSamples, double sampleRate) noexcept
{
    writeBlockInPlace (numSamples, sampleRate, [samples] (float* destination, int first, int count) noexcept { std::memcpy (destination, samples + first, (size_t) count * sizeof (float)); });
}

VoiceBusHeader* VoiceBus::beginBlock (int numSamples, double sampleRate) noexcept
{
    auto* header = view.load (std::memory_order_seq_cst);

    if (header == nullptr || numSamples <= 0 || versionMismatch.load (std::memory_order_acquire))
        return nullptr;

    // Two senders taking turns on one bus each find the other's id here, so both counts rise with
    // every block. Once one stops, the other counts a last time and then finds its own id.
    const auto lastWriter = header->writerId.load (std::memory_order_relaxed);

    if (lastWriter != 0 && lastWriter != senderId)
        conflictCount.fetch_add (1, std::memory_order_relaxed);

    header->writerId.store (senderId, std::memory_order_relaxed);
    header->sampleRate.store (sampleRate, std::memory_order_relaxed);
    header->blockCounter.fetch_add (1, std::memory_order_relaxed);
    return header;
}

// Also true for a section of another version, into which no block is written.
bool VoiceBus::isMapped() const noexcept
{
    return section.load (std::memory_order_relaxed) != nullptr;
}

uint64_t VoiceBus::getSenderId() const noexcept
{
    return senderId;
}

int VoiceBus::getOpenBus() const noexcept
{
    return openBus.load (std::memory_order_relaxed);
}
