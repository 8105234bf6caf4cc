/*
 * Checks how a ShortcutTable turns its key and modifier bindings into JSON objects and takes them
 * back. Write cases edit a fresh table and compare the two written objects with expected text.
 * Read cases go the other way: JSON is parsed and applied to a fresh table, and the result is
 * observed through the same writers, so an expected "{}" means that the table still matches its
 * defaults. Both directions rely on the built-in content, because the writers leave out what
 * equals the defaults. The last test joins the two directions through text.
 */
#include "preferences/ShortcutTable.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// JSON text as the settings file carries it, compared after one trip
// through JUCE's parser and single-line writer so that spacing and escape
// spelling do not matter but member order does.
std::string normalised (const juce::String& jsonText)
{
    // Text that does not parse becomes an empty var here, so a typo in an expected string shows up
    // as a mismatch with the written object.
    return juce::JSON::toString (juce::JSON::parse (jsonText), true).toStdString();
}

// Uses the same single-line setting as normalised(), which is what makes the two strings
// comparable.
std::string asJson (const juce::var& value)
{
    return juce::JSON::toString (value, true).toStdString();
}

// An edit overwrites both keys, with 0 standing for no key. A row that changes one of them must
// therefore repeat the other: toolSelect with { 0, 'h' } clears the key and keeps the built-in
// alternative 'h'.
struct KeyEdit
{
    ShortcutAction action;
    juce::juce_wchar key, altKey;
};

struct ModifierEdit
{
    ModifierAction action;
    ModifierKind modifier;
};

// The edits are applied to a new table, and the two texts are what its writers must then produce.
// Either text is "{}" when that half of the table has no difference.
struct WriteCase
{
    const char* description;
    std::vector<KeyEdit> keyEdits;
    std::vector<ModifierEdit> modifierEdits;
    const char* shortcuts;
    const char* modifiers;
};

// An entry appears when its key or its alternative differs from the default, and it then carries
// the whole binding: "key" is present even when empty, while "alt" is left out when it is 0.
// toolPencil is v/m by default, so b/m gives {"key":"b","alt":"m"} and v/0 gives {"key":"v"}.
// Members follow ascending action number, whatever the order of the edits. A modifier is written
// as one word, and the value 7, which has no name, comes out as "ctrl".
const WriteCase writeCases[] = {
    { "built-in table", {}, {}, "{}", "{}" },
    { "changed key", { { ShortcutAction::toolBrush, 'x', 0 } }, {}, R"({"toolBrush":{"key":"x"}})", "{}" },
    { "alt written although it equals the default", { { ShortcutAction::toolPencil, 'b', 'm' } }, {}, R"({"toolPencil":{"key":"b","alt":"m"}})", "{}" },
    { "alt added to a binding without keys", { { ShortcutAction::toolPerform, 0, 'x' } }, {}, R"({"toolPerform":{"key":"","alt":"x"}})", "{}" },
    { "key cleared", { { ShortcutAction::toolSelect, 0, 'h' } }, {}, R"({"toolSelect":{"key":"","alt":"h"}})", "{}" },
    { "alt cleared", { { ShortcutAction::toolPencil, 'v', 0 } }, {}, R"({"toolPencil":{"key":"v"}})", "{}" },
    { "both cleared", { { ShortcutAction::toggleHelp, 0, 0 } }, {}, R"({"toggleHelp":{"key":""}})", "{}" },
    { "ascending action order",
      { { ShortcutAction::toggleHelp, 'x', '?' }, { ShortcutAction::toolBrush, 'y', 0 }, { ShortcutAction::strum, 'G', 'q' } },
      {},
      R"({"toolBrush":{"key":"y"},"strum":{"key":"G","alt":"q"},"toggleHelp":{"key":"x","alt":"?"}})",
      "{}" },
    { "keys that need escapes", { { ShortcutAction::quickJoin, '"', '\\' } }, {}, R"({"quickJoin":{"key":"\"","alt":"\\"}})", "{}" },
    { "non-ASCII key", { { ShortcutAction::tune, 0xE9, 0 } }, {}, R"({"tune":{"key":"\u00e9"}})", "{}" },
    { "modifier equal to its default", {}, { { ModifierAction::highlightSelect, ModifierKind::ctrl } }, "{}", "{}" },
    { "modifier set to ctrl", {}, { { ModifierAction::addPitchPoints, ModifierKind::ctrl } }, "{}", R"({"addPitchPoints":"ctrl"})" },
    { "every modifier kind",
      {},
      { { ModifierAction::addPitchPoints, ModifierKind::rawctrl }, { ModifierAction::highlightSelect, ModifierKind::shift } },
      "{}",
      R"({"highlightSelect":"shift","addPitchPoints":"rawctrl"})" },
    { "modifier alt", {}, { { ModifierAction::highlightSelect, ModifierKind::alt } }, "{}", R"({"highlightSelect":"alt"})" },
    { "modifier outside the enumeration", {}, { { ModifierAction::addPitchPoints, static_cast<ModifierKind> (7) } }, "{}", R"({"addPitchPoints":"ctrl"})" },
};

