/*
 * Checks that a newly constructed processor reports the expected plug-in name.
 */
#include "engine/VoiceSendProcessor.h"
#include <gtest/gtest.h>

TEST (VoiceSendProcessor, HasItsName)
{
    VoiceSendProcessor processor;
    EXPECT_EQ (processor.getName(), "Corvantine Audio Send");
}
