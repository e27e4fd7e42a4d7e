// The calendar: arithmetic, text and the headless clock.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Engine.h"

using namespace pv;

TEST(Clock, CalendarArithmeticAndText)
{
    const DateTime t{2026, 12, 31, 23, 59, 30};
    // Thirty of the 45 seconds reach midnight and 15 are left over, so the carry runs through day,
    // month and year at once. The text puts the month before the day.
    EXPECT_EQ(t.AddSeconds(45).ToString(), "01/01/2027 00:00:15");
    const DateTime leap{2028, 2, 28, 12, 0, 0};
    EXPECT_EQ(leap.AddSeconds(86400).day, 29); // leap year
    EXPECT_EQ(DateTime::FromSeconds(t.ToSeconds()), t);
    EXPECT_EQ(DateTime::Zero().ToString(), "01/01/0001 00:00:00");
    EXPECT_EQ(DateTime::Parse(DateTime::Zero().ToString()).value(), DateTime::Zero());
    const DateTime parsed{2026, 12, 23, 4, 5, 6};
    EXPECT_EQ(DateTime::Parse("2026-12-23 04:05:06").value(), parsed);
    // April has 30 days, so a well-formed text with an impossible day must give no value.
    EXPECT_FALSE(DateTime::Parse("04/31/2026 00:00:00").has_value());
    EXPECT_FALSE(DateTime::Parse("yesterday").has_value());
    const DateTime wednesday{2026, 12, 23};
    EXPECT_EQ(wednesday.DayOfWeek(), 3); // a Wednesday
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((DateTime{2026, 1, 1}.DayOfYear()), 1);
    // 31 days of January, 28 of February and 1 make 60.
    EXPECT_EQ((DateTime{2026, 3, 1}.DayOfYear()), 60);
    EXPECT_EQ((DateTime{2028, 3, 1}.DayOfYear()), 61); // after a leap day
    EXPECT_EQ((DateTime{2028, 12, 31}.DayOfYear()), 366);
}

TEST(Clock, HeadlessClockRunsWithVirtualTime)
{
    EngineOptions o;
    o.virtualStart = {2026, 6, 1, 9, 0, 0};
    Engine e(o);
    // At 60 steps a second, 120 steps move the clock on by two seconds.
    e.Steps(120);
    const DateTime expected{2026, 6, 1, 9, 0, 2};
    EXPECT_EQ(Clock::Now(), expected);
}

TEST(Clock, Iso8601LocalDateAndTime)
{
    const DateTime at{2026, 6, 1, 9, 30, 15};
    EXPECT_EQ(DateTime::ParseIso8601("2026-06-01T09:30:15").value(), at);
    EXPECT_EQ(DateTime::ParseIso8601("2026-06-01 09:30:15").value(), at);
    // Missing seconds count as zero, hence 15 less than in the full text.
    EXPECT_EQ(DateTime::ParseIso8601("2026-06-01T09:30").value(), at.AddSeconds(-15));
    EXPECT_EQ(DateTime::ParseIso8601("2026-06-01").value(), at.Date());
    // Zone suffixes, impossible dates, unpadded fields, hour 24 and a time cut short are refused,
    // not adjusted.
    for (const char* refused : {"2026-06-01T09:30:15Z", "2026-06-01T09:30:15+02:00", "2026-06-31", "2026-6-1",
                                "2026-06-01T24:00", "2026-06-01T09", "2026-06-01T", "+2026-06-01", ""})
        EXPECT_FALSE(DateTime::ParseIso8601(refused).has_value()) << refused;
}

TEST(Clock, TheHeadlessClockCanBeSetAndMovedOn)
{
    Engine e;
    e.Steps(90);
    auto& clock = dynamic_cast<VirtualClock&>(*e.clock);
    clock.Set({2030, 1, 1, 0, 0, 0});
    EXPECT_EQ(Clock::Now(), (DateTime{2030, 1, 1, 0, 0, 0}));
    // Back to 23:59:00 of the previous year; the 60 steps then add one second.
    clock.Advance(-60);
    e.Steps(60);
    EXPECT_EQ(Clock::Now(), (DateTime{2029, 12, 31, 23, 59, 1}));
}
