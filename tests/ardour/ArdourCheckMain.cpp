// The outside view of the module while Ardour plays it: what Ardour's VST3
// scanner listed, what arrives on a voice bus (read from this separate process
// as the receiving application reads it), and the plug-in's state inside a
// saved Ardour session. Every check prints one line, "[ OK ] ..." or
// "[FAIL] ..."; the exit code is 1 when any check failed, 2 on bad arguments.
//
//   ArdourCheck scan <scanner cache file>
//   ArdourCheck tone <bus letter> <sample rate> <frequency> <amplitude>
//   ArdourCheck quiet <bus letter>
//   ArdourCheck state <session file> <bus> <enabled> <gainDb>
//   ArdourCheck restate <session file> <bus> <enabled> <gainDb>
//
// state expects the saved plug-in block to hold exactly these attribute texts;
// restate writes a block with them into the session, keeping the rest of the
// component's state (the wrapper's record) and of the session file as it is.
#include "BusReceiver.h"
#include "HostedState.h"
#include "PresetChunk.h"
#include "ToneFit.h"

#include <chrono>
#include <optional>
#include <thread>

namespace
{
// The audio component's class identifier as VST3 hosts print it: the words
// 0xABCDEF01 and 0x9182FAEB, then the codes "Qbrk" and "Cvnq" in hex.
const juce::String componentClassId ("ABCDEF019182FAEB5162726B43766E71");
constexpr uint32_t busMagic = 0x53564232;
constexpr int toneSamples = 4800;
constexpr auto watchTime = std::chrono::milliseconds (300);

int failures = 0;

void check (bool passed, const juce::String& what, const juce::String& detail = {})
{
    if (! passed)
        ++failures;

    std::printf ("%s %s%s\n", passed ? "[ OK ]" : "[FAIL]", what.toRawUTF8(), detail.isEmpty() ? "" : (": " + detail).toRawUTF8());
    std::fflush (stdout);
}

int busNumber (const juce::String& letter)
{
    const auto bus = (int) letter.toUpperCase()[0] - 'A';
    return letter.length() == 1 && bus >= 0 && bus < 8 ? bus : -1;
}

//==============================================================================
void checkScan (const juce::File& cacheFile)
{
    const auto cache = juce::parseXML (cacheFile);
    juce::Array<const juce::XmlElement*> found;

    if (cache != nullptr)
        for (const auto* info : cache->getChildWithTagNameIterator ("VST3Info"))
            found.add (info);

    check (found.size() == 1, "Ardour's scanner lists exactly one plug-in", juce::String (found.size()) + " listed");

    if (found.size() != 1)
        return;

    const auto expect = [info = found.getFirst()] (const char* attribute, const juce::String& value) {
        const auto listed = info->getStringAttribute (attribute);
        check (listed == value, juce::String ("Ardour's scanner lists ") + attribute + " \"" + value + "\"", listed == value ? juce::String() : "listed \"" + listed + "\"");
    };

    expect ("name", "Corvantine Audio Send");
    expect ("vendor", "Quellbrook");
    expect ("category", "Fx");
    expect ("uid", componentClassId);
    expect ("n_inputs", "2");
    expect ("n_outputs", "2");
}

//==============================================================================
struct BusActivity
{
    uint64_t blocks = 0;
    uint32_t writeIndex = 0;
};

BusActivity watch (const BusReceiver& bus)
{
    return { bus.blockCounter(), bus.writeIndex() };
}

void checkTone (const juce::String& letter, double sampleRate, double frequency, double amplitude)
{
    const BusReceiver bus (busNumber (letter));
    const auto name = "bus " + letter;
    check (bus.isOpen(), name + " exists");

    if (! bus.isOpen())
        return;

    check (bus.magic() == busMagic, name + " has the bus magic", juce::String::toHexString ((int) bus.magic()));
    check (bus.sampleRate() == sampleRate, name + " carries the session's sample rate " + juce::String (sampleRate), juce::String (bus.sampleRate()));

    const auto before = watch (bus);
    std::this_thread::sleep_for (watchTime);
    const auto after = watch (bus);
    const auto detail = [] (auto from, auto to) { return juce::String (from) + " then " + juce::String (to); };
    check (after.blocks > before.blocks, name + "'s block counter advances", detail (before.blocks, after.blocks));
    check (after.writeIndex != before.writeIndex, name + "'s write index advances", detail (before.writeIndex, after.writeIndex));

    const auto fit = ToneFit::fit (bus.readRing (after.writeIndex - (uint32_t) toneSamples, toneSamples), frequency, sampleRate);
    const auto level = "amplitude " + juce::String (fit.amplitude, 6) + ", off the sine by up to " + juce::String (fit.largestDeviation, 8);
    check (std::abs (fit.amplitude - amplitude) <= 1.0e-3 * amplitude && fit.largestDeviation <= 1.0e-3 * amplitude,
           name + " received a " + juce::String (frequency) + " Hz sine of amplitude " + juce::String (amplitude, 6),
           level);
}

void checkQuiet (const juce::String& letter)
{
    const BusReceiver bus (busNumber (letter));

    if (! bus.isOpen())
    {
        check (true, "bus " + letter + " is not written to", "it does not exist");
        return;
    }

    const auto before = watch (bus);
    std::this_thread::sleep_for (watchTime);
    const auto after = watch (bus);
    check (after.blocks == before.blocks, "bus " + letter + " is not written to", juce::String (before.blocks) + " then " + juce::String (after.blocks) + " blocks");
}

//==============================================================================
// The base64 text of the plug-in's chunk in a saved session: the first
// <chunk> inside the processor that names the audio component's class.
struct SessionChunk
{
    juce::String session;
    int start = -1;
    int end = -1;

