/*
 * Checks what becomes of a bus section when two processes share it and one of them closes, exits
 * or is killed. Constructing a peer returns only after its block is written, so the tests can look
 * at the section at once. Each test has a bus number of its own and leaves nothing for the others
 * to trip over.
 */
#include "SectionProbe.h"
#include "VoiceBusPeerProcess.h"

#include <gtest/gtest.h>

using Afterwards = VoiceBusPeerProcess::Afterwards;

TEST (VoiceBusProcesses, ABlockFromAnotherProcessArrivesInTheSharedSection)
{
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (2));

    VoiceBusPeerProcess peer (2, 100, 0.75f, Afterwards::hold);
    ASSERT_TRUE (peer.started());

    SectionProbe probe (2);
    EXPECT_EQ (probe.header().writeIndex.load(), 100u);
    EXPECT_EQ (probe.header().ring[99], 0.75f);
    EXPECT_EQ (probe.header().writerId.load(), peer.getSenderId());
    EXPECT_EQ (probe.header().sampleRate.load(), 48000.0);

    // The peer filled slots 0 to 99, so this sample lands in slot 100 as the second block.
    // Following another sender's block counts as one conflict.
    const float block[] = { 0.5f };
    voiceBus.writeBlock (block, 1, 44100.0);
    EXPECT_EQ (voiceBus.conflictCount.load(), 1);
    EXPECT_EQ (probe.header().ring[100], 0.5f);
    EXPECT_EQ (probe.header().blockCounter.load(), 2u);
}

TEST (VoiceBusProcesses, ASectionHeldByAnotherProcessSurvivesOurLastClose)
{
    VoiceBusPeerProcess peer (1, 10, 0.5f, Afterwards::hold);
    ASSERT_TRUE (peer.started());

    {
        // Closes at the end of this scope while the peer still holds the bus; its 10 samples and
        // our one make 11.
        VoiceBus voiceBus;
        voiceBus.open (1);
        const float block[] = { 0.25f };
        voiceBus.writeBlock (block, 1, 44100.0);
    }

    ASSERT_TRUE (SectionProbe::exists (1));
    SectionProbe probe (1);
    EXPECT_TRUE (probe.existed());
    EXPECT_EQ (probe.header().writeIndex.load(), 11u);
}

TEST (VoiceBusProcesses, TheLastCloseInAnotherProcessDiscardsTheSection)
{
    VoiceBusPeerProcess peer (3, 10, 0.5f, Afterwards::exit);
    ASSERT_TRUE (peer.started());
    // Asked before the open below, which would create the section itself.
    EXPECT_FALSE (SectionProbe::exists (3));

    VoiceBus voiceBus;
    voiceBus.open (3);
    SectionProbe probe (3);
    EXPECT_EQ (probe.header().writeIndex.load(), 0u);
    EXPECT_EQ (probe.header().writerId.load(), 0u);
}

TEST (VoiceBusProcesses, AKilledLastHolderLeavesNothingStale)
{
    {
        VoiceBusPeerProcess peer (4, 500, 0.5f, Afterwards::hold);
        ASSERT_TRUE (peer.started());
        peer.kill();
    }

    // This open must start afresh, without the killed peer's 500 samples.
    VoiceBus voiceBus;
    ASSERT_TRUE (voiceBus.open (4));
    SectionProbe probe (4);
    EXPECT_EQ (probe.header().magic.load(), voiceBusMagic);
    EXPECT_EQ (probe.header().writeIndex.load(), 0u);
    EXPECT_EQ (probe.header().writerId.load(), 0u);
    EXPECT_EQ (probe.header().ring[0], 0.0f);
}

TEST (VoiceBusProcesses, AKilledHolderBesideAnotherOneKeepsTheSection)
{
    VoiceBus voiceBus;
    voiceBus.open (5);

    {
        VoiceBusPeerProcess peer (5, 20, 0.5f, Afterwards::hold);
        ASSERT_TRUE (peer.started());
        peer.kill();
    }

    // Joins the section that voiceBus kept alive, so the dead peer's 20 samples remain.
    VoiceBus other;
    other.open (5);
    SectionProbe probe (5);
    EXPECT_EQ (probe.header().writeIndex.load(), 20u);
}

TEST (VoiceBusProcesses, AfterEveryoneHasGoneNoSectionIsLeft)
{
    {
        // Declared before the peer and so destroyed after it, which makes this the last close.
        VoiceBus voiceBus;
        voiceBus.open (6);
        VoiceBusPeerProcess peer (6, 20, 0.5f, Afterwards::hold);
        ASSERT_TRUE (peer.started());
        peer.kill();
    }

    EXPECT_FALSE (SectionProbe::exists (6));
}
