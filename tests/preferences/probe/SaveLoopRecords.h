#pragma once

#include "preferences/SharedSettings.h"

// The two records that the probe's save loop writes in turn. They differ in
// length, so that a fragment of either shows.
inline SharedSettings saveLoopRecord (bool longer)
{
    SharedSettings record;
    record.sessionId = longer ? "longer" : "shorter";

    if (longer)
        for (int i = 0; i < 2000; ++i)
            record.seenNewsIds.add ("news-" + juce::String (i));

    return record;
}