// The parameter type belongs to the fixture, so write and read cases each need a fixture class of
// their own.
class ShortcutJsonWrite : public testing::TestWithParam<WriteCase>
{
};
} // namespace

TEST_P (ShortcutJsonWrite, WritesOnlyTheDifferences)
{
    const auto& c = GetParam();
    ShortcutTable table;

    for (const auto& edit : c.keyEdits)
    {
        // The lookup with at() throws for an action that has no binding, so a row naming one fails
        // instead of quietly adding an entry.
        auto& binding = table.bindings.at (static_cast<int32_t> (edit.action));
        binding.key = edit.key;
        binding.altKey = edit.altKey;
    }

    for (const auto& edit : c.modifierEdits)
        table.modifierBindings.at (static_cast<int32_t> (edit.action)).modifier = edit.modifier;

    const auto shortcuts = table.writeShortcuts();
    const auto modifiers = table.writeModifiers();

    // A table without differences must still give an object with no members, not an empty var.
    // These checks are fatal because the text comparison below means little without an object.
    ASSERT_NE (shortcuts.getDynamicObject(), nullptr);
    ASSERT_NE (modifiers.getDynamicObject(), nullptr);
    EXPECT_EQ (asJson (shortcuts), normalised (c.shortcuts));
    EXPECT_EQ (asJson (modifiers), normalised (c.modifiers));
}

// GoogleTest accepts only letters, digits and underscores in a case name, so the row number is
// used and not the description with its spaces. The first row runs as "case0", and inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P (Cases, ShortcutJsonWrite, testing::ValuesIn (writeCases), [] (const auto& info) { return "case" + std::to_string (info.index); });

// Parameterised cases are registered under the "Cases/" prefix, so this plain suite can share the
// fixture's name without a clash. Binding 5 keeps its key and alternative here, and those two
// values alone decide whether an entry is written.
TEST (ShortcutJsonWrite, IgnoresFlagNameAndCategory)
{
    ShortcutTable table;
    auto& binding = table.bindings.at (5);
    binding.flag = ! binding.flag;
    binding.name = "Other";
    binding.category = "View";

    EXPECT_EQ (asJson (table.writeShortcuts()), "{}");
}

// Two ways to lack a default: setBinding() adds entry 19 to the current bindings only, and entry 5
// loses its default by erasure. Entry 5 also gets a new key, 'y' for 'b', which would be written
// if the default were still there to compare with.
TEST (ShortcutJsonWrite, SkipsBindingsWithoutDefault)
{
    ShortcutTable table;
    table.setBinding (19, 'x', 0, false, "LFO Dialog", "Editing");
    table.defaultBindings.erase (5);
    table.bindings.at (5).key = 'y';

    EXPECT_EQ (asJson (table.writeShortcuts()), "{}");
}

// Writing twice must give the same text, and the edited values must still be there afterwards. The
// default of entry 0 is checked too, since a writer that moved it to 'q' would make the difference
// disappear.
TEST (ShortcutJsonWrite, LeavesTheTableUnchanged)
{
    ShortcutTable table;
    table.bindings.at (0).key = 'q';
    table.modifierBindings.at (1).modifier = ModifierKind::shift;
    const auto first = asJson (table.writeShortcuts()) + asJson (table.writeModifiers());

    EXPECT_EQ (asJson (table.writeShortcuts()) + asJson (table.writeModifiers()), first);
    EXPECT_EQ (table.bindings.at (0).key, (juce::juce_wchar) 'q');
    EXPECT_EQ (table.defaultBindings.at (0).key, (juce::juce_wchar) 'v');
    EXPECT_EQ (table.modifierBindings.at (1).modifier, ModifierKind::shift);
}

