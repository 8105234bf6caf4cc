/*
 * Reads a preset container into a class identifier and a list of copied chunks, and writes them
 * back. Callers parse first, then look up or replace chunks by identifier, then serialise. Offsets
 * from the input serve only for reading; writing computes them anew, so a replacement may differ
 * in size.
 */
#include "PresetChunk.h"

namespace
{
constexpr size_t classIdLength = 32;
constexpr size_t headerSize = 8 + classIdLength + 8;
constexpr size_t listEntrySize = 4 + 8 + 8;

juce::String fourCharacters (const char* bytes) { return juce::String (bytes, 4); }
} // namespace

bool PresetChunk::parse (const juce::MemoryBlock& bytes)
{
    chunks.clear();
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();

    // The size test comes first because the reads after it, and size - 8 below, rely on at least
    // 48 bytes.
    if (size < headerSize || fourCharacters (data) != "VST3" || juce::ByteOrder::littleEndianInt (data + 4) != 1)
        return false;

    classId = juce::String (data + 8, classIdLength);
    const auto listOffset = (uint64_t) juce::ByteOrder::littleEndianInt64 (data + 40);

    if (listOffset < headerSize || listOffset > size - 8 || fourCharacters (data + listOffset) != "List")
        return false;

    const auto count = (uint64_t) juce::ByteOrder::littleEndianInt (data + listOffset + 4);

    // Dividing avoids the overflow that multiplying an untrusted count could cause: 200 bytes with
    // the list at 100 leave room for (200 - 100 - 8) / 20 = 4 entries.
    if (count > (size - listOffset - 8) / listEntrySize)
        return false;

    for (uint64_t i = 0; i < count; ++i)
    {
        const auto* entry = data + listOffset + 8 + i * listEntrySize;
        const auto offset = (uint64_t) juce::ByteOrder::littleEndianInt64 (entry + 4);
        const auto length = (uint64_t) juce::ByteOrder::littleEndianInt64 (entry + 12);

        // Testing offset against listOffset first keeps the subtraction from wrapping. A failure
        // here leaves the chunks already read in place.
        if (offset < headerSize || offset > listOffset || length > listOffset - offset)
            return false;

        chunks.push_back ({ fourCharacters (entry), juce::MemoryBlock (data + offset, (size_t) length) });
    }

    return true;
}

const juce::MemoryBlock* PresetChunk::findChunk (const juce::String& identifier) const
{
    for (const auto& chunk : chunks)
        if (chunk.identifier == identifier)
            return &chunk.data;

    return nullptr;
}

void PresetChunk::replaceChunk (const juce::String& identifier, const juce::MemoryBlock& data)
{
    // Changes every chunk with this identifier, and does nothing when there is none.
    for (auto& chunk : chunks)
        if (chunk.identifier == identifier)
            chunk.data = data;
}

juce::MemoryBlock PresetChunk::toBytes() const
{
    juce::MemoryOutputStream out;
    out << "VST3";
    out.writeInt (1);
    // Exactly 32 characters, so that the list offset lands at byte 40, where parse reads it.
    out << classId.paddedRight (' ', (int) classIdLength).substring (0, (int) classIdLength);

    auto listOffset = (juce::int64) headerSize;

    for (const auto& chunk : chunks)
        listOffset += (juce::int64) chunk.data.getSize();

    out.writeInt64 (listOffset);

    for (const auto& chunk : chunks)
        out << chunk.data;

    out << "List";
    out.writeInt ((int) chunks.size());
    // Must advance in the order the data was written: chunks of 100 and 20 bytes start at 48 and
    // 148, the list at 168.
    auto offset = (juce::int64) headerSize;

    for (const auto& chunk : chunks)
    {
        out << chunk.identifier.substring (0, 4);
        out.writeInt64 (offset);
        out.writeInt64 ((juce::int64) chunk.data.getSize());
        offset += (juce::int64) chunk.data.getSize();
    }

    return out.getMemoryBlock();
}
