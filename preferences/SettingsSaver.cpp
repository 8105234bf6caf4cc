/*
 * Stores the settings record: writeSharedSettingsText copies its fields into a tree of JUCE
 * objects, SettingsJsonWriter turns the tree into text, and saveSharedSettings hands the bytes to
 * SettingsFileAccess to replace the file. The helpers at the top convert lists, floats and maps,
 * and leave out members that have nothing to say. Shortcut bindings come from the shared
 * ShortcutTable and not from the record, so the text depends on both. Member names have to match
 * the keys that loadSharedSettingsFromText reads.
 */
#include "preferences/SettingsFileAccess.h"
#include "preferences/SettingsJsonWriter.h"
#include "preferences/SharedSettings.h"
#include "preferences/ShortcutTable.h"

namespace
{
// An empty list still gives an array, so the member is written as [] and not left out.
juce::var pathList (const juce::Array<juce::File>& folders)
{
    juce::Array<juce::var> paths;

    for (const auto& folder : folders)
        paths.add (folder.getFullPathName());

    return paths;
}

// Floats are widened, so the file shows the digits of their double value.
juce::var number (float value) { return static_cast<double> (value); }

juce::var numberObject (const SharedSettings::NumberMap& map)
{
    // The var takes a counted reference at once and so owns the object; the raw pointer is only a
    // handle for filling it and is good for as long as result lives. An empty map gives an empty
    // object, written as {}.
    auto* object = new juce::DynamicObject();
    juce::var result (object);

    for (const auto& [name, value] : map)
        object->setProperty (name, number (value));

    return result;
}

// Leaving the member out reads back the same way as empty text would: readFolder keeps the folder
// it was given, and readText returns an empty string for an absent key.
void setUnlessEmpty (juce::DynamicObject& root, const char* key, const juce::String& text)
{
    if (text.isNotEmpty())
        root.setProperty (key, text);
}

// Anything that is not an object gives a null pointer here and is left out, as is an object
// without members. The loader in turn applies shortcuts only when it finds an object under the
// key.
void setIfHasMembers (juce::DynamicObject& root, const char* key, const juce::var& object)
{
    if (auto* members = object.getDynamicObject(); members != nullptr && members->getProperties().size() > 0)
        root.setProperty (key, object);
}
} // namespace

