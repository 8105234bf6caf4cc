#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The file operations beneath the settings file, where JUCE's own calls fall
// short of what a file owned by the user and another application needs: a
// read that can neither block nor run away, and a replacement that leaves the
// old bytes or all of the new ones, whatever fails and whenever the process dies.
namespace SettingsFileAccess
{
enum class ReadResult
{
    read, // bytes holds the whole file
    missing, // nothing at the path, or no folder to hold it
    notARegularFile, // a folder, a pipe, a device...
    unreadable // an open or read error, or larger than the bound
};

// Reads the regular file at `file` (after following symbolic links), of at
// most maxBytes. Never waits for a writer, as opening a pipe would.
ReadResult readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes);

// The read loop of readRegularFile on every platform: fills bytes by calling
// readSome (the count read, 0 at the end, negative on an error) until the end,
// starting with room for the size the file had when it was opened. A file that
// grows beyond maxBytes meanwhile is unreadable all the same.
ReadResult readAtMost (size_t sizeWhenOpened, size_t maxBytes, juce::MemoryBlock& bytes, const std::function<int64_t (void* destination, size_t wanted)>& readSome);

// Makes the file at `file` hold exactly `bytes`: they go into a temporary file
// in the same folder, reach the disk, and then take the old file's place in
// one step. A symbolic link is followed and its final target replaced in the
// target's own folder, so the link stays. Only a regular file or nothing is
// replaced. False when anything failed; the old file is then untouched and
// the temporary file removed. Of two processes saving at once, one may fail.
bool replaceDurably (const juce::File& file, const juce::MemoryBlock& bytes);

// The temporary file that replaceDurably writes beside the file it replaces:
// one name per target, so a save killed half-way leaves at most this one
// behind, and the next save takes it over.
juce::String temporaryPathFor (const juce::String& targetPath);
} // namespace SettingsFileAccess
