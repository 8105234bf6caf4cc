/*
 * Turns a table's changed bindings into JSON objects and applies such objects back onto a table.
 * The write methods compare the bindings in force with the built-in ones and return an object that
 * is empty when nothing differs. The read methods go through the table's own entries and look each
 * one up by its id string, so they never add an entry and ignore member names they don't know.
 * Reading overlays whatever the table holds at that moment; nothing is reset first.
 */
#include "preferences/ShortcutTable.h"

// The settings file keeps only what differs from the built-in table, so that a
// later change of a built-in binding reaches every user who never changed it.

namespace
{
const juce::Identifier keyMember { "key" };
const juce::Identifier altMember { "alt" };

juce::String keyText (juce::juce_wchar key)
{
    return key != 0 ? juce::String::charToString (key) : juce::String();
}

// Any JSON value is accepted through its text form; only ASCII letters are
// folded, so that a key written by hand in upper case still matches.
juce::juce_wchar readKey (const juce::var& value)
{
    // Just the first character counts: "Vx" gives 'V', which folds to 'v', and the number 5 gives
    // '5'. A missing member is a void var with empty text, which gives 0, no key.
    const auto text = value.toString();

    if (text.isEmpty())
        return 0;

    const auto first = text[0];
    return (first >= 'A' && first <= 'Z') ? static_cast<juce::juce_wchar> (first - 'A' + 'a') : first;
}

const char* modifierText (ModifierKind kind)
{
    // With ctrl leaving through the break, the final return also covers a value outside the
    // enumeration.
    switch (kind)
    {
        case ModifierKind::alt:
            return "alt";
        case ModifierKind::shift:
            return "shift";
        case ModifierKind::rawctrl:
            return "rawctrl";
        case ModifierKind::ctrl:
            break;
    }

    return "ctrl";
}

ModifierKind readModifierKind (const juce::var& value)
{
    const auto text = value.toString();

    // Comparing with modifierText keeps one spelling for both directions. The match is exact, so
    // "Alt" falls through to ctrl like any unknown text.
    for (auto kind : { ModifierKind::alt, ModifierKind::shift, ModifierKind::rawctrl })
        if (text == modifierText (kind))
            return kind;

    return ModifierKind::ctrl;
}
} // namespace

juce::var ShortcutTable::writeShortcuts() const
{
    auto* result = new juce::DynamicObject();
    // The var takes a counted reference at once and so owns the object from here on; result is
    // just a shortcut for setting properties.
    juce::var resultVar (result);

    for (const auto& [id, binding] : bindings)
    {
        const auto defaultEntry = defaultBindings.find (id);

        // An id without a built-in binding has nothing to differ from and is left out.
        if (defaultEntry == defaultBindings.end())
            continue;

        // The two keys alone decide; a changed flag, name or category is not saved.
        if (binding.key == defaultEntry->second.key && binding.altKey == defaultEntry->second.altKey)
            continue;

        auto* object = new juce::DynamicObject();
        object->setProperty (keyMember, keyText (binding.key));

        if (binding.altKey != 0)
            object->setProperty (altMember, keyText (binding.altKey));

        result->setProperty (shortcutActionId (id), juce::var (object));
    }

    return resultVar;
}

void ShortcutTable::readShortcuts (const juce::var& shortcuts)
{
    const auto* object = shortcuts.getDynamicObject();

    // Anything but a JSON object, a void var included, leaves all bindings as they are.
    if (object == nullptr)
        return;

    for (auto& [id, binding] : bindings)
    {
        const juce::Identifier member (shortcutActionId (id));

        if (! object->hasProperty (member))
            continue;

        const auto* bindingObject = object->getProperty (member).getDynamicObject();

        if (bindingObject == nullptr)
            continue;

        binding.key = readKey (bindingObject->getProperty (keyMember));

        if (bindingObject->hasProperty (altMember))
            binding.altKey = readKey (bindingObject->getProperty (altMember));
    }
}

juce::var ShortcutTable::writeModifiers() const
{
    auto* result = new juce::DynamicObject();
    juce::var resultVar (result);

    // Each entry carries its own default, so no second map is needed. With highlightSelect set to
    // shift, the result is one member, "highlightSelect": "shift".
    for (const auto& [id, binding] : modifierBindings)
        if (binding.modifier != binding.defaultModifier)
            result->setProperty (modifierActionId (id), modifierText (binding.modifier));

    return resultVar;
}

void ShortcutTable::readModifiers (const juce::var& modifiers)
{
    const auto* object = modifiers.getDynamicObject();

    if (object == nullptr)
        return;

    for (auto& [id, binding] : modifierBindings)
    {
        const juce::Identifier member (modifierActionId (id));

        // A present member always sets the modifier: unknown text under addPitchPoints makes it
        // ctrl, not its built-in alt.
        if (object->hasProperty (member))
            binding.modifier = readModifierKind (object->getProperty (member));
    }
}
