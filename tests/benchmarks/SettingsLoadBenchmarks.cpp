// The settings load from a real file, as the first paint makes it: a file of
// 100k news ids, and files of about 1 MB in the widest shapes a settings file
// can take, each the bulk of one member. The goal is under 50 ms each.

#include "TemporarySettingsHome.h"
#include "preferences/SharedSettings.h"
#include "preferences/ShortcutTable.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace
{
constexpr int megabyte = 1024 * 1024;

// Entries made by makeEntry, joined with ", ", until the text is about `bytes` long.
juce::String entriesOfAbout (int bytes, const std::function<juce::String (int)>& makeEntry)
{
    juce::MemoryOutputStream text;

    for (int i = 0; (int) text.getDataSize() < bytes; ++i)
        text << (i == 0 ? "" : ", ") << makeEntry (i);

    return text.toString();
}

juce::String newsIds (int count)
{
    juce::StringArray ids;

    for (int i = 0; i < count; ++i)
        ids.add ("\"" + juce::String (i) + "\"");

    return "{\"sessionId\": \"s\", \"seenNewsIds\": [" + ids.joinIntoString (", ") + "]}";
}

void loadSettingsFile (benchmark::State& state, const juce::String& text)
{
    const auto file = getSettingsFile();
    file.replaceWithText (text);

    for (auto _ : state)
    {
        SharedSettings settings;
        loadSharedSettings (settings);
        benchmark::DoNotOptimize (settings.seenNewsIds.size());
    }

    getShortcutTable().restoreBuiltInBindings();
    state.counters["file_bytes"] = (double) file.getSize();
}

void newsIds100k (benchmark::State& state)
{
    loadSettingsFile (state, newsIds (100000));
}

// One member of the file as wide as it can be made in 1 MB: a list, an
// object of numbers, the shortcut object, or keys the module does not know.
// Objects that wide would cost JUCE's parser seconds and are turned away.
void wideMember (benchmark::State& state, const juce::String& prefix, const std::function<juce::String (int)>& makeEntry, const char* suffix)
{
    loadSettingsFile (state, "{\"sessionId\": \"s\", " + prefix + entriesOfAbout (megabyte, makeEntry) + suffix + "}");
}

void wideNewsIds (benchmark::State& state)
{
    wideMember (
        state,
        "\"seenNewsIds\": [",
        [] (int i)
        { return "\"" + juce::String (i) + "\""; },
        "]");
}

void wideScanPaths (benchmark::State& state)
{
    wideMember (
        state,
        "\"customScanPaths\": [",
        [] (int i)
        { return "\"/p" + juce::String (i) + "\""; },
        "]");
}

void wideThemeMap (benchmark::State& state)
{
    wideMember (
        state,
        "\"themeGridOpacity\": {",
        [] (int i)
        { return "\"" + juce::String (i) + "\": 0"; },
        "}");
}

void wideShortcuts (benchmark::State& state)
{
    wideMember (
        state,
        "\"shortcuts\": {",
        [] (int i)
        { return "\"" + juce::String (i) + "\": 0"; },
        "}");
}

void wideUnknownKeys (benchmark::State& state)
{
    wideMember (
        state,
        "",
        [] (int i)
        { return "\"" + juce::String (i) + "\": 0"; },
        "");
}
// The widest object that is still parsed, beside 1 MB of news ids.
void widestParsedObject (benchmark::State& state)
{
    const auto object = entriesOfAbout (50000, [] (int i)
                                        { return "\"" + juce::String (i) + "\": 0"; });
    wideMember (
        state,
        "\"themeGridTone\": {" + object + "}, \"seenNewsIds\": [",
        [] (int i)
        { return "\"" + juce::String (i) + "\""; },
        "]");
}
} // namespace

BENCHMARK (newsIds100k)->Unit (benchmark::kMillisecond);
BENCHMARK (wideNewsIds)->Unit (benchmark::kMillisecond);
BENCHMARK (wideScanPaths)->Unit (benchmark::kMillisecond);
BENCHMARK (wideThemeMap)->Unit (benchmark::kMillisecond);
BENCHMARK (wideShortcuts)->Unit (benchmark::kMillisecond);
BENCHMARK (wideUnknownKeys)->Unit (benchmark::kMillisecond);
BENCHMARK (widestParsedObject)->Unit (benchmark::kMillisecond);

// Before main runs any of them: the load must never meet the user's own file.
static const auto& settingsHome = useTemporarySettingsHome();
