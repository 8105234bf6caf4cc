/*
 * Pins down the built-in content of ShortcutTable and the operations that change or restore it.
 * The helpers compare whole maps with a literal list, and the tests use them on new tables, on a
 * table restored after damage and on the process-wide one. That last table keeps its changes
 * between calls, so the tests that touch it run in a fixture that restores it on both sides. The
 * remaining tests cover setBinding(), the names given to action numbers, the enumeration values
 * and the state of empty entries.
 */
#include "preferences/ShortcutTable.h"

#include <gtest/gtest.h>
#include <limits>

namespace
{
// One row of the built-in table. Rows must stand in ascending id order, because they are compared
// in step with a std::map, which iterates by key.
struct ExpectedBinding
{
    int32_t id;
    const char* idString;
    const char* name;
    const char* category;
    // Code points in decimal, with 0 for no key: 118 and 109 in the first row are 'v' and 'm'.
    juce::juce_wchar key, altKey;
    bool flag;
};

// clang-format off
    const ExpectedBinding expectedBindings[] = {
        { 0,  "toolPencil",         "Pencil",       "Tools",   118, 109, false },
        { 1,  "toolPoint",          "Point",        "Tools",   112, 0,   true },
        { 2,  "toolPerform",        "Perform",      "Tools",   0,   0,   true },
        { 3,  "toolSelect",         "Select",       "Tools",   101, 104, false },
        { 4,  "toolCut",            "Cut",          "Tools",   99,  0,   true },
        { 5,  "toolBrush",          "Brush",        "Tools",   98,  0,   false },
        { 6,  "toolStamp",          "Stamp",        "Tools",   115, 0,   true },
        { 7,  "quickJoin",          "Join",         "Editing", 106, 0,   true },
        { 8,  "quickLFO",           "LFO",          "Editing", 108, 0,   true },
        { 9,  "quickRamp",          "Quick Ramp",   "Editing", 114, 0,   true },
        { 10, "strum",              "Strum",        "Editing", 103, 0,   true },
        { 11, "chop",               "Chop",         "Editing", 107, 0,   true },
        { 12, "unison",             "Unison",       "Editing", 117, 0,   true },
        { 13, "tune",               "Tune",         "Editing", 116, 0,   true },
        { 14, "zoomToFit",          "Zoom to Fit",  "View",    122, 0,   true },
        { 15, "cycleFollow",        "Cycle Follow", "View",    102, 0,   false },
        { 16, "toggleOscilloscope", "Visualizer",   "View",    111, 0,   true },
        { 17, "toggleReveal",       "Reveal Mode",  "View",    119, 0,   true },
        { 18, "toggleHelp",         "Help",         "View",    47,  63,  false },
    };
// clang-format on

void expectBuiltInBindings (const std::map<int32_t, ShortcutBinding>& map)
{
    // The size has to be settled first, and fatally: the loop advances a map iterator once per
    // expected row and would run past the end of a shorter map.
    ASSERT_EQ (map.size(), std::size (expectedBindings));

    auto entry = map.begin();

    for (const auto& expected : expectedBindings)
    {
        // Adds the action's name to failure messages from this pass of the loop, as the checks
        // themselves do not say which row they belong to.
        SCOPED_TRACE (expected.idString);
        // Stops at the first id that is out of step, since the rows after it would be compared
        // with the wrong entries.
        ASSERT_EQ (entry->first, expected.id);

        const auto& binding = entry->second;
        // The id is held twice, as the map key and inside the entry, and the two must agree.
        EXPECT_EQ (binding.id, expected.id);
        EXPECT_EQ (binding.key, expected.key);
        EXPECT_EQ (binding.altKey, expected.altKey);
        EXPECT_EQ (binding.flag, expected.flag);
        EXPECT_EQ (binding.name, expected.name);
        EXPECT_EQ (binding.category, expected.category);
        ++entry;
    }
}

// Each entry carries its own default beside the current modifier, so there is no second map to
// compare as there is for keys. In the built-in state the two fields are equal.
void expectBuiltInModifiers (const std::map<int32_t, ModifierBinding>& map)
{
    ASSERT_EQ (map.size(), 2u);

    const auto& highlight = map.at (0);
    EXPECT_EQ (highlight.id, 0);
    EXPECT_EQ (highlight.modifier, ModifierKind::ctrl);
    EXPECT_EQ (highlight.defaultModifier, ModifierKind::ctrl);
    EXPECT_EQ (highlight.name, "Highlight Select");
    EXPECT_EQ (highlight.description, "Click+drag to box-select notes");

    const auto& pitch = map.at (1);
    EXPECT_EQ (pitch.id, 1);
    EXPECT_EQ (pitch.modifier, ModifierKind::alt);
    EXPECT_EQ (pitch.defaultModifier, ModifierKind::alt);
    EXPECT_EQ (pitch.name, "Add Pitch Points");
    EXPECT_EQ (pitch.description, "Click on note to place pitch point");
}

// Current and default bindings are held to the same list, so this passes only for a table without
// edits.
void expectBuiltInContent (const ShortcutTable& table)
{
    expectBuiltInBindings (table.bindings);
    expectBuiltInBindings (table.defaultBindings);
    expectBuiltInModifiers (table.modifierBindings);
    EXPECT_TRUE (table.enabled);
}

// The process-wide table is shared with every other test of this program,
// so each test here starts and ends with its built-in content.
class ShortcutTableOfTheProcess : public testing::Test
{
protected:
    void SetUp() override { getShortcutTable().restoreBuiltInBindings(); }
    // GoogleTest runs this even after a fatal failure in the test body, so a failing test does not
    // pass its edits on to the next one.
    void TearDown() override { getShortcutTable().restoreBuiltInBindings(); }
};
} // namespace

