#pragma once

#ifndef _WIN32

    #include <cstdio>
    #include <cstdlib>
    #include <filesystem>
    #include <string>
    #include <system_error>

// On Linux the voice buses live in the user's runtime folder,
// $XDG_RUNTIME_DIR. Every test process that opens buses, itself or through
// the loaded module, first points that variable at a fresh 0700 folder of its
// own, so that no test ever meets the real buses of a receiving application
// on the same machine, nor another test's. Processes it starts afterwards
// inherit the folder. Only the first call in a process changes anything; the
// folder is removed when the process ends normally, or by remove() in one that
// ends without that.
class PrivateRuntimeFolder
{
public:
    static const PrivateRuntimeFolder& use()
    {
        static const PrivateRuntimeFolder folder;
        return folder;
    }

    const std::string& getPath() const noexcept { return path; }

    void remove() const
    {
        std::error_code error;
        std::filesystem::remove_all (path, error);
    }

private:
    PrivateRuntimeFolder()
    {
        auto pattern = (parentFolder() / "corvantine-runtime-XXXXXX").string();

        // Going on without it would put the tests on the real buses.
        if (mkdtemp (pattern.data()) == nullptr || setenv ("XDG_RUNTIME_DIR", pattern.c_str(), 1) != 0)
        {
            std::fprintf (stderr, "cannot make a private runtime folder for the voice buses\n");
            std::abort();
        }

        path = pattern;
    }

    ~PrivateRuntimeFolder() { remove(); }

    // A real runtime folder is a tmpfs, whose shared mappings take no write
    // faults for dirty tracking as a disk file's do; /dev/shm is one too.
    static std::filesystem::path parentFolder()
    {
        std::error_code error;
        const std::filesystem::path sharedMemory ("/dev/shm");
        return std::filesystem::is_directory (sharedMemory, error) ? sharedMemory : std::filesystem::temp_directory_path();
    }

    std::string path;
};

#endif
