#pragma once

#include <set>
#include <string>

// The built module as a host's loader sees it: a shared library with the
// entry and exit calls that the platform's VST3 hosts make around its use
// (ModuleEntry / ModuleExit on Linux, InitDll / ExitDll on Windows), and the
// names it exports.
class ModuleLibrary
{
public:
    explicit ModuleLibrary (const std::string& path);
    ~ModuleLibrary();

    bool isLoaded() const noexcept { return handle != nullptr; }
    const std::string& getError() const noexcept { return error; }

    void* findSymbol (const char* name) const;

    bool enter();
    bool exit();

    std::set<std::string> exportedNames() const;

    // What a VST3 module of this platform exports.
    static const std::set<std::string> entryPoints;

private:
    const std::string path;
    void* handle = nullptr;
    std::string error;

    ModuleLibrary (const ModuleLibrary&) = delete;
    ModuleLibrary& operator= (const ModuleLibrary&) = delete;
};
