// LocalTicks.cpp: ticks, the round-trip text and the countdown text.
#include "meta/LocalTicks.h"

#include <cstdio>
#include <ctime>

#include "platform/Clock.h"

using namespace pv;

namespace
{

// The offset from UTC, in minutes, of the local zone at a local time, as the C library knows it
// (the game's clock carries no zone). Times the library cannot place count as UTC.
int LocalOffsetMinutes(const DateTime& t)
{
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // A negative value makes mktime work out for itself whether daylight saving applies on that
    // date.
    tm.tm_isdst = -1;
    if (std::mktime(&tm) == static_cast<std::time_t>(-1)) return 0;
    // mktime has filled in tm_gmtoff, the seconds east of UTC: 7200 becomes 120 minutes, and zones
    // west of UTC come out negative.
    return static_cast<int>(tm.tm_gmtoff / 60);
}

// Reads exactly count digits at text[at]; nothing when any of them is not a digit.
std::optional<int> Digits(std::string_view text, size_t at, size_t count)
{
    // Text that is too short is refused here, so callers may ask for any column without checking
    // the length first.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t k = at; k < at + count; ++k)
    {
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
        value = value * 10 + (text[k] - '0');
    }
    return value;
}

bool Is(std::string_view text, size_t at, char c)
{
    return at < text.size() && text[at] == c;
}

} // namespace

int64_t LocalTicks::Of(const DateTime& t)
{
    return t.ToSeconds() * kPerSecond;
}

DateTime LocalTicks::ToDateTime(int64_t ticks)
{
    int64_t seconds = ticks / kPerSecond;
    // Division rounds towards zero, but the second a tick falls in lies below it: -1 tick gives 0
    // with remainder -1, and the step down makes it second -1.
    if (ticks % kPerSecond < 0) --seconds;
    return DateTime::FromSeconds(seconds);
}

int64_t LocalTicks::Now()
{
    return Of(Clock::Now());
}

std::string LocalTicks::RoundTripText(int64_t ticks)
{
    const DateTime t = ToDateTime(ticks);
    // ToDateTime rounds down, so the remainder runs from 0 to 9,999,999 and fits the seven digits
    // printed below.
    const int64_t fraction = ticks - Of(t);
    const int offset = LocalOffsetMinutes(t);
    // The sign is printed on its own, so hours and minutes come from the size alone: -90 gives
    // "-01:30".
    const int magnitude = offset < 0 ? -offset : offset;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, static_cast<long long>(fraction), offset < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    return text;
}

std::optional<int64_t> LocalTicks::ParseRoundTrip(std::string_view text)
{
    // yyyy-MM-ddTHH:mm:ss.fffffff, then +hh:mm, -hh:mm, Z or nothing.
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    const auto fraction = Digits(text, 20, 7);
    if (!year || !month || !day || !hour || !minute || !second || !fraction || !Is(text, 4, '-') ||
        !Is(text, 7, '-') || !Is(text, 10, 'T') || !Is(text, 13, ':') || !Is(text, 16, ':') ||
        !Is(text, 19, '.'))
        return std::nullopt;
    // The fraction was read from columns 20 to 26, so the text has at least 27 characters and this
    // cut cannot run past its end.
    const std::string_view zone = text.substr(27);
    if (!zone.empty() && zone != "Z")
    {
        const auto zh = Digits(zone, 1, 2), zm = Digits(zone, 4, 2);
        // The size test stands first because it keeps the indexing after it inside the text.
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !zh || !zm ||
            *zh > 14 || *zm > 59)
            return std::nullopt;
    }
    const DateTime t{*year, *month, *day, *hour, *minute, *second};
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 ||
        t.second > 59)
        return std::nullopt;
    // The range test above gives the day no upper limit; this comparison supplies it for each
    // month and for leap years.
    if (DateTime::FromSeconds(t.ToSeconds()).day != t.day) return std::nullopt; // 31 April and the like
    return Of(t) + *fraction;
}

std::optional<int64_t> LocalTicks::ParseDecimal(std::string_view text)
{
    if (text.empty() || text.size() > 19) return std::nullopt;
    int64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9') return std::nullopt;
        const int64_t digit = c - '0';
        // Tested before multiplying, so value can neither overflow nor pass kMax. With
        // 315537897599999999 read and a 9 to come, the limit is exactly that value, and the result
        // is kMax itself.
        if (value > (kMax - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string LocalTicks::Countdown(int64_t ticks)
{
    // Part of a second is dropped, so the last second of a countdown already shows 00:00:00.
    const int64_t seconds = ticks > 0 ? ticks / kPerSecond : 0;
    char text[32];
    // 90061 seconds print as 25:01:01, since the hours are not reduced to days.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}