namespace
{
// The outcome is stated as what the writers produce after reading. This shows the state of the
// table, not the input: toolPencil read as {"key":"v"} ends as "{}" because v/m is the built-in
// pair.
struct ReadCase
{
    const char* description;
    const char* shortcuts;
    const char* modifiers;
    const char* shortcutsWrittenAfter; // what the table holds then, as its differences
    const char* modifiersWrittenAfter;
};

// The two keys treat absence differently: a missing "key" clears the key, while a missing "alt"
// keeps the alternative. Values are taken as text and cut to the first character, so 0.5 gives '0'
// and true gives '1'; then A to Z are folded to lower case. With toolSelect at e/h, {"key":"Q"}
// leads to q/h. A binding that is not an object is skipped. A modifier value that matches no known
// word becomes ctrl, not the default, which addPitchPoints reveals because its default is alt.
const ReadCase readCases[] = {
    { "upper-case key folded, alt kept", R"({"toolSelect":{"key":"Q"}})", "{}", R"({"toolSelect":{"key":"q","alt":"h"}})", "{}" },
    { "absent key clears the key", R"({"toolSelect":{"alt":"z"}})", "{}", R"({"toolSelect":{"key":"","alt":"z"}})", "{}" },
    { "empty texts clear both keys", R"({"toolSelect":{"key":"","alt":""}})", "{}", R"({"toolSelect":{"key":""}})", "{}" },
    { "null texts clear both keys", R"({"toolSelect":{"key":null,"alt":null}})", "{}", R"({"toolSelect":{"key":""}})", "{}" },
    { "absent alt changes nothing", R"({"toolPencil":{"key":"v"}})", "{}", "{}", "{}" },
    { "empty binding object clears only the key", R"({"toolPencil":{}})", "{}", R"({"toolPencil":{"key":"","alt":"m"}})", "{}" },
    { "binding that is a string", R"({"toolSelect":"q"})", "{}", "{}", "{}" },
    { "binding that is an array", R"({"toolSelect":["q"]})", "{}", "{}", "{}" },
    { "binding that is null", R"({"toolSelect":null})", "{}", "{}", "{}" },
    { "name differing in case", R"({"ToolSelect":{"key":"q"},"toolselect":{"key":"q"}})", "{}", "{}", "{}" },
    { "only the first character counts", R"({"toolSelect":{"key":"ab","alt":"Zy"}})", "{}", R"({"toolSelect":{"key":"a","alt":"z"}})", "{}" },
    { "number key", R"({"toolSelect":{"key":5}})", "{}", R"({"toolSelect":{"key":"5","alt":"h"}})", "{}" },
    { "decimal key", R"({"toolSelect":{"key":0.5}})", "{}", R"({"toolSelect":{"key":"0","alt":"h"}})", "{}" },
    { "true key", R"({"toolSelect":{"key":true}})", "{}", R"({"toolSelect":{"key":"1","alt":"h"}})", "{}" },
    { "false alt", R"({"toolSelect":{"alt":false}})", "{}", R"({"toolSelect":{"key":"","alt":"0"}})", "{}" },
    { "null key", R"({"toolSelect":{"key":null}})", "{}", R"({"toolSelect":{"key":"","alt":"h"}})", "{}" },
    { "non-ASCII letters are not folded", R"({"toolSelect":{"key":"\u00c9"}})", "{}", R"({"toolSelect":{"key":"\u00c9","alt":"h"}})", "{}" },
    { "punctuation kept", R"({"toolBrush":{"key":"/","alt":"?"}})", "{}", R"({"toolBrush":{"key":"/","alt":"?"}})", "{}" },
    { "names outside the table ignored", R"({"openLFODialog":{"key":"x"},"unknown":{"key":"x"},"other":{"key":"x"}})", "{}", "{}", "{}" },
    { "built-in values accepted", R"({"toolPencil":{"key":"v","alt":"m"}})", "{}", "{}", "{}" },
    { "unknown members of a binding ignored", R"({"toolBrush":{"key":"x","flag":true,"name":"Other"}})", "{}", R"({"toolBrush":{"key":"x"}})", "{}" },
    { "several bindings in any order",
      R"({"toggleHelp":{"key":"H"},"toolBrush":{"key":"y"},"toolPerform":{"key":"p","alt":"P"}})",
      "{}",
      R"({"toolPerform":{"key":"p","alt":"p"},"toolBrush":{"key":"y"},"toggleHelp":{"key":"h","alt":"?"}})",
      "{}" },
    { "shortcuts as an array", R"([{"toolSelect":{"key":"q"}}])", "{}", "{}", "{}" },
    { "shortcuts as a string", R"("toolSelect")", "{}", "{}", "{}" },
    { "shortcuts as null", "null", "{}", "{}", "{}" },
    { "modifier shift", "{}", R"({"addPitchPoints":"shift"})", "{}", R"({"addPitchPoints":"shift"})" },
    { "modifier text is case-sensitive", "{}", R"({"addPitchPoints":"Shift"})", "{}", R"({"addPitchPoints":"ctrl"})" },
    { "modifier number", "{}", R"({"addPitchPoints":2})", "{}", R"({"addPitchPoints":"ctrl"})" },
    { "modifier null", "{}", R"({"addPitchPoints":null})", "{}", R"({"addPitchPoints":"ctrl"})" },
    { "modifier empty", "{}", R"({"addPitchPoints":""})", "{}", R"({"addPitchPoints":"ctrl"})" },
    { "modifier ctrl", "{}", R"({"addPitchPoints":"ctrl"})", "{}", R"({"addPitchPoints":"ctrl"})" },
    { "modifier object", "{}", R"({"addPitchPoints":{"modifier":"alt"}})", "{}", R"({"addPitchPoints":"ctrl"})" },
    { "every modifier kind", "{}", R"({"addPitchPoints":"rawctrl","highlightSelect":"alt"})", "{}", R"({"highlightSelect":"alt","addPitchPoints":"rawctrl"})" },
    { "modifier equal to its default", "{}", R"({"highlightSelect":"ctrl","addPitchPoints":"alt"})", "{}", "{}" },
    { "modifier names outside the table ignored", "{}", R"({"unknown":"shift","AddPitchPoints":"shift","highlightselect":"alt"})", "{}", "{}" },
    { "modifiers as an array", "{}", R"(["shift"])", "{}", "{}" },
    { "modifiers as a string", "{}", R"("shift")", "{}", "{}" },
};

class ShortcutJsonRead : public testing::TestWithParam<ReadCase>
{
};

// Reading may change a binding's key and alternative and an entry's modifier, so those three are
// left unchecked and the rest must equal a new table. The function returns void because the ASSERT
// macros need it; a fatal failure leaves this function but not its caller.
void expectUnchangedApartFromKeys (const ShortcutTable& table)
{
    const ShortcutTable builtIn;
    // Equal sizes, together with the at() lookup of each built-in id below, prove that reading
    // neither added nor removed an entry.
    ASSERT_EQ (table.bindings.size(), builtIn.bindings.size());
    ASSERT_EQ (table.defaultBindings.size(), builtIn.defaultBindings.size());
    ASSERT_EQ (table.modifierBindings.size(), builtIn.modifierBindings.size());

    for (const auto& [id, expected] : builtIn.defaultBindings)
    {
        const auto& binding = table.bindings.at (id);
        const auto& defaultBinding = table.defaultBindings.at (id);
        EXPECT_EQ (binding.id, id);
        EXPECT_EQ (binding.flag, expected.flag);
        EXPECT_EQ (binding.name, expected.name);
        EXPECT_EQ (binding.category, expected.category);
        EXPECT_EQ (defaultBinding.key, expected.key);
        EXPECT_EQ (defaultBinding.altKey, expected.altKey);
    }

    for (const auto& [id, expected] : builtIn.modifierBindings)
    {
        const auto& modifier = table.modifierBindings.at (id);
        EXPECT_EQ (modifier.defaultModifier, expected.defaultModifier);
        EXPECT_EQ (modifier.name, expected.name);
        EXPECT_EQ (modifier.description, expected.description);
    }
}
} // namespace

