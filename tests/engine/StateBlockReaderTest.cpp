/*
 * Checks the state reader against three references: JUCE's own XML reader, the blocks that the
 * processor itself saves, and expected values written out by hand. Small helpers read a block in
 * both ways and turn the result into a string, so one comparison covers an ignored block as well
 * as all three settings. JUCE's reader sees only ordinary or cut-short texts and saved states. The
 * damaged and oversized blocks have fixed expectations instead, and run on a thread with little
 * stack, through the bare reader and then through the processor's load.
 */
#include "engine/StateBlockReader.h"
#include "engine/VoiceBus.h"
#include "engine/VoiceSendProcessor.h"

#include "StateBlockLayout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace
{
using StateBlockLayout::blockAround;
using StateBlockLayout::declaration;

std::optional<StoredState> readBlock (const juce::MemoryBlock& block)
{
    return StateBlockReader::read (block.getData(), (int) block.getSize());
}

// What the plug-in read before it had a reader of its own: JUCE's XML reader
// and XmlElement's getters. Only for text that this reader handles safely.
std::optional<StoredState> readWithJuce (const juce::MemoryBlock& block)
{
    // Expects the whole block, binary header included, and gives null when no element can be read
    // from it.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    // The tag name is compared without regard to case, so CORVANTINEFX counts as the plug-in's
    // state while CorvantineFX2 does not.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("CorvantineFX"))
        return {};

    // An absent attribute takes the fallback given here: bus 0, enabled, 0 dB. Only the bus is
    // clamped; the trim passes through as read.
    return StoredState { VoiceBus::clampBus (xml->getIntAttribute ("bus", 0)),
                         xml->getBoolAttribute ("enabled", true),
                         (float) xml->getDoubleAttribute ("gainDb", 0.0) };
}

// Gives a failed check a readable message and keeps "ignored" distinct from a state that holds the
// defaults. The trim is printed to nine decimals, so smaller differences do not show here.
std::string describe (const std::optional<StoredState>& state)
{
    if (! state.has_value())
        return "ignored";

    return "bus " + std::to_string (state->bus) + (state->enabled ? " on " : " off ") + juce::String (state->gainDb, 9).toStdString() + " dB";
}

// Runs the work on a thread with a 256 KB stack, which a deep recursion
// would overflow, and tells whether it finished within the time. A thread that
// does not finish is left running, since nothing can stop it: the test has
// failed by then.
bool finishesOnASmallStack (std::function<void()> work, int timeoutMilliseconds)
{
    struct SmallStackThread : juce::Thread
    {
        explicit SmallStackThread (std::function<void()> w)
            : juce::Thread ("state reader", size_t { 256 } * 1024)
            , work (std::move (w))
        {
        }
        void run() override { work(); }
        std::function<void()> work;
    };

    // Lives on the heap, so that a thread that overruns its time can outlive this function.
    auto thread = std::make_unique<SmallStackThread> (std::move (work));
    thread->startThread();

    if (! thread->waitForThreadToExit (timeoutMilliseconds))
    {
        // Gives up ownership on purpose: destroying the object here would pull the work out from
        // under a thread that is still running it.
        juce::ignoreUnused (thread.release());
        return false;
    }

    return true;
}

std::string repeated (const std::string& piece, int count)
{
    std::string text;
    text.reserve (piece.size() * (size_t) count);

    for (int i = 0; i < count; ++i)
        text += piece;

    return text;
}

// Puts count empty attributes, a0 onwards, in front of the bus, which makes the bus attribute
// number count + 1. That place decides whether a reader with a limit on attributes still gets to
// it.
std::string manyAttributeNames (int count)
{
    std::string text = "<CorvantineFX";

    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"\"";

    return text + " bus=\"3\"/>";
}
} // namespace