    static SessionChunk find (const juce::String& session)
    {
        SessionChunk found { session };
        const auto processor = session.indexOf ("unique-id=\"" + componentClassId + "\"");
        const auto processorEnd = session.indexOf (juce::jmax (0, processor), "</Processor>");
        const auto open = session.indexOf (juce::jmax (0, processor), "<chunk>");
        const auto close = session.indexOf (juce::jmax (0, open), "</chunk>");

        if (processor >= 0 && open >= 0 && close >= 0 && close < processorEnd)
        {
            found.start = open + (int) std::strlen ("<chunk>");
            found.end = close;
        }

        return found;
    }

    bool exists() const { return start >= 0; }

    juce::MemoryBlock decode() const
    {
        juce::MemoryOutputStream bytes;
        juce::Base64::convertFromBase64 (bytes, session.substring (start, end).trim());
        return bytes.getMemoryBlock();
    }

    juce::String withBytes (const juce::MemoryBlock& bytes) const
    {
        return session.substring (0, start) + juce::Base64::toBase64 (bytes.getData(), bytes.getSize()) + session.substring (end);
    }
};

juce::MemoryBlock makeStateBlock (const juce::String& bus, const juce::String& enabled, const juce::String& gainDb)
{
    juce::XmlElement element ("CorvantineFX");
    element.setAttribute ("bus", bus);
    element.setAttribute ("enabled", enabled);
    element.setAttribute ("gainDb", gainDb);
    return HostedState::makePluginBlock (element);
}

bool endsWith (const juce::MemoryBlock& bytes, const char* text)
{
    const auto length = std::strlen (text);
    return bytes.getSize() >= length && std::memcmp (static_cast<const char*> (bytes.getData()) + bytes.getSize() - length, text, length) == 0;
}

juce::String blockText (const juce::MemoryBlock& block)
{
    return block.getSize() > 9 ? juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9) : juce::String();
}

// The plug-in's part of a saved session, down to the component's state.
struct SavedState
{
    SessionChunk chunk;
    PresetChunk preset;
    juce::MemoryBlock component;

    // Nothing (with the failed checks printed) when any part of the way to
    // the component's state is missing.
    static std::optional<SavedState> read (const juce::File& sessionFile)
    {
        SavedState saved;
        saved.chunk = SessionChunk::find (sessionFile.loadFileAsString());
        check (saved.chunk.exists(), "the session holds a VST3 chunk for the plug-in");

        if (! saved.chunk.exists())
            return {};

        const auto parsed = saved.preset.parse (saved.chunk.decode());
        check (parsed, "the chunk is a VST3 preset container");

        if (! parsed)
            return {};

        check (saved.preset.getClassId() == componentClassId, "the container names the audio component's class", saved.preset.getClassId());
        const auto* state = saved.preset.findChunk ("Comp");
        check (state != nullptr, "the container holds the component's state");

        if (state == nullptr)
            return {};

        saved.component = *state;
        return saved;
    }
};

void checkState (const juce::File& sessionFile, const juce::String& bus, const juce::String& enabled, const juce::String& gainDb)
{
    const auto saved = SavedState::read (sessionFile);

    if (! saved)
        return;

    const auto expected = makeStateBlock (bus, enabled, gainDb);
    const auto block = HostedState::pluginBlock (saved->component);
    check (block == expected, "the saved plug-in block is " + blockText (expected).quoted(), block == expected ? juce::String() : "saved " + blockText (block).quoted());
    check (endsWith (HostedState::wrapperRecord (saved->component), "JUCEPrivateData"), "the wrapper's record follows the plug-in block");
}

void restate (const juce::File& sessionFile, const juce::String& bus, const juce::String& enabled, const juce::String& gainDb)
{
    auto saved = SavedState::read (sessionFile);

    if (! saved)
        return;

    const auto block = makeStateBlock (bus, enabled, gainDb);
    const auto record = HostedState::wrapperRecord (saved->component);
    auto component = block;
    component.append (record.getData(), record.getSize());
    saved->preset.replaceChunk ("Comp", component);

    const auto session = saved->chunk.withBytes (saved->preset.toBytes());
    check (sessionFile.replaceWithData (session.toRawUTF8(), session.getNumBytesAsUTF8()), "the session holds the new state " + blockText (block).quoted());
}
} // namespace

int main (int argc, char** argv)
{
    const juce::StringArray args (argv + 1, argc - 1);
    const auto& command = args[0];

    if (command == "scan" && args.size() == 2)
        checkScan (juce::File (args[1]));
    else if (command == "tone" && args.size() == 5 && busNumber (args[1]) >= 0)
        checkTone (args[1], args[2].getDoubleValue(), args[3].getDoubleValue(), args[4].getDoubleValue());
    else if (command == "quiet" && args.size() == 2 && busNumber (args[1]) >= 0)
        checkQuiet (args[1]);
    else if (command == "state" && args.size() == 5)
        checkState (juce::File (args[1]), args[2], args[3], args[4]);
    else if (command == "restate" && args.size() == 5)
        restate (juce::File (args[1]), args[2], args[3], args[4]);
    else
        return 2;

    return failures == 0 ? 0 : 1;
}
