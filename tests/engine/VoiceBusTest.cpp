/*
 * Checks the sending end of a shared-memory voice bus: a VoiceBus opens a named section and writes
 * blocks into its ring, while a SectionProbe on the same section reads the header and ring from
 * outside. A probe made before open() creates the section itself, so tests use it to plant an
 * uninitialised, current or foreign layout for open() to judge by its magic. A section lives only
 * as long as something holds it, so objects leaving scope give the next loop pass a new one.
 * Takeover tests pass the time in as a number, so nothing here waits for a clock.
 */
#include "SectionProbe.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
// Kept as bytes in memory order, so the comparison covers the layout another process would see and
// not only the numeric value of voiceBusMagic.
constexpr uint8_t magicBytes[] = { 0x32, 0x42, 0x56, 0x53 };

// Consecutive values make each sample tell its own position, so a shifted or swapped copy shows
// up. With start 0 the value equals the index; the default start of 1 keeps the first sample
// distinct from a zeroed ring.
std::vector<float> ramp (int numSamples, float start = 1.0f)
{
    std::vector<float> samples ((size_t) numSamples);
    std::iota (samples.begin(), samples.end(), start);
    return samples;
}

// Sends the whole ramp as one writeBlock call, so it raises the block counter by one at most,
// whatever numSamples is.
void writeRamp (VoiceBus& voiceBus, int numSamples, float start = 1.0f, double sampleRate = 48000.0)
{
    const auto samples = ramp (numSamples, start);
    voiceBus.writeBlock (samples.data(), numSamples, sampleRate);
}

// Fresh means the four magic bytes followed by zeros to the end, so indices, counters, writer id
// and ring are all covered. The caller must pass at least four bytes, since the length is not
// checked before the comparison.
bool isFreshSection (const std::vector<uint8_t>& bytes)
{
    return std::equal (std::begin (magicBytes), std::end (magicBytes), bytes.begin())
           && std::all_of (bytes.begin() + 4, bytes.end(), [] (uint8_t b) { return b == 0; });
}

// A section of bus A prepared by someone else before the connection opens.
struct PreparedSection
{
    // Zero marks a section that nobody has initialised yet; open() clears such a section before
    // using it.
    uint32_t magic;
    // Content around the magic. The magic is set after the fill, so it holds whatever the fill
    // wrote.
    uint8_t fill;
};
} // namespace

TEST (VoiceBus, CreatesAFreshSectionWithOnlyTheMagicSet)
{
    ASSERT_FALSE (SectionProbe::exists (0));

    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));
    EXPECT_TRUE (voiceBus.isMapped());
    EXPECT_FALSE (voiceBus.versionMismatch.load());

    // The probe is opened after the bus because a probe creates a missing section itself;
    // existed() being true then shows that open() made it.
    SectionProbe probe (0);
    ASSERT_TRUE (probe.isMapped());
    EXPECT_TRUE (probe.existed());
    EXPECT_TRUE (isFreshSection (probe.snapshot()));
}

TEST (VoiceBus, SectionNamesFollowTheClampedBusLetter)
{
    EXPECT_EQ (VoiceBus::getSectionName (0), "CorvantineVoiceBus_A");
    EXPECT_EQ (VoiceBus::getSectionName (7), "CorvantineVoiceBus_H");
    // Numbers are clamped to 0..7 before the letter is chosen, so -5 gives A and 12 gives H.
    EXPECT_EQ (VoiceBus::getSectionName (-5), "CorvantineVoiceBus_A");
    EXPECT_EQ (VoiceBus::getSectionName (12), "CorvantineVoiceBus_H");
}

TEST (VoiceBus, OutOfRangeBusNumbersOpenTheNearestBusAndAreKeptAsPassed)
{
    const struct
    {
        int passed;
        int opened;
    } cases[] = { { -5, 0 }, { 12, 7 }, { 3, 3 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.passed);
        SectionProbe probe (c.opened);
        // The probe must be the one creating the section here; this also shows that the previous
        // pass let go of everything it held.
        ASSERT_FALSE (probe.existed());

        VoiceBus voiceBus;
        ASSERT_TRUE (voiceBus.open (c.passed));
        // Only the section name uses the clamped number. getOpenBus() returns the argument as
        // given, so 12 is reported as 12 although bus 7 is the one written.
        EXPECT_EQ (voiceBus.getOpenBus(), c.passed);

        writeRamp (voiceBus, 2);
        EXPECT_EQ (probe.header().writeIndex.load(), 2u);
    }
}

