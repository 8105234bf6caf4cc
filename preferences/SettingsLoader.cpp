#include "preferences/SettingsFileAccess.h"
#include "preferences/SettingsReader.h"
#include "preferences/SharedSettings.h"
#include "preferences/ShortcutTable.h"

#include <array>

namespace
{
// JUCE's JSON parser, and the destruction of what it builds, recurse once per
// level of nesting, so a file of a million "[" would overflow the stack of
// whichever host thread paints the first editor. It also adds each member of
// an object after a search through the members before it, so one object of a
// hundred thousand members (a megabyte) holds the paint up for seconds. No
// settings file nests more than a few levels or has objects of more than some
// dozens of members; text beyond either bound is a file that could not be
// read, and is never replaced.
constexpr int maxNesting = 256;
constexpr int64_t maxMemberComparisons = 1 << 24;

// Settings files are a few kilobytes; the bound only keeps a huge file (or one
// that never ends) from holding up the paint or exhausting memory.
constexpr size_t maxFileBytes = size_t { 16 } * 1024 * 1024;

// Follows the parser's view of the first top-level value: brackets and commas
// inside strings (quoted with " or ', with backslash escapes) don't count,
// and whatever follows the value's end is ignored, as the parser ignores it.
bool isTooCostlyToParse (const juce::String& text)
{
    constexpr int64_t isArray = -1;
    std::array<int64_t, maxNesting + 1> membersSoFar {}; // of each open object, by depth
    int64_t comparisons = 0;
    int depth = 0;
    juce::juce_wchar quote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
        {
            if (c == '\\' && ! p.isEmpty())
                p.getAndAdvance();
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxNesting)
                return true;

            membersSoFar[(size_t) depth] = c == '{' ? 0 : isArray;
        }
        else if (c == ',' && depth > 0 && membersSoFar[(size_t) depth] != isArray)
        {
            comparisons += ++membersSoFar[(size_t) depth];

            if (comparisons > maxMemberComparisons)
                return true;
        }
        else if ((c == ']' || c == '}') && --depth <= 0)
        {
            return false;
        }
    }

    return false;
}

bool isOneOf (int32_t value, std::initializer_list<int32_t> allowed)
{
    return std::find (allowed.begin(), allowed.end(), value) != allowed.end();
}

// The shortcut table is only built when the file has something to apply to it.
template <typename ReadFunction>
void applyShortcutObject (const SettingsReader& in, const char* key, ReadFunction read)
{
    const auto value = in.get (key);

    if (value.isObject())
        (getShortcutTable().*read) (value);
}
} // namespace

SettingsFileUse loadSharedSettings (SharedSettings& s)
{
    const auto file = getSettingsFile();

    if (file.getFullPathName().isEmpty())
    {
        s.settingsFileMissing = true;
        return SettingsFileUse::mayBeReplaced;
    }

    juce::MemoryBlock bytes;

    switch (SettingsFileAccess::readRegularFile (file, maxFileBytes, bytes))
    {
        case SettingsFileAccess::ReadResult::read:
            return loadSharedSettingsFromText (s, settingsTextFromBytes (bytes.getData(), bytes.getSize()));

        case SettingsFileAccess::ReadResult::missing:
            s.settingsFileMissing = true;
            return SettingsFileUse::mayBeReplaced;

        case SettingsFileAccess::ReadResult::notARegularFile:
            s.settingsFileMissing = true;
            return SettingsFileUse::mustBeKept;

        case SettingsFileAccess::ReadResult::unreadable:
            break;
    }

    return SettingsFileUse::mustBeKept;
}

juce::String settingsTextFromBytes (const void* data, size_t size)
{
    // Through a memory stream, as File::loadFileAsString goes: its storage
    // always reaches past the bytes written, which the decoder relies on.
    juce::MemoryOutputStream stream;
    stream.write (data, size);
    return stream.toString();
}

