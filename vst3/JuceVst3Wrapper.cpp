// JUCE's VST3 client, compiled here in place of the module's own translation
// unit with two changes: its entry point is renamed, so that PluginFactory can
// stand in front of it as the module's GetPluginFactory, and that entry point
// is not exported, so the module exports only what a host looks for.
#include <pluginterfaces/base/fplatform.h>

#undef SMTG_EXPORT_SYMBOL
#define SMTG_EXPORT_SYMBOL
#define GetPluginFactory getJucePluginFactory

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp> // NOLINT(bugprone-suspicious-include): the client compiled in place, as above
