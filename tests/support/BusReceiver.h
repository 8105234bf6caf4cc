#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads a voice bus from outside the plug-in, as the receiving application
// does on Linux: it finds the user's bus objects where the plug-in puts them,
// joins the section only if it exists and is the user's own, under the
// section protocol's lock and with a shared lock of its own, and leaves it by
// the same rules, so the section's lifetime is what it is in a real session.
// On Windows it opens the section by name, which keeps it alive as well.
// Fields are read at their offsets in the section, not through the
// plug-in's own header type, so that the layout itself is under test.
class BusReceiver
{
public:
    explicit BusReceiver (int bus);
    ~BusReceiver();

    bool isOpen() const noexcept { return section != nullptr; }

    uint32_t magic() const;
    uint32_t writeIndex() const;
    double sampleRate() const;
    uint64_t blockCounter() const;
    uint64_t writerId() const;

    // Advances the reader heartbeat by one, as the receiving application does
    // while it reads.
    void beat();

    // count samples from ring position (start & 0x7FFF) on, wrapping.
    std::vector<float> readRing (uint32_t start, int count) const;

    static constexpr size_t sectionSize = 131192;

private:
    template <typename Value>
    Value load (size_t offset) const;

#ifdef _WIN32
    const std::string path;
    void* mapping = nullptr;
#else
    bool perUserNames = false;
    const int folder;
    const std::string path;
    int descriptor = -1;
#endif
    unsigned char* section = nullptr;

    BusReceiver (const BusReceiver&) = delete;
    BusReceiver& operator= (const BusReceiver&) = delete;
};
