#include "preferences/SettingsFileAccess.h"

juce::String SettingsFileAccess::temporaryPathFor (const juce::String& targetPath)
{
    return targetPath + ".partial";
}

SettingsFileAccess::ReadResult SettingsFileAccess::readAtMost (size_t sizeWhenOpened, size_t maxBytes, juce::MemoryBlock& bytes, const std::function<int64_t (void*, size_t)>& readSome)
{
    if (sizeWhenOpened > maxBytes)
        return ReadResult::unreadable;

    // One byte more than expected, so that the end shows up as a read of 0
    // rather than as a full buffer.
    bytes.setSize (sizeWhenOpened + 1);
    size_t filled = 0;

    for (;;)
    {
        const auto got = readSome (static_cast<char*> (bytes.getData()) + filled, bytes.getSize() - filled);

        if (got < 0)
            return ReadResult::unreadable;

        if (got == 0)
            break;

        filled += (size_t) got;

        if (filled > maxBytes)
            return ReadResult::unreadable;

        if (filled == bytes.getSize())
            bytes.setSize (juce::jmin (maxBytes + 1, bytes.getSize() * 2));
    }

    bytes.setSize (filled);
    return ReadResult::read;
}
