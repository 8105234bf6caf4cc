/*
 * Keeps one name prefix per process and closes sections on destruction.
 */
#include "engine/SharedSection.h"

namespace
{
juce::String& namePrefix()
{
    // Built on first use, whatever the static initialisation order.
    static juce::String prefix;
    return prefix;
}
} // namespace

void SharedSection::setNamePrefix (const juce::String& prefix)
{
    namePrefix() = prefix;
}

juce::String SharedSection::getNamePrefix()
{
    return namePrefix();
}

SharedSection::~SharedSection()
{
    close();
}
