#pragma once

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>

namespace Steinberg
{
// The compatibility query that VST 3.7.5 added, through which a host learns
// which older class identifiers a plug-in's classes replace. The SDK that
// JUCE 7 bundles predates it, so it is declared here from its published
// identifier and layout.
class IPluginCompatibility : public FUnknown
{
public:
    // Writes UTF-8 JSON into stream: an array with one object per class that
    // replaces older ones.
    virtual tresult PLUGIN_API getCompatibilityJSON (IBStream* stream) = 0;

    static const FUID iid;
};

DECLARE_CLASS_IID (IPluginCompatibility, 0x4AFD4B6A, 0x35D7C240, 0xA5C31414, 0xFB7D15E6)
} // namespace Steinberg

// The object behind the factory's "Plugin Compatibility Class". This plug-in
// replaces no older classes, so its answer is an empty array.
class PluginCompatibility final : public Steinberg::IPluginCompatibility
{
public:
    PluginCompatibility();

    DECLARE_FUNKNOWN_METHODS

    Steinberg::tresult PLUGIN_API getCompatibilityJSON (Steinberg::IBStream* stream) override;

private:
    ~PluginCompatibility() = default;
};
