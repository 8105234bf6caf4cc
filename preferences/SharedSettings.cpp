#include "preferences/SharedSettings.h"

juce::File getSettingsFile()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Corvantine");

    // A folder that can't be made shows up later as a missing file on load and
    // a failed write on save; neither is reported.
    folder.createDirectory();

    return folder.getChildFile ("settings.json");
}

namespace
{
// Runs once, inside the thread-safe initialisation of the record: the only
// time this module writes the settings file is when it held no identifier.
// The new identifier stays in memory even when the file can't take it.
SharedSettings createSharedSettings()
{
    SharedSettings settings;
    const auto use = loadSharedSettings (settings);

    if (settings.sessionId.isEmpty())
    {
        settings.sessionId = juce::Uuid().toString();

        if (use == SettingsFileUse::mayBeReplaced)
            saveSharedSettings (settings);
    }

    return settings;
}
} // namespace

SharedSettings& getSharedSettings()
{
    static SharedSettings settings = createSharedSettings();
    return settings;
}

int getInterfaceScalePercent (const SharedSettings& settings)
{
    const auto percent = (settings.useUiScalePlugin && settings.uiScalePlugin >= 0) ? settings.uiScalePlugin
                                                                                    : settings.uiScale;
    return juce::jlimit (100, 200, percent);
}
