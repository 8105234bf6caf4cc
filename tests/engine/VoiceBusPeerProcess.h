#pragma once

#include "SectionIsolation.h"

// Runs the peer executable as a child process on a bus and waits until it has
// done its block; it then either has exited or holds the bus until kill().
class VoiceBusPeerProcess
{
public:
    enum class Afterwards
    {
        exit,
        hold
    };

    VoiceBusPeerProcess (int bus, int numSamples, float value, Afterwards afterwards)
    {
        const juce::StringArray arguments { VOICE_BUS_PEER_PATH,
                                            SharedSection::getNamePrefix(),
                                            juce::String (bus),
                                            juce::String (numSamples),
                                            juce::String (value),
                                            afterwards == Afterwards::hold ? "hold" : "exit" };

        if (child.start (arguments, juce::ChildProcess::wantStdOut))
            senderId = (uint64_t) readLine().getHexValue64();

        if (afterwards == Afterwards::exit)
            child.waitForProcessToFinish (10000);
    }

    ~VoiceBusPeerProcess() { kill(); }

    // Like a crash: the child gets no chance to close anything.
    void kill()
    {
        if (child.isRunning())
        {
            child.kill();
            child.waitForProcessToFinish (10000);
        }
    }

    bool started() const { return senderId != 0; }
    uint64_t getSenderId() const { return senderId; }

private:
    juce::String readLine()
    {
        juce::String line;
        char c = 0;

        while (child.readProcessOutput (&c, 1) == 1 && c != '\n')
            line += c;

        return line;
    }

    juce::ChildProcess child;
    uint64_t senderId = 0;
};
