// Everything that JUCE's PNG loader needs is declared in png.h.
#pragma once