// Well-formed texts and those cut short, read as JUCE's XML reader and its
// attribute getters read them.
TEST (StateBlockReader, ReadsWellFormedTextAsJuceDoes)
{
    // No expected values stand here, since JUCE's result is the expectation. The texts vary
    // quoting, spacing, case, repeated names, character references, number forms and the point
    // where the text breaks off. The last one has maximumAttributes - 1 fillers, so its bus is the
    // last attribute within the limit.
    const std::string texts[] = {
        declaration + " <CorvantineFX bus=\"0\" enabled=\"1\" gainDb=\"0.0\"/>",
        "<CorvantineFX bus=\"5\" enabled=\"0\" gainDb=\"-6.5\"/>",
        "<CorvantineFX bus='5' enabled='0' gainDb='-6.5'/>",
        "<CorvantineFX bus = \"4\"\n\tenabled\r\n=\t\"no\"  gainDb= \"3\" />",
        "<CorvantineFX bus=\"4\"enabled=\"0\"/>",
        "<corvantinefx bus=\"3\"/>",
        "<CORVANTINEFX bus=\"3\"/>",
        "<CorvantineFX/>",
        "<CorvantineFX bus=\"6\" bus=\"2\" enabled=\"0\" enabled=\"1\" gainDb=\"1\" gainDb=\"2\"/>",
        "<CorvantineFX Bus=\"6\" BUS=\"5\" gaindb=\"9\" enabled=\"0\"/>",
        "<CorvantineFX bus=\"&#x35;\" enabled=\"&#49;\" gainDb=\"-&#X32;&#46;&#x35;\"/>",
        "<CorvantineFX bus=\"&amp;3\" enabled=\"&apos;1\" gainDb=\"&lt;1\" other=\"&gt;&quot;\"/>",
        "<CorvantineFX bus=\"&#32;&#9;6\" enabled=\"&#10;y\" gainDb=\"&#13; 7\"/>",
        "<CorvantineFX bus=\"&AMP;3\" enabled=\"&Quot;\" gainDb=\"&#x00000031;&#000000000002;\"/>",
        "<CorvantineFX bus=\"2\" note=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5 &#x1F3B5; &#xFFFD;\"/>",
        "<CorvantineFX bus=\"2\" n\xc3\xa9=\"x\" gainDb=\"4\"/>",
        "<CorvantineFX bus=\"2\" enabled=\"1\" gainDb=\"5\"><bus>5</bus>text<!-- c --></CorvantineFX>",
        "<CorvantineFX bus=\"2\"/><!-- after --><?x y?>",
        " \r\n\t" + declaration + " <?other x?><!-- saved --> <CorvantineFX bus=\"3\"/>",
        "<!DOCTYPE CorvantineFX [<!ELEMENT CorvantineFX EMPTY>]><CorvantineFX bus=\"3\" enabled=\"0\"/>",
        declaration + "<!-- a -- b --><CorvantineFX bus=\"1\"/>",
        "<CorvantineFX bus=\"\" enabled=\"\" gainDb=\"\"/>",
        "<CorvantineFX bus=\"+3\" enabled=\" Y\" gainDb=\"+3\"/>",
        "<CorvantineFX bus=\" -3\" enabled=\"T\" gainDb=\" -1.25e1dB\"/>",
        "<CorvantineFX bus=\"-0\" enabled=\"2\" gainDb=\".5\"/>",
        "<CorvantineFX bus=\"7.9\" enabled=\"true\" gainDb=\"5.\"/>",
        "<CorvantineFX bus=\"2147483647\" gainDb=\"1e\"/>",
        "<CorvantineFX bus=\"-2147483647\" gainDb=\"1e+2\"/>",
        "<CorvantineFX bus=\"03\" gainDb=\"-1.5E-3\"/>",
        "<CorvantineFX bus=\"3x\" gainDb=\"0.1000000000000000055511151231257827\"/>",
        "<CorvantineFX bus=\"3\" gainDb=\"123456789012345678901234567890e-25\"/>",
        "<CorvantineFX bus=\"3\" gainDb=\"0.00000000000000000000000000000000000000000000001\"/>",
        "<CorvantineFX bus=\"3\" gainDb=\"3.4028234e38\"/>",
        "<CorvantineFX bus=\"3\" gainDb=\"-\"/>",
        "<CorvantineFX bus=\"3\" gainDb=\"-.5e1x\"/>",
        "<CorvantineFX bus=\"\xc2\xa0\x33\" enabled=\"\xc2\xa0y\" gainDb=\"\xc2\xa0\x33\"/>",
        "<CorvantineFX bus=\"\v\f 3\" enabled=\"\v\fy\" gainDb=\"\v\f3\"/>",
        "<CorvantineFX bus=\"- 3\" enabled=\"n\" gainDb=\"- 3\"/>",
        "<CorvantineFX bus=\"++3\" enabled=\"N\" gainDb=\"++3\"/>",
        "<CorvantineFX bus=\"3\" gainDb=\"-0\"/>",
        "<CorvantineFX bus=\"1\" enabled=\"0\" gainDb=\"2\"",
        "<CorvantineFX bus=\"1\" enabled=\"0\" gainDb=",
        "<CorvantineFX bus=\"1\" enabled=\"0\" gainDb= ",
        "<CorvantineFX bus=\"1\" enabled=\"0\" ",
        "<CorvantineFX",
        "<CorvantineFX bus=\"1\" enabled=\"0\" gainDb=\"2",
        "<CorvantineFX bus=\"1\" enabled=\"0\" gainDb",
        "<CorvantineFX bus=\"1\" enabled=\"0\"/",
        "<Corvantine bus=\"1\"/>",
        "<CorvantineFX2 bus=\"1\"/>",
        "<OtherFX bus=\"1\"/>",
        "CorvantineFX bus=\"1\"",
        "",
        " ",
        declaration,
        declaration + " <!-- unterminated <CorvantineFX bus=\"1\"/>",
        "<?unterminated <CorvantineFX bus=\"1\"/>",
        "<!DOCTYPE x <CorvantineFX bus=\"1\"/>",
        "<CorvantineFX bus=\"1\" $=\"2\"/>",
        "<CorvantineFX bus=\"1\" enabled \"0\"/>",
        "<CorvantineFX bus=\"1\" / >",
        manyAttributeNames (StateBlockReader::maximumAttributes - 1),
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        const auto block = blockAround (text);
        // Two ignored results are equal too, so texts that hold no usable state belong in the same
        // list.
        EXPECT_EQ (describe (readBlock (block)), describe (readWithJuce (block)));
    }
}

