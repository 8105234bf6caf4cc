/*
 * Checks how a VoiceSendProcessor turns its bus, enabled flag and gain into a binary state block
 * and back. The saving tests compare the block byte for byte, while the loading tests wrap
 * hand-written XML with blockAround, pass it to setStateInformation and read the processor's
 * values and its voiceBus connection. Where the connection matters, a SectionProbe occupies a bus
 * section before the processor is constructed, so the order of those two declarations decides what
 * the processor finds. Starting values are chosen to differ from the expected ones wherever a load
 * that did nothing could otherwise pass.
 */
#include "SectionProbe.h"
#include "engine/VoiceSendProcessor.h"

#include "StateBlockLayout.h"

#include <gtest/gtest.h>

namespace
{
using StateBlockLayout::blockAround;
using StateBlockLayout::declaration;

juce::MemoryBlock saveState (VoiceSendProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The attributes go in verbatim, without escaping, so a test can pass character references or raw
// UTF-8 bytes and have the loader see them unchanged.
juce::MemoryBlock stateWithAttributes (const std::string& attributes)
{
    return blockAround (declaration + " <CorvantineFX " + attributes + "/>");
}

void load (VoiceSendProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

// Skips the 8 header bytes and drops the final zero, hence the 9: a 96-byte block gives 87 bytes
// of text. The block must hold at least 9 bytes.
juce::String textOf (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

// What a load must leave alone when it ignores a block.
struct ProcessorValues
{
    // The selected bus and the open bus are recorded separately because they can differ: after a
    // failed open the selection stays while nothing is mapped.
    explicit ProcessorValues (VoiceSendProcessor& p)
        : bus (p.selectedBus.load())
        , openBus (p.voiceBus.getOpenBus())
        , enabled (p.enabled.load())
        , gainDb (p.gainDb.load())
        , mapped (p.voiceBus.isMapped())
        , mismatch (p.voiceBus.versionMismatch.load())
    {
    }

    bool operator== (const ProcessorValues& o) const
    {
        // The gain is compared exactly, which is right for a value nobody touched; a NaN gain
        // would make even an unchanged processor compare unequal.
        return bus == o.bus && openBus == o.openBus && enabled == o.enabled && gainDb == o.gainDb && mapped == o.mapped && mismatch == o.mismatch;
    }

    int bus, openBus;
    bool enabled;
    float gainDb;
    bool mapped, mismatch;
};
} // namespace

TEST (PluginState, TheDefaultStateIsThe96ByteBlock)
{
    VoiceSendProcessor processor;
    const auto block = saveState (processor);

    const std::string text = declaration + " <CorvantineFX bus=\"0\" enabled=\"1\" gainDb=\"0.0\"/>";
    // Pins the length that the header below spells out as 0x57, so a changed declaration fails
    // here rather than as an unexplained byte difference.
    ASSERT_EQ (text.size(), 87u);

    // Four magic bytes, then the text length as a little-endian 32-bit number: 0x57 is 87. With
    // the text and one zero byte that makes 8 + 87 + 1 = 96.
    std::vector<uint8_t> expected { 0x56, 0x43, 0x32, 0x21, 0x57, 0x00, 0x00, 0x00 };
    expected.insert (expected.end(), text.begin(), text.end());
    expected.push_back (0);

    // Has to stop the test on a mismatch, since the memcmp below reads 96 bytes from both buffers.
    ASSERT_EQ (block.getSize(), 96u);
    EXPECT_EQ (std::memcmp (block.getData(), expected.data(), 96), 0) << textOf (block);
}

TEST (PluginState, SavesBusEnabledAndGainInThatOrder)
{
    const struct
    {
        int bus;
        bool enabled;
        float gainDb;
        const char* attributes;
    } cases[] = {
        { 5, false, -6.5f, "bus=\"5\" enabled=\"0\" gainDb=\"-6.5\"" },
        { 7, true, 24.0f, "bus=\"7\" enabled=\"1\" gainDb=\"24.0\"" },
        { 2, true, -12.0f, "bus=\"2\" enabled=\"1\" gainDb=\"-12.0\"" },
        { 1, false, 23.5f, "bus=\"1\" enabled=\"0\" gainDb=\"23.5\"" },
    };

    // One processor serves all the cases, so each save must reflect the values just set and
    // nothing from the case before.
    VoiceSendProcessor processor;

    for (const auto& c : cases)
    {
        processor.selectBus (c.bus);
        processor.enabled = c.enabled;
        processor.gainDb = c.gainDb;
        const auto block = saveState (processor);
        const auto text = textOf (block);

        EXPECT_EQ (text, juce::String (declaration + " <CorvantineFX " + c.attributes + "/>"));
        // The stored length counts neither the header nor the final zero. For gain -6.5 the text
        // is one character longer than the default's, so the length is 88 and the block 97 bytes.
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4), block.getSize() - 9);
        EXPECT_EQ (static_cast<const uint8_t*> (block.getData())[block.getSize() - 1], 0);
    }
}

TEST (PluginState, ASavedStateLoadsIntoAnotherProcessor)
{
    VoiceSendProcessor source;
    // None of these three values is a default (0, on, 0.0), so a load that skipped one of them
    // would show in the target.
    source.selectBus (6);
    source.enabled = false;
    source.gainDb = 11.5f;

    VoiceSendProcessor target;
    load (target, saveState (source));
    EXPECT_EQ (target.selectedBus.load(), 6);
    EXPECT_EQ (target.voiceBus.getOpenBus(), 6);
    EXPECT_FALSE (target.enabled.load());
    EXPECT_EQ (target.gainDb.load(), 11.5f);
}

struct AttributeCase
{
    const char* attributes;
    // Expected bus, held within 0 to 7. Numbers outside 32 bits must land on the near end:
    // 2147483648 gives 7, whereas wrapping would make it negative and give 0. Text that is not a
    // number gives 0.
    int bus;
    // Expected flag. A missing attribute means on, but an empty one means off, so the two cases
    // must stay distinct.
    bool enabled;
    // Expected gain. Finite values are not clamped on load (100 stays 100), while nan, inf and
    // 1e40, which is too large for a float, become 0. Trailing text after a number is dropped, so
    // "-6.5dB" reads as -6.5.
    float gainDb;

