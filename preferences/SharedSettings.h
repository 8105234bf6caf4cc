#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

// The preferences record of the Corvantine family. Most fields belong to the
// host application that shares settings.json with this module: they are read
// from the file and written back unchanged whenever the module rewrites it.
// Field order and defaults are part of the record's definition.
struct SharedSettings
{
    // Ordered by juce::String's operator<, which compares code point by code
    // point, so iteration visits names in the order the file is written in.
    using NumberMap = std::map<juce::String, float>;

    juce::Array<juce::File> customScanPaths;
    juce::File defaultMidiDirectory;
    juce::String sessionId;
    bool showQuickStartOnOpen = true;
    int32_t rightClickMode = 0;
    int32_t uiScale = 100;
    int32_t uiScalePlugin = -1;
    bool useUiScalePlugin = false; // runtime only
    bool showSynthQuickStart = true;
    bool showModeOnboarding = true;
    bool realisticPianoKeys = true;
    bool pointTimeRail = false;
    bool scanOverlayOnTop = false;
    bool scanGhostNotes = false;
    bool autosaveEnabled = true;
    int32_t autosaveIntervalMin = 2;
    int32_t autosaveKeep = 10;
    bool autosaveNextToVorlet = false;
    int32_t scanPanelSections = 1;
    int32_t jiRootSource = 0;
    bool viewBeforeBarOne = false;
    bool barGroupShading = true;
    bool timeSnapping = true;
    bool pitchSnapping = true;
    float scaleWashBrightness = 1.0f;
    int32_t pitchBendRange = 48;
    int32_t recordOffsetMs = 0;
    double followOffset = 0.0;
    float trackpadScrollSpeed = 4.0f;
    bool autoExpandTimeline = false;
    bool hideGhostsDuringPlayback = false;
    bool mpeHighSampleRecording = false;
    int32_t recordSimplifyMode = 0;
    float recordSimplifyStrength = 1.0f;
    float recordSimplifyStrengthExpr = 0.75f;
    bool recordCaptureLFOs = true;
    bool midiInputsChosen = false;
    bool preserveFineTuning = false;
    bool voicePolishPass = true;
    bool transientFlag = false; // runtime only
    bool mixerPanelOpen = true;
    bool synthOpensDetached = true;
    int32_t mixerPanelX = -1;
    int32_t mixerPanelY = -1;
    int32_t keyAnalysisBars = 4;
    float cameraFollowSmoothing = 0.5f;
    bool cameraRightClickFollow = true;
    int32_t transientValueA = 0; // runtime only
    bool recordCountIn = true;
    float brushSimplify = 0.3f;
    bool brushSnapStart = true;
    float gridOpacity = 0.65f;
    int32_t pianoKeyUserWidth = 0;
    bool synthSpaceLock = false;
    NumberMap themeGridOpacity;
    NumberMap themeGridTone;
    int32_t pluginHostingMode = 0;
    bool quickBarCollapsed = false;
    int32_t transientValueB = 0; // runtime only
    int32_t keyboardLayout = 0;
    bool useSoftwareRenderer = false;
    int32_t settingsSchemaVersion = 0;
    bool detachedSynthOnTop = true;
    bool usageTelemetryEnabled = false;
    juce::File lastBrowseDirectory;
    juce::StringArray seenNewsIds;
    juce::String lastSeenWhatsNewVersion;
    bool showWhatsNewOnStartup = true;
    bool settingsFileMissing = false; // runtime only
};

// "settings.json" in the family folder of the user's application-data folder;
// the folder is created on every call so that a save always has somewhere to go.
juce::File getSettingsFile();

// Whether a save may replace the settings file after a load. The file belongs
// to the user and the host application: one that is there but could not be
// read, whatever it holds, is never replaced by a record that has not seen it.
enum class SettingsFileUse
{
    mayBeReplaced, // read (usable or not), or not there at all
    mustBeKept // could not be read: an open or read error, no regular file, too large, or text nested too deeply or too wide to parse safely
};

// Fills a freshly constructed record from the settings file. Never writes the
// file and never fails: whatever the file holds, the record ends up complete.
SettingsFileUse loadSharedSettings (SharedSettings&);

// The part of loadSharedSettings after the file has been read, on the file's
// text: what a file holding exactly these characters would give.
SettingsFileUse loadSharedSettingsFromText (SharedSettings&, const juce::String& text);

// The text of a settings file of these bytes, decoded as JUCE decodes a file
// it reads as a string (UTF-8, or UTF-16 after its byte-order mark).
juce::String settingsTextFromBytes (const void* data, size_t size);

// Replaces the settings file with the record's persisted fields and the
// changed shortcut bindings, on one line: the file then holds either its old
// bytes or all of the new ones, even when the disk is full or the process
// dies half-way. A failure is not reported.
void saveSharedSettings (const SharedSettings&);

// The exact text saveSharedSettings writes.
juce::String writeSharedSettingsText (const SharedSettings&);

// The one record of the process, read from the file on the first call.
SharedSettings& getSharedSettings();

// The interface scale in percent, 100..200, that every scaled drawing uses.
int getInterfaceScalePercent (const SharedSettings&);
