// A fresh process for each first-use case: the record is made by the first
// call of getSharedSettings, which a test process can make only once. Prints
// what the record holds afterwards, one "name=value" line each.
#include "preferences/SharedSettings.h"

#include <iostream>

int main()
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
