// Clock.cpp: calendar arithmetic (days from civil), formatting and the two clocks.
#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

#include "platform/Engine.h"

namespace pv
{

// Turns civil dates into seconds and back by way of a day count from 1970-01-01. Every conversion,
// comparison and weekday goes through DaysFromCivil, and FromSeconds comes back through
// CivilFromDays; kEpochOffset moves the zero from 1970 to year 1. Both parsers end in Valid, which
// leans on the same round trip. The virtual clock adds the engine's elapsed seconds to a start
// date, so it needs a running engine.
static int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives era -1 and year 399 of it, where plain division
    // would give era 0 and a negative year of era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Counts days from 1 March, so the leap day comes last in its year and shifts no other month.
    // 1 March gives 0, 1 April (153 + 2) / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468; // days since 1970-01-01
}

static void CivilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999 and gives year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February closed the March-based year, so they belong to the next civil one.
    y = static_cast<int>(yy + (m <= 2));
}

static const int64_t kEpochOffset = -DaysFromCivil(1, 1, 1) * 86400;

int64_t DateTime::ToSeconds() const
{
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
           minute * 60 + second + kEpochOffset;
}

DateTime DateTime::FromSeconds(int64_t s)
{
    s -= kEpochOffset;
    int64_t days = s / 86400, rem = s % 86400;
    // Before 1970 the division rounds towards zero; -1 becomes day -1 with 86399 seconds, which is
    // 23:59:59 on 31 December 1969.
    if (rem < 0)
    {
        rem += 86400;
        --days;
    }
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

int DateTime::DayOfWeek() const
{
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Adding 11 keeps the sum positive for days before 1970: day 0 gives 11 % 7 = 4, Thursday, and
    // day -5 gives 6, Saturday.
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

int DateTime::DayOfYear() const
{
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return static_cast<int>(days - DaysFromCivil(year, 1, 1)) + 1;
}

std::string DateTime::ToString() const
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return buf;
}

static bool Valid(const DateTime& t)
{
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
        t.minute > 59 || t.second < 0 || t.second > 59 || t.year < 1 || t.year > 9999)
        return false;
    // 31 April comes back as 1 May, and day 1 differs from 31.
    return DateTime::FromSeconds(t.ToSeconds()).day == t.day; // not 31 April and the like
}

std::optional<DateTime> DateTime::Parse(std::string_view text)
{
    const std::string s(text);
    DateTime t;
    char tail = 0;
    // The last %c catches text after the seconds: it makes the count 7, so the form is refused.
    // The second scan overwrites whatever a failed first one left in t.
    if (std::sscanf(s.c_str(), "%d/%d/%d %d:%d:%d%c", &t.month, &t.day, &t.year, &t.hour, &t.minute, &t.second, &tail) != 6 &&
        std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second, &tail) != 6)
        return std::nullopt;
    return Valid(t) ? std::optional<DateTime>(t) : std::nullopt;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view s)
{
    size_t at = 0;
    // Exactly count digits, then the separator sep (none when sep is 0).
    auto field = [&](size_t count, char sep, int& into) -> bool
    {
        if (at + count > s.size()) return false;
        into = 0;
        for (size_t k = 0; k < count; ++k, ++at)
        {
            if (s[at] < '0' || s[at] > '9') return false;
            into = into * 10 + (s[at] - '0');
        }
        if (!sep) return true;
        return at < s.size() && s[at++] == sep;
    };
    DateTime t;
    if (!field(4, '-', t.year) || !field(2, '-', t.month) || !field(2, 0, t.day)) return std::nullopt;
    if (at < s.size())
    {
        if (s[at] != 'T' && s[at] != ' ') return std::nullopt;
        ++at;
        if (!field(2, ':', t.hour) || !field(2, 0, t.minute)) return std::nullopt;
        // Seconds may be left out and stay 0, but once anything follows the minutes it must be a
        // colon and two digits.
        if (at < s.size() && (s[at++] != ':' || !field(2, 0, t.second))) return std::nullopt;
        if (at != s.size()) return std::nullopt;
    }
    return Valid(t) ? std::optional<DateTime>(t) : std::nullopt;
}

DateTime SystemClock::Now() const
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

DateTime VirtualClock::Now() const
{
    // The small addition keeps summed frame lengths that fall just short of a whole second, such
    // as 2.9999999, from reading one second behind.
    return start.AddSeconds(static_cast<int64_t>(Engine::Current().time.time + 1e-6) + offsetSeconds);
}

void VirtualClock::Set(DateTime now)
{
    // Takes off the same whole seconds that Now() adds. At 12.5 seconds start becomes now less 12,
    // and Now() adds the 12 back.
    start = now.AddSeconds(-static_cast<int64_t>(Engine::Current().time.time + 1e-6));
    offsetSeconds = 0;
}

DateTime Clock::Now() { return Engine::Current().clock->Now(); }

} // namespace pv