// The keys are read in a fixed order, because the migrations and the resets of
// run-time fields sit between them. Every key the file lacks takes its default,
// except trackpadScrollSpeed, whose value for a file without it is lower than
// the record's default for a first run.
SettingsFileUse loadSharedSettingsFromText (SharedSettings& s, const juce::String& text)
{
    if (isTooCostlyToParse (text))
        return SettingsFileUse::mustBeKept;

    const auto root = juce::JSON::parse (text);

    if (root.isVoid())
        return SettingsFileUse::mayBeReplaced;

    const SharedSettings d;
    const SettingsReader in (root);

    s.customScanPaths = in.readFolderList ("customScanPaths");
    in.readFolder ("defaultMidiDirectory", s.defaultMidiDirectory);
    s.sessionId = in.readText ("sessionId");
    s.showQuickStartOnOpen = in.readBool ("showQuickStartOnOpen", d.showQuickStartOnOpen);
    s.rightClickMode = in.readInt ("rightClickMode", d.rightClickMode);
    s.uiScale = in.readInt ("uiScale", d.uiScale, 100, 200);

    // A negative plug-in scale means "not set" and is kept as it is.
    s.uiScalePlugin = in.readInt ("uiScalePlugin", d.uiScalePlugin);
    if (s.uiScalePlugin >= 0)
        s.uiScalePlugin = juce::jlimit (100, 200, s.uiScalePlugin);

    s.showSynthQuickStart = in.readBool ("showSynthQuickStart", d.showSynthQuickStart);
    s.showModeOnboarding = in.readBool ("showModeOnboarding", d.showModeOnboarding);
    s.realisticPianoKeys = in.readBool ("realisticPianoKeys", d.realisticPianoKeys);
    s.barGroupShading = in.readBool ("barGroupShading", d.barGroupShading);
    s.pointTimeRail = in.readBool ("pointTimeRail", d.pointTimeRail);
    s.scanOverlayOnTop = in.readBool ("scanOverlayOnTop", d.scanOverlayOnTop);
    s.scanGhostNotes = in.readBool ("scanGhostNotes", d.scanGhostNotes);
    s.autosaveEnabled = in.readBool ("autosaveEnabled", d.autosaveEnabled);
    s.autosaveIntervalMin = in.readInt ("autosaveIntervalMin", d.autosaveIntervalMin, 1, 60);
    s.autosaveKeep = in.readInt ("autosaveKeep", d.autosaveKeep, 1, 100);
    s.autosaveNextToVorlet = in.readBool ("autosaveNextToVorlet", d.autosaveNextToVorlet);
    s.scanPanelSections = in.readInt ("scanPanelSections", d.scanPanelSections);
    s.jiRootSource = in.readInt ("jiRootSource", d.jiRootSource);
    s.viewBeforeBarOne = in.readBool ("viewBeforeBarOne", d.viewBeforeBarOne);
    s.timeSnapping = in.readBool ("timeSnapping", d.timeSnapping);
    s.pitchSnapping = in.readBool ("pitchSnapping", d.pitchSnapping);
    s.scaleWashBrightness = in.readFloat ("scaleWashBrightness", d.scaleWashBrightness, 0.5f, 3.0f);
    s.pitchBendRange = in.readInt ("pitchBendRange", d.pitchBendRange, 1, 96);
    s.recordOffsetMs = in.readInt ("recordOffsetMs", d.recordOffsetMs, -150, 150);
    s.followOffset = in.readDouble ("followOffset", d.followOffset, 0.0, 4.0);
    s.trackpadScrollSpeed = in.readFloat ("trackpadScrollSpeed", 3.0f, 1.0f, 5.0f);
    s.autoExpandTimeline = in.readBool ("autoExpandTimeline", d.autoExpandTimeline);
    s.hideGhostsDuringPlayback = in.readBool ("hideGhostsDuringPlayback", d.hideGhostsDuringPlayback);
    s.mpeHighSampleRecording = in.readBool ("mpeHighSampleRecording", d.mpeHighSampleRecording);
    s.recordSimplifyMode = in.readInt ("recordSimplifyMode", d.recordSimplifyMode, 0, 2);
    s.recordSimplifyStrength = in.readFloat ("recordSimplifyStrength", d.recordSimplifyStrength, 0.0f, 1.0f);
    s.recordSimplifyStrengthExpr = in.readFloat ("recordSimplifyStrengthExpr", d.recordSimplifyStrengthExpr, 0.0f, 1.0f);

    // A file without the marker predates the current record-simplify
    // defaults: its three values are reset once, and every save sets the marker.
    if (! in.readBool ("recordDefaultsV2", false))
    {
        s.recordSimplifyMode = d.recordSimplifyMode;
        s.recordSimplifyStrength = d.recordSimplifyStrength;
        s.recordSimplifyStrengthExpr = d.recordSimplifyStrengthExpr;
    }

    s.recordCaptureLFOs = in.readBool ("recordCaptureLFOs", d.recordCaptureLFOs);
    s.midiInputsChosen = in.readBool ("midiInputsChosen", d.midiInputsChosen);
    s.preserveFineTuning = in.readBool ("preserveFineTuning", d.preserveFineTuning);
    s.voicePolishPass = in.readBool ("voicePolishPass", d.voicePolishPass);
    s.mixerPanelOpen = in.readBool ("mixerPanelOpen", d.mixerPanelOpen);
    s.synthOpensDetached = in.readBool ("synthOpensDetached", d.synthOpensDetached);
    s.mixerPanelX = in.readInt ("mixerPanelX", d.mixerPanelX);
    s.mixerPanelY = in.readInt ("mixerPanelY", d.mixerPanelY);
    s.transientFlag = false;

    s.keyAnalysisBars = in.readInt ("keyAnalysisBars", d.keyAnalysisBars);
    if (! isOneOf (s.keyAnalysisBars, { 1, 4, 8, 16, 32 }))
        s.keyAnalysisBars = d.keyAnalysisBars;

    s.cameraFollowSmoothing = in.readFloat ("cameraFollowSmoothing", d.cameraFollowSmoothing, 0.0f, 1.0f);
    s.cameraRightClickFollow = in.readBool ("cameraRightClickFollow", d.cameraRightClickFollow);
    s.transientValueA = 0;
    s.brushSimplify = in.readFloat ("brushSimplify", d.brushSimplify, 0.05f, 1.0f);
    s.recordCountIn = in.readBool ("recordCountIn", d.recordCountIn);
    s.brushSnapStart = in.readBool ("brushSnapStart", d.brushSnapStart);
    s.pianoKeyUserWidth = in.readInt ("pianoKeyUserWidth", d.pianoKeyUserWidth);
    s.synthSpaceLock = in.readBool ("synthSpaceLock", d.synthSpaceLock);
    s.gridOpacity = in.readFloat ("gridOpacity", d.gridOpacity, 0.0f, 1.0f);
    s.themeGridOpacity = in.readNumberMap ("themeGridOpacity", 0.0f, 1.0f);
    s.themeGridTone = in.readNumberMap ("themeGridTone", -1.0f, 1.0f);
    s.pluginHostingMode = in.readInt ("pluginHostingMode", d.pluginHostingMode, 0, 2);
    s.quickBarCollapsed = in.readBool ("quickBarCollapsed", d.quickBarCollapsed);
    s.transientValueB = 0;
    in.readFolder ("lastBrowseDirectory", s.lastBrowseDirectory);
    s.keyboardLayout = in.readInt ("keyboardLayout", d.keyboardLayout, 0, 2);
    s.useSoftwareRenderer = in.readBool ("useSoftwareRenderer", d.useSoftwareRenderer);
    s.settingsSchemaVersion = in.readInt ("settingsSchemaVersion", d.settingsSchemaVersion);

    // A renderer choice stored before schema version 1 is not carried over.
    if (s.settingsSchemaVersion < 1)
    {
        s.useSoftwareRenderer = false;
        s.settingsSchemaVersion = 1;
    }

    s.detachedSynthOnTop = in.readBool ("detachedSynthOnTop", d.detachedSynthOnTop);
    s.usageTelemetryEnabled = in.readBool ("usageTelemetryEnabled", d.usageTelemetryEnabled);
    s.seenNewsIds = in.readTextList ("seenNewsIds");
    s.lastSeenWhatsNewVersion = in.readText ("lastSeenWhatsNewVersion");
    s.showWhatsNewOnStartup = in.readBool ("showWhatsNewOnStartup", d.showWhatsNewOnStartup);

    applyShortcutObject (in, "shortcuts", &ShortcutTable::readShortcuts);
    applyShortcutObject (in, "modifiers", &ShortcutTable::readModifiers);
    return SettingsFileUse::mayBeReplaced;
}