// The member order belongs to the file's format, shared with the host
// application; it is neither the record's field order nor the reading order.
juce::String writeSharedSettingsText (const SharedSettings& s)
{
    // rootVar holds the reference that keeps the object alive until the text has been made, so r
    // must not be used beyond this function. The run-time fields transientFlag, transientValueA
    // and transientValueB get no member; the loader resets them itself.
    auto* root = new juce::DynamicObject();
    const juce::var rootVar (root);
    auto& r = *root;

    r.setProperty ("customScanPaths", pathList (s.customScanPaths));
    r.setProperty ("seenNewsIds", juce::var (s.seenNewsIds));
    // Written even when empty, unlike the members that go through setUnlessEmpty.
    r.setProperty ("lastSeenWhatsNewVersion", s.lastSeenWhatsNewVersion);
    r.setProperty ("showWhatsNewOnStartup", s.showWhatsNewOnStartup);
    setUnlessEmpty (r, "defaultMidiDirectory", s.defaultMidiDirectory.getFullPathName());
    setUnlessEmpty (r, "sessionId", s.sessionId);
    r.setProperty ("showQuickStartOnOpen", s.showQuickStartOnOpen);
    r.setProperty ("rightClickMode", s.rightClickMode);
    r.setProperty ("uiScale", s.uiScale);
    // A negative value, meaning "not set", is stored unchanged, and the loader exempts it from the
    // 100 to 200 limit.
    r.setProperty ("uiScalePlugin", s.uiScalePlugin);
    r.setProperty ("showSynthQuickStart", s.showSynthQuickStart);
    r.setProperty ("showModeOnboarding", s.showModeOnboarding);
    r.setProperty ("realisticPianoKeys", s.realisticPianoKeys);
    r.setProperty ("barGroupShading", s.barGroupShading);
    r.setProperty ("pointTimeRail", s.pointTimeRail);
    r.setProperty ("scanOverlayOnTop", s.scanOverlayOnTop);
    r.setProperty ("scanGhostNotes", s.scanGhostNotes);
    r.setProperty ("autosaveEnabled", s.autosaveEnabled);
    r.setProperty ("autosaveIntervalMin", s.autosaveIntervalMin);
    r.setProperty ("autosaveKeep", s.autosaveKeep);
    r.setProperty ("autosaveNextToVorlet", s.autosaveNextToVorlet);
    r.setProperty ("scanPanelSections", s.scanPanelSections);
    r.setProperty ("jiRootSource", s.jiRootSource);
    r.setProperty ("viewBeforeBarOne", s.viewBeforeBarOne);
    r.setProperty ("timeSnapping", s.timeSnapping);
    r.setProperty ("pitchSnapping", s.pitchSnapping);
    // Widening shows the float's rounding: 1.2f is stored as 1.200000047683716, which narrows to
    // the same float on loading, while 0.5f, exact in binary, stays 0.5.
    r.setProperty ("scaleWashBrightness", number (s.scaleWashBrightness));
    r.setProperty ("pitchBendRange", s.pitchBendRange);
    r.setProperty ("recordOffsetMs", s.recordOffsetMs);
    r.setProperty ("followOffset", s.followOffset);
    r.setProperty ("trackpadScrollSpeed", number (s.trackpadScrollSpeed));
    r.setProperty ("autoExpandTimeline", s.autoExpandTimeline);
    r.setProperty ("hideGhostsDuringPlayback", s.hideGhostsDuringPlayback);
    r.setProperty ("mpeHighSampleRecording", s.mpeHighSampleRecording);
    r.setProperty ("recordSimplifyMode", s.recordSimplifyMode);
    r.setProperty ("recordSimplifyStrength", number (s.recordSimplifyStrength));
    r.setProperty ("recordSimplifyStrengthExpr", number (s.recordSimplifyStrengthExpr));
    r.setProperty ("recordCaptureLFOs", s.recordCaptureLFOs);
    r.setProperty ("midiInputsChosen", s.midiInputsChosen);
    r.setProperty ("preserveFineTuning", s.preserveFineTuning);
    r.setProperty ("voicePolishPass", s.voicePolishPass);
    // A constant, not a field. Without it the next load would take the file for an old one and put
    // recordSimplifyMode and both strengths back to their defaults, losing what was saved above.
    r.setProperty ("recordDefaultsV2", true);
    r.setProperty ("mixerPanelOpen", s.mixerPanelOpen);
    r.setProperty ("synthOpensDetached", s.synthOpensDetached);
    r.setProperty ("mixerPanelX", s.mixerPanelX);
    r.setProperty ("mixerPanelY", s.mixerPanelY);
    r.setProperty ("keyAnalysisBars", s.keyAnalysisBars);
    r.setProperty ("cameraFollowSmoothing", number (s.cameraFollowSmoothing));
    r.setProperty ("cameraRightClickFollow", s.cameraRightClickFollow);
    r.setProperty ("brushSimplify", number (s.brushSimplify));
    r.setProperty ("recordCountIn", s.recordCountIn);
    r.setProperty ("brushSnapStart", s.brushSnapStart);
    r.setProperty ("pianoKeyUserWidth", s.pianoKeyUserWidth);
    r.setProperty ("synthSpaceLock", s.synthSpaceLock);
    r.setProperty ("gridOpacity", number (s.gridOpacity));
    r.setProperty ("themeGridOpacity", numberObject (s.themeGridOpacity));
    r.setProperty ("themeGridTone", numberObject (s.themeGridTone));
    r.setProperty ("pluginHostingMode", s.pluginHostingMode);
    r.setProperty ("quickBarCollapsed", s.quickBarCollapsed);
    r.setProperty ("keyboardLayout", s.keyboardLayout);
    r.setProperty ("useSoftwareRenderer", s.useSoftwareRenderer);
    // Goes together with useSoftwareRenderer: if the version stored here is below 1, the next load
    // turns the software renderer off whatever the file says, then raises the version to 1.
    r.setProperty ("settingsSchemaVersion", s.settingsSchemaVersion);
    r.setProperty ("detachedSynthOnTop", s.detachedSynthOnTop);
    r.setProperty ("usageTelemetryEnabled", s.usageTelemetryEnabled);
    // An unset folder has an empty path, so no member is written and a later load leaves
    // lastBrowseDirectory as it was.
    setUnlessEmpty (r, "lastBrowseDirectory", s.lastBrowseDirectory.getFullPathName());

    // Only bindings that differ from the built-in ones are stored.
    auto& shortcuts = getShortcutTable();
    // With no changed bindings the key is absent, and loading such a file leaves the shortcut
    // table alone.
    setIfHasMembers (r, "shortcuts", shortcuts.writeShortcuts());
    setIfHasMembers (r, "modifiers", shortcuts.writeModifiers());

    // The text is complete before rootVar goes out of scope and releases the tree.
    return SettingsJsonWriter::toString (rootVar);
}

// JSON text has no line break to translate, so the bytes of the file are
// exactly the text's UTF-8 (which is all ASCII).
void saveSharedSettings (const SharedSettings& s)
{
    // Nothing here looks at the SettingsFileUse that a load returned, so a file that must be kept
    // has to be ruled out before this call.
    const auto text = writeSharedSettingsText (s);
    // The block copies the bytes out of text, and the byte count leaves out the terminating null,
    // so none ends up in the file.
    SettingsFileAccess::replaceDurably (getSettingsFile(), juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}
