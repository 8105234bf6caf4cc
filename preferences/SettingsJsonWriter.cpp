/*
 * Turns a var tree into JSON text by recursive descent. toString sets up a writer around a local
 * stream, and writeValue picks the form of each value by the kind the var holds; writeArray and
 * writeObject call back into writeValue for what they contain. Text and member names alike go
 * through writeString, and finite doubles through formatNumber, which needs no writer and can be
 * called alone.
 */
#include "preferences/SettingsJsonWriter.h"

#include <cmath>

namespace
{
constexpr int maxDecimalPlaces = 15;

// How many decimal places a fixed-point number gets before the cap: enough for
// about 16 significant digits at each magnitude.
int decimalPlacesFor (double magnitude)
{
    // Below 1 the results all exceed maxDecimalPlaces, so formatNumber cuts them to 15. A value of
    // 0.00002 then keeps places 5 to 15, which is 11 significant digits rather than 16.
    if (magnitude < 1.0)
    {
        if (magnitude >= 1.0e-1)
            return 16;
        if (magnitude >= 1.0e-2)
            return 17;
        if (magnitude >= 1.0e-3)
            return 18;
        if (magnitude >= 1.0e-4)
            return 19;
        return 20;
    }

    if (magnitude < 1.0e1)
        return 15;
    if (magnitude < 1.0e2)
        return 14;
    if (magnitude < 1.0e3)
        return 13;
    if (magnitude < 1.0e4)
        return 12;
    if (magnitude < 1.0e5)
        return 11;
    // formatNumber sends magnitudes of 1e6 and above to exponent form, so this serves six-digit
    // whole parts: six digits before the point and ten after it make 16.
    return 10;
}

// Drops trailing zeros of the fraction (keeping one digit after the point),
// and a "+" sign, leading zeros or a zero value of the exponent.
juce::String shortenNumber (const juce::String& text)
{
    // Fixed-point text has no "e"; the mantissa is then the whole text and the exponent is empty.
    auto mantissa = text.upToFirstOccurrenceOf ("e", false, false);
    const auto exponent = text.fromFirstOccurrenceOf ("e", false, false);

    if (mantissa.containsChar ('.'))
    {
        while (mantissa.endsWithChar ('0') && ! mantissa.endsWith (".0"))
            mantissa = mantissa.dropLastCharacters (1);
    }

    // The sign has to be read before the trim removes it. "1.000000000000000e-05" ends as
    // "1.0e-5", and "2.500000000000000e+06" as "2.5e6".
    const auto negativeExponent = exponent.startsWithChar ('-');
    const auto exponentDigits = exponent.trimCharactersAtStart ("+-").trimCharactersAtStart ("0");

    if (exponentDigits.isEmpty())
        return mantissa;

    return mantissa + "e" + (negativeExponent ? "-" : "") + exponentDigits;
}
} // namespace

juce::String SettingsJsonWriter::toString (const juce::var& value)
{
    juce::MemoryOutputStream text;
    SettingsJsonWriter (text).writeValue (value);
    return text.toString();
}

juce::String SettingsJsonWriter::formatNumber (double value)
{
    const auto magnitude = std::abs (value);

    // Zero takes this branch too: its exponent is all zeros, so shortenNumber drops it and "0.0"
    // remains.
    if (magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return shortenNumber (juce::String (value, maxDecimalPlaces, true));

    if (value == std::trunc (value))
        return juce::String (value, 1);

    // For example, 12.25 is printed with 14 places and comes back from shortenNumber as "12.25".
    return shortenNumber (juce::String (value, juce::jmin (maxDecimalPlaces, decimalPlacesFor (magnitude))));
}

void SettingsJsonWriter::writeValue (const juce::var& value)
{
    // The kind of the var decides the form, not the size of the number: an int 5 gives "5", a
    // double 5.0 gives "5.0". An infinity or NaN fails the isfinite test, matches no later branch
    // and ends as null.
    if (value.isString())
        writeString (value.toString());
    else if (value.isBool())
        out << (static_cast<bool> (value) ? "true" : "false");
    else if (value.isInt() || value.isInt64())
        out << value.toString();
    else if (value.isDouble() && std::isfinite (static_cast<double> (value)))
        out << formatNumber (static_cast<double> (value));
    else if (auto* array = value.getArray())
        writeArray (*array);
    else if (auto* object = value.getDynamicObject())
        writeObject (*object);
    else
        out << "null"; // void, and numbers JSON has no form for
}

void SettingsJsonWriter::writeString (const juce::String& text)
{
    out << '"';

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = static_cast<uint32_t> (p.getAndAdvance()); // NOLINT(bugprone-signed-char-misuse): a decoded code point, never negative

        switch (c)
        {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\a':
                out << "\\a";
                break;
            case '\b':
                out << "\\b";
                break;
            case '\f':
                out << "\\f";
                break;
            case '\t':
                out << "\\t";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\n':
                out << "\\n";
                break;
            default:
                // The range stops at 126 because 127 (delete) is a control character and has to be
                // escaped.
                if (c >= 32 && c < 127)
                {
                    out << static_cast<char> (c);
                }
                else if (c >= 0x10000)
                {
                    const auto offset = c - 0x10000;
                    writeEscapedUnit (0xd800 + (offset >> 10));
                    writeEscapedUnit (0xdc00 + (offset & 0x3ff));
                }
                else
                {
                    writeEscapedUnit (c);
                }
                break;
        }
    }

    out << '"';
}

void SettingsJsonWriter::writeEscapedUnit (uint32_t codeUnit)
{
    out << "\\u" << juce::String::toHexString (static_cast<int> (codeUnit & 0xffff)).paddedLeft ('0', 4);
}

void SettingsJsonWriter::writeArray (const juce::Array<juce::var>& array)
{
    out << '[';

    for (int i = 0; i < array.size(); ++i)
    {
        // The separator goes before each element except the first, so an empty array is "[]" and
        // no comma trails.
        if (i > 0)
            out << ", ";

        writeValue (array.getReference (i));
    }

    out << ']';
}

void SettingsJsonWriter::writeObject (juce::DynamicObject& object)
{
    out << '{';
    const auto& members = object.getProperties();

    for (int i = 0; i < members.size(); ++i)
    {
        if (i > 0)
            out << ", ";

        // Members come out in the order they were set on the object, so the code that builds the
        // tree controls the layout. Names are escaped like any other text.
        writeString (members.getName (i).toString());
        out << ": ";
        writeValue (members.getValueAt (i));
    }

    out << '}';
}
