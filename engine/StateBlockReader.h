#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The values that a saved state block gives a processor.
struct StoredState
{
    int bus = 0;
    bool enabled = true;
    float gainDb = 0.0f;
};

// Reads the state block that getStateInformation writes: JUCE's binary XML
// block (magic, text length, UTF-8 text) holding one element "CorvantineFX"
// with the attributes "bus", "enabled" and "gainDb".
//
// The bytes come from a project file and may be damaged or forged, so this is
// a small reader of its own rather than a general XML parser: it walks the
// text once, without recursion, looks at nothing past the element's start tag
// and at no more than maximumAttributes attributes, and keeps only the values
// of the three attributes it knows. On well-formed text it reads what JUCE's
// XML reader and XmlElement's attribute getters read (tag without regard to
// letter case, first attribute of a name wins, missing attributes take their
// defaults, a text that stops between attributes keeps those before), except
// that a bus number beyond the int range saturates rather than wrapping and a
// trim that is no finite float reads as 0 dB.
//
// Anything it does not understand before the end of the start tag makes the
// whole block unreadable: bytes that are not strict UTF-8, entities other than
// the five predefined ones and numeric character references, markup or stray
// characters inside the tag, an unquoted or unterminated value.
class StateBlockReader
{
public:
    static constexpr const char* tagName = "CorvantineFX";
    static constexpr const char* busAttribute = "bus";
    static constexpr const char* enabledAttribute = "enabled";
    static constexpr const char* gainAttribute = "gainDb";
    static constexpr int maximumAttributes = 64;

    // The stored values, or nothing when the block is not a readable state.
    static std::optional<StoredState> read (const void* data, int sizeInBytes);

    // The text-to-value rules of the three attributes.
    static int readBus (const juce::String& value) noexcept;
    static bool readEnabled (const juce::String& value) noexcept;
    static float readGainDb (const juce::String& value) noexcept;
};
