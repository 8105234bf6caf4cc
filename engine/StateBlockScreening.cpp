/*
 * Checks the text of a state block where it lies, without copying or parsing it.
 * canReadStateBlockSafely first works out which bytes count as text, from the block's size, its
 * stored length and the first zero byte. It then runs three checks over that range and refuses the
 * block at the first that fails. The helpers hold no state and share the convention that a search
 * which finds nothing returns the end pointer.
 */
#include "engine/StateBlockScreening.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int headerSize = 8;
constexpr int maximumHexDigits = 8;
constexpr int maximumDecimalDigits = 12;

// Whether an entity or character reference starts at text[0] ('&') and ends
// with ';' in the form that any writer of XML uses.
bool isWellFormedReference (const char* text, const char* end)
{
    static const char* const predefined[] = { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" };

    for (auto* name : predefined)
    {
        const auto length = (ptrdiff_t) std::strlen (name);

        if (end - text >= length && std::equal (name, name + length, text))
            return true;
    }

    if (end - text < 2 || text[1] != '#')
        return false;

    // The length test comes first because the text may stop right after "&#". In "&#x4F;" the
    // digits start at offset 3 and end at the semicolon, while "&#x4" runs into the end and is
    // refused.
    const bool hex = end - text > 2 && (text[2] == 'x' || text[2] == 'X');
    const auto* digits = text + (hex ? 3 : 2);
    const auto* digitsEnd = std::find_if_not (digits, end, [hex] (char c)
                                              { return hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (uint8_t) c) >= 0
                                                           : (c >= '0' && c <= '9'); });
    const auto numDigits = digitsEnd - digits;

    return numDigits > 0 && numDigits <= (hex ? maximumHexDigits : maximumDecimalDigits) && digitsEnd != end && *digitsEnd == ';';
}

bool hasOnlyWellFormedReferences (const char* text, int numBytes)
{
    const auto* end = text + numBytes;

    for (auto* ampersand = std::find (text, end, '&'); ampersand != end; ampersand = std::find (ampersand + 1, end, '&'))
        if (! isWellFormedReference (ampersand, end))
            return false;

    return true;
}

const char* findText (const char* begin, const char* end, const char* what)
{
    return std::search (begin, end, what, what + std::strlen (what));
}

// Allows the declaration (or any instruction) before the first element, where
// the reader handles them, and none after it.
bool hasInstructionInsideElement (const char* text, int numBytes)
{
    const auto* end = text + numBytes;
    auto* position = text;

    for (;;)
    {
        position = std::find_if_not (position, end, [] (char c)
                                     { return juce::CharacterFunctions::isWhitespace (c); });

        if (end - position < 2 || position[0] != '<' || position[1] != '?')
            break;

        position = findText (position + 2, end, "?>");
        // An instruction that is never closed moves position to the end, so the loop stops and the
        // search below finds nothing.
        position = position == end ? end : position + 2;
    }

    // This is a plain text search, so "<?" within a quoted value or a comment counts as well.
    return findText (position, end, "<?") != end;
}
} // namespace

bool canReadStateBlockSafely (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return true;

    const auto* text = static_cast<const char*> (data) + headerSize;
    const auto length = (int) juce::ByteOrder::littleEndianInt (text - 4);
    // A stored length of 100 in a block of 20 bytes leaves 12 to scan.
    const auto available = juce::jmin (sizeInBytes - headerSize, length);

    if (available <= 0)
        return true;

    // The decoded text ends at the first zero byte.
    const auto numBytes = (int) (std::find (text, text + available, '\0') - text);

    return juce::CharPointer_UTF8::isValidString (text, numBytes)
           && hasOnlyWellFormedReferences (text, numBytes)
           && ! hasInstructionInsideElement (text, numBytes);
}
