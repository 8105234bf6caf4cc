// The module's factory as a host reads it before it creates anything: the
// shared library is loaded by the system's loader and asked through the raw
// VST3 interfaces, so that nothing of JUCE stands between the test and the
// bytes.
#include "ModuleLibrary.h"
#include "PrivateRuntimeFolder.h"

#include <gtest/gtest.h>

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

using namespace Steinberg;

// The interface as Steinberg publishes it, with external linkage: objects of
// it come only from the module, so the compiler must not conclude from this
// file alone that none exist.
namespace Steinberg
{
class IPluginCompatibility : public FUnknown
{
public:
    virtual tresult PLUGIN_API getCompatibilityJSON (IBStream* stream) = 0;
};
} // namespace Steinberg

namespace
{
#ifndef _WIN32
// The processors that the module creates open voice buses: in a runtime
// folder of this process's own, set before any test runs.
[[maybe_unused]] const auto& runtimeFolder = PrivateRuntimeFolder::use();
#endif

using ClassId = std::array<unsigned char, 16>;

// Class identifiers are made of the words 0xABCDEF01, one word per class,
// 'Qbrk' and 'Cvnq'; the class's word is given here big-endian. On Linux the
// SDK stores each word big-endian; Windows stores the first two words in COM
// order (0x01 0xEF 0xCD 0xAB, then the second word's halves little-endian),
// with the eight characters unchanged.
constexpr ClassId classIdFor (unsigned char b4, unsigned char b5, unsigned char b6, unsigned char b7)
{
#ifdef _WIN32
    return { 0x01, 0xEF, 0xCD, 0xAB, b5, b4, b7, b6, 'Q', 'b', 'r', 'k', 'C', 'v', 'n', 'q' };
#else
    return { 0xAB, 0xCD, 0xEF, 0x01, b4, b5, b6, b7, 'Q', 'b', 'r', 'k', 'C', 'v', 'n', 'q' };
#endif
}

struct ExpectedClass
{
    ClassId id;
    const char* category;
    const char* subCategories;
};

const ExpectedClass expectedClasses[] = {
    { classIdFor (0x91, 0x82, 0xFA, 0xEB), "Audio Module Class", "Fx" },
    { classIdFor (0x12, 0x34, 0xAB, 0xCD), "Component Controller Class", "Fx" },
    { classIdFor (0xC0, 0xDE, 0xF0, 0x0D), "Plugin Compatibility Class", "" },
};

// IPluginCompatibility's published identifier 4AFD4B6A-35D7C240-A5C31414-
// FB7D15E6, in the platform's byte order as for the class identifiers.
#ifdef _WIN32
const unsigned char pluginCompatibilityIidBytes[16] = { 0x6A, 0x4B, 0xFD, 0x4A, 0xD7, 0x35, 0x40, 0xC2, 0xA5, 0xC3, 0x14, 0x14, 0xFB, 0x7D, 0x15, 0xE6 };
#else
const unsigned char pluginCompatibilityIidBytes[16] = { 0x4A, 0xFD, 0x4B, 0x6A, 0x35, 0xD7, 0xC2, 0x40, 0xA5, 0xC3, 0x14, 0x14, 0xFB, 0x7D, 0x15, 0xE6 };
#endif
const auto* const pluginCompatibilityIid = reinterpret_cast<const char*> (pluginCompatibilityIidBytes);

ClassId toClassId (const TUID cid)
{
    ClassId id;
    std::memcpy (id.data(), cid, id.size());
    return id;
}

std::u16string toU16 (const char16* text)
{
    return std::u16string (reinterpret_cast<const char16_t*> (text));
}

// Collects what the plug-in writes; reading back is not part of the query.
class CollectingStream final : public IBStream
{
public:
    std::string text;

    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API read (void*, int32, int32*) override { return kNotImplemented; }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        text.append (static_cast<const char*> (buffer), (size_t) numBytes);

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return kResultOk;
    }

    tresult PLUGIN_API seek (int64, int32, int64*) override { return kNotImplemented; }
    tresult PLUGIN_API tell (int64*) override { return kNotImplemented; }
};

class Factory : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.isLoaded()) << module.getError();
        ASSERT_TRUE (module.enter());

        auto* getFactory = reinterpret_cast<GetFactoryProc> (module.findSymbol ("GetPluginFactory"));
        ASSERT_NE (getFactory, nullptr);
        factory = getFactory();
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        if (factory != nullptr)
            factory->release();

        if (module.isLoaded())
            EXPECT_TRUE (module.exit());
    }

    template <typename Interface>
    Interface* queryFactory (const TUID iid)
    {
        void* result = nullptr;
        EXPECT_EQ (factory->queryInterface (iid, &result), kResultOk);
        return static_cast<Interface*> (result);
    }

    ModuleLibrary module { CORVANTINE_VST3_BINARY };
    IPluginFactory* factory = nullptr;
};

TEST_F (Factory, FactoryInfoNamesTheVendorWithUnicodeFlagOnly)
{
    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_STREQ (info.vendor, "Quellbrook");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, 16);
}