// A round trip from the processor's settings through its saved block and back. The trims include
// values that strain the text form: 1/3 has no finite decimal form, -1e-7 is tiny, and 100 and 3e6
// show that a large trim comes back unclamped.
TEST (StateBlockReader, ReadsEveryStateThePluginWritesBackAsSaved)
{
    VoiceSendProcessor processor;

    for (int bus = 0; bus <= VoiceBus::lastBus; ++bus)
        for (bool enabled : { false, true })
            for (float gainDb : { -12.0f, -6.5f, -0.5f, 0.0f, 0.25f, 1.0f / 3.0f, 11.5f, 24.0f, 100.0f, -1e-7f, 3e6f })
            {
                processor.selectBus (bus);
                processor.enabled = enabled;
                processor.gainDb = gainDb;
                juce::MemoryBlock block;
                processor.getStateInformation (block);
                // Shows only the XML in a failure message: 8 bytes of header come before it and
                // one zero byte after it, so a 96-byte block has 87 characters of text.
                SCOPED_TRACE (juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9).toStdString());

                const auto state = readBlock (block);
                // Has to stop the test, because the lines below dereference the state.
                ASSERT_TRUE (state.has_value());
                EXPECT_EQ (state->bus, bus);
                EXPECT_EQ (state->enabled, enabled);
                // Compares exactly, so the saved text must carry enough digits to restore the very
                // same float.
                EXPECT_EQ (state->gainDb, gainDb);
                EXPECT_EQ (describe (state), describe (readWithJuce (block)));
            }
}

