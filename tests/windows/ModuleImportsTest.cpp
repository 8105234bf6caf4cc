#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <windows.h>

// The module must load on a Windows machine that has no MinGW installed, so it
// may import only from the system's own DLLs. The image is mapped without
// loading what it imports, so a missing DLL cannot hide the check.
namespace
{
juce::StringArray importedDllNames (HMODULE image)
{
    // With DONT_RESOLVE_DLL_REFERENCES the handle's low bits are flags.
    const auto* base = reinterpret_cast<const unsigned char*> (image) - (reinterpret_cast<uintptr_t> (image) & 3);
    const auto* dosHeader = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
    const auto* ntHeaders = reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dosHeader->e_lfanew);
    const auto& directory = ntHeaders->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

    juce::StringArray names;

    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (base + directory.VirtualAddress);
         directory.Size != 0 && entry->Name != 0;
         ++entry)
        names.add (juce::String (reinterpret_cast<const char*> (base + entry->Name)).toLowerCase());

    return names;
}
} // namespace

TEST (ModuleImports, NameNoMinGWRuntimeDll)
{
    const juce::String path (CORVANTINE_MODULE_PATH);
    auto* image = LoadLibraryExW (path.replaceCharacter ('/', '\\').toWideCharPointer(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE (image, nullptr) << "error " << GetLastError();

    const auto names = importedDllNames (image);
    FreeLibrary (image);

    EXPECT_TRUE (names.contains ("kernel32.dll")) << names.joinIntoString (", ");

    for (const auto& name : names)
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (name.startsWith ("libstdc++"));
        EXPECT_FALSE (name.startsWith ("libgcc"));
        EXPECT_FALSE (name.startsWith ("libwinpthread"));
        EXPECT_FALSE (name.startsWith ("zlib"));
        EXPECT_FALSE (name.startsWith ("libz"));
    }
}
