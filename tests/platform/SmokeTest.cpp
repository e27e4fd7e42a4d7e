/*
 * Checks that 600 engine steps add up to ten virtual seconds.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"

TEST(Engine, StepsVirtualTime)
{
    pv::Engine e;
    e.Steps(600);
    EXPECT_EQ(e.time.frameCount, 600u);
    EXPECT_NEAR(e.time.time, 10.0, 1e-6);
}
