// A second process on the voice bus: opens a bus in the test's runtime folder,
// which it inherits, under the test's section prefix, optionally writes one
// block, reports its sender identity, and then either closes and exits or
// stays connected until it is killed.
//
//   VoiceBusPeer <prefix> <bus> <samples> <value> exit|hold

#include "SectionIsolation.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

int main (int argc, char** argv)
{
    if (argc != 6)
        return 2;

    SectionIsolation::use (argv[1]);
    const auto bus = juce::String (argv[2]).getIntValue();
    const auto numSamples = juce::String (argv[3]).getIntValue();
    const auto value = juce::String (argv[4]).getFloatValue();
    const auto hold = juce::String (argv[5]) == "hold";

    VoiceBus voiceBus;

    if (! voiceBus.open (bus))
        return 1;

    if (numSamples > 0)
    {
        const std::vector<float> block ((size_t) numSamples, value);
        voiceBus.writeBlock (block.data(), numSamples, 48000.0);
    }

    std::printf ("%llx\n", (unsigned long long) voiceBus.getSenderId());
    std::fflush (stdout);

    // Held long enough for any test, short enough that a lost child goes away.
    if (hold)
        std::this_thread::sleep_for (std::chrono::seconds (60));

    return 0;
}
