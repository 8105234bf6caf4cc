#pragma once

#include <juce_core/juce_core.h>

// Turns a tree of juce::var values into the one-line JSON text of the settings
// file. The host application that shares the file expects its numbers in a
// fixed form: at most 15 decimal places, trailing zeros removed, an integral
// value with ".0", and exponent form for magnitudes of 1e6 and above or 1e-5
// and below. The text is pure ASCII: a quote and a backslash are escaped with a
// backslash, six control characters take their short escapes (\a \b \f \t \r
// \n), and every other character outside printable ASCII is written as a \u
// escape, one above U+FFFF as two (its UTF-16 surrogate pair).
class SettingsJsonWriter
{
public:
    static juce::String toString (const juce::var& value);

    // The text of one double as it appears in the file.
    static juce::String formatNumber (double value);

private:
    explicit SettingsJsonWriter (juce::MemoryOutputStream& destination)
        : out (destination)
    {
    }

    void writeValue (const juce::var& value);
    void writeString (const juce::String& text);
    void writeEscapedUnit (uint32_t codeUnit);
    void writeArray (const juce::Array<juce::var>& array);
    void writeObject (juce::DynamicObject& object);

    juce::MemoryOutputStream& out;
};
