/*
 * Sets up the process's private sections before the first test and clears leftovers after the
 * last, through an environment registered during static initialisation.
 */
#include "SectionIsolation.h"

#include <gtest/gtest.h>

namespace
{
class SectionIsolationEnvironment : public testing::Environment
{
public:
    void SetUp() override { SectionIsolation::begin ("CorvantineTest"); }
    void TearDown() override { SectionIsolation::removeLeftovers(); }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment (new SectionIsolationEnvironment);
} // namespace