    // GoogleTest finds this by argument-dependent lookup and prints the attribute text for a
    // failing case instead of the raw bytes of the struct.
    friend void PrintTo (const AttributeCase& c, std::ostream* out) { *out << c.attributes; }
};

class PluginStateAttributes : public testing::TestWithParam<AttributeCase>
{
};

TEST_P (PluginStateAttributes, ReadAsTheAttributeTableSays)
{
    const auto& c = GetParam();
    VoiceSendProcessor processor;
    // No row expects bus 4 or gain 17, and enabled starts as the opposite of what is expected. An
    // absent attribute must therefore be reset to its default: the row with only bus 1 has to move
    // enabled from off to on and the gain from 17 to 0.
    processor.selectBus (4);
    processor.enabled = ! c.enabled;
    processor.gainDb = 17.0f;

    load (processor, stateWithAttributes (c.attributes));
    EXPECT_EQ (processor.selectedBus.load(), c.bus);
    EXPECT_EQ (processor.voiceBus.getOpenBus(), c.bus);
    EXPECT_EQ (processor.enabled.load(), c.enabled);
    EXPECT_EQ (processor.gainDb.load(), c.gainDb);
}

// The rows with character references check that they are decoded before the value is read: &#x35;
// is the digit 5, &#49; is 1 and -&#x32; becomes -2. Attribute order is free, and unknown
// attributes are skipped even when they hold non-ASCII text.
INSTANTIATE_TEST_SUITE_P (
    Table,
    PluginStateAttributes,
    testing::Values (
        AttributeCase { "bus=\"9\" enabled=\"1\" gainDb=\"0\"", 7, true, 0.0f },
        AttributeCase { "bus=\"2000\" enabled=\"1\" gainDb=\"0\"", 7, true, 0.0f },
        AttributeCase { "bus=\"-2\" enabled=\"1\" gainDb=\"0\"", 0, true, 0.0f },
        AttributeCase { "bus=\"two\" enabled=\"1\" gainDb=\"0\"", 0, true, 0.0f },
        AttributeCase { "bus=\" 3\" enabled=\"1\" gainDb=\"0\"", 3, true, 0.0f },
        AttributeCase { "bus=\"+3\" enabled=\"1\" gainDb=\"0\"", 3, true, 0.0f },
        AttributeCase { "bus=\"2147483648\" enabled=\"1\" gainDb=\"0\"", 7, true, 0.0f },
        AttributeCase { "bus=\"-2147483649\" enabled=\"1\" gainDb=\"0\"", 0, true, 0.0f },
        AttributeCase { "enabled=\"1\" gainDb=\"0\"", 0, true, 0.0f },
        AttributeCase { "bus=\"1\" enabled=\"true\"", 1, true, 0.0f },
        AttributeCase { "bus=\"1\" enabled=\"yes\"", 1, true, 0.0f },
        AttributeCase { "bus=\"1\" enabled=\"1\"", 1, true, 0.0f },
        AttributeCase { "bus=\"1\" enabled=\" Y\"", 1, true, 0.0f },
        AttributeCase { "bus=\"1\" enabled=\"false\"", 1, false, 0.0f },
        AttributeCase { "bus=\"1\" enabled=\"no\"", 1, false, 0.0f },
        AttributeCase { "bus=\"1\" enabled=\"0\"", 1, false, 0.0f },
        AttributeCase { "bus=\"1\" enabled=\"\"", 1, false, 0.0f },
        AttributeCase { "bus=\"1\"", 1, true, 0.0f },
        AttributeCase { "bus=\"5\" enabled=\"0\" gainDb=\"-6\"", 5, false, -6.0f },
        AttributeCase { "bus=\"5\" enabled=\"0\" gainDb=\"abc\"", 5, false, 0.0f },
        AttributeCase { "bus=\"5\" enabled=\"0\" gainDb=\"100\"", 5, false, 100.0f },
        AttributeCase { "bus=\"5\" enabled=\"0\" gainDb=\"-40.5\"", 5, false, -40.5f },
        AttributeCase { "bus=\"5\" enabled=\"0\" gainDb=\"nan\"", 5, false, 0.0f },
        AttributeCase { "bus=\"5\" enabled=\"0\" gainDb=\"inf\"", 5, false, 0.0f },
        AttributeCase { "bus=\"5\" enabled=\"0\" gainDb=\"1e40\"", 5, false, 0.0f },
        AttributeCase { "bus=\"5\" enabled=\"0\" gainDb=\"-6.5dB\"", 5, false, -6.5f },
        AttributeCase { "gainDb=\"1.5\" bus=\"6\" other=\"x\" enabled=\"0\"", 6, false, 1.5f },
        AttributeCase { "bus=\"&#x35;\" enabled=\"&#49;\" gainDb=\"-&#x32;\"", 5, true, -2.0f },
        AttributeCase { "bus=\"2\" note=\"\xc3\xa9\xe2\x82\xac\"", 2, true, 0.0f }));

TEST (PluginState, ARootTagDifferingOnlyInCaseIsAccepted)
{
    VoiceSendProcessor processor;
    load (processor, blockAround (declaration + " <corvantinefx bus=\"3\" enabled=\"0\" gainDb=\"2.5\"/>"));
    EXPECT_EQ (processor.selectedBus.load(), 3);
    EXPECT_FALSE (processor.enabled.load());
    EXPECT_EQ (processor.gainDb.load(), 2.5f);
}

TEST (PluginState, InstructionsAndCommentsBeforeTheElementAreAllowed)
{
    VoiceSendProcessor processor;
    // The space ahead of the declaration is something strict XML forbids, yet the load must accept
    // it.
    load (processor, blockAround (" " + declaration + " <?other x?><!-- saved --> <CorvantineFX bus=\"3\"/>"));
    EXPECT_EQ (processor.selectedBus.load(), 3);
}

TEST (PluginState, ChildrenAndTextInsideTheElementAreIgnored)
{
    VoiceSendProcessor processor;
    // The child element named bus holds 5 to prove that only the attribute, 2, counts. There is no
    // declaration here, so that is optional too.
    load (processor, blockAround ("<CorvantineFX bus=\"2\" gainDb=\"-1\"><bus>5</bus>text</CorvantineFX>"));
    EXPECT_EQ (processor.selectedBus.load(), 2);
    EXPECT_TRUE (processor.enabled.load());
    EXPECT_EQ (processor.gainDb.load(), -1.0f);
}

TEST (PluginState, BadBlocksAreIgnoredWithNothingChanged)
{
    // Differs from the processor's starting values below in bus, flag and gain, so even a partly
    // applied block is noticed.
    const auto valid = stateWithAttributes ("bus=\"6\" enabled=\"1\" gainDb=\"9\"");

    const auto withLength = [&] (int length) {
        auto block = valid;
        auto* bytes = static_cast<uint8_t*> (block.getData());
        // Writes the length little-endian over bytes 4 to 7 and leaves the text alone: 50 becomes
        // 32 00 00 00 and -5 becomes fb ff ff ff.
        bytes[4] = (uint8_t) (length & 0xff);
        bytes[5] = (uint8_t) ((length >> 8) & 0xff);
        bytes[6] = (uint8_t) ((length >> 16) & 0xff);
        bytes[7] = (uint8_t) ((length >> 24) & 0xff);
        return block;
    };

    const auto withMagic = [&] (uint8_t first) {
        auto block = valid;
        static_cast<uint8_t*> (block.getData())[0] = first;
        return block;
    };

    // With 8 bytes the header promises text that is not there; with 4 even the length is missing.
    const auto prefix = [&] (size_t size) { return juce::MemoryBlock (valid.getData(), size); };

    // Several blocks carry a well-formed bus="6" before the damage, so the whole start tag must be
    // read before any value is applied. The length of 50 covers the declaration, a space and
    // "<Corvantine", which ends inside the tag name.
    const struct
    {
        const char* name;
        juce::MemoryBlock block;
    } cases[] = {
        { "another tag", blockAround (declaration + " <OtherFX bus=\"6\" enabled=\"1\" gainDb=\"9\"/>") },
        { "a tag that merely starts alike", blockAround ("<CorvantineFX2 bus=\"6\" enabled=\"1\" gainDb=\"9\"/>") },
        { "a wrong magic", withMagic (0x57) },
        { "a length of zero", withLength (0) },
        { "a negative length", withLength (-5) },
        { "a length past 2^31", withLength ((int) 0x80000000u) },
        { "8 bytes", prefix (8) },
        { "4 bytes", prefix (4) },
        { "nothing", juce::MemoryBlock() },
        { "text that is not XML", blockAround ("CorvantineFX bus=6") },
        { "a length cutting the element short", withLength (50) },
        { "only a declaration", blockAround (declaration) },
        { "text with a stray UTF-8 lead byte", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"\xe2\"/>") },
        { "text ending in an empty hexadecimal reference", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#X") },
        { "an unknown entity", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&nbsp;\"/>") },
        { "a bare ampersand", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"1 & 2\"/>") },
    };

    VoiceSendProcessor processor;
    processor.selectBus (2);
    processor.enabled = false;
    processor.gainDb = -3.0f;
    // Taken once, ahead of the loop, so a change made by one block also fails the cases after it.
    const ProcessorValues before (processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        load (processor, c.block);
        EXPECT_TRUE (ProcessorValues (processor) == before);
    }

    // A null pointer with size zero must count as an empty block.
    processor.setStateInformation (nullptr, 0);
    EXPECT_TRUE (ProcessorValues (processor) == before);
}

