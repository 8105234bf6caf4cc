#pragma once

#include <juce_core/juce_core.h>
#include <map>

// The product family's keyboard-shortcut actions. openLFODialog has a name but
// no built-in binding.
enum class ShortcutAction : int32_t
{
    toolPencil = 0,
    toolPoint,
    toolPerform,
    toolSelect,
    toolCut,
    toolBrush,
    toolStamp,
    quickJoin,
    quickLFO,
    quickRamp,
    strum,
    chop,
    unison,
    tune,
    zoomToFit,
    cycleFollow,
    toggleOscilloscope,
    toggleReveal,
    toggleHelp,
    openLFODialog
};

// Which modifier key a mouse gesture uses: one value, not a set of flags.
enum class ModifierKind : int32_t
{
    ctrl = 0,
    alt = 1,
    shift = 2,
    rawctrl = 3
};

// The mouse gestures whose modifier the user can choose.
enum class ModifierAction : int32_t
{
    highlightSelect = 0,
    addPitchPoints = 1
};

struct ShortcutBinding
{
    int32_t id = 0; // the ShortcutAction, equal to the entry's key in its map
    juce::juce_wchar key = 0; // 0 means no key
    juce::juce_wchar altKey = 0; // 0 means no second key
    bool flag = false;
    juce::String name;
    juce::String category;
};

struct ModifierBinding
{
    int32_t id = 0; // the ModifierAction, equal to the entry's key in its map
    ModifierKind modifier = ModifierKind::ctrl;
    ModifierKind defaultModifier = ModifierKind::ctrl;
    juce::String name;
    juce::String description;
};

// The process-wide shortcut model. The settings file stores only its
// differences from the built-in content: the write operations produce the
// "shortcuts" and "modifiers" objects from those differences and the read
// operations apply such objects to the bindings in force.
struct ShortcutTable
{
    ShortcutTable();

    std::map<int32_t, ShortcutBinding> bindings;
    std::map<int32_t, ShortcutBinding> defaultBindings; // the built-in bindings, never changed afterwards
    std::map<int32_t, ModifierBinding> modifierBindings;
    bool enabled = true;

    // Inserts the entry when id has none, then assigns all six fields.
    void setBinding (int32_t id,
                     juce::juce_wchar key,
                     juce::juce_wchar altKey,
                     bool flag,
                     const juce::String& name,
                     const juce::String& category);

    // Empties the table and builds the built-in content again, defaults included.
    void restoreBuiltInBindings();

    juce::var writeShortcuts() const;
    void readShortcuts (const juce::var& shortcuts);
    juce::var writeModifiers() const;
    void readModifiers (const juce::var& modifiers);
};

// The one table of the process, built with its built-in content on first call.
ShortcutTable& getShortcutTable();

// The id strings that name the members of the settings file's objects;
// "unknown" for a number outside the enumeration.
juce::String shortcutActionId (int32_t action);
juce::String modifierActionId (int32_t action);
