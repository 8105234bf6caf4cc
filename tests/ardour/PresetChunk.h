#pragma once

#include <juce_core/juce_core.h>

// The VST3 preset container in which a host such as Ardour keeps a plug-in's
// state: "VST3", version 1, the 32-character class identifier and the offset
// of the chunk list, then the chunks' data, then the list ("List", a count and
// per chunk a four-character identifier, an offset and a size, little-endian).
// The component's state is the chunk "Comp", the controller's "Cont".
class PresetChunk
{
public:
    // False when the bytes are not such a container or a chunk lies outside it.
    bool parse (const juce::MemoryBlock& bytes);

    juce::String getClassId() const { return classId; }

    // nullptr when there is no chunk with that identifier.
    const juce::MemoryBlock* findChunk (const juce::String& identifier) const;
    void replaceChunk (const juce::String& identifier, const juce::MemoryBlock& data);

    // The container laid out afresh, the chunks in their order.
    juce::MemoryBlock toBytes() const;

private:
    struct Chunk
    {
        juce::String identifier;
        juce::MemoryBlock data;
    };

    juce::String classId;
    std::vector<Chunk> chunks;
};
