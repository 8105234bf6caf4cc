#include "vst3/PluginCompatibility.h"

#include <juce_audio_processors/juce_audio_processors.h>

// This helper of JUCE's relies on the module header before it.
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

namespace Steinberg
{
DEF_CLASS_IID (IPluginCompatibility)
}

using namespace Steinberg;

PluginCompatibility::PluginCompatibility()
{
    FUNKNOWN_CTOR;
}

tresult PLUGIN_API PluginCompatibility::queryInterface (const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    if (FUnknownPrivate::iidEqual (iid, IPluginCompatibility_iid) || FUnknownPrivate::iidEqual (iid, FUnknown_iid))
    {
        addRef();
        *obj = static_cast<IPluginCompatibility*> (this);
        return kResultOk;
    }

    *obj = nullptr;
    return kNoInterface;
}

IMPLEMENT_REFCOUNT (PluginCompatibility)

tresult PLUGIN_API PluginCompatibility::getCompatibilityJSON (IBStream* stream)
{
    if (stream == nullptr)
        return kInvalidArgument;

    // A processor is where a plug-in names the classes it replaces, so the
    // answer is built with one, as JUCE builds it for every plug-in; this one
    // names none. It is never prepared and goes once the answer is written.
    const juce::ScopedJuceInitialiser_GUI libraryInitialiser;
    const auto processor = juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_VST3);

    const auto json = juce::JSON::toString (juce::var (juce::Array<juce::var>()), true);
    const auto size = (int32) json.getNumBytesAsUTF8();
    int32 written = 0;

    if (stream->write (const_cast<char*> (json.toRawUTF8()), size, &written) != kResultOk)
        return kResultFalse;

    return written == size ? kResultTrue : kResultFalse;
}
