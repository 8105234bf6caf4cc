#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The layout of a voice bus section, shared with the receiving application and
// with every other sender on the machine: 120 header bytes, then the ring.
// All values are little-endian and naturally aligned; the static_asserts below
// pin every offset so that no compiler can move a field.
constexpr uint32_t voiceBusMagic = 0x53564232;
constexpr int voiceBusRingLength = 32768;
constexpr size_t voiceBusSize = 131192;

struct VoiceBusHeader
{
    std::atomic<uint32_t> magic;
    std::atomic<uint32_t> writeIndex;
    uint8_t reserved1[8];
    std::atomic<double> sampleRate;
    std::atomic<uint64_t> blockCounter;
    std::atomic<uint64_t> readerHeartbeat;
    std::atomic<uint64_t> writerId;
    uint8_t reserved2[72];
    float ring[voiceBusRingLength];
};

// Another process reads these fields with plain loads, so each atomic must be
// exactly its plain type in memory and never fall back to a lock.
static_assert (std::atomic<uint32_t>::is_always_lock_free);
static_assert (std::atomic<uint64_t>::is_always_lock_free);
static_assert (std::atomic<double>::is_always_lock_free);
static_assert (sizeof (std::atomic<uint32_t>) == 4 && alignof (std::atomic<uint32_t>) == 4);
static_assert (sizeof (std::atomic<uint64_t>) == 8 && alignof (std::atomic<uint64_t>) == 8);
static_assert (sizeof (std::atomic<double>) == 8 && alignof (std::atomic<double>) == 8);

static_assert (offsetof (VoiceBusHeader, magic) == 0);
static_assert (offsetof (VoiceBusHeader, writeIndex) == 4);
static_assert (offsetof (VoiceBusHeader, reserved1) == 8);
static_assert (offsetof (VoiceBusHeader, sampleRate) == 16);
static_assert (offsetof (VoiceBusHeader, blockCounter) == 24);
static_assert (offsetof (VoiceBusHeader, readerHeartbeat) == 32);
static_assert (offsetof (VoiceBusHeader, writerId) == 40);
static_assert (offsetof (VoiceBusHeader, reserved2) == 48);
static_assert (offsetof (VoiceBusHeader, ring) == 120);
static_assert (sizeof (VoiceBusHeader) == voiceBusSize);
static_assert (voiceBusSize == 120 + voiceBusRingLength * sizeof (float));