// Comparing addresses shows that both calls return the same object; equal content alone would also
// fit two separate tables.
TEST_F (ShortcutTableOfTheProcess, IsOneObjectWithTheBuiltInContent)
{
    auto& first = getShortcutTable();
    EXPECT_EQ (&getShortcutTable(), &first);
    expectBuiltInContent (first);
}

// Each line calls getShortcutTable() anew, so an edit made on a copy would be lost before the
// checks.
TEST_F (ShortcutTableOfTheProcess, ChangesPersistBetweenCalls)
{
    getShortcutTable().bindings.at (5).key = 'x';
    getShortcutTable().modifierBindings.at (1).modifier = ModifierKind::shift;

    EXPECT_EQ (getShortcutTable().bindings.at (5).key, (juce::juce_wchar) 'x');
    EXPECT_EQ (getShortcutTable().modifierBindings.at (1).modifier, ModifierKind::shift);
}

TEST (ShortcutTable, NewTableHoldsTheBuiltInContent)
{
    expectBuiltInContent (ShortcutTable());
}

// Alters both keys and a text of one entry. If the two maps shared entries, the comparison of the
// defaults would show 'q' where 'e' is expected.
TEST (ShortcutTable, DefaultsAreAnIndependentCopy)
{
    ShortcutTable table;
    table.bindings.at (3).key = 'q';
    table.bindings.at (3).altKey = 0;
    table.bindings.at (3).name = "Changed";

    expectBuiltInBindings (table.defaultBindings);
}

// Damages the table by changing, erasing, adding and clearing entries. Overwriting the built-in
// entries would not be enough to repair it: the added entry 19 has to go as well, or the size
// check fails with 20 against 19.
TEST (ShortcutTable, RestoringRebuildsEveryMap)
{
    ShortcutTable table;
    table.bindings.at (0).key = 'q';
    table.bindings.erase (7);
    table.setBinding (19, 'x', 0, true, "Extra", "View");
    table.defaultBindings.clear();
    table.modifierBindings.at (0).modifier = ModifierKind::rawctrl;
    table.modifierBindings.at (1).defaultModifier = ModifierKind::shift;
    table.enabled = false;

    table.restoreBuiltInBindings();

    expectBuiltInContent (table);
}

// All the passed values differ from the built-in entry 3, which is e/h, unflagged and in "Tools",
// so a field that was not replaced would show. The count stays at 19 and the default key stays
// 'e'.
TEST (ShortcutTable, SetBindingReplacesAPresentEntryWhole)
{
    ShortcutTable table;
    table.setBinding (3, 'q', 'w', true, "New name", "View");

    EXPECT_EQ (table.bindings.size(), 19u);
    const auto& binding = table.bindings.at (3);
    EXPECT_EQ (binding.id, 3);
    EXPECT_EQ (binding.key, (juce::juce_wchar) 'q');
    EXPECT_EQ (binding.altKey, (juce::juce_wchar) 'w');
    EXPECT_TRUE (binding.flag);
    EXPECT_EQ (binding.name, "New name");
    EXPECT_EQ (binding.category, "View");
    EXPECT_EQ (table.defaultBindings.at (3).key, (juce::juce_wchar) 'e');
}

// Only the current bindings grow, to 20, while the defaults stay at 19. The key 0x1F600 does not
// fit in 16 bits, so it also shows that a code point is stored whole.
TEST (ShortcutTable, SetBindingAddsAnAbsentEntry)
{
    ShortcutTable table;
    table.setBinding (19, 0x1F600, 0, false, "LFO Dialog", "Editing");

    EXPECT_EQ (table.bindings.size(), 20u);
    EXPECT_EQ (table.defaultBindings.size(), 19u);
    const auto& binding = table.bindings.at (19);
    EXPECT_EQ (binding.id, 19);
    EXPECT_EQ (binding.key, (juce::juce_wchar) 0x1F600);
    EXPECT_EQ (binding.altKey, (juce::juce_wchar) 0);
    EXPECT_FALSE (binding.flag);
    EXPECT_EQ (binding.name, "LFO Dialog");
    EXPECT_EQ (binding.category, "Editing");
}