TEST (VoiceBus, SenderIdIsOddAndSurvivesReopening)
{
    VoiceBus first, second;
    // An odd id can never be 0, the value a fresh header carries while nobody has written, so a
    // sender cannot be mistaken for an empty slot.
    EXPECT_EQ (first.getSenderId() & 1u, 1u);
    EXPECT_NE (first.getSenderId(), second.getSenderId());

    const auto id = first.getSenderId();
    first.open (2);
    first.open (5);
    EXPECT_EQ (first.getSenderId(), id);
}

// Leftover bytes under a zero magic must not survive: with 0x5a kept in the write index, the first
// block would land at an arbitrary ring position.
TEST (VoiceBus, ASectionWithZeroMagicIsZeroedAndInitialised)
{
    SectionProbe probe (0);
    probe.fill (0x5a);
    probe.setMagic (0);

    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));
    EXPECT_FALSE (voiceBus.versionMismatch.load());
    EXPECT_TRUE (isFreshSection (probe.snapshot()));
}

TEST (VoiceBus, ASectionOfThisVersionIsUsedUnchangedAndContinued)
{
    SectionProbe probe (0);
    probe.fill (0x11);
    probe.setMagic (voiceBusMagic);
    // A nonzero index shows that a new sender carries on where the last one stopped: three samples
    // go to positions 100 to 102 and the index becomes 103.
    probe.header().writeIndex.store (100);
    const auto before = probe.snapshot();

    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));
    EXPECT_EQ (probe.snapshot(), before);

    writeRamp (voiceBus, 3, 7.0f);
    EXPECT_EQ (probe.header().writeIndex.load(), 103u);
    EXPECT_EQ (probe.header().ring[100], 7.0f);
    EXPECT_EQ (probe.header().ring[102], 9.0f);
}

// A nonzero magic other than voiceBusMagic still lets open() succeed and map the section, so
// callers must look at versionMismatch as well as the return value. Writes are then dropped whole,
// and no conflict is counted because the foreign writer id is never judged.
TEST (VoiceBus, AForeignSectionIsLeftUntouchedAndNeverWritten)
{
    SectionProbe probe (0);
    probe.fill (0x22);
    probe.setMagic (0x53564231);
    const auto before = probe.snapshot();

    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));
    EXPECT_TRUE (voiceBus.isMapped());
    EXPECT_TRUE (voiceBus.versionMismatch.load());

    writeRamp (voiceBus, 16);
    EXPECT_EQ (probe.snapshot(), before);
    EXPECT_EQ (voiceBus.conflictCount.load(), 0);
}

TEST (VoiceBus, OpeningACompatibleBusAfterAForeignOneWritesAgain)
{
    // The two kinds of existing section a sender may use: one already laid out by this version,
    // and one with a zero magic and leftover bytes that open() has to clear.
    const PreparedSection cases[] = { { voiceBusMagic, 0 }, { 0, 0x33 } };

    for (const auto& next : cases)
    {
        SCOPED_TRACE (next.magic);
        SectionProbe foreign (0);
        foreign.setMagic (0xdeadbeef);
        SectionProbe compatible (1);
        compatible.fill (next.fill);
        compatible.setMagic (next.magic);

        VoiceBus voiceBus;
        voiceBus.open (0);
        ASSERT_TRUE (voiceBus.versionMismatch.load());

        // The verdict belongs to the connection and is reached again on each open. If the one from
        // bus 0 carried over, the write below would be dropped.
        voiceBus.open (1);
        EXPECT_FALSE (voiceBus.versionMismatch.load());
        writeRamp (voiceBus, 1, 0.25f);
        EXPECT_EQ (compatible.header().ring[compatible.header().writeIndex.load() - 1], 0.25f);
    }
}

TEST (VoiceBus, ReopeningAnotherBusAfterAForeignOneClearsTheMismatchOnANewSection)
{
    SectionProbe foreign (0);
    foreign.setMagic (0xdeadbeef);

    VoiceBus voiceBus;
    voiceBus.open (0);
    ASSERT_TRUE (voiceBus.versionMismatch.load());

    // Bus 4 has no section yet, so this covers the path where open() creates one, beside the two
    // prepared kinds tested above.
    ASSERT_TRUE (voiceBus.open (4));
    EXPECT_FALSE (voiceBus.versionMismatch.load());
}

