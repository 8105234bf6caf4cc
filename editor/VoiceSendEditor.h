#pragma once

#include "editor/BusSelector.h"
#include "editor/FxLnF.h"
#include "editor/VoiceKnob.h"
#include "engine/VoiceSendProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

struct SharedSettings;

// The send effect's window: bus selector, send toggle, trim knob, peak meter
// and a status line. Every edit goes straight into the processor; a 50 ms
// timer watches the bus for the status line and takes over a stale bus that
// another version of the format has laid out.
class VoiceSendEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit VoiceSendEditor (VoiceSendProcessor&);
    ~VoiceSendEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // One tick of the status line: watches the bus, chooses the status text
    // and colour, takes a stale foreign-version bus over, and repaints.
    void timerCallback() override;

private:
    struct Status
    {
        juce::String text;
        juce::Colour colour;
    };

    // The section whose heartbeat the watch compares: the mapped header and
    // the bus it belongs to (none and -1 while nothing is mapped).
    struct HeartbeatSource
    {
        const VoiceBusHeader* header;
        int bus;

        bool operator== (const HeartbeatSource& other) const { return header == other.header && bus == other.bus; }
        bool operator!= (const HeartbeatSource& other) const { return ! operator== (other); }
    };

    void selectBusFromBox();
    void followProcessor();
    juce::Rectangle<int> getContentArea() const;
    void paintTitleRow (juce::Graphics&, const SharedSettings&) const;
    void paintMeter (juce::Graphics&, float db) const;
    void paintReadout (juce::Graphics&, float db) const;
    void paintStatusLine (juce::Graphics&, const SharedSettings&) const;

    // One timer tick at the given moment of the millisecond counter.
    void tick (double nowMs);
    void updateStatus (const VoiceBus::LockedSection&, double nowMs);
    bool watchHeartbeat (const VoiceBusHeader* header);
    bool watchConflicts();
    Status chooseStatus (bool alive, bool conflicted, const VoiceBusHeader* header) const;
    juce::String busLetter() const;

    VoiceSendProcessor& sendProcessor;
    int32_t lastConflictCount = 0;
    FxLnF lnf;
    BusSelector busBox;
    juce::TextButton sendButton;
    VoiceKnob gainKnob { "SEND" };
    juce::Rectangle<float> meterBounds;
    juce::Rectangle<int> dbLabelBounds;
    uint64_t lastReaderHeartbeat = 0;
    int32_t staleTicks = 0;
    std::optional<HeartbeatSource> heartbeatSource;
    juce::String statusText { "Starting..." };
    juce::Colour statusColour { 0xFF555568 };

    // Tests read the children and the status line directly.
    friend struct VoiceSendEditorInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceSendEditor)
};
