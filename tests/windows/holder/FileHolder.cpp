// A second process that holds a file open, as the host application does
// while it reads or writes the settings:  FileHolder <path> shared|exclusive
// "shared" lets others read and write but not delete or rename it; "exclusive"
// lets nobody in. Prints "held" once it holds the file, then waits to be killed.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain (int argc, wchar_t** argv)
{
    if (argc != 3)
        return 2;

    const DWORD share = std::wcscmp (argv[2], L"exclusive") == 0 ? 0 : (FILE_SHARE_READ | FILE_SHARE_WRITE);
    const auto file = CreateFileW (argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (file == INVALID_HANDLE_VALUE)
        return 1;

    std::printf ("held\n");
    std::fflush (stdout);
    Sleep (INFINITE);
    return 0;
}
