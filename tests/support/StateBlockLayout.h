#pragma once

#include <juce_core/juce_core.h>

#include <string>

// Plug-in state blocks around any text, laid out as
// AudioProcessor::copyXmlToBinary lays one out: the magic, the text's length,
// the text and a zero byte.
namespace StateBlockLayout
{
inline const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

inline juce::MemoryBlock blockAround (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return block;
}
} // namespace StateBlockLayout
