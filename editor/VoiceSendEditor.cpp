#include "editor/VoiceSendEditor.h"

#include "editor/LegibleText.h"
#include "preferences/SharedSettings.h"
#include "preferences/ThemeTable.h"
#include "preferences/ThemedFrame.h"
#include "preferences/UiFont.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int editorWidth = 320;
constexpr int editorHeight = 190;
constexpr int timerIntervalMs = 50;

// The reader counts as alive while its heartbeat changed on this tick or one
// of the two before it.
constexpr int staleTickLimit = 3;

const juce::String titleText { "Corvantine Audio Send" };
const juce::String subtitleText { "VOICE SEND" };

// The least space between the title and the subtitle beside it.
constexpr int subtitleGap = 8;

const juce::Colour backgroundColour { 0xFF0A0A10 };
const juce::Colour greyText { 0xFF555568 };
const juce::Colour readoutColour { 0xFFCBD5E1 };
const juce::Colour meterBoxColour { 0xFF07070C };
const juce::Colour meterOutlineColour { 0xFF252530 };
const juce::Colour alarmColour { 0xFFEF4444 };
const juce::Colour goodColour { 0xFF22C55E };
const juce::Colour warningColour { 0xFFEAB308 };

constexpr float silenceDb = -100.0f;
constexpr float meterFloorDb = -60.0f;
constexpr float litAlpha = 0.85f;
constexpr float unlitAlpha = 0.16f;

struct MeterSegment
{
    float fromDb, toDb;
    juce::uint32 colour;
};

constexpr MeterSegment meterSegments[] = {
    { -60.0f, -18.0f, 0xFF334155 },
    { -18.0f, -6.0f, 0xFF22C55E },
    { -6.0f, -3.0f, 0xFFEAB308 },
    { -3.0f, 0.0f, 0xFFEF4444 },
};

float levelInDecibels (float peak)
{
    return peak > 0.00001f ? juce::jmax (silenceDb, 20.0f * std::log10 (peak)) : silenceDb;
}

// The header may hold any bit pattern another process left there: a NaN shows
// as 0 and anything beyond the int range stops at its ends.
int wholeHertz (double sampleRate)
{
    if (std::isnan (sampleRate))
        return 0;

    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), sampleRate);
}
} // namespace

VoiceSendEditor::VoiceSendEditor (VoiceSendProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , sendProcessor (owner)
{
    setLookAndFeel (&lnf);

    for (int bus = 0; bus <= VoiceBus::lastBus; ++bus)
        busBox.addItem ("Bus " + VoiceBus::getBusLetter (bus), bus + 1);

    busBox.onChange = [this] { selectBusFromBox(); };
    addAndMakeVisible (busBox);

    sendButton.setButtonText ("SENDING");
    sendButton.setClickingTogglesState (true);
    sendButton.onClick = [this] { sendProcessor.enabled.store (sendButton.getToggleState()); };
    addAndMakeVisible (sendButton);

    gainKnob.setRange (-12.0, 24.0, 0.5);
    gainKnob.setTextValueSuffix (" dB");
    gainKnob.resetValue = 0.0;
    gainKnob.resetOnDoubleClick = true;
    gainKnob.setTooltip ("Trim on the SENT copy only - your track is untouched.\n"
                         "Raise it if the receiving Corvantine reads too quiet.");
    gainKnob.onValueChange = [this] { sendProcessor.gainDb.store ((float) gainKnob.getValue()); };
    addAndMakeVisible (gainKnob);

    followProcessor();
    setSize (editorWidth, editorHeight);
    startTimer (timerIntervalMs);
}

VoiceSendEditor::~VoiceSendEditor()
{
    // The children fall back to the default look-and-feel while lnf still
    // exists, so none of them is ever left pointing at a destroyed one.
    setLookAndFeel (nullptr);
}

void VoiceSendEditor::selectBusFromBox()
{
    // An id of 0 (nothing selected) gives bus A, like every other bus number
    // outside the range.
    sendProcessor.selectBus (VoiceBus::clampBus (busBox.getSelectedId() - 1));
}

// Values also reach the processor by other roads, a state load from the host
// above all; the controls show what the processor holds, set without their
// handlers, so a trim outside the knob's range shows clamped and stays stored
// as it is. A knob that the user is dragging shows what the user does.
void VoiceSendEditor::followProcessor()
{
    busBox.setSelectedId (VoiceBus::clampBus (sendProcessor.selectedBus.load (std::memory_order_relaxed)) + 1,
                          juce::dontSendNotification);
    sendButton.setToggleState (sendProcessor.enabled.load(), juce::dontSendNotification);

    if (gainKnob.getThumbBeingDragged() < 0)
        gainKnob.setValue (sendProcessor.gainDb.load(), juce::dontSendNotification);
}

//==============================================================================
void VoiceSendEditor::resized()
{
    auto area = getLocalBounds().reduced (20);
    area.removeFromTop (30);

    auto controlRow = area.removeFromTop (24);
    busBox.setBounds (controlRow.removeFromLeft (104));
    controlRow.removeFromLeft (8);
    sendButton.setBounds (controlRow.removeFromLeft (84));

    area.removeFromTop (12);

    auto meterRow = area.removeFromTop (50);
    gainKnob.setBounds (meterRow.removeFromLeft (52));
    meterRow.removeFromLeft (12);
    dbLabelBounds = meterRow.removeFromRight (52);
    meterRow.removeFromRight (6);

    constexpr int meterHeight = 12;
    meterBounds = juce::Rectangle<int> (meterRow.getX(),
                                        meterRow.getY() + (meterRow.getHeight() - meterHeight) / 2,
                                        meterRow.getWidth(),
                                        meterHeight)
                      .toFloat();
}

void VoiceSendEditor::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    juce::Rectangle<float> panel (10.0f, 10.0f, (float) juce::jmax (0, getWidth() - 20), (float) juce::jmax (0, getHeight() - 20));
    drawThemedFrame (g, panel, false, false, juce::Colour());

    const auto& settings = getSharedSettings();
    paintTitleRow (g, settings);

    const auto db = levelInDecibels (sendProcessor.peakLevel.load (std::memory_order_relaxed));
    paintMeter (g, db);
    paintReadout (g, db);

    paintStatusLine (g, settings);
}