TEST_F (Factory, ListsThreeClassesInOrderWithTheirIdentifiers)
{
    ASSERT_EQ (factory->countClasses(), 3);
    auto* factory2 = queryFactory<IPluginFactory2> (IPluginFactory2_iid);
    ASSERT_NE (factory2, nullptr);

    for (int index = 0; index < 3; ++index)
    {
        SCOPED_TRACE (index);
        const auto& expected = expectedClasses[index];

        PClassInfo info;
        ASSERT_EQ (factory->getClassInfo (index, &info), kResultOk);
        EXPECT_EQ (toClassId (info.cid), expected.id);
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info.category, expected.category);
        EXPECT_STREQ (info.name, "Corvantine Audio Send");

        PClassInfo2 info2;
        ASSERT_EQ (factory2->getClassInfo2 (index, &info2), kResultOk);
        EXPECT_EQ (toClassId (info2.cid), expected.id);
        EXPECT_EQ (info2.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info2.category, expected.category);
        EXPECT_STREQ (info2.name, "Corvantine Audio Send");
        EXPECT_EQ (info2.classFlags, 0u);
        EXPECT_STREQ (info2.subCategories, expected.subCategories);
        EXPECT_STREQ (info2.vendor, "Quellbrook");
        EXPECT_STREQ (info2.version, CORVANTINE_VERSION);
        EXPECT_STREQ (info2.sdkVersion, "VST 3.7.2");
    }

    factory2->release();
}

TEST_F (Factory, UnicodeClassInfoMatchesTheAsciiEntries)
{
    auto* factory3 = queryFactory<IPluginFactory3> (IPluginFactory3_iid);
    ASSERT_NE (factory3, nullptr);

    for (int index = 0; index < 3; ++index)
    {
        SCOPED_TRACE (index);
        const auto& expected = expectedClasses[index];

        PClassInfoW info;
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &info), kResultOk);
        EXPECT_EQ (toClassId (info.cid), expected.id);
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info.category, expected.category);
        EXPECT_EQ (toU16 (info.name), u"Corvantine Audio Send");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_STREQ (info.subCategories, expected.subCategories);
        EXPECT_EQ (toU16 (info.vendor), u"Quellbrook");
        EXPECT_EQ (toU16 (info.version), u"" CORVANTINE_VERSION);
        EXPECT_EQ (toU16 (info.sdkVersion), u"VST 3.7.2");
    }

    factory3->release();
}

TEST_F (Factory, RefusesIndexesOutsideItsClasses)
{
    auto* factory3 = queryFactory<IPluginFactory3> (IPluginFactory3_iid);
    ASSERT_NE (factory3, nullptr);

    for (const int index : { -1, 3, 1000 })
    {
        SCOPED_TRACE (index);
        PClassInfo info;
        PClassInfo2 info2;
        PClassInfoW infoW;
        EXPECT_EQ (factory3->getClassInfo (index, &info), kInvalidArgument);
        EXPECT_EQ (factory3->getClassInfo2 (index, &info2), kInvalidArgument);
        EXPECT_EQ (factory3->getClassInfoUnicode (index, &infoW), kInvalidArgument);
    }

    factory3->release();
}

TEST_F (Factory, CompatibilityObjectWritesAnEmptyJsonArray)
{
    PClassInfo info;
    ASSERT_EQ (factory->getClassInfo (2, &info), kResultOk);

    void* object = nullptr;
    ASSERT_EQ (factory->createInstance (info.cid, pluginCompatibilityIid, &object), kResultOk);
    ASSERT_NE (object, nullptr);
    auto* compatibility = static_cast<IPluginCompatibility*> (object);

    CollectingStream stream;
    EXPECT_EQ (compatibility->getCompatibilityJSON (&stream), kResultTrue);
    EXPECT_EQ (stream.text, "[]");

    EXPECT_EQ (compatibility->release(), 0u);
}

TEST_F (Factory, CompatibilityObjectAnswersOnlyItsOwnInterfaces)
{
    PClassInfo info;
    ASSERT_EQ (factory->getClassInfo (2, &info), kResultOk);

    void* object = nullptr;
    EXPECT_EQ (factory->createInstance (info.cid, IPluginFactory_iid, &object), kNoInterface);
    EXPECT_EQ (object, nullptr);

    ASSERT_EQ (factory->createInstance (info.cid, FUnknown_iid, &object), kResultOk);
    auto* unknown = static_cast<FUnknown*> (object);

    void* compatibility = nullptr;
    ASSERT_EQ (unknown->queryInterface (pluginCompatibilityIid, &compatibility), kResultOk);
    EXPECT_EQ (compatibility, object);
    EXPECT_EQ (static_cast<FUnknown*> (compatibility)->release(), 1u);
    EXPECT_EQ (unknown->release(), 0u);
}

TEST_F (Factory, EachCallHandsOutAReferenceToTheSameFactory)
{
    auto* getFactory = reinterpret_cast<GetFactoryProc> (module.findSymbol ("GetPluginFactory"));
    auto* again = getFactory();

    EXPECT_EQ (again, factory);
    EXPECT_EQ (again->release(), 1u);
}

TEST (FactoryExports, AreTheVst3EntryPointsOnly)
{
    const ModuleLibrary module (CORVANTINE_VST3_BINARY);
    ASSERT_TRUE (module.isLoaded()) << module.getError();
    EXPECT_EQ (module.exportedNames(), ModuleLibrary::entryPoints);
}
} // namespace
