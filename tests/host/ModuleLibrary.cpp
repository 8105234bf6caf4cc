/*
 * Loads a module with the platform's own loader, looks up and calls its entry and exit functions,
 * and lists its exported names. The constructor leaves either a handle or an error text, and the
 * destructor unloads whatever was loaded. Calling enter and exit is left to the user of the class:
 * neither the constructor nor the destructor does it. Windows reads the names from the loaded
 * image, other platforms from the output of nm.
 */
#include "ModuleLibrary.h"

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
    #include <windows.h>
#else
    #include <dlfcn.h>
#endif

namespace
{
using EntryWithHandle = bool (*) (void*);
using PlainCall = bool (*)();
} // namespace

#ifdef _WIN32

const std::set<std::string> ModuleLibrary::entryPoints { "ExitDll", "GetPluginFactory", "InitDll" };

ModuleLibrary::ModuleLibrary (const std::string& modulePath)
    : path (modulePath)
{
    auto windowsPath = path;
    // Only the copy gets backslashes; path keeps the form it was given in.
    std::replace (windowsPath.begin(), windowsPath.end(), '/', '\\');
    handle = LoadLibraryA (windowsPath.c_str());

    if (handle == nullptr)
        error = "LoadLibrary failed with error " + std::to_string (GetLastError());
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle != nullptr)
        FreeLibrary (static_cast<HMODULE> (handle));
}

void* ModuleLibrary::findSymbol (const char* name) const
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
}

bool ModuleLibrary::enter()
{
    // A missing function and one that returns false both give false.
    auto* initDll = reinterpret_cast<PlainCall> (findSymbol ("InitDll"));
    return initDll != nullptr && initDll();
}

bool ModuleLibrary::exit()
{
    auto* exitDll = reinterpret_cast<PlainCall> (findSymbol ("ExitDll"));
    return exitDll != nullptr && exitDll();
}

// The names in the export directory of the loaded image.
std::set<std::string> ModuleLibrary::exportedNames() const
{
    const auto* base = static_cast<const unsigned char*> (handle);
    const auto* dosHeader = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
    // The module handle is the address the image is loaded at, and the offsets in its headers
    // count from there.
    const auto* ntHeaders = reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dosHeader->e_lfanew);
    const auto& directory = ntHeaders->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];

    std::set<std::string> names;

    if (directory.Size == 0)
        return names;

    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*> (base + directory.VirtualAddress);
    const auto* nameOffsets = reinterpret_cast<const DWORD*> (base + exports->AddressOfNames);

    // Functions exported by ordinal alone have no entry in this table and are not listed.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.insert (reinterpret_cast<const char*> (base + nameOffsets[i]));

    return names;
}

#else

const std::set<std::string> ModuleLibrary::entryPoints { "GetPluginFactory", "ModuleEntry", "ModuleExit" };

// The handle's initializer reads path, which works because path is declared first. RTLD_NOW
// resolves the module's undefined functions here, so a missing one fails the load and not a later
// call.
ModuleLibrary::ModuleLibrary (const std::string& modulePath)
    : path (modulePath)
    , handle (dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (handle == nullptr)
        error = dlerror();
}

ModuleLibrary::~ModuleLibrary()
{
    if (handle != nullptr)
        dlclose (handle);
}

void* ModuleLibrary::findSymbol (const char* name) const
{
    return dlsym (handle, name);
}

bool ModuleLibrary::enter()
{
    // Unlike InitDll, ModuleEntry is passed the library's handle.
    auto* moduleEntry = reinterpret_cast<EntryWithHandle> (findSymbol ("ModuleEntry"));
    return moduleEntry != nullptr && moduleEntry (handle);
}

bool ModuleLibrary::exit()
{
    auto* moduleExit = reinterpret_cast<PlainCall> (findSymbol ("ModuleExit"));
    return moduleExit != nullptr && moduleExit();
}

// The dynamic symbol table's defined names, as the loader resolves them.
std::set<std::string> ModuleLibrary::exportedNames() const
{
    std::set<std::string> names;
    const auto command = "nm -D --defined-only '" + path + "'";
    auto* pipe = popen (command.c_str(), "r");

    if (pipe == nullptr)
        return names;

    char line[4096];

    while (std::fgets (line, sizeof (line), pipe) != nullptr)
    {
        std::string symbol (line);
        symbol.erase (symbol.find_last_not_of ("\r\n") + 1);
        // The name is the last word: "0000000000001139 T ModuleEntry" gives "ModuleEntry". Without
        // a space, npos + 1 wraps to 0 and the whole line is kept.
        names.insert (symbol.substr (symbol.find_last_of (' ') + 1));
    }

    // When nm fails, an empty set is returned rather than a partial list.
    if (pclose (pipe) != 0)
        names.clear();

    return names;
}

#endif