TEST_P (ShortcutJsonRead, AppliesTheObjectsToTheBindings)
{
    const auto& c = GetParam();
    ShortcutTable table;

    // Each half is read from its own object, and a row that tests one half passes "{}" for the
    // other, which must leave that half as it was.
    table.readShortcuts (juce::JSON::parse (c.shortcuts));
    table.readModifiers (juce::JSON::parse (c.modifiers));

    EXPECT_EQ (asJson (table.writeShortcuts()), normalised (c.shortcutsWrittenAfter));
    EXPECT_EQ (asJson (table.writeModifiers()), normalised (c.modifiersWrittenAfter));
    expectUnchangedApartFromKeys (table);
}

INSTANTIATE_TEST_SUITE_P (Cases, ShortcutJsonRead, testing::ValuesIn (readCases), [] (const auto& info) { return "case" + std::to_string (info.index); });

TEST (ShortcutJsonRead, TakesTheFirstCodePointOfTheText)
{
    // The 'x' after the four bytes must be dropped. It also ends the \x80 escape in the source, as
    // it is not a hexadecimal digit. The alternative is the two-byte form of 0xC9, which stays as
    // it is because only ASCII letters are folded.
    ShortcutTable table;
    // U+1F600 takes four bytes in UTF-8; the key is the whole code point.
    table.readShortcuts (juce::JSON::parse (juce::String (juce::CharPointer_UTF8 ("{\"toolSelect\":{\"key\":\"\xf0\x9f\x98\x80x\",\"alt\":\"\xc3\x89\"}}"))));

    EXPECT_EQ (table.bindings.at (3).key, (juce::juce_wchar) 0x1F600);
    EXPECT_EQ (table.bindings.at (3).altKey, (juce::juce_wchar) 0xC9);
}