// The caller's string is reassigned after the call, so an entry that merely referred to it would
// now read "Changed". Passing the same string for both texts checks both at once.
TEST (ShortcutTable, SetBindingCopiesItsTexts)
{
    ShortcutTable table;
    juce::String name ("Original");
    table.setBinding (4, 'c', 0, true, name, name);
    name = "Changed";

    EXPECT_EQ (table.bindings.at (4).name, "Original");
    EXPECT_EQ (table.bindings.at (4).category, "Original");
}

// Reading a binding from JSON folds A to Z to lower case, so an upper-case built-in key could not
// be reproduced from its own text. Help is left out because its keys are '/' and '?'.
TEST (ShortcutTable, BuiltInKeysAreLowerCaseLettersExceptHelp)
{
    const ShortcutTable table;

    for (const auto& [id, binding] : table.bindings)
    {
        if (id == static_cast<int32_t> (ShortcutAction::toggleHelp))
            continue;

        // A value of 0 is allowed because it means that no key is set. The cast makes a failure
        // message show the code point as a number.
        for (const auto key : { binding.key, binding.altKey })
            EXPECT_TRUE (key == 0 || (key >= 'a' && key <= 'z')) << shortcutActionId (id) << " has key " << (int) key;
    }
}

// Number 19 has a name although the built-in table has no binding for it, so it is checked apart
// from the list. The numbers outside are the nearest neighbours, 20 and -1, and both ends of the
// int32_t range.
TEST (ShortcutTableActionIds, NameEveryActionAndNothingElse)
{
    for (const auto& expected : expectedBindings)
        EXPECT_EQ (shortcutActionId (expected.id), expected.idString);

    EXPECT_EQ (shortcutActionId (static_cast<int32_t> (ShortcutAction::openLFODialog)), "openLFODialog");
    EXPECT_EQ (shortcutActionId (19), "openLFODialog");

    for (const auto outside : { 20, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() })
        EXPECT_EQ (shortcutActionId (outside), "unknown") << outside;
}

TEST (ShortcutTableModifierActionIds, NameEveryActionAndNothingElse)
{
    EXPECT_EQ (modifierActionId (static_cast<int32_t> (ModifierAction::highlightSelect)), "highlightSelect");
    EXPECT_EQ (modifierActionId (static_cast<int32_t> (ModifierAction::addPitchPoints)), "addPitchPoints");

    // The two modifier actions are 0 and 1, so 2 is the first number past the end.
    for (const auto outside : { 2, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() })
        EXPECT_EQ (modifierActionId (outside), "unknown") << outside;
}

// The maps are keyed by these numbers, and tests look entries up by plain number, as in at (5) for
// toolBrush, so renumbering an action would silently point them at another entry. The size of 4
// matches the int32_t that the values are cast to.
TEST (ShortcutTable, EnumerationsHaveTheirFixedNumbers)
{
    EXPECT_EQ (static_cast<int32_t> (ShortcutAction::toolPencil), 0);
    EXPECT_EQ (static_cast<int32_t> (ShortcutAction::toggleHelp), 18);
    EXPECT_EQ (static_cast<int32_t> (ShortcutAction::openLFODialog), 19);
    EXPECT_EQ (static_cast<int32_t> (ModifierKind::ctrl), 0);
    EXPECT_EQ (static_cast<int32_t> (ModifierKind::alt), 1);
    EXPECT_EQ (static_cast<int32_t> (ModifierKind::shift), 2);
    EXPECT_EQ (static_cast<int32_t> (ModifierKind::rawctrl), 3);
    EXPECT_EQ (sizeof (ShortcutAction), 4u);
    EXPECT_EQ (sizeof (ModifierKind), 4u);
    EXPECT_EQ (sizeof (ModifierAction), 4u);
}

// An empty modifier entry reads as ctrl in both fields, since ctrl is the enumerator with value 0;
// there is no separate value for "none".
TEST (ShortcutTable, DefaultConstructedEntriesAreEmpty)
{
    const ShortcutBinding binding;
    EXPECT_EQ (binding.id, 0);
    EXPECT_EQ (binding.key, (juce::juce_wchar) 0);
    EXPECT_EQ (binding.altKey, (juce::juce_wchar) 0);
    EXPECT_FALSE (binding.flag);
    EXPECT_TRUE (binding.name.isEmpty());
    EXPECT_TRUE (binding.category.isEmpty());

    const ModifierBinding modifier;
    EXPECT_EQ (modifier.id, 0);
    EXPECT_EQ (modifier.modifier, ModifierKind::ctrl);
    EXPECT_EQ (modifier.defaultModifier, ModifierKind::ctrl);
    EXPECT_TRUE (modifier.name.isEmpty());
    EXPECT_TRUE (modifier.description.isEmpty());
}
