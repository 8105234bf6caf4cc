/*
 * Pipes xwd's dump of the window through convert into pngFile and loads that file; a failed start,
 * a run of over 20 seconds or a non-zero exit code gives a null image.
 */
#include "WindowScreenshot.h"

namespace WindowScreenshot
{
juce::Image capture (const juce::ComponentPeer& peer, const juce::File& pngFile)
{
    const auto windowId = juce::String ((juce::uint64) (juce::pointer_sized_uint) peer.getNativeHandle());
    const auto command = "xwd -silent -id " + windowId + " | convert xwd:- png:" + pngFile.getFullPathName().quoted ('\'');

    juce::ChildProcess process;

    if (! process.start (juce::StringArray { "sh", "-c", command }) || ! process.waitForProcessToFinish (20000)
        || process.getExitCode() != 0)
        return {};

    return juce::ImageFileFormat::loadFrom (pngFile);
}
} // namespace WindowScreenshot
