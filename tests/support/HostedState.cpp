/*
 * Takes apart and rebuilds the state a host saves, so that tests can read or swap the plug-in's
 * own part of it. Reading goes from the binary state to XML, to the component's base64 text, to
 * bytes, which are then split at a length stored in their header. Writing takes the same path
 * backwards. Inputs are left as they are, and results are new objects.
 */
#include "HostedState.h"

namespace HostedState
{
namespace
{
    const juce::String componentTag ("IComponent");

    // The block is 4 bytes of magic, 4 of length, the text and a zero byte, so a length of 100
    // gives 109. The result never exceeds the data present, and with less than a header it is 0,
    // which leaves everything to the wrapper's record.
    size_t pluginBlockSize (const juce::MemoryBlock& component)
    {
        if (component.getSize() < 8)
            return 0;

        const auto textLength = juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4);
        return juce::jmin (component.getSize(), (size_t) textLength + 9);
    }
} // namespace

juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    // A state that does not parse, or has no such child, yields an empty block.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (const auto* child = xml->getChildByName (componentTag))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& component)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    juce::MemoryBlock result;

    // Unparseable input gives an empty result, whereas a state without the component child is
    // written back with nothing replaced.
    if (xml == nullptr)
        return result;

    if (auto* child = xml->getChildByName (componentTag))
    {
        // New text is added after existing children, so the old base64 has to go first or the two
        // would run together.
        child->deleteAllTextElements();
        child->addTextElement (component.toBase64Encoding());
    }

    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

juce::MemoryBlock pluginBlock (const juce::MemoryBlock& component)
{
    return { component.getData(), pluginBlockSize (component) };
}

juce::MemoryBlock wrapperRecord (const juce::MemoryBlock& component)
{
    // Uses the same split point as pluginBlock, so the two pieces joined give back the component
    // byte for byte.
    const auto start = pluginBlockSize (component);
    return { static_cast<const char*> (component.getData()) + start, component.getSize() - start };
}

juce::MemoryBlock makePluginBlock (const juce::XmlElement& element)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (element, block);
    return block;
}

juce::MemoryBlock saveProject (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

juce::String pluginXmlOf (const juce::MemoryBlock& hostState)
{
    const auto block = pluginBlock (componentState (hostState));
    // Skips the 8 header bytes and drops the final zero: a block of 109 bytes yields 100 bytes of
    // text.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

juce::MemoryBlock projectWithBlock (const juce::MemoryBlock& saved, const juce::MemoryBlock& block)
{
    const auto record = wrapperRecord (componentState (saved));
    // A copy, because append changes it; the record must follow the new block directly, where the
    // length in its header says the block ends.
    auto component = block;
    component.append (record.getData(), record.getSize());
    return withComponentState (saved, component);
}

juce::MemoryBlock projectWith (const juce::MemoryBlock& saved, int bus, bool enabled, double gainDb)
{
    juce::XmlElement element ("CorvantineFX");
    element.setAttribute ("bus", bus);
    element.setAttribute ("enabled", enabled ? 1 : 0);
    element.setAttribute ("gainDb", gainDb);
    return projectWithBlock (saved, makePluginBlock (element));
}
} // namespace HostedState
