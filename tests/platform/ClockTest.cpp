// The calendar: arithmetic, text and the headless clock.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Engine.h"

using namespace pv;

TEST(Clock, CalendarArithmeticAndText)
{
    const DateTime t{2026, 12, 31, 23, 59, 30};
    EXPECT_EQ(t.AddSeconds(45).ToString(), "01/01/2027 00:00:15");
    const DateTime leap{2028, 2, 28, 12, 0, 0};
    EXPECT_EQ(leap.AddSeconds(86400).day, 29); // leap year
    EXPECT_EQ(DateTime::FromSeconds(t.ToSeconds()), t);
    EXPECT_EQ(DateTime::Zero().ToString(), "01/01/0001 00:00:00");
    EXPECT_EQ(DateTime::Parse(DateTime::Zero().ToString()).value(), DateTime::Zero());
    const DateTime parsed{2026, 12, 23, 4, 5, 6};
    EXPECT_EQ(DateTime::Parse("2026-12-23 04:05:06").value(), parsed);
    EXPECT_FALSE(DateTime::Parse("04/31/2026 00:00:00").has_value());
    EXPECT_FALSE(DateTime::Parse("yesterday").has_value());
    const DateTime wednesday{2026, 12, 23};
    EXPECT_EQ(wednesday.DayOfWeek(), 3); // a Wednesday
    EXPECT_EQ((DateTime{2026, 1, 1}.DayOfYear()), 1);
    EXPECT_EQ((DateTime{2026, 3, 1}.DayOfYear()), 60);
    EXPECT_EQ((DateTime{2028, 3, 1}.DayOfYear()), 61); // after a leap day
    EXPECT_EQ((DateTime{2028, 12, 31}.DayOfYear()), 366);
}

TEST(Clock, HeadlessClockRunsWithVirtualTime)
{
    EngineOptions o;
    o.virtualStart = {2026, 6, 1, 9, 0, 0};
    Engine e(o);
    e.Steps(120);
    const DateTime expected{2026, 6, 1, 9, 0, 2};
    EXPECT_EQ(Clock::Now(), expected);
}
