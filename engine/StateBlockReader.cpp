#include "engine/StateBlockReader.h"

#include "engine/StrictUtf8Cursor.h"
#include "engine/VoiceBus.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr uint32_t blockMagic = 0x21324356;
constexpr int headerSize = 8;
constexpr int maximumHexDigits = 8;
constexpr int maximumDecimalDigits = 12;

// Beyond these, JUCE's decimal reader overflows its int counters; such a
// number is read as no finite float.
constexpr int64_t maximumDigitRun = 999999999;
constexpr int maximumExponentDigits = 9;

// The characters of names, as JUCE's XML reader takes them.
bool isNameCharacter (juce::juce_wchar c) noexcept
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';

    return c >= 0xa0 && juce::CharacterFunctions::isLetterOrDigit (c);
}

bool isWhitespace (juce::juce_wchar c) noexcept
{
    return c != 0 && juce::CharacterFunctions::isWhitespace (c);
}

void appendUtf8 (std::string& text, juce::juce_wchar c)
{
    char bytes[8] = {};
    juce::CharPointer_UTF8 writer (bytes);
    writer.write (c);
    text.append (bytes, (size_t) (writer.getAddress() - bytes));
}

// The three values as the text holds them, each from the first attribute of
// its name; an empty optional stands for a missing one.
struct AttributeTexts
{
    std::array<std::optional<std::string>, 3> values;

    static constexpr std::array<const char*, 3> names { StateBlockReader::busAttribute,
                                                        StateBlockReader::enabledAttribute,
                                                        StateBlockReader::gainAttribute };

    // Where the value of an attribute of this name goes, or nullptr when it is
    // not wanted (another name, or one already read).
    std::string* slotFor (const std::string& name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (name == names[i] && ! values[i].has_value())
                return &values[i].emplace();

        return nullptr;
    }

    juce::String valueOf (size_t index) const
    {
        return juce::String::fromUTF8 (values[index]->data(), (int) values[index]->size());
    }

    StoredState toState() const
    {
        StoredState state;

        if (values[0].has_value())
            state.bus = StateBlockReader::readBus (valueOf (0));

        if (values[1].has_value())
            state.enabled = StateBlockReader::readEnabled (valueOf (1));

        if (values[2].has_value())
            state.gainDb = StateBlockReader::readGainDb (valueOf (2));

        return state;
    }
};

// Reads the text up to the end of the first element's start tag, with the
// rules of JUCE's XML reader for everything well-formed up to there.
class StartTagReader
{
public:
    explicit StartTagReader (StrictUtf8Cursor textToRead)
        : text (textToRead)
    {
    }

    std::optional<StoredState> read()
    {
        AttributeTexts attributes;

        if (! skipProlog() || ! readTag() || ! readAttributes (attributes) || text.hasMetInvalidBytes())
            return {};

        return attributes.toState();
    }

private:
    void skipWhitespace() noexcept
    {
        while (isWhitespace (text.current()))
            text.advance();
    }

    // White space, comments and processing instructions (the declaration among
    // them); one that is not closed runs to the end of the text.
    void skipMisc() noexcept
    {
        for (;;)
        {
            skipWhitespace();

            if (text.skipIfNext ("<!--"))
                text.skipPast ("-->");
            else if (text.skipIfNext ("<?"))
                text.skipPast ("?>");
            else
                return;
        }
    }

    // A document type declaration is passed over by counting angle brackets,
    // as JUCE's reader does; one that is not closed spoils the text.
    bool skipDocumentType() noexcept
    {
        if (! text.skipIfNext ("<!DOCTYPE"))
            return true;

        for (int depth = 1; depth > 0; text.advance())
        {
            if (text.isAtEnd())
                return false;

            if (text.current() == '<')
                ++depth;
            else if (text.current() == '>')
                --depth;
        }

        return true;
    }

    bool skipProlog() noexcept
    {
        skipMisc();

        if (! skipDocumentType())
            return false;

        skipMisc();
        return true;
    }