// Inside the panel, with its margin; never of a negative size.
juce::Rectangle<int> VoiceSendEditor::getContentArea() const
{
    return { 20, 20, juce::jmax (0, getWidth() - 40), juce::jmax (0, getHeight() - 40) };
}

// The title keeps its whole row; the subtitle takes what is left beside it
// and is left out where it could not be read there.
void VoiceSendEditor::paintTitleRow (juce::Graphics& g, const SharedSettings& settings) const
{
    const auto row = getContentArea().removeFromTop (22);

    const auto titleFont = LegibleText::chooseFont (titleText, 13.0f, (float) row.getWidth(), settings);
    g.setColour (getCurrentAccent());
    LegibleText::draw (g, titleText, titleFont, row, juce::Justification::centredLeft);

    const auto titleWidth = juce::jmin ((float) row.getWidth(), titleFont.getStringWidthFloat (titleText));
    const auto subtitleArea = row.withTrimmedLeft (juce::jmin (row.getWidth(), (int) std::ceil (titleWidth) + subtitleGap));
    const auto subtitleFont = LegibleText::chooseFont (subtitleText, 9.0f, (float) subtitleArea.getWidth(), settings);

    if (LegibleText::fits (subtitleText, subtitleFont, (float) subtitleArea.getWidth()))
    {
        g.setColour (greyText);
        LegibleText::draw (g, subtitleText, subtitleFont, subtitleArea, juce::Justification::centredRight);
    }
}

void VoiceSendEditor::paintMeter (juce::Graphics& g, float db) const
{
    const juce::Rectangle<float> box (meterBounds.getX() + 0.5f,
                                      meterBounds.getY() + 0.5f,
                                      juce::jmax (0.0f, meterBounds.getWidth() - 1.0f),
                                      juce::jmax (0.0f, meterBounds.getHeight() - 1.0f));
    g.setColour (meterBoxColour);
    g.fillRoundedRectangle (box, 2.0f);
    g.setColour (meterOutlineColour);
    g.drawRoundedRectangle (box, 2.0f, 0.8f);

    const juce::Rectangle<float> bar (meterBounds.getX() + 2.0f,
                                      meterBounds.getY() + 2.5f,
                                      juce::jmax (0.0f, meterBounds.getWidth() - 4.0f),
                                      juce::jmax (0.0f, meterBounds.getHeight() - 5.0f));

    const auto positionOf = [bar] (float level) { return bar.getX() + bar.getWidth() * juce::jlimit (0.0f, 1.0f, (level - meterFloorDb) / -meterFloorDb); };

    // A lit segment stops at the level, leaving the box colour behind it; an
    // unlit one is drawn whole, dimmed, so the scale stays visible.
    for (const auto& segment : meterSegments)
    {
        const auto lit = db >= segment.fromDb;
        const auto left = positionOf (segment.fromDb);
        const auto right = lit ? juce::jmin (positionOf (segment.toDb), positionOf (db)) : positionOf (segment.toDb);

        if (right > left)
        {
            g.setColour (juce::Colour (segment.colour).withAlpha (lit ? litAlpha : unlitAlpha));
            g.fillRect (juce::Rectangle<float> (left, bar.getY(), right - left, bar.getHeight()));
        }
    }
}

