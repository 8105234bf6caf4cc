#pragma once

#include <juce_core/juce_core.h>

// Walks through UTF-8 text one character at a time, accepting only the
// shortest encoding of each Unicode scalar value: overlong forms, surrogates,
// values past U+10FFFF, stray continuation bytes and sequences cut short are
// invalid. The text ends at its last byte or at a zero byte. An invalid
// sequence also ends it, and the cursor remembers that it met one, so that a
// reader can tell damaged text from text that merely stops.
//
// A cursor is a small value: a copy can look ahead without moving the original.
class StrictUtf8Cursor
{
public:
    StrictUtf8Cursor (const char* text, int numBytes) noexcept;

    // The character under the cursor, 0 at the end of the text.
    juce::juce_wchar current() const noexcept { return character; }
    bool isAtEnd() const noexcept { return character == 0; }
    bool hasMetInvalidBytes() const noexcept { return metInvalidBytes; }

    void advance() noexcept;

    // Whether the next characters are these ASCII ones; a match moves past them.
    bool skipIfNext (const char* ascii) noexcept;

    // Moves past the next occurrence of these ASCII characters; false, at the
    // end of the text, when there is none.
    bool skipPast (const char* ascii) noexcept;

private:
    void decodeCurrent() noexcept;

    const uint8_t* position;
    const uint8_t* end;
    juce::juce_wchar character = 0;
    int characterLength = 0;
    bool metInvalidBytes = false;
};
