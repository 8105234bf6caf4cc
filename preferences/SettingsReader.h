#pragma once

#include "preferences/SharedSettings.h"

// Reads the members of a parsed settings file. A member that is present is
// converted to the field's kind whatever JSON type it holds, null included;
// only a missing member (or a top-level array, which has no members) gives the
// value for an absent key.
class SettingsReader
{
public:
    explicit SettingsReader (const juce::var& parsedFile)
        : root (parsedFile)
    {
    }

    juce::var get (const char* key, const juce::var& whenAbsent = {}) const;

    int32_t readInt (const char* key, int32_t whenAbsent) const;
    int32_t readInt (const char* key, int32_t whenAbsent, int32_t lowest, int32_t highest) const;
    float readFloat (const char* key, float whenAbsent, float lowest, float highest) const;
    double readDouble (const char* key, double whenAbsent, double lowest, double highest) const;
    bool readBool (const char* key, bool whenAbsent) const;
    juce::String readText (const char* key) const;

    // Non-empty text replaces the folder; empty text leaves it as it was.
    void readFolder (const char* key, juce::File& folder) const;

    // Only entries naming an existing folder are kept, repeats included.
    juce::Array<juce::File> readFolderList (const char* key) const;

    // Each distinct text once, in the order of first appearance.
    juce::StringArray readTextList (const char* key) const;

    // One entry per member of an object, each value bounded; anything else gives an empty map.
    SharedSettings::NumberMap readNumberMap (const char* key, float lowest, float highest) const;

    // The var conversions, made safe for doubles that don't fit an int: those
    // give the value x86 conversion gives them rather than undefined behaviour.
    static int32_t toInt (const juce::var& value);
    static float toFloat (const juce::var& value);

private:
    juce::var root;
};