    // The root tag, compared with ours as juce::String::equalsIgnoreCase does.
    bool readTag() noexcept
    {
        if (text.current() != '<')
            return false;

        text.advance();
        const auto* expected = StateBlockReader::tagName;
        size_t matched = 0;

        for (; isNameCharacter (text.current()); text.advance(), ++matched)
            if (expected[matched] == 0 || juce::CharacterFunctions::compareIgnoreCase (text.current(), (juce::juce_wchar) expected[matched]) != 0)
                return false;

        return expected[matched] == 0;
    }

    // Ends well at the tag's end, at the end of the text between attributes or
    // after an '=', and after maximumAttributes attributes.
    bool readAttributes (AttributeTexts& attributes)
    {
        for (int count = 0;; ++count)
        {
            skipWhitespace();
            const auto c = text.current();

            if (c == 0 || c == '>')
                return true;

            if (c == '/')
            {
                text.advance();
                return text.current() == '>';
            }

            if (count == StateBlockReader::maximumAttributes)
                return true;

            if (! isNameCharacter (c))
                return false;

            auto* value = attributes.slotFor (readName());
            skipWhitespace();

            if (text.current() != '=')
                return false;

            text.advance();
            skipWhitespace();

            if (text.isAtEnd())
                return true;

            if (! readQuotedValue (value))
                return false;
        }
    }

    // Names beyond the longest one we know need not be kept whole.
    std::string readName()
    {
        constexpr size_t longestWanted = 16;
        std::string name;

        for (; isNameCharacter (text.current()); text.advance())
            if (name.size() <= longestWanted)
                appendUtf8 (name, text.current());

        return name;
    }

    bool readQuotedValue (std::string* value)
    {
        const auto quote = text.current();

        if (quote != '"' && quote != '\'')
            return false;

        text.advance();

        for (;;)
        {
            const auto c = text.current();

            if (c == 0)
                return false;

            if (c == quote)
            {
                text.advance();
                return true;
            }

            if (c == '&')
            {
                const auto character = readReference();

                if (character == 0)
                    return false;

                if (value != nullptr)
                    appendUtf8 (*value, character);

                continue;
            }

            if (value != nullptr)
                appendUtf8 (*value, c);

            text.advance();
        }
    }

    // Whether the next characters match these ASCII ones ignoring letter case,
    // as JUCE's reader compares entity names; a match moves past them.
    bool skipIfNextIgnoringCase (const char* ascii) noexcept
    {
        auto ahead = text;

        for (; *ascii != 0; ++ascii, ahead.advance())
            if (ahead.isAtEnd() || juce::CharacterFunctions::compareIgnoreCase (ahead.current(), (juce::juce_wchar) *ascii) != 0)
                return false;

        text = ahead;
        return true;
    }

    // The character an entity or character reference stands for, 0 when it is
    // none that this reader knows.
    juce::juce_wchar readReference() noexcept
    {
        text.advance();

        static const std::pair<const char*, juce::juce_wchar> predefined[] = {
            { "amp;", '&' },
            { "quot;", '"' },
            { "apos;", '\'' },
            { "lt;", '<' },
            { "gt;", '>' }
        };

        for (const auto& entity : predefined)
            if (skipIfNextIgnoringCase (entity.first))
                return entity.second;

        if (text.current() != '#')
            return 0;

        text.advance();
        const bool hex = text.current() == 'x' || text.current() == 'X';

        if (hex)
            text.advance();

        const auto base = hex ? 16 : 10;
        const auto maximumDigits = hex ? maximumHexDigits : maximumDecimalDigits;
        int64_t code = 0;
        int numDigits = 0;

        for (; text.current() != ';'; text.advance())
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (text.current())
                                   : (text.current() >= '0' && text.current() <= '9' ? (int) (text.current() - '0') : -1);

            if (digit < 0 || ++numDigits > maximumDigits)
                return 0;

            code = code * base + digit;
        }

        text.advance();
        const bool isScalarValue = code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        return isScalarValue ? (juce::juce_wchar) code : 0;
    }

    StrictUtf8Cursor text;
};

struct DigitRun
{
    int64_t length = 0;
    int64_t significant = 0;
};

DigitRun skipDigits (juce::String::CharPointerType& text) noexcept
{
    DigitRun run;

    for (; text.isDigit(); ++text)
    {
        run.length = juce::jmin (run.length + 1, maximumDigitRun + 1);

        if (run.significant > 0 || *text != '0')
            run.significant = juce::jmin (run.significant + 1, maximumDigitRun + 1);
    }

    return run;
}

