/*
 * Pins the exact text the settings writer produces, so that a change in number form, escaping or
 * spacing fails a comparison. Tables of single values drive the number and string tests, a small
 * object tree checks the layout, and the last test parses the output again to show that it keeps
 * its values.
 */
#include "preferences/SettingsJsonWriter.h"

#include <gtest/gtest.h>

namespace
{
// Values are zero or positive; the test derives each negative case itself.
struct NumberCase
{
    double value;
    const char* text;
};

class SettingsJsonWriterNumberForm : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P (SettingsJsonWriterNumberForm, MatchesTheFileFormat)
{
    EXPECT_EQ (SettingsJsonWriter::formatNumber (GetParam().value), GetParam().text);
    // Negating also covers zero: -0.0 has to keep its sign and come out as "-0.0".
    EXPECT_EQ (SettingsJsonWriter::formatNumber (-GetParam().value), juce::String ("-") + GetParam().text);
}

// A whole number keeps its ".0". From 1 up to 1e6 the rows show at most 16 significant digits,
// below 1 at most 15 decimals: 0.012345678901234567 is rounded to 0.012345678901235. 999999 stays
// plain, while 1e6 turns to exponent form.
INSTANTIATE_TEST_SUITE_P (
    Magnitudes,
    SettingsJsonWriterNumberForm,
    ::testing::Values (
        // Widened floats show the digits of their double value, cut at 15 places.
        NumberCase { static_cast<double> (0.65f), "0.649999976158142" },
        NumberCase { static_cast<double> (0.3f), "0.300000011920929" },
        NumberCase { static_cast<double> (0.75f), "0.75" },
        NumberCase { 0.5, "0.5" },
        NumberCase { 1.0, "1.0" },
        NumberCase { 4.0, "4.0" },
        NumberCase { 364.0, "364.0" },
        NumberCase { 999999.0, "999999.0" },
        NumberCase { 1.1, "1.1" },
        NumberCase { 1.2345678901234567, "1.234567890123457" },
        NumberCase { 123456.78901234567, "123456.7890123457" },
        NumberCase { 0.12345678901234567, "0.123456789012346" },
        NumberCase { 0.012345678901234567, "0.012345678901235" },
        NumberCase { 0.00012345678901234567, "0.000123456789012" },
        NumberCase { 2.0e-5, "0.00002" },
        // Exponent form at 1e6 and above and at 1e-5 and below.
        NumberCase { 1.0e6, "1.0e6" },
        NumberCase { 1.0e7, "1.0e7" },
        NumberCase { 1234567.8901234567, "1.234567890123457e6" },
        NumberCase { 12345678901.0, "1.2345678901e10" },
        NumberCase { 1.0e-5, "1.0e-5" },
        NumberCase { 1.234567890123457e-7, "1.234567890123457e-7" },
        NumberCase { 1.0e300, "1.0e300" },
        NumberCase { 0.0, "0.0" }));

TEST (SettingsJsonWriter, IntegersAndBooleansAreWrittenPlainly)
{
    EXPECT_EQ (SettingsJsonWriter::toString (-1), "-1");
    EXPECT_EQ (SettingsJsonWriter::toString (100), "100");
    // The cast comes before the shift because 1 << 40 doesn't fit a 32-bit int.
    EXPECT_EQ (SettingsJsonWriter::toString (static_cast<juce::int64> (1) << 40), "1099511627776");
    EXPECT_EQ (SettingsJsonWriter::toString (true), "true");
    EXPECT_EQ (SettingsJsonWriter::toString (false), "false");
}

TEST (SettingsJsonWriter, NumbersWithoutJsonFormBecomeNull)
{
    EXPECT_EQ (SettingsJsonWriter::toString (std::numeric_limits<double>::quiet_NaN()), "null");
    EXPECT_EQ (SettingsJsonWriter::toString (std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ (SettingsJsonWriter::toString (juce::var()), "null");
}

// The expected text leaves out the enclosing quotes, which the test adds.
struct EscapeCase
{
    const char* utf8;
    const char* written;
};

class SettingsJsonWriterStringEscape : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P (SettingsJsonWriterStringEscape, KeepsTheFileAscii)
{
    const auto text = juce::String::fromUTF8 (GetParam().utf8);
    EXPECT_EQ (SettingsJsonWriter::toString (text), juce::String ("\"") + GetParam().written + "\"");
}

// The pair worked out: U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give d83d and its
// lower ten, 0x200, give de00. DEL (0x7f) is escaped too, although it is ASCII.
INSTANTIATE_TEST_SUITE_P (
    Characters,
    SettingsJsonWriterStringEscape,
    ::testing::Values (
        EscapeCase { "plain ~ text / with slash", "plain ~ text / with slash" },
        EscapeCase { "C:\\Music\\Vorlets", "C:\\\\Music\\\\Vorlets" },
        EscapeCase { "say \"hi\"", "say \\\"hi\\\"" },
        EscapeCase { "\a\b\t\n\f\r", "\\a\\b\\t\\n\\f\\r" },
        EscapeCase { "\x01\x1f\x7f", "\\u0001\\u001f\\u007f" },
        EscapeCase { "caf\xc3\xa9", "caf\\u00e9" },
        EscapeCase { "\xe2\x82\xac", "\\u20ac" },
        EscapeCase { "\xef\xbf\xbf", "\\uffff" },
        // Above U+FFFF: a surrogate pair, lower-case digits.
        EscapeCase { "\xf0\x9f\x98\x80", "\\ud83d\\ude00" },
        EscapeCase { "", "" }));

TEST (SettingsJsonWriter, OneLineWithOneBlankAfterColonsAndCommas)
{
    // The objects are reference counted: the var that receives the pointer keeps them alive, so
    // nothing is deleted here.
    auto* inner = new juce::DynamicObject();
    inner->setProperty ("x", 1.5);
    inner->setProperty ("a", juce::Array<juce::var> { 1, "two", false });

    auto* root = new juce::DynamicObject();
    root->setProperty ("list", juce::Array<juce::var>());
    root->setProperty ("object", juce::var (new juce::DynamicObject()));
    root->setProperty ("inner", juce::var (inner));
    // Member names are escaped like string values, and members come out in the order they were
    // set.
    root->setProperty ("na\xc3\xafve", "v");

    EXPECT_EQ (SettingsJsonWriter::toString (juce::var (root)),
               "{\"list\": [], \"object\": {}, \"inner\": {\"x\": 1.5, \"a\": [1, \"two\", false]}, \"na\\u00efve\": \"v\"}");
}

TEST (SettingsJsonWriter, OutputParsesBackToTheSameValues)
{
    auto* root = new juce::DynamicObject();
    root->setProperty ("text", juce::String::fromUTF8 ("line\nbreak\ttab \xe2\x82\xac \xc3\xa9 \\ \"q\" \x7f"));
    root->setProperty ("number", static_cast<double> (0.65f));
    const juce::var original (root);

    const auto parsed = juce::JSON::parse (SettingsJsonWriter::toString (original));

    EXPECT_EQ (parsed["text"].toString(), original["text"].toString());
    // Compared as floats since the text is cut at 15 decimals: 0.649999976158142 isn't the exact
    // double of 0.65f, but it narrows back to it.
    EXPECT_FLOAT_EQ (static_cast<float> (static_cast<double> (parsed["number"])), 0.65f);
}
} // namespace
