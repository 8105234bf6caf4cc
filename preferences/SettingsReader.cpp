#include "preferences/SettingsReader.h"

#include <limits>
#include <string_view>
#include <unordered_set>

namespace
{
// JUCE's own String hash is a plain polynomial, for which a file could hold
// any number of colliding ids; the standard library's byte hash is mixed.
struct Utf8Hash
{
    size_t operator() (const juce::String& text) const noexcept
    {
        return std::hash<std::string_view> {}(std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }
};
} // namespace

juce::var SettingsReader::get (const char* key, const juce::var& whenAbsent) const
{
    return root.getProperty (juce::Identifier (key), whenAbsent);
}

int32_t SettingsReader::toInt (const juce::var& value)
{
    if (value.isDouble())
    {
        const auto number = static_cast<double> (value);

        // Out of range and NaN give the "integer indefinite" value of the
        // processor's truncating conversion, as an unchecked cast would there.
        if (! (number > -2147483649.0 && number < 2147483648.0))
            return std::numeric_limits<int32_t>::min();

        return static_cast<int32_t> (number);
    }

    return static_cast<int32_t> (value);
}

float SettingsReader::toFloat (const juce::var& value)
{
    return static_cast<float> (static_cast<double> (value));
}

int32_t SettingsReader::readInt (const char* key, int32_t whenAbsent) const
{
    return toInt (get (key, whenAbsent));
}

int32_t SettingsReader::readInt (const char* key, int32_t whenAbsent, int32_t lowest, int32_t highest) const
{
    return juce::jlimit (lowest, highest, readInt (key, whenAbsent));
}

float SettingsReader::readFloat (const char* key, float whenAbsent, float lowest, float highest) const
{
    return juce::jlimit (lowest, highest, toFloat (get (key, whenAbsent)));
}

double SettingsReader::readDouble (const char* key, double whenAbsent, double lowest, double highest) const
{
    return juce::jlimit (lowest, highest, static_cast<double> (get (key, whenAbsent)));
}

bool SettingsReader::readBool (const char* key, bool whenAbsent) const
{
    return static_cast<bool> (get (key, whenAbsent));
}

juce::String SettingsReader::readText (const char* key) const
{
    return get (key).toString();
}

void SettingsReader::readFolder (const char* key, juce::File& folder) const
{
    const auto path = readText (key);

    if (path.isNotEmpty())
        folder = juce::File (path);
}

juce::Array<juce::File> SettingsReader::readFolderList (const char* key) const
{
    juce::Array<juce::File> folders;

    if (const auto* entries = get (key).getArray())
    {
        for (const auto& entry : *entries)
        {
            const auto path = entry.toString();

            if (path.isEmpty())
                continue;

            const juce::File folder (path);

            if (folder.isDirectory())
                folders.add (folder);
        }
    }

    return folders;
}

juce::StringArray SettingsReader::readTextList (const char* key) const
{
    juce::StringArray texts;

    if (const auto* entries = get (key).getArray())
    {
        // One look-up per entry, not a search of the list so far: a file may
        // hold a great many ids, and the first paint waits for them.
        std::unordered_set<juce::String, Utf8Hash> seen;
        seen.reserve ((size_t) entries->size());
        texts.ensureStorageAllocated (entries->size());

        for (const auto& entry : *entries)
        {
            auto text = entry.toString();

            if (seen.insert (text).second)
                texts.add (std::move (text));
        }
    }

    return texts;
}

SharedSettings::NumberMap SettingsReader::readNumberMap (const char* key, float lowest, float highest) const
{
    SharedSettings::NumberMap map;
    const auto value = get (key);

    if (auto* object = value.getDynamicObject())
        for (const auto& member : object->getProperties())
            map[member.name.toString()] = juce::jlimit (lowest, highest, toFloat (member.value));

    return map;
}