// The leading decimal number's size, told from its digits alone.
struct NumberShape
{
    // Longer than JUCE's decimal reader can count without overflowing.
    bool tooLong = false;

    // The power of ten of its first significant digit; empty when it has
    // none (no number at all, or zero).
    std::optional<int64_t> magnitude;
};

NumberShape shapeOfLeadingNumber (const juce::String& value) noexcept
{
    auto text = value.getCharPointer().findEndOfWhitespace();

    if (*text == '-' || *text == '+')
        ++text;

    const auto integer = skipDigits (text);
    DigitRun fraction;

    if (*text == '.')
    {
        ++text;
        fraction = skipDigits (text);
    }

    DigitRun exponent;
    bool negativeExponent = false;

    if ((integer.length > 0 || fraction.length > 0) && (*text == 'e' || *text == 'E'))
    {
        ++text;
        negativeExponent = *text == '-';

        if (*text == '-' || *text == '+')
            ++text;

        const auto digits = text;
        exponent = skipDigits (text);
        text = digits;
    }

    NumberShape shape;
    shape.tooLong = integer.length > maximumDigitRun || fraction.length > maximumDigitRun || exponent.significant > maximumExponentDigits;

    if (integer.significant > 0)
        shape.magnitude = integer.significant - 1;
    else if (fraction.significant > 0)
        shape.magnitude = fraction.significant - fraction.length - 1;

    if (shape.magnitude.has_value() && ! shape.tooLong)
    {
        int64_t exponentValue = 0;

        for (auto digits = text; digits.isDigit(); ++digits)
            exponentValue = exponentValue * 10 + (*digits - '0');

        *shape.magnitude += negativeExponent ? -exponentValue : exponentValue;
    }

    return shape;
}
} // namespace

std::optional<StoredState> StateBlockReader::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != blockMagic)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (textLength <= 0)
        return {};

    return StartTagReader (StrictUtf8Cursor (bytes + headerSize, juce::jmin (sizeInBytes - headerSize, textLength))).read();
}

// As juce::String::getIntValue, which is the C library's atoi (ASCII white
// space, an optional sign, the digits that follow), but saturating at the ends
// of the int range instead of wrapping.
int StateBlockReader::readBus (const juce::String& value) noexcept
{
    constexpr int64_t limit = (int64_t) std::numeric_limits<int>::max() + 1;
    auto text = value.getCharPointer();

    while (*text < 0x80 && juce::CharacterFunctions::isWhitespace ((char) *text))
        ++text;

    const bool negative = *text == '-';

    if (*text == '-' || *text == '+')
        ++text;

    int64_t magnitude = 0;

    for (; *text >= '0' && *text <= '9'; ++text)
        magnitude = juce::jmin (magnitude * 10 + (int64_t) (*text - '0'), limit);

    const auto number = negative ? -magnitude : juce::jmin (magnitude, limit - 1);
    return VoiceBus::clampBus ((int) number);
}

// As XmlElement::getBoolAttribute.
bool StateBlockReader::readEnabled (const juce::String& value) noexcept
{
    const auto first = *value.getCharPointer().findEndOfWhitespace();
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

// As juce::String::getDoubleValue narrowed to a float; what is no finite float
// (nan, an infinity, a number beyond the float range) reads as 0 dB.
float StateBlockReader::readGainDb (const juce::String& value) noexcept
{
    // JUCE's reader turns an integer of more than 1,000 digits into a number of
    // 18, so numbers far beyond the float range are told here.
    constexpr int64_t beyondEveryFloat = 39;
    const auto shape = shapeOfLeadingNumber (value);

    if (shape.tooLong || shape.magnitude.value_or (0) >= beyondEveryFloat)
        return 0.0f;

    // Numbers below FLT_MAX plus half its last place still round to FLT_MAX.
    constexpr auto largestFloat = (double) std::numeric_limits<float>::max();
    constexpr auto roundsToInfinity = largestFloat + 0x1p103;
    const auto number = value.getDoubleValue();

    if (! (std::abs (number) < roundsToInfinity))
        return 0.0f;

    return (float) juce::jlimit (-largestFloat, largestFloat, number);
}
