#pragma once

#include <pluginterfaces/base/ipluginbase.h>

// JUCE's own VST3 entry point, renamed and kept inside the module
// (JuceVst3Wrapper.cpp): it answers with JUCE's factory of the audio component
// and the edit controller, holding one reference for the caller.
extern "C" Steinberg::IPluginFactory* PLUGIN_API getJucePluginFactory();
