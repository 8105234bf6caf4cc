#pragma once

#include "PixelTestSupport.h"
#include "TemporarySettingsHome.h"
#include "editor/VoiceSendEditor.h"
#include "preferences/SharedSettings.h"
#include "preferences/ThemedFrame.h"

#include <gtest/gtest.h>

#include <functional>

// The editor's children and status line as the tests see them.
struct VoiceSendEditorInspector
{
    explicit VoiceSendEditorInspector (VoiceSendEditor& e)
        : editor (e)
    {
    }

    juce::ComboBox& busBox() { return editor.busBox; }
    juce::TextButton& sendButton() { return editor.sendButton; }
    VoiceKnob& gainKnob() { return editor.gainKnob; }
    juce::Rectangle<float> meterBounds() const { return editor.meterBounds; }
    juce::Rectangle<int> dbLabelBounds() const { return editor.dbLabelBounds; }
    const juce::String& statusText() const { return editor.statusText; }
    juce::Colour statusColour() const { return editor.statusColour; }
    void tickAt (double nowMs) { editor.tick (nowMs); }

    // The status line and the title row as paint draws them, at the interface
    // scale of `settings` instead of the process-wide one.
    void showStatus (const juce::String& text, juce::Colour colour)
    {
        editor.statusText = text;
        editor.statusColour = colour;
    }

    void paintStatusLine (juce::Graphics& g, const SharedSettings& settings) const { editor.paintStatusLine (g, settings); }
    void paintTitleRow (juce::Graphics& g, const SharedSettings& settings) const { editor.paintTitleRow (g, settings); }

    VoiceSendEditor& editor;
};

// A processor with its editor open, in a process whose settings live in a
// temporary folder. The processor opens bus A under the tests' section prefix.
class EditorFixture : public testing::Test
{
protected:
    // A new editor on the processor as it is now, as the host's next opening
    // of the window builds it.
    void reopenEditor()
    {
        editor.reset();
        editor = std::make_unique<VoiceSendEditor> (processor);
    }

    VoiceSendEditorInspector inspect() { return VoiceSendEditorInspector (*editor); }

    juce::Image paintEditor()
    {
        auto image = makeCanvas (editor->getWidth(), editor->getHeight());
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
        return image;
    }

    // What the editor's window shows beneath its contents, with `draw` on top:
    // the reference for an area that holds nothing but that drawing.
    static juce::Image paintPanelWith (const std::function<void (juce::Graphics&)>& draw)
    {
        auto image = makeCanvas (320, 190);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xFF0A0A10));
        juce::Rectangle<float> panel (10.0f, 10.0f, 300.0f, 170.0f);
        drawThemedFrame (g, panel, false, false, juce::Colour());
        draw (g);
        return image;
    }

    static int differingPixels (const juce::Image& actual, const juce::Image& expected, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! coloursNear (actual.getPixelAt (x, y), expected.getPixelAt (x, y), 1))
                    ++count;

        return count;
    }

    const juce::File& settingsHome = useTemporarySettingsHome();
    VoiceSendProcessor processor;
    std::unique_ptr<VoiceSendEditor> editor = std::make_unique<VoiceSendEditor> (processor);
};
