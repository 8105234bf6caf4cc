/*
 * Keeps the built-in shortcuts and mouse modifiers as constant rows and fills a ShortcutTable from
 * them. The constructor goes through restoreBuiltInBindings, which loads the rows and then copies
 * the finished bindings as the defaults that writeShortcuts compares against. The id lists are
 * separate from the rows: they translate an action number into the member name used in the
 * settings JSON, for writing and reading alike.
 */
#include "preferences/ShortcutTable.h"

namespace
{
// One row of the built-in list, in plain constant types; the strings become juce::String when
// setBinding stores them.
struct BuiltInBinding
{
    ShortcutAction action;
    juce::juce_wchar key, altKey;
    bool flag;
    const char* name;
    const char* category;
};

// clang-format off
const BuiltInBinding builtInBindings[] = {
    { ShortcutAction::toolPencil,         'v', 'm', false, "Pencil",       "Tools" },
    { ShortcutAction::toolPoint,          'p', 0,   true,  "Point",        "Tools" },
    { ShortcutAction::toolPerform,        0,   0,   true,  "Perform",      "Tools" },
    { ShortcutAction::toolSelect,         'e', 'h', false, "Select",       "Tools" },
    { ShortcutAction::toolCut,            'c', 0,   true,  "Cut",          "Tools" },
    { ShortcutAction::toolBrush,          'b', 0,   false, "Brush",        "Tools" },
    { ShortcutAction::toolStamp,          's', 0,   true,  "Stamp",        "Tools" },
    { ShortcutAction::quickJoin,          'j', 0,   true,  "Join",         "Editing" },
    { ShortcutAction::quickLFO,           'l', 0,   true,  "LFO",          "Editing" },
    { ShortcutAction::quickRamp,          'r', 0,   true,  "Quick Ramp",   "Editing" },
    { ShortcutAction::strum,              'g', 0,   true,  "Strum",        "Editing" },
    { ShortcutAction::chop,               'k', 0,   true,  "Chop",         "Editing" },
    { ShortcutAction::unison,             'u', 0,   true,  "Unison",       "Editing" },
    { ShortcutAction::tune,               't', 0,   true,  "Tune",         "Editing" },
    { ShortcutAction::zoomToFit,          'z', 0,   true,  "Zoom to Fit",  "View" },
    { ShortcutAction::cycleFollow,        'f', 0,   false, "Cycle Follow", "View" },
    { ShortcutAction::toggleOscilloscope, 'o', 0,   true,  "Visualizer",   "View" },
    { ShortcutAction::toggleReveal,       'w', 0,   true,  "Reveal Mode",  "View" },
    { ShortcutAction::toggleHelp,         '/', '?', false, "Help",         "View" },
};

// Indexed by the number of the ShortcutAction, so the order must follow the enumeration: strum is
// 10 and finds "strum" at index 10. These strings are the member names in saved settings; after
// renaming one, bindings saved under the old name are no longer found.
const char* const shortcutActionIds[] = {
    "toolPencil", "toolPoint", "toolPerform", "toolSelect", "toolCut", "toolBrush", "toolStamp",
    "quickJoin", "quickLFO", "quickRamp", "strum", "chop", "unison", "tune",
    "zoomToFit", "cycleFollow", "toggleOscilloscope", "toggleReveal", "toggleHelp", "openLFODialog",
};

// The same rule holds here, with ModifierAction as the index.
const char* const modifierActionIds[] = { "highlightSelect", "addPitchPoints" };
// clang-format on

struct BuiltInModifier
{
    ModifierAction action;
    ModifierKind modifier;
    const char* name;
    const char* description;
};

// The single modifier in a row serves as both the current and the default value.
const BuiltInModifier builtInModifiers[] = {
    { ModifierAction::highlightSelect, ModifierKind::ctrl, "Highlight Select", "Click+drag to box-select notes" },
    { ModifierAction::addPitchPoints, ModifierKind::alt, "Add Pitch Points", "Click on note to place pitch point" },
};

// The array's length is deduced from the argument, so the range check follows the list when it
// grows. With the 20 shortcut ids, 19 gives "openLFODialog" and 20 gives "unknown".
template <size_t size>
juce::String idFromList (const char* const (&ids)[size], int32_t action)
{
    if (action < 0 || static_cast<size_t> (action) >= size)
        return "unknown";

    return ids[action];
}
} // namespace

ShortcutTable::ShortcutTable()
{
    restoreBuiltInBindings();
}

void ShortcutTable::setBinding (int32_t id,
                                juce::juce_wchar key,
                                juce::juce_wchar altKey,
                                bool flag,
                                const juce::String& name,
                                const juce::String& category)
{
    // Touches the bindings in force and not defaultBindings, which is how a changed key later
    // shows up as a difference.
    bindings[id] = { id, key, altKey, flag, name, category };
}

void ShortcutTable::restoreBuiltInBindings()
{
    // Clearing comes first because setBinding only inserts or overwrites: an entry added under an
    // id that has no built-in row would otherwise survive.
    bindings.clear();
    defaultBindings.clear();
    modifierBindings.clear();
    enabled = true;

    for (const auto& row : builtInBindings)
        setBinding (static_cast<int32_t> (row.action), row.key, row.altKey, row.flag, row.name, row.category);

    for (const auto& row : builtInModifiers)
    {
        const auto id = static_cast<int32_t> (row.action);
        // Filling modifier and defaultModifier from the same value means writeModifiers finds no
        // difference right after a restore.
        modifierBindings[id] = { id, row.modifier, row.modifier, row.name, row.description };
    }

    // Must follow the loop over the built-in rows. Copied earlier, the defaults would be empty and
    // writeShortcuts would skip every entry.
    defaultBindings = bindings;
}

ShortcutTable& getShortcutTable()
{
    // The language makes this initialisation happen once even when threads race for it; later
    // changes through the returned reference take no lock here.
    static ShortcutTable table;
    return table;
}

juce::String shortcutActionId (int32_t action)
{
    return idFromList (shortcutActionIds, action);
}

juce::String modifierActionId (int32_t action)
{
    return idFromList (modifierActionIds, action);
}