// The load reads the start tag alone: whatever follows it, however damaged,
// is never looked at.
TEST (PluginState, WhatFollowsTheStartTagIsNotLookedAt)
{
    const char* const texts[] = {
        "<CorvantineFX bus=\"6\"/>\xff",
        "<CorvantineFX bus=\"6\">&#x3",
        "<CorvantineFX bus=\"6\">&<a>&#x;",
        "<CorvantineFX bus=\"6\">a<?x?>b</CorvantineFX>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CorvantineFX bus=\"6\"/><?x?>",
        "<CorvantineFX bus=\"6\"><",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        // A new processor for each text, so that bus 6 cannot be left over from the previous one.
        VoiceSendProcessor processor;
        load (processor, blockAround (text));
        EXPECT_EQ (processor.selectedBus.load(), 6);
    }
}

TEST (PluginState, LoadingTheOpenBusKeepsTheConnection)
{
    SectionProbe probe (0);
    // Must be set before the processor is constructed, because the mismatch is noticed when the
    // processor opens bus 0.
    probe.setMagic (0x44444444);

    VoiceSendProcessor processor;
    ASSERT_TRUE (processor.voiceBus.versionMismatch.load());
    // A marker that has to survive the load, as second evidence that the connection was left
    // alone.
    processor.voiceBus.conflictCount = 3;

    // Reopening would find this version's magic now and clear the mismatch.
    probe.setMagic (voiceBusMagic);
    // Bus 0 is already open, so only the flag and the gain should take effect.
    load (processor, stateWithAttributes ("bus=\"0\" enabled=\"0\" gainDb=\"4\""));

    EXPECT_TRUE (processor.voiceBus.versionMismatch.load());
    EXPECT_EQ (processor.voiceBus.conflictCount.load(), 3);
    EXPECT_FALSE (processor.enabled.load());
    EXPECT_EQ (processor.gainDb.load(), 4.0f);
}

