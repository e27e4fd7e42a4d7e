// Clock.h: the local clock and calendar. DateTime is a civil date and time without a zone; the
// game's dates are local device time. In a window the clock is the system's; headless it starts
// at a fixed date and runs with virtual time, so runs are repeatable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pv
{

struct DateTime
{
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 0001-01-01 00:00:00 of the proleptic Gregorian calendar.
    int64_t ToSeconds() const;
    static DateTime FromSeconds(int64_t seconds);
    DateTime AddSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }
    int64_t SecondsSince(const DateTime& earlier) const { return ToSeconds() - earlier.ToSeconds(); }
    DateTime Date() const { return {year, month, day, 0, 0, 0}; }
    int DayOfWeek() const; // 0 Sunday .. 6 Saturday
    int DayOfYear() const; // 1 (1 January) .. 366 (31 December of a leap year)
    auto operator<=>(const DateTime& o) const { return ToSeconds() <=> o.ToSeconds(); }
    bool operator==(const DateTime& o) const { return ToSeconds() == o.ToSeconds(); }

    // "MM/dd/yyyy HH:mm:ss", for example 12/23/2026 04:05:06.
    std::string ToString() const;
    // Reads the form ToString writes, and also "yyyy-MM-dd HH:mm:ss"; nothing for other text.
    static std::optional<DateTime> Parse(std::string_view text);
    // Reads an ISO 8601 local date and time: "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm" or
    // "yyyy-MM-dd" (midnight), a space allowed for the T; nothing for a zone or any other text.
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    static DateTime Zero() { return {}; }
};

class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual DateTime Now() const = 0;
};

class SystemClock : public ClockSource
{
public:
    DateTime Now() const override;
};

// Starts at start and advances with the engine's virtual time.
class VirtualClock : public ClockSource
{
public:
    explicit VirtualClock(DateTime start_) : start(start_) {}
    DateTime Now() const override;
    // From this frame on, Now() reads now and runs on with virtual time.
    void Set(DateTime now);
    void Advance(int64_t seconds) { offsetSeconds += seconds; }
    DateTime start;
    int64_t offsetSeconds = 0; // tests move the clock on
};

struct Clock
{
    static DateTime Now();
};

} // namespace pv