void VoiceSendEditor::paintReadout (juce::Graphics& g, float db) const
{
    const auto audible = db > -99.0f;

    g.setFont (makeUiFont (9.5f));
    g.setColour (audible ? readoutColour : greyText);
    g.drawText (audible ? juce::String (juce::roundToInt (db)) + " dB" : juce::String ("--"),
                dbLabelBounds.toFloat(),
                juce::Justification::centredRight,
                true);
}

// Whatever the status, the user must be able to read all of it: what it asks
// them to do comes last.
void VoiceSendEditor::paintStatusLine (juce::Graphics& g, const SharedSettings& settings) const
{
    const auto area = getContentArea().removeFromBottom (20);

    g.setColour (statusColour);
    LegibleText::draw (g, statusText, LegibleText::chooseFont (statusText, 10.0f, (float) area.getWidth(), settings), area, juce::Justification::centredLeft);
}

//==============================================================================
void VoiceSendEditor::timerCallback()
{
    tick (juce::Time::getMillisecondCounterHiRes());
}

void VoiceSendEditor::tick (double nowMs)
{
    followProcessor();

    // A state load may reopen the bus from the host's thread at any moment;
    // holding the section for the whole tick keeps the header mapped while it
    // is read and keeps a reopen from meeting a takeover half-way.
    sendProcessor.voiceBus.withSection ([this, nowMs] (const VoiceBus::LockedSection& section) { updateStatus (section, nowMs); });
    repaint();
}

void VoiceSendEditor::updateStatus (const VoiceBus::LockedSection& section, double nowMs)
{
    const auto* header = section.getHeader();
    const auto alive = watchHeartbeat (header);
    const auto conflicted = watchConflicts();

    // The flag is only ever set while a section is mapped.
    const auto foreign = header != nullptr && sendProcessor.voiceBus.versionMismatch.load (std::memory_order_acquire);
    const auto tookOver = foreign && sendProcessor.voiceBus.takeOverIfIdle (section, nowMs);

    // The section was laid out afresh, heartbeat included.
    if (tookOver)
        heartbeatSource.reset();

    const auto status = foreign && ! tookOver
                            ? Status { "Corvantine / FX version mismatch - update BOTH plugins", alarmColour }
                            : chooseStatus (alive, conflicted, header);

    statusText = status.text;
    statusColour = status.colour;
}

bool VoiceSendEditor::watchHeartbeat (const VoiceBusHeader* header)
{
    const auto heartbeat = header != nullptr ? header->readerHeartbeat.load (std::memory_order_relaxed) : uint64_t { 0 };
    const HeartbeatSource source { header, sendProcessor.voiceBus.getOpenBus() };

    // Only a change between two ticks on the same section shows a receiver at
    // work. The first tick after the editor opened, the bus changed or the
    // section was laid out afresh only learns where the heartbeat stands.
    if (heartbeatSource != source)
    {
        heartbeatSource = source;
        lastReaderHeartbeat = heartbeat;
        staleTicks = staleTickLimit;
        return false;
    }

    if (heartbeat != lastReaderHeartbeat)
    {
        lastReaderHeartbeat = heartbeat;
        staleTicks = 0;
        return true;
    }

    // Only "fewer than the limit" matters, so counting stops there.
    staleTicks = juce::jmin (staleTicks + 1, staleTickLimit);
    return staleTicks < staleTickLimit;
}

bool VoiceSendEditor::watchConflicts()
{
    const auto count = sendProcessor.voiceBus.conflictCount.load();
    const auto changed = count != lastConflictCount;
    lastConflictCount = count;
    return changed;
}

VoiceSendEditor::Status VoiceSendEditor::chooseStatus (bool alive, bool conflicted, const VoiceBusHeader* header) const
{
    if (! sendProcessor.enabled.load())
        return { "Send paused", greyText };

    if (conflicted)
        return { "Another Corvantine Audio Send is sending on bus " + busLetter() + " - pick different buses", alarmColour };

    if (alive)
    {
        const auto sampleRate = header != nullptr ? header->sampleRate.load (std::memory_order_relaxed) : 0.0;
        return { "Connected  -  " + juce::String (wholeHertz (sampleRate)) + " Hz", goodColour };
    }

    return { "No Corvantine on bus " + busLetter(), warningColour };
}

juce::String VoiceSendEditor::busLetter() const
{
    return VoiceBus::getBusLetter (sendProcessor.selectedBus.load (std::memory_order_relaxed));
}