TEST (PluginState, LoadingAnyBusWhileClosedOpensIt)
{
    // Bus 0 is the telling case: it is already the selected bus, so a load that compared only the
    // selection would skip the open and stay closed.
    for (int storedBus : { 0, 3 })
    {
        SCOPED_TRACE (storedBus);
        // A section of only 4096 bytes at bus 0 makes the processor's first open fail, which gives
        // the closed state this test needs.
        auto small = std::make_unique<SectionProbe> (0, 4096);

        VoiceSendProcessor processor;
        ASSERT_FALSE (processor.voiceBus.isMapped());
        EXPECT_EQ (processor.selectedBus.load(), 0);

        // The undersized section has to go before the load, or opening bus 0 would fail again.
        small.reset();
        load (processor, stateWithAttributes ("bus=\"" + std::to_string (storedBus) + "\""));
        EXPECT_TRUE (processor.voiceBus.isMapped());
        EXPECT_EQ (processor.voiceBus.getOpenBus(), storedBus);
        EXPECT_EQ (processor.selectedBus.load(), storedBus);
    }
}

TEST (PluginState, AFailedReopenKeepsTheStoredBus)
{
    // Stays in place for the whole test so that the open of bus 4 fails; the selection and the
    // flag must be taken from the block all the same.
    SectionProbe small (4, 4096);
    VoiceSendProcessor processor;
    load (processor, stateWithAttributes ("bus=\"4\" enabled=\"0\""));

    EXPECT_EQ (processor.selectedBus.load(), 4);
    EXPECT_FALSE (processor.voiceBus.isMapped());
    EXPECT_FALSE (processor.enabled.load());
}

TEST (PluginState, ABlockWithoutItsTrailingZeroStillLoads)
{
    VoiceSendProcessor source;
    source.selectBus (5);
    source.gainDb = -2.0f;
    const auto full = saveState (source);

    const struct
    {
        const char* name;
        juce::MemoryBlock block;
    } cases[] = {
        { "no zero byte", juce::MemoryBlock (full.getData(), full.getSize() - 1) },
        { "a length beyond the bytes present", [&] {
             auto block = juce::MemoryBlock (full.getData(), full.getSize() - 1);
             // Byte 5 is the second length byte and was 0, so this adds 0x10 * 256 = 4096. The
             // header then claims 4184 bytes of text where 88 are present, and the load must make
             // do with those.
             static_cast<uint8_t*> (block.getData())[5] = 0x10;
             return block;
         }() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VoiceSendProcessor target;
        load (target, c.block);
        EXPECT_EQ (target.selectedBus.load(), 5);
        EXPECT_EQ (target.gainDb.load(), -2.0f);
    }
}
