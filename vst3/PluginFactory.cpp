/*
 * Puts a factory in front of JUCE's and adds one class entry after JUCE's own. The entry point
 * calls acquire, which wraps JUCE's factory once and shares that wrapper among callers until the
 * last reference is released. Calls about a class index go through entryAt, which picks JUCE's
 * factory, the added entry or an error, while createInstance chooses by class identifier instead.
 */
#include "vst3/PluginFactory.h"

#include "vst3/JuceVst3Wrapper.h"
#include "vst3/PluginCompatibility.h"

#include <cstring>
#include <initializer_list>
#include <pluginterfaces/vst/vsttypes.h>

using namespace Steinberg;

namespace
{
// Holds no reference of its own: the destructor clears it, and the next acquire then builds a new
// factory.
PluginFactory* instance = nullptr;

// JUCE's class words for the component and the controller are 0x9182FAEB and
// 0x1234ABCD beside these; INLINE_UID stores the words in the platform's
// order, as JUCE's own identifiers are stored.
const TUID compatibilityClassId = INLINE_UID (0xABCDEF01, 0xC0DEF00D, JucePlugin_ManufacturerCode, JucePlugin_PluginCode);

// The same name, vendor, version and SDK version as JUCE gives its entries.
const PClassInfo2& compatibilityClassInfo()
{
    static const PClassInfo2 info (compatibilityClassId,
                                   PClassInfo::kManyInstances,
                                   "Plugin Compatibility Class",
                                   JucePlugin_Name,
                                   0,
                                   "",
                                   JucePlugin_Manufacturer,
                                   JucePlugin_VersionString,
                                   kVstVersionString);
    return info;
}
} // namespace

IPluginFactory* PluginFactory::acquire()
{
    if (instance != nullptr)
    {
        instance->addRef();
        return instance;
    }

    auto* juceEntry = getJucePluginFactory();
    void* juceFactory = nullptr;
    // A successful query takes a reference of its own, so the one from the entry point is released
    // whatever the outcome. The wrapper needs the third interface version because it forwards the
    // Unicode class information and the host context.
    const auto found = juceEntry->queryInterface (IPluginFactory3_iid, &juceFactory);
    juceEntry->release();

    if (found != kResultOk)
        return nullptr;

    // The new object starts with a count of one, which is the caller's reference, so no addRef is
    // needed here.
    instance = new PluginFactory (*static_cast<IPluginFactory3*> (juceFactory));
    return instance;
}

PluginFactory::PluginFactory (IPluginFactory3& factory)
    : juceFactory (factory)
{
    FUNKNOWN_CTOR;
}

PluginFactory::~PluginFactory()
{
    // Gives back the reference that the query in acquire obtained.
    juceFactory.release();

    if (instance == this)
        instance = nullptr;
}

tresult PLUGIN_API PluginFactory::queryInterface (const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    // The interfaces form a single inheritance chain, so one pointer serves for all four
    // identifiers.
    for (const auto* known : { IPluginFactory3_iid, IPluginFactory2_iid, IPluginFactory_iid, FUnknown_iid })
    {
        if (FUnknownPrivate::iidEqual (iid, known))
        {
            addRef();
            *obj = static_cast<IPluginFactory3*> (this);
            return kResultOk;
        }
    }

    *obj = nullptr;
    return kNoInterface;
}

IMPLEMENT_REFCOUNT (PluginFactory)

tresult PLUGIN_API PluginFactory::getFactoryInfo (PFactoryInfo* info)
{
    return juceFactory.getFactoryInfo (info);
}

int32 PLUGIN_API PluginFactory::countClasses()
{
    return juceFactory.countClasses() + 1;
}

PluginFactory::Entry PluginFactory::entryAt (int32 index)
{
    // With two JUCE classes, indexes 0 and 1 are JUCE's, 2 is the compatibility entry, and -1 or 3
    // is none.
    const auto juceClasses = juceFactory.countClasses();

    if (index >= 0 && index < juceClasses)
        return Entry::juce;

    return index == juceClasses ? Entry::compatibility : Entry::none;
}

tresult PLUGIN_API PluginFactory::getClassInfo (int32 index, PClassInfo* info)
{
    if (info == nullptr)
        return kInvalidArgument;

    switch (entryAt (index))
    {
        case Entry::juce:
            return juceFactory.getClassInfo (index, info);

        case Entry::compatibility:
        {
            // The oldest structure has only these four fields, so the vendor, version and other
            // details are left out.
            const auto& full = compatibilityClassInfo();
            *info = PClassInfo (full.cid, full.cardinality, full.category, full.name);
            return kResultOk;
        }

        case Entry::none:
            break;
    }

    return kInvalidArgument;
}

tresult PLUGIN_API PluginFactory::getClassInfo2 (int32 index, PClassInfo2* info)
{
    if (info == nullptr)
        return kInvalidArgument;

    switch (entryAt (index))
    {
        case Entry::juce:
            return juceFactory.getClassInfo2 (index, info);

        case Entry::compatibility:
            *info = compatibilityClassInfo();
            return kResultOk;

        case Entry::none:
            break;
    }

    return kInvalidArgument;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode (int32 index, PClassInfoW* info)
{
    if (info == nullptr)
        return kInvalidArgument;

    switch (entryAt (index))
    {
        case Entry::juce:
            return juceFactory.getClassInfoUnicode (index, info);

        case Entry::compatibility:
            // Widens the 8-bit strings of the shared entry to the UTF-16 fields of this structure.
            info->fromAscii (compatibilityClassInfo());
            return kResultOk;

        case Entry::none:
            break;
    }

    return kInvalidArgument;
}

tresult PLUGIN_API PluginFactory::createInstance (FIDString cid, FIDString iid, void** obj)
{
    // The comparison reads 16 raw bytes from cid, so null must be ruled out first. Null
    // identifiers and all other classes get whatever answer JUCE's factory gives.
    if (cid == nullptr || iid == nullptr || ! FUnknownPrivate::iidEqual (cid, compatibilityClassId))
        return juceFactory.createInstance (cid, iid, obj);

    if (obj == nullptr)
        return kInvalidArgument;

    // The object starts with one reference and a successful query adds the caller's. Releasing the
    // first leaves the caller as sole owner; if the interface is unknown, the same release
    // destroys the object and obj has been set to null.
    auto* compatibility = new PluginCompatibility();
    const auto result = compatibility->queryInterface (iid, obj);
    compatibility->release();
    return result;
}

tresult PLUGIN_API PluginFactory::setHostContext (FUnknown* context)
{
    return juceFactory.setHostContext (context);
}

// The module's VST3 entry point; the SDK's declaration of it carries the
// export attribute.
IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return PluginFactory::acquire();
}