// Reading merges into the current table and does not reset it first. The edits to entry 5 and
// modifier 1 differ from the defaults, so a reader that restored the built-in content before
// applying the object would fail here.
TEST (ShortcutJsonRead, LeavesBindingsThatTheObjectDoesNotName)
{
    ShortcutTable table;
    table.bindings.at (5).key = 'x';
    table.modifierBindings.at (1).modifier = ModifierKind::shift;

    table.readShortcuts (juce::JSON::parse (R"({"toolSelect":{"key":"q"}})"));
    table.readModifiers (juce::JSON::parse (R"({"highlightSelect":"rawctrl"})"));

    EXPECT_EQ (table.bindings.at (5).key, (juce::juce_wchar) 'x');
    EXPECT_EQ (table.modifierBindings.at (1).modifier, ModifierKind::shift);
    EXPECT_EQ (table.modifierBindings.at (0).modifier, ModifierKind::rawctrl);
}

TEST (ShortcutJsonRead, ProgrammaticObjectsReadLikeParsedOnes)
{
    // The settings loader may hand over objects built in code as well as
    // parsed ones; an integer var and an int64 var read alike.
    ShortcutTable table;
    // DynamicObject is reference-counted, and the var made from the pointer takes ownership, so
    // there is no delete. The outer object holds the inner one through its "chop" property.
    auto* binding = new juce::DynamicObject();
    binding->setProperty ("key", juce::var ((juce::int64) 7));
    binding->setProperty ("alt", juce::var (8));
    auto* shortcuts = new juce::DynamicObject();
    shortcuts->setProperty ("chop", juce::var (binding));

    table.readShortcuts (juce::var (shortcuts));

    // Entry 11 is "chop", whose built-in pair is k and none, so both values can only have come
    // from the numbers 7 and 8 turned into text.
    EXPECT_EQ (table.bindings.at (11).key, (juce::juce_wchar) '7');
    EXPECT_EQ (table.bindings.at (11).altKey, (juce::juce_wchar) '8');
}

// The edits cover a changed key, a non-ASCII alternative on a binding without a key, a cleared key
// and two characters that need escapes in JSON. Letters must be lower case here: an upper-case 'G'
// would be written as "G" but read back as 'g'.
TEST (ShortcutJson, WrittenObjectsReadBackIntoAFreshTable)
{
    ShortcutTable edited;
    edited.bindings.at (0).key = 'q';
    edited.bindings.at (2).altKey = 0xE9;
    edited.bindings.at (3).key = 0;
    edited.bindings.at (18).key = '\\';
    edited.bindings.at (18).altKey = '"';
    edited.modifierBindings.at (0).modifier = ModifierKind::rawctrl;
    edited.modifierBindings.at (1).modifier = ModifierKind::ctrl;

    // Going through text, and not handing the objects over directly, brings the escaping and
    // parsing of the special characters into the test.
    const auto shortcutsText = juce::JSON::toString (edited.writeShortcuts(), true);
    const auto modifiersText = juce::JSON::toString (edited.writeModifiers(), true);

    // The entries left out of the text are equal to their defaults, so the target has to start
    // from the built-in content for them to match in the loops below.
    ShortcutTable fresh;
    fresh.readShortcuts (juce::JSON::parse (shortcutsText));
    fresh.readModifiers (juce::JSON::parse (modifiersText));

    for (const auto& [id, binding] : edited.bindings)
    {
        EXPECT_EQ (fresh.bindings.at (id).key, binding.key) << shortcutActionId (id);
        EXPECT_EQ (fresh.bindings.at (id).altKey, binding.altKey) << shortcutActionId (id);
    }

    for (const auto& [id, modifier] : edited.modifierBindings)
        EXPECT_EQ (fresh.modifierBindings.at (id).modifier, modifier.modifier) << modifierActionId (id);
}
