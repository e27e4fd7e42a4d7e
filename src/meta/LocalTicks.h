// LocalTicks.h: the gift times the settings store keeps. A local date and time is counted in
// ticks of 100 nanoseconds since 0001-01-01 00:00:00 (the form the lucky spin stores as decimal
// digits), and the daily rewards keep it as round-trip text, "2026-06-01T09:00:00.0000000+02:00":
// the date, the time with seven fraction digits and the zone's offset. Both read back to exactly
// the ticks written. Text that is not in that form reads as nothing, never as a guess.
// Look next: DailyRewards.h and FortuneWheelManager.h, which keep their times this way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pv
{
struct DateTime;
}

struct LocalTicks
{
    static constexpr int64_t kPerSecond = 10'000'000;
    static constexpr int64_t kPerHour = 3600 * kPerSecond;
    static constexpr int64_t kPerDay = 24 * kPerHour;
    // 9999-12-31 23:59:59.9999999, the last tick of the calendar.
    static constexpr int64_t kMax = 3'155'378'975'999'999'999;

    static int64_t Of(const pv::DateTime& t);
    // The whole second the ticks fall in.
    static pv::DateTime ToDateTime(int64_t ticks);
    // The local time now on the game's clock.
    static int64_t Now();

    // "yyyy-MM-ddTHH:mm:ss.fffffff" and the local zone's offset at that time ("+02:00").
    static std::string RoundTripText(int64_t ticks);
    // The local date and time of a round-trip text, as written (the offset is checked for form and
    // kept out of the reckoning: the game's times are local wall-clock times).
    static std::optional<int64_t> ParseRoundTrip(std::string_view text);

    // Decimal digits only, within the calendar.
    static std::string DecimalText(int64_t ticks) { return std::to_string(ticks); }
    static std::optional<int64_t> ParseDecimal(std::string_view text);

    // A span as the countdowns show it: whole hours (not wrapped at a day), minutes and seconds,
    // "hh:mm:ss"; a span below zero shows as 00:00:00.
    static std::string Countdown(int64_t ticks);
};
