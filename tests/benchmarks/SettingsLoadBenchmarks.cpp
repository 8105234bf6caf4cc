// The settings load from a real file, as the first paint makes it: a file of
// 100k news ids, and files of about 1 MB in the widest shapes a settings file
// can take, each the bulk of one member. The goal is under 50 ms each.

#include "TemporarySettingsHome.h"
#include "preferences/SharedSettings.h"
#include "preferences/ShortcutTable.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int megabyte = 1024 * 1024;

// Entries made by makeEntry, joined with ", ", until the text is about `bytes` long.
juce::String entriesOfAbout (int bytes, juce::String (*makeEntry) (int))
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

juce::String quoted (int i) { return "\"" + juce::String (i) + "\""; }
juce::String path (int i) { return "\"/p" + juce::String (i) + "\""; }
juce::String numberMember (int i) { return quoted (i) + ": 0"; }

// One member of the file as wide as it can be made in 1 MB: a list, an
// object of numbers, the shortcut object, or keys the module does not know.
// Objects that wide would cost JUCE's parser seconds and are turned away.
void wideMember (benchmark::State& state, const juce::String& prefix, juce::String (*makeEntry) (int), const char* suffix)
{
    loadSettingsFile (state, "{\"sessionId\": \"s\", " + prefix + entriesOfAbout (megabyte, makeEntry) + suffix + "}");
}

// The widest object that is still parsed, beside 1 MB of news ids.
void widestParsedObject (benchmark::State& state)
{
    wideMember (state, "\"themeGridTone\": {" + entriesOfAbout (50000, numberMember) + "}, \"seenNewsIds\": [", quoted, "]");
}
} // namespace

BENCHMARK (newsIds100k)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (wideMember, newsIds, "\"seenNewsIds\": [", quoted, "]")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (wideMember, scanPaths, "\"customScanPaths\": [", path, "]")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (wideMember, themeMap, "\"themeGridOpacity\": {", numberMember, "}")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (wideMember, shortcuts, "\"shortcuts\": {", numberMember, "}")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (wideMember, unknownKeys, "", numberMember, "")->Unit (benchmark::kMillisecond);
BENCHMARK (widestParsedObject)->Unit (benchmark::kMillisecond);

// Before main runs any of them: the load must never meet the user's own file.
static const auto& settingsHome = useTemporarySettingsHome();