// Too large a number must end at the nearest bus and not wrap around. In 32 bits 4294967298 would
// wrap to 2, yet 7 is expected, and -4294967294 would also wrap to 2, yet 0 is expected. The value
// with many leading zeros shows that the length of the text alone must not saturate: it is still
// 5.
TEST (StateBlockReader, ABusBeyondTheIntRangeSaturates)
{
    const struct
    {
        const char* value;
        int bus;
    } cases[] = {
        { "2147483647", 7 },
        { "2147483648", 7 },
        { "4294967298", 7 },
        { "99999999999999999999999999999999999999999999", 7 },
        { "-2147483648", 0 },
        { "-2147483649", 0 },
        { "-4294967294", 0 },
        { "-99999999999999999999999999999999999999999999", 0 },
        { "00000000000000000000000000000000000000000000005", 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (StateBlockReader::readBus (c.value), c.bus);
    }

    // A million digits would overflow any running total that is not capped along the way.
    EXPECT_EQ (StateBlockReader::readBus (juce::String::repeatedString ("9", 1000000)), 7);
}

// A trim beyond the float range becomes 0 dB and not the largest float. 3.5e38 is finite as a
// double but lies above the float maximum of about 3.4028235e38, so the check has to hold after
// narrowing. 3.4028234e38 rounds to that maximum and is kept. Zero compares equal with either
// sign, so "-1e-9999999999" may give -0.
TEST (StateBlockReader, ATrimThatIsNoFiniteFloatReadsAsZero)
{
    const struct
    {
        const char* value;
        float gainDb;
    } cases[] = {
        { "nan", 0.0f },
        { "-NaN", 0.0f },
        { "inf", 0.0f },
        { "-inf", 0.0f },
        { "1e40", 0.0f },
        { "-1e40", 0.0f },
        { "1e39", 0.0f },
        { "3.5e38", 0.0f },
        { "1e308", 0.0f },
        { "1e400", 0.0f },
        { "1e9999999999", 0.0f },
        { "-1e-9999999999", 0.0f },
        { "3.4028234e38", std::numeric_limits<float>::max() },
        { "-3.4028235e38", -std::numeric_limits<float>::max() },
        { "100", 100.0f },
        { "-50", -50.0f },
        { "24.5", 24.5f },
        { "-12.5", -12.5f },
        { "1e-50", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (StateBlockReader::readGainDb (c.value), c.gainDb);
    }

    // The digits alone, about 1.1e99999, exceed a double, but with the exponent the number is
    // about 1.11e9. Digits and exponent therefore have to be combined before anything is judged to
    // be out of range.
    const auto longNumber = juce::String::repeatedString ("1", 100000) + "e-99990";
    EXPECT_EQ (StateBlockReader::readGainDb (longNumber), (float) longNumber.getDoubleValue());
}

// One row of the table below. The name labels a failure, and an empty expected state means that
// the block must be ignored and the processor left as it was.
struct CraftedBlock
{
    const char* name;
    juce::MemoryBlock block;
    std::optional<StoredState> expected;
};

// Damaged and forged blocks through the processor's load, each on a small
// stack and in bounded time, and each either loaded as given or ignored with
// nothing of the processor changed.
TEST (StateBlockReader, CraftedBlocksLoadOrAreIgnoredInBoundedTime)
{
    // A complete start tag with whatever follows left to the case: damage behind it must not keep
    // bus 2 from loading.
    const auto start = declaration + " <CorvantineFX bus=\"2\">";
    const auto loadsBus2 = std::optional<StoredState> (StoredState { 2, true, 0.0f });
    const std::optional<StoredState> ignored;

    // Places the bytes inside the trim's value, after a valid bus. Ignoring such a block means
    // dropping bus 6 as well, not just the bad attribute.
    const auto overlongInValue = [] (const char* overlong) { return blockAround ("<CorvantineFX bus=\"6\" gainDb=\"1" + std::string (overlong) + "\"/>"); };

    // Opens and closes depth elements inside the given root. At 100,000 levels a 256 KB stack
    // leaves under 3 bytes a level, so a reader that calls itself for each level cannot get
    // through.
    const auto nested = [] (const std::string& root, int depth) { return blockAround (root + repeated ("<a>", depth) + "x" + repeated ("</a>", depth) + "</CorvantineFX>"); };

    // Saved by a processor of its own, which is gone again before the one under test is created.
    const auto defaultBlock = [] {
        VoiceSendProcessor fresh;
        juce::MemoryBlock block;
        fresh.getStateInformation (block);
        return block;
    }();

    // An overlong sequence spells an ASCII character in more bytes than UTF-8 allows: C0 BC
    // carries the bits of 3C, which is '<'. It must never act as markup. Some literals are split
    // in two because a hex escape takes in every hex digit that follows, such as the 6 or the C of
    // the next piece.
    const CraftedBlock cases[] = {
        { "the default 96-byte block", defaultBlock, StoredState {} },
        { "the 95-byte block with an overlong '<' before '?'", blockAround (start + "\xc0\xbc?x?>text</CorvantineFX>"), loadsBus2 },
        { "the same with an overlong '?'", blockAround (start + "<\xc0\xbfx?>text</CorvantineFX>"), loadsBus2 },
        { "an overlong '&' before a cut-off reference", blockAround (start + "\xc0\xa6#x4"), loadsBus2 },
        { "an overlong '<' in a value", overlongInValue ("\xc0\xbc"), ignored },
        { "an overlong '?' in a value", overlongInValue ("\xc0\xbf"), ignored },
        { "an overlong '&' in a value", overlongInValue ("\xc0\xa6"), ignored },
        { "an overlong '>' in a value", overlongInValue ("\xc0\xbe"), ignored },
        { "an overlong '\"' in a value", overlongInValue ("\xc0\xa2"), ignored },
        { "a three-byte overlong '\"'", overlongInValue ("\xe0\x80\xa2"), ignored },
        { "a four-byte overlong '\"'", overlongInValue ("\xf0\x80\x80\xa2"), ignored },
        { "an overlong '>' ending the tag", blockAround ("<CorvantineFX bus=\"6\"\xc0\xbe"), ignored },
        { "an overlong '\"' opening a value", blockAround ("<CorvantineFX bus=\xc0\xa2"
                                                           "6\"/>"),
          ignored },
        { "an overlong '<' opening the element", blockAround ("\xc0\xbc"
                                                              "CorvantineFX bus=\"6\"/>"),
          ignored },
        { "an overlong NUL", overlongInValue ("\xc0\x80"), ignored },
        { "a surrogate", overlongInValue ("\xed\xa0\x80"), ignored },
        { "a code point past U+10FFFF", overlongInValue ("\xf4\x90\x80\x80"), ignored },
        { "a stray continuation byte", overlongInValue ("\x80"), ignored },
        { "a lead byte cut short", overlongInValue ("\xe2\x82"), ignored },
        { "a byte that starts no sequence", overlongInValue ("\xff"), ignored },
        { "a surrogate reference", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#xD800;\"/>"), ignored },
        { "a reference past U+10FFFF", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#x110000;\"/>"), ignored },
        { "a reference to NUL", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#0;\"/>"), ignored },
        { "an empty reference", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#x;\"/>"), ignored },
        { "a reference of nine hex digits", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#x000000031;\"/>"), ignored },
        { "a reference of 13 decimal digits", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#0000000000049;\"/>"), ignored },
        { "a decimal reference with a letter", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#4a;\"/>"), ignored },
        { "a reference cut short", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&#x3"), ignored },
        { "an unknown entity", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"&nbsp;\"/>"), ignored },
        { "a bare ampersand", blockAround ("<CorvantineFX bus=\"6\" gainDb=\"1 & 2\"/>"), ignored },
        { "an entity defined in a DTD", blockAround ("<!DOCTYPE x [<!ENTITY six \"6\">]><CorvantineFX bus=\"&six;\"/>"), ignored },
        { "a comment inside the tag", blockAround ("<CorvantineFX <!-- x --> bus=\"6\"/>"), ignored },
        { "an instruction inside the tag", blockAround ("<CorvantineFX <?x?> bus=\"6\"/>"), ignored },
        { "an unquoted value", blockAround ("<CorvantineFX bus=6/>"), ignored },
        { "a value cut short", blockAround ("<CorvantineFX bus=\"6\" enabled=\"0"), ignored },
        { "a tag cut short after its attributes", blockAround ("<CorvantineFX bus=\"6\" enabled=\"0\""), StoredState { 6, false, 0.0f } },
        { "a tag cut short by the length", [&] {
             auto block = blockAround ("<CorvantineFX bus=\"6\" enabled=\"0\" gainDb=\"-3\"/>");
             // Byte 4 is the low byte of the header's text length. With 34, the text ends at the
             // space after enabled="0", so the trim of -3 is cut off and 0 dB is expected.
             static_cast<uint8_t*> (block.getData())[4] = 34;
             return block;
         }(),
          StoredState { 6, false, 0.0f } },
        { "a zero byte inside the tag", blockAround (std::string ("<CorvantineFX bus=\"6\" \0 enabled=\"0\"/>", 37)), StoredState { 6, true, 0.0f } },
        { "a BOM before the text", blockAround ("\xef\xbb\xbf<CorvantineFX bus=\"6\"/>"), ignored },
        { "an element cut short after its start tag", blockAround ("<CorvantineFX bus=\"2\">"), loadsBus2 },
        { "a well-formed state with children", blockAround ("<CorvantineFX bus=\"2\" gainDb=\"-1\"><bus>5</bus>text</CorvantineFX>"), StoredState { 2, true, -1.0f } },
        { "5,000 nested elements", nested ("<a>", 5000), ignored },
        { "100,000 nested elements", nested ("<a>", 100000), ignored },
        { "5,000 nested elements inside the state", nested ("<CorvantineFX bus=\"2\">", 5000), loadsBus2 },
        { "100,000 nested elements inside the state", nested ("<CorvantineFX bus=\"2\">", 100000), loadsBus2 },
        { "1 M attribute names", blockAround (manyAttributeNames (1000000)), StoredState {} },
        { "the attributes after the first 64", blockAround (manyAttributeNames (StateBlockReader::maximumAttributes)), StoredState {} },
        { "a 10 MB trim value", blockAround ("<CorvantineFX bus=\"1\" gainDb=\"" + repeated ("9", 10000000) + "\"/>"), StoredState { 1, true, 0.0f } },
        { "a 10 MB comment before the state", blockAround ("<!--" + repeated ("x", 10000000) + "--><CorvantineFX bus=\"1\"/>"), StoredState { 1, true, 0.0f } },
        { "an unclosed 10 MB instruction", blockAround ("<?" + repeated ("?", 10000000)), ignored },
        { "a 10 MB tag name", blockAround ("<" + repeated ("C", 10000000) + " bus=\"1\"/>"), ignored },
    };

    VoiceSendProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // One processor serves all cases, so each starts from the same settings. No case is
        // expected to load bus 4 or 17 dB, which makes a load that should have been ignored stand
        // out.
        processor.selectBus (4);
        processor.enabled = false;
        processor.gainDb = 17.0f;

        std::optional<StoredState> read;
        const auto started = std::chrono::steady_clock::now();
        // Both calls share the small stack and the 20 seconds, so neither the reader nor the load
        // around it may recurse deeply or hang.
        ASSERT_TRUE (finishesOnASmallStack ([&] {
            read = StateBlockReader::read (c.block.getData(), (int) c.block.getSize());
            processor.setStateInformation (c.block.getData(), (int) c.block.getSize()); },
                                            20000));
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
        // Stricter than the timeout above: work that ends after 8 seconds fails here, but the
        // remaining checks and cases still run.
        EXPECT_LT (elapsed, 5.0);

        EXPECT_EQ (describe (read), describe (c.expected));
        // For an ignored block the expectation falls back to the settings made at the top of the
        // loop.
        const auto expected = c.expected.value_or (StoredState { 4, false, 17.0f });
        EXPECT_EQ (processor.selectedBus.load(), expected.bus);
        // The chosen bus and the bus actually open are separate values, and a load has to move
        // both.
        EXPECT_EQ (processor.voiceBus.getOpenBus(), expected.bus);
        EXPECT_EQ (processor.enabled.load(), expected.enabled);
        EXPECT_EQ (processor.gainDb.load(), expected.gainDb);
    }
}
