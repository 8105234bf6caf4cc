// Feeds arbitrary bytes to setStateInformation, as a damaged or hostile
// project file would. Whatever comes in, the processor must stay sound: the
// bus number in range, the trim a finite number, and a state it saves
// afterwards loads back to itself.

#include "SectionIsolation.h"
#include "engine/VoiceSendProcessor.h"

#include <cmath>
#include <cstdlib>

namespace
{
VoiceSendProcessor* processor = nullptr;

void check (bool condition)
{
    if (! condition)
        std::abort();
}

void removeSections()
{
    delete processor;
    processor = nullptr;
    SectionIsolation::removeLeftovers();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    SectionIsolation::begin ("CorvantineFuzz");
    processor = new VoiceSendProcessor();
    std::atexit (removeSections);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    processor->setStateInformation (data, (int) size);

    const auto bus = processor->selectedBus.load();
    check (bus >= 0 && bus <= 7);
    check (std::isfinite (processor->gainDb.load()));

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    const auto gain = processor->gainDb.load();
    const auto enabled = processor->enabled.load();

    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    check (processor->selectedBus.load() == bus);
    check (processor->enabled.load() == enabled);
    check (processor->gainDb.load() == gain);
    return 0;
}