TEST (VoiceBus, AFirstBlockFillsTheHeaderAsTheProtocolSays)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (0));
    SectionProbe probe (0);

    const float block[] = { 0.5f, -0.25f, 1.0f };
    voiceBus.writeBlock (block, 3, 96000.0);

    auto& header = probe.header();
    EXPECT_EQ (header.ring[0], 0.5f);
    EXPECT_EQ (header.ring[1], -0.25f);
    EXPECT_EQ (header.ring[2], 1.0f);
    EXPECT_EQ (header.ring[3], 0.0f);
    EXPECT_EQ (header.writeIndex.load(), 3u);
    EXPECT_EQ (header.blockCounter.load(), 1u);
    EXPECT_EQ (header.writerId.load(), voiceBus.getSenderId());
    EXPECT_EQ (header.sampleRate.load(), 96000.0);
    // The heartbeat belongs to the reader, so a sender leaves it alone; a takeover check relies on
    // it as a sign of a living reader.
    EXPECT_EQ (header.readerHeartbeat.load(), 0u);
    EXPECT_EQ (voiceBus.conflictCount.load(), 0);
}

TEST (VoiceBus, SamplesAreCopiedBitForBit)
{
    VoiceBus voiceBus;
    voiceBus.open (0);
    SectionProbe probe (0);

    const float block[] = { std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -0.0f,
                            std::numeric_limits<float>::denorm_min() };
    voiceBus.writeBlock (block, 4, 44100.0);
    // Comparing floats would mislead here: NaN is unequal to itself, and -0.0f equals 0.0f even if
    // the sign was lost.
    EXPECT_EQ (std::memcmp (probe.header().ring, block, sizeof (block)), 0); // NOLINT(bugprone-suspicious-memory-comparison): the bits are what is tested
}

