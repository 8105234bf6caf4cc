#pragma once

#include <pluginterfaces/base/ipluginbase.h>

// The module's factory: JUCE's factory of the audio component and the edit
// controller, followed by one more class entry, the "Plugin Compatibility
// Class" that JUCE 7 does not provide. Everything about the first entries is
// passed through to JUCE unchanged.
class PluginFactory final : public Steinberg::IPluginFactory3
{
public:
    // The single factory of the module, created on first use; each call hands
    // the caller one reference, as GetPluginFactory does.
    static Steinberg::IPluginFactory* acquire();

    DECLARE_FUNKNOWN_METHODS

    Steinberg::tresult PLUGIN_API getFactoryInfo (Steinberg::PFactoryInfo* info) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo (Steinberg::int32 index, Steinberg::PClassInfo* info) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::FIDString cid, Steinberg::FIDString iid, void** obj) override;

    Steinberg::tresult PLUGIN_API getClassInfo2 (Steinberg::int32 index, Steinberg::PClassInfo2* info) override;

    Steinberg::tresult PLUGIN_API getClassInfoUnicode (Steinberg::int32 index, Steinberg::PClassInfoW* info) override;
    Steinberg::tresult PLUGIN_API setHostContext (Steinberg::FUnknown* context) override;

private:
    enum class Entry
    {
        juce,
        compatibility,
        none
    };

    explicit PluginFactory (Steinberg::IPluginFactory3& juceFactory);
    ~PluginFactory();

    // JUCE's factory indexes its entries without a range check; indexes are
    // sorted out here before any reaches it.
    Entry entryAt (Steinberg::int32 index);

    Steinberg::IPluginFactory3& juceFactory;
};
