/*
 * Decodes UTF-8 one character ahead: position rests on the first byte of the current character,
 * whose value and byte count decodeCurrent has already worked out. Every move changes position and
 * then decodes again, so the two never disagree. At the end of the text the character is 0, and
 * advance then leaves the cursor where it is.
 */
#include "engine/StrictUtf8Cursor.h"

#include <cstring>

namespace
{
bool isContinuationByte (uint8_t byte) noexcept
{
    return (byte & 0xc0) == 0x80;
}

struct SequenceForm
{
    int length;
    uint32_t leadBits;
    uint32_t smallest;
};

// The length, the payload of the lead byte and the smallest value that the
// sequence may carry (anything smaller is an overlong form); length 0 for a
// byte that cannot start a sequence.
SequenceForm formOfLeadByte (uint8_t lead) noexcept
{
    if (lead < 0x80)
        return { 1, lead, 0 };

    if ((lead & 0xe0) == 0xc0)
        return { 2, lead & 0x1fu, 0x80 };

    if ((lead & 0xf0) == 0xe0)
        return { 3, lead & 0x0fu, 0x800 };

    if ((lead & 0xf8) == 0xf0)
        return { 4, lead & 0x07u, 0x10000 };

    return { 0, 0, 0 };
}

bool isScalarValue (uint32_t value) noexcept
{
    return value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
}
} // namespace

// end is computed from position, so position must stay declared before it. A negative size counts
// as empty text.
StrictUtf8Cursor::StrictUtf8Cursor (const char* text, int numBytes) noexcept
    : position (reinterpret_cast<const uint8_t*> (text))
    , end (position + juce::jmax (0, numBytes))
{
    decodeCurrent();
}

void StrictUtf8Cursor::advance() noexcept
{
    if (isAtEnd())
        return;

    position += characterLength;
    decodeCurrent();
}

// On a cursor that stopped at a zero or invalid byte, position still rests on that byte. No
// non-empty ASCII text matches it, so the cursor cannot start again.
bool StrictUtf8Cursor::skipIfNext (const char* ascii) noexcept
{
    const auto length = std::strlen (ascii);

    if ((size_t) (end - position) < length || std::memcmp (position, ascii, length) != 0)
        return false;

    // ASCII bytes stand only for themselves in UTF-8, so they need no decoding.
    position += length;
    decodeCurrent();
    return true;
}

bool StrictUtf8Cursor::skipPast (const char* ascii) noexcept
{
    while (! isAtEnd())
    {
        if (skipIfNext (ascii))
            return true;

        advance();
    }

    return false;
}

void StrictUtf8Cursor::decodeCurrent() noexcept
{
    // Cleared first, so that each early return below leaves the cursor at its end.
    character = 0;
    characterLength = 0;

    if (position == end || *position == 0)
        return;

    const auto form = formOfLeadByte (*position);

    if (form.length == 0 || end - position < form.length)
    {
        metInvalidBytes = true;
        return;
    }

    auto value = form.leadBits;

    for (int i = 1; i < form.length; ++i)
    {
        if (! isContinuationByte (position[i]))
        {
            metInvalidBytes = true;
            return;
        }

        // For E2 82 AC the value goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (position[i] & 0x3fu);
    }

    if (value < form.smallest || ! isScalarValue (value))
    {
        metInvalidBytes = true;
        return;
    }

    character = (juce::juce_wchar) value;
    characterLength = form.length;
}
