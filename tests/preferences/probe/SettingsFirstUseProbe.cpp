// A fresh process for each first-use case: the record is made by the first
// call of getSharedSettings, which a test process can make only once. Prints
// what the record holds afterwards, one "name=value" line each.
//
//   SettingsFirstUseProbe                     the first use
//   SettingsFirstUseProbe --file-size-limit N the first use, where no file may
//                                             grow beyond N bytes: a full disk
//                                             without the need for one
//   SettingsFirstUseProbe --save-loop         saves two records in turn until
//                                             killed, for the tests that kill it
#include "tests/preferences/probe/SaveLoopRecords.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/resource.h>

namespace
{
int printFirstUse()
{
    const auto& settings = getSharedSettings();
    const auto& again = getSharedSettings();

    std::cout << "sessionId=" << settings.sessionId << "\n"
              << "settingsFileMissing=" << (settings.settingsFileMissing ? 1 : 0) << "\n"
              << "trackpadScrollSpeed=" << settings.trackpadScrollSpeed << "\n"
              << "settingsSchemaVersion=" << settings.settingsSchemaVersion << "\n"
              << "uiScale=" << settings.uiScale << "\n"
              << "sameRecord=" << (&settings == &again ? 1 : 0) << "\n";

    return 0;
}

// A write beyond the limit then fails with EFBIG instead of ending the process.
bool limitFileSize (const char* bytes)
{
    std::signal (SIGXFSZ, SIG_IGN);
    const auto limit = (rlim_t) std::strtoull (bytes, nullptr, 10);
    const rlimit fileSize { limit, limit };
    return setrlimit (RLIMIT_FSIZE, &fileSize) == 0;
}

[[noreturn]] void saveInALoop()
{
    const auto shorter = saveLoopRecord (false);
    const auto longer = saveLoopRecord (true);

    // Tells the test that the saves begin, so that its kills are timed from
    // here rather than from a start-up whose length varies.
    std::cout << "saving" << std::endl;

    for (;;)
    {
        saveSharedSettings (shorter);
        saveSharedSettings (longer);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc == 2 && std::strcmp (argv[1], "--save-loop") == 0)
        saveInALoop();

    if (argc == 3 && std::strcmp (argv[1], "--file-size-limit") == 0 && ! limitFileSize (argv[2]))
        return 2;

    return printFirstUse();
}
