// The receiving side of a voice bus in a process of its own, as the receiving
// application is: it reads the bus and prints what it finds.
//
//   VoiceBusReader <bus> <start> <count>
//
// First line: magic (hex), write index, sample rate, block counter and writer
// identity (hex). Second line: the count ring samples from ring position start
// on, each as the hex of its 32 bits. Exit code 1 when the bus does not exist.
#include "BusReceiver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 4)
        return 2;

    const BusReceiver bus (std::atoi (argv[1]));

    if (! bus.isOpen())
        return 1;

    std::printf ("%08x %u %.17g %llu %016llx\n",
                 bus.magic(),
                 bus.writeIndex(),
                 bus.sampleRate(),
                 (unsigned long long) bus.blockCounter(),
                 (unsigned long long) bus.writerId());

    for (const auto sample : bus.readRing ((uint32_t) std::strtoul (argv[2], nullptr, 10), std::atoi (argv[3])))
    {
        uint32_t bits = 0;
        std::memcpy (&bits, &sample, sizeof (bits));
        std::printf ("%08x ", bits);
    }

    std::printf ("\n");
    return 0;
}
