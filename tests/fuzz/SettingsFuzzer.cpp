// Feeds arbitrary bytes to the settings load, as a damaged file or one written
// by hand would be. Whatever comes in, the record must end up complete and
// within its ranges, and the text a save would write must be one line of
// ASCII that parses back as an object.

#include "preferences/SharedSettings.h"
#include "preferences/ShortcutTable.h"

#include <cstdlib>
#include <limits>

namespace
{
void check (bool condition)
{
    if (! condition)
        std::abort();
}

void checkRanges (const SharedSettings& s)
{
    check (s.uiScale >= 100 && s.uiScale <= 200);
    check (s.uiScalePlugin < 0 || (s.uiScalePlugin >= 100 && s.uiScalePlugin <= 200));
    check (s.autosaveIntervalMin >= 1 && s.autosaveIntervalMin <= 60);
    check (s.autosaveKeep >= 1 && s.autosaveKeep <= 100);
    check (s.pitchBendRange >= 1 && s.pitchBendRange <= 96);
    check (s.recordOffsetMs >= -150 && s.recordOffsetMs <= 150);
    check (s.recordSimplifyMode >= 0 && s.recordSimplifyMode <= 2);
    check (s.pluginHostingMode >= 0 && s.pluginHostingMode <= 2);
    check (s.keyboardLayout >= 0 && s.keyboardLayout <= 2);
    check (s.keyAnalysisBars == 1 || s.keyAnalysisBars == 4 || s.keyAnalysisBars == 8 || s.keyAnalysisBars == 16 || s.keyAnalysisBars == 32);
    check (s.settingsSchemaVersion == 0 || s.settingsSchemaVersion >= 1);
    check (! s.transientFlag && s.transientValueA == 0 && s.transientValueB == 0);

    for (const auto& folder : s.customScanPaths)
        check (folder.getFullPathName().isNotEmpty());
}

void checkWrittenText (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        check (c >= 32 && c < 127);
    }

    const auto parsed = juce::JSON::parse (text);
    check (parsed.getDynamicObject() != nullptr);
    check (parsed.getDynamicObject()->getProperties().size() >= 62);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    // Every input starts from the built-in table, so that a finding replays alone.
    getShortcutTable().restoreBuiltInBindings();

    // The same way from bytes to text as reading the file takes.
    SharedSettings settings;
    loadSharedSettingsFromText (settings, settingsTextFromBytes (data, size));

    checkRanges (settings);
    checkWrittenText (writeSharedSettingsText (settings));
    return 0;
}
