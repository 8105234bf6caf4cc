#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A window that exists only for JUCE's bookkeeping: no native window, no
// drawing. A component on the desktop through it receives mouse events fed to
// handleMouseEvent exactly as from a real window, so hover behaviour can be
// tested without a display.
class HeadlessPeer : public juce::ComponentPeer
{
public:
    using juce::ComponentPeer::ComponentPeer;

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal (juce::Point<float> p) override { return p + bounds.getPosition().toFloat(); }
    juce::Point<float> globalToLocal (juce::Point<float> p) override { return p - bounds.getPosition().toFloat(); }
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains (p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {}; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    // Moves the mouse to `position` within the window.
    void moveMouseTo (juce::Point<float> position) { sendMouseEvent (position, {}); }

    // Presses the left button at `position`, moves the mouse there with the
    // button held, or releases it there.
    void pressMouseAt (juce::Point<float> position) { sendMouseEvent (position, juce::ModifierKeys::leftButtonModifier); }
    void dragMouseTo (juce::Point<float> position) { sendMouseEvent (position, juce::ModifierKeys::leftButtonModifier); }
    void releaseMouseAt (juce::Point<float> position) { sendMouseEvent (position, {}); }

private:
    void sendMouseEvent (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                          position,
                          buttons,
                          juce::MouseInputSource::defaultPressure,
                          juce::MouseInputSource::defaultOrientation,
                          juce::Time::currentTimeMillis());
    }

    juce::Rectangle<int> bounds;
};

// Puts a component of type Base on the desktop through a HeadlessPeer.
template <typename Base>
class OnHeadlessDesktop : public Base
{
public:
    using Base::Base;

    ~OnHeadlessDesktop() override { this->removeFromDesktop(); }

    HeadlessPeer& showOnDesktop()
    {
        this->addToDesktop (0);
        this->setVisible (true);
        return *static_cast<HeadlessPeer*> (this->getPeer());
    }

    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new HeadlessPeer (*this, styleFlags); }
};