TEST (VoiceBus, ConflictsCountOnceForEachBlockThatFindsAnotherWriter)
{
    const struct
    {
        const char* name;
        bool writtenByItself;
        uint64_t writerId;
        int expectedConflicts;
    } cases[] = {
        { "nobody wrote yet", false, 0, 0 },
        { "it wrote itself", true, 0, 0 },
        { "someone else wrote", false, 0x1234567u, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceBus voiceBus;
        voiceBus.open (0);
        SectionProbe probe (0);
        // Stored after open(), which would otherwise have cleared or judged it, and before the
        // write, which compares the id it finds with its own.
        probe.header().writerId.store (c.writtenByItself ? voiceBus.getSenderId() : c.writerId);

        // One block of 1000 samples must count one conflict, not one for each sample. The write
        // also puts the sender's own id into the header, so its next block finds no stranger
        // unless somebody wrote in between.
        writeRamp (voiceBus, 1000);
        EXPECT_EQ (voiceBus.conflictCount.load(), c.expectedConflicts);
        EXPECT_EQ (probe.header().writerId.load(), voiceBus.getSenderId());
    }
}

TEST (VoiceBus, TwoSendersOnOneBusCountEachOther)
{
    VoiceBus first, second;
    first.open (0);
    second.open (0);

    for (int block = 0; block < 3; ++block)
    {
        writeRamp (first, 8);
        writeRamp (second, 8);
    }

    SectionProbe probe (0);
    // The very first block finds id 0 and counts nothing, so first sees a stranger only in rounds
    // 2 and 3, while second sees one in all three. Together they write 6 blocks of 8 samples, 48
    // in all.
    EXPECT_EQ (first.conflictCount.load(), 2);
    EXPECT_EQ (second.conflictCount.load(), 3);
    EXPECT_EQ (probe.header().blockCounter.load(), 6u);
    EXPECT_EQ (probe.header().writeIndex.load(), 48u);
}

TEST (VoiceBus, TheWriteIndexWrapsAtTwoToTheThirtySecond)
{
    VoiceBus voiceBus;
    voiceBus.open (0);
    SectionProbe probe (0);
    // The index runs freely over 32 bits and is reduced to a ring position only on access.
    // 0xfffffffe modulo 32768 is 32766, so four samples go to 32766, 32767, 0 and 1, and the index
    // ends at 2. This is seamless because 32768 divides 2^32.
    probe.header().writeIndex.store (0xfffffffeu);

    writeRamp (voiceBus, 4, 1.0f);

    const auto& ring = probe.header().ring;
    EXPECT_EQ (ring[32766], 1.0f);
    EXPECT_EQ (ring[32767], 2.0f);
    EXPECT_EQ (ring[0], 3.0f);
    EXPECT_EQ (ring[1], 4.0f);
    EXPECT_EQ (probe.header().writeIndex.load(), 2u);
}

TEST (VoiceBus, ABlockLongerThanTheRingKeepsItsLastRingLengthOfSamples)
{
    VoiceBus voiceBus;
    voiceBus.open (0);
    SectionProbe probe (0);

    const auto block = ramp (40000, 0.0f);
    voiceBus.writeBlock (block.data(), 40000, 48000.0);

    const auto& ring = probe.header().ring;

    for (int position = 0; position < voiceBusRingLength; ++position)
    {
        // Of 40000 samples the last 32768 remain, those numbered 7232 to 39999. Samples 32768
        // onwards wrap to positions 0 to 7231, and the rest sit at their own number. The index
        // still advances by the full 40000.
        const auto expected = position < 7232 ? block[(size_t) position + 32768] : block[(size_t) position];
        ASSERT_EQ (ring[position], expected) << "ring position " << position;
    }

    EXPECT_EQ (probe.header().writeIndex.load(), 40000u);
}

TEST (VoiceBus, CloseLeavesEveryByteAndTheNextSenderCountsOneConflict)
{
    // The probe keeps the section alive after first closes; without a second holder its bytes
    // would be gone before they could be compared.
    SectionProbe probe (0);
    VoiceBus first;
    first.open (0);
    writeRamp (first, 5);
    const auto before = probe.snapshot();

    first.close();
    EXPECT_FALSE (first.isMapped());
    EXPECT_EQ (first.getOpenBus(), -1);
    EXPECT_EQ (probe.snapshot(), before);
    EXPECT_EQ (probe.header().writerId.load(), first.getSenderId());

    writeRamp (first, 5);
    EXPECT_EQ (probe.snapshot(), before);

    VoiceBus second;
    second.open (0);
    // Closing leaves the old writer id behind, so the next sender finds a stranger once. Its
    // second block finds its own id, and the count stays at 1.
    writeRamp (second, 1);
    writeRamp (second, 1);
    EXPECT_EQ (second.conflictCount.load(), 1);
}

TEST (VoiceBus, ASmallerExistingSectionFailsCleanly)
{
    // 4096 bytes cannot hold even the ring, which takes 32768 * 4 = 131072 bytes, so writing
    // through a full-size layout would run past the mapping.
    SectionProbe small (0, 4096);
    ASSERT_TRUE (small.isMapped());
    std::memset (small.bytes(), 0x44, 4096);

    VoiceBus voiceBus;
    // A working connection comes first, to show that a failed open() does not fall back to it:
    // afterwards nothing is mapped and the open bus is -1.
    ASSERT_TRUE (voiceBus.open (1));
    EXPECT_FALSE (voiceBus.open (0));
    EXPECT_FALSE (voiceBus.isMapped());
    EXPECT_FALSE (voiceBus.versionMismatch.load());
    EXPECT_EQ (voiceBus.getOpenBus(), -1);

    writeRamp (voiceBus, 16);
    EXPECT_TRUE (std::all_of (small.bytes(), small.bytes() + 4096, [] (uint8_t b) { return b == 0x44; }));

    bool seen = false;
    // Without a section the caller gets no header to work on, so seen stays false.
    voiceBus.withSection ([&] (const VoiceBus::LockedSection& section) { seen = section.getHeader() != nullptr; });
    EXPECT_FALSE (seen);
}

TEST (VoiceBus, TheSectionIsDiscardedWithItsLastHolder)
{
    {
        VoiceBus first, second;
        first.open (0);
        second.open (0);
        writeRamp (first, 10);

        first.close();
        // second still holds the section, so closing first must not discard it. Only the end of
        // this scope releases the last holder.
        ASSERT_TRUE (SectionProbe::exists (0));

        SectionProbe probe (0);
        EXPECT_EQ (probe.header().writeIndex.load(), 10u);
    }

    EXPECT_FALSE (SectionProbe::exists (0));

    VoiceBus again;
    again.open (0);
    SectionProbe probe (0);
    EXPECT_TRUE (isFreshSection (probe.snapshot()));
}

TEST (VoiceBus, InitialiseSectionLaysTheMappedSectionOutAfresh)
{
    VoiceBus voiceBus;
    voiceBus.open (0);
    SectionProbe probe (0);
    probe.fill (0x77);

    voiceBus.withSection ([&] (const VoiceBus::LockedSection& section) {
        // A failing assertion leaves only this lambda, which is enough to keep initialiseSection
        // away from a missing section.
        ASSERT_NE (section.getHeader(), nullptr);
        voiceBus.initialiseSection (section);
    });

    EXPECT_TRUE (isFreshSection (probe.snapshot()));
    writeRamp (voiceBus, 2);
    EXPECT_EQ (probe.header().writeIndex.load(), 2u);
}

namespace
{
// A connection to a section of bus A that another version laid out, with
// some of that version's activity counted in it, and a second holder that
// plays that version's reader and writers.
class VoiceBusTakeover : public testing::Test
{
protected:
    // The foreign content has to be in place before open(), which judges the magic at that moment.
    // The fill also leaves the activity counters nonzero, so a takeover must cope with any
    // starting count and look only for change.
    VoiceBusTakeover()
    {
        probe.fill (0x66);
        probe.setMagic (0x12345678);
        voiceBus.open (0);
    }

    // Makes one takeover check under the section's lock, at a time in milliseconds chosen by the
    // test. The answer stays false when there is no section to check.
    bool takeOverAt (double nowMs)
    {
        bool tookOver = false;
        voiceBus.withSection ([&] (const VoiceBus::LockedSection& section) { tookOver = voiceBus.takeOverIfIdle (section, nowMs); });
        return tookOver;
    }

    // Created first and destroyed last, so the foreign bytes outlive a close or reopen of
    // voiceBus.
    SectionProbe probe { 0 };
    VoiceBus voiceBus;
};
} // namespace

TEST_F (VoiceBusTakeover, TakesOverOnceTheActivityStoodStillForTheIdleTime)
{
    ASSERT_TRUE (voiceBus.versionMismatch.load());
    const auto before = probe.snapshot();

    // The first check only notes the activity and the time, so it cannot take over however late it
    // comes. The idle time is 2000 ms and inclusive: 11999 is 1999 ms after the first check and
    // too early, 12000 is enough.
    EXPECT_FALSE (takeOverAt (10000.0));
    EXPECT_FALSE (takeOverAt (11999.0));
    EXPECT_EQ (probe.snapshot(), before);

    EXPECT_TRUE (takeOverAt (12000.0));
    EXPECT_FALSE (voiceBus.versionMismatch.load());
    EXPECT_TRUE (isFreshSection (probe.snapshot()));

    writeRamp (voiceBus, 3);
    EXPECT_EQ (probe.header().writeIndex.load(), 3u);
    EXPECT_EQ (probe.header().blockCounter.load(), 1u);

    // A section of this version is never laid out again.
    EXPECT_FALSE (takeOverAt (50000.0));
    EXPECT_EQ (probe.header().writeIndex.load(), 3u);
}

TEST_F (VoiceBusTakeover, EachMoveOfTheHeartbeatOrTheBlockCounterRestartsTheIdleTime)
{
    EXPECT_FALSE (takeOverAt (0.0));

    probe.header().readerHeartbeat.fetch_add (1);
    // The change is noticed at the check, so the idle time restarts at 1500 and 3000 is only 1500
    // ms later. The block counter then moves the start to 3400, which makes 5400 the first time
    // that succeeds.
    EXPECT_FALSE (takeOverAt (1500.0));
    EXPECT_FALSE (takeOverAt (3000.0));

    probe.header().blockCounter.fetch_add (1);
    EXPECT_FALSE (takeOverAt (3400.0));
    EXPECT_FALSE (takeOverAt (5399.0));
    EXPECT_TRUE (voiceBus.versionMismatch.load());

    EXPECT_TRUE (takeOverAt (5400.0));
}

TEST_F (VoiceBusTakeover, AReopenForgetsTheActivitySeenBefore)
{
    EXPECT_FALSE (takeOverAt (0.0));

    ASSERT_TRUE (voiceBus.open (0));
    ASSERT_TRUE (voiceBus.versionMismatch.load());
    // Were the check at 0 still remembered, 5000 would already be past the idle time. It counts as
    // a first look instead, and 2000 ms later the takeover succeeds.
    EXPECT_FALSE (takeOverAt (5000.0));
    EXPECT_TRUE (takeOverAt (7000.0));
}

TEST_F (VoiceBusTakeover, AnotherBussTokenRewritesNothing)
{
    VoiceBus other;
    ASSERT_TRUE (other.open (1));
    const auto before = probe.snapshot();

    // The token comes from bus 1 while voiceBus is connected to bus 0. The steps of 10000 ms are
    // far beyond the idle time, so only the mismatch between token and connection can be what
    // prevents the rewrite.
    for (const auto nowMs : { 0.0, 10000.0, 20000.0 })
        other.withSection ([&] (const VoiceBus::LockedSection& section) {
            EXPECT_FALSE (voiceBus.takeOverIfIdle (section, nowMs));
            voiceBus.initialiseSection (section);
        });

    EXPECT_TRUE (voiceBus.versionMismatch.load());
    EXPECT_EQ (probe.snapshot(), before);
}

TEST_F (VoiceBusTakeover, NothingIsTakenOverWithoutAMappedSection)
{
    voiceBus.close();

    EXPECT_FALSE (takeOverAt (0.0));
    EXPECT_FALSE (takeOverAt (10000.0));
    EXPECT_EQ (probe.header().magic.load(), 0x12345678u);
}
