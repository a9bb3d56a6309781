/*
 * Converts between a day count held in a double, calendar and clock fields, and German date texts.
 * Whole days are counted from a fixed epoch and the fraction is a share of 86400000 milliseconds,
 * so a date and a time combine by plain addition. The parsers share one cursor into the text: each
 * part reader advances it, and a common wrapper skips the outer blanks and insists that nothing is
 * left over. Formatting goes the other way, decoding the value once and then walking the pattern.
 * The clock is consulted only for a date text without a year.
 */
#include "platform/datetime.h"

#include "platform/convert.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace varex {

namespace {

// Day 0 of the scale, so 1 January 1900 encodes as 2.
std::chrono::sys_days EpochDay() {
    return std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};
}
} // namespace

// Does no range check of its own; ParseDatePart calls ValidDate first.
TDateTime EncodeDate(int year, int month, int day) {
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<double>((std::chrono::sys_days{ymd} - EpochDay()).count());
}

// The 60.0 makes the whole sum floating point, so large arguments cannot overflow an int. 06:00
// gives 21600000 / 86400000 = 0.25.
TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    return (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / kMsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    const auto days = static_cast<int>(std::floor(value));
    const std::chrono::year_month_day ymd{EpochDay() + std::chrono::days{days}};
    year = static_cast<int>(ymd.year());
    month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

std::int64_t TimeOfDayMs(TDateTime value) {
    const double frac = std::fabs(value - std::trunc(value));
    // Most times have no exact binary fraction, so rounding rather than cutting brings back the
    // millisecond that was encoded.
    auto ms = static_cast<std::int64_t>(std::llround(frac * kMsPerDay));
    // A fraction just below 1 can round up to a full day. DecodeTime would then give hour 24 while
    // the date stays the same, so the last millisecond of the day is kept instead.
    if (ms >= static_cast<std::int64_t>(kMsPerDay)) {
        ms = static_cast<std::int64_t>(kMsPerDay) - 1;
    }
    return ms;
}

// Peels off the largest unit first and carries on with the remainder: 3725000 ms gives 1 hour,
// then 125000 leaves 2 minutes, then 5000 is 5 seconds.
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
    std::int64_t ms = TimeOfDayMs(value);
    hour = static_cast<int>(ms / 3600000);
    ms %= 3600000;
    min = static_cast<int>(ms / 60000);
    ms %= 60000;
    sec = static_cast<int>(ms / 1000);
    msec = static_cast<int>(ms % 1000);
}

std::string FormatTimeHMS(TDateTime value) {
    int h, m, s, ms;
    DecodeTime(value, h, m, s, ms);
    char buf[16];
    // Milliseconds are dropped, not rounded, so 23:59:59.900 still shows 23:59:59.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

} // namespace varex

#include "platform/clock.h"

namespace varex {

namespace {

// Reads at most maxDigits digits and leaves i on the first character not taken. The cap also keeps
// v small enough for an int. A surplus digit stays in the text and trips the caller's next check:
// "123.4" read with two digits stops at "3", where a "." is expected.
bool ReadNumber(std::string_view t, std::size_t& i, int maxDigits, int& out) {
    std::size_t n = 0;
    int v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9' && n < static_cast<std::size_t>(maxDigits)) {
        v = v * 10 + (t[i] - '0');
        ++i;
        ++n;
    }
    out = v;
    return n > 0;
}

void SkipBlanks(std::string_view t, std::size_t& i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) {
        ++i;
    }
}

bool ValidDate(int y, int m, int d) {
    // The month must be checked before it indexes the table below.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) {
        return false;
    }
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + ((m == 2 && leap) ? 1 : 0);
}

bool ParseDatePart(std::string_view t, std::size_t& i, TDateTime& value) {
    int d = 0;
    int m = 0;
    int y = 0;
    if (!ReadNumber(t, i, 2, d) || i >= t.size() || t[i] != '.') {
        return false;
    }
    ++i;
    if (!ReadNumber(t, i, 2, m)) {
        return false;
    }
    std::size_t yearDigits = 0;
    if (i < t.size() && t[i] == '.') {
        ++i;
        const std::size_t s = i;
        if (ReadNumber(t, i, 4, y)) {
            yearDigits = i - s;
        }
    }
    // Covers both "5.3" and "5.3.", where no year digit was read. "29.2." is therefore accepted
    // only when the clock's year is a leap year.
    if (yearDigits == 0) {
        int cy, cm, cd;
        DecodeDate(GetClock().Now(), cy, cm, cd);
        y = cy;
    } else if (yearDigits <= 2) {
        y += y < 50 ? 2000 : 1900;
    }
    if (!ValidDate(y, m, d)) {
        return false;
    }
    value = EncodeDate(y, m, d);
    return true;
}

bool ParseTimePart(std::string_view t, std::size_t& i, TDateTime& value) {
    int h = 0;
    int mi = 0;
    int s = 0;
    if (!ReadNumber(t, i, 2, h) || i >= t.size() || t[i] != ':') {
        return false;
    }
    ++i;
    if (!ReadNumber(t, i, 2, mi)) {
        return false;
    }
    if (i < t.size() && t[i] == ':') {
        ++i;
        if (!ReadNumber(t, i, 2, s)) {
            return false;
        }
    }
    // Single digits are accepted, so "7:5" is 07:05, but "24:00" is refused. The result thus stays
    // below one day.
    if (h > 23 || mi > 59 || s > 59) {
        return false;
    }
    value = EncodeTime(h, mi, s, 0);
    return true;
}

// A date followed, after blanks, by a time of day where more text follows.
bool ParseDateTimePart(std::string_view text, std::size_t& i, TDateTime& value) {
    TDateTime d = 0;
    if (!ParseDatePart(text, i, d)) {
        return false;
    }
    SkipBlanks(text, i);
    if (i < text.size()) {
        TDateTime t = 0;
        if (!ParseTimePart(text, i, t)) {
            return false;
        }
        // The date is a whole number and the time a fraction below 1: 01.01.1900 06:00 is 2 +
        // 0.25.
        d += t;
    }
    value = d;
    return true;
}

// The whole text is one part, with blanks before and after it; value unchanged otherwise.
bool ParseWhole(std::string_view text, TDateTime& value,
                bool (*part)(std::string_view, std::size_t&, TDateTime&)) {
    std::size_t i = 0;
    SkipBlanks(text, i);
    TDateTime v = 0;
    if (!part(text, i, v)) {
        return false;
    }
    SkipBlanks(text, i);
    // Catches what the part reader left behind, such as the fifth year digit in "1.1.20245".
    if (i != text.size()) {
        return false;
    }
    value = v;
    return true;
}

} // namespace

bool TryStrToDate(std::string_view text, TDateTime& value) {
    return ParseWhole(text, value, ParseDatePart);
}

bool TryStrToDateTime(std::string_view text, TDateTime& value) {
    return ParseWhole(text, value, ParseDateTimePart);
}

bool TryStrToTime(std::string_view text, TDateTime& value) {
    return ParseWhole(text, value, ParseTimePart);
}

std::string DateToStr(TDateTime value) {
    return FormatDateTime("dd.mm.yyyy", value);
}

// Pattern letters count in either case. A run of one letter is taken as a unit, and its length
// chooses between the plain and the padded form.
std::string FormatDateTime(std::string_view pattern, TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    auto two = [](int v) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", v % 100);
        return std::string(b);
    };
    std::string out;
    bool afterHour = false;
    std::size_t i = 0;
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && (pattern[i + n] | 0x20) == c) {
            ++n;
        }
        return n;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        const char lc = static_cast<char>(c | 0x20);
        if (c == '"' || c == '\'') {
            const auto end = pattern.find(c, i + 1);
            // A quote without a partner takes the rest of the pattern as literal text.
            const auto stop = end == std::string_view::npos ? pattern.size() : end;
            out += std::string(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        if (lc == 'd' || lc == 'm' || lc == 'y' || lc == 'h' || lc == 'n' || lc == 's') {
            const std::size_t n = run(lc);
            i += n;
            switch (lc) {
            case 'd':
                out += n >= 2 ? two(d) : std::to_string(d);
                break;
            case 'y':
                // Four digits at least, so that a year before 1000 reads back as itself.
                out += n >= 3 ? IntToStrZero(y, 4) : two(y);
                break;
            case 'm':
                if (afterHour) {
                    out += n >= 2 ? two(mi) : std::to_string(mi);
                } else {
                    out += n >= 2 ? two(mo) : std::to_string(mo);
                }
                break;
            case 'h':
                out += n >= 2 ? two(h) : std::to_string(h);
                break;
            case 'n':
                out += n >= 2 ? two(mi) : std::to_string(mi);
                break;
            case 's':
                out += n >= 2 ? two(s) : std::to_string(s);
                break;
            }
            // Only another pattern letter clears the flag; separators and quoted text leave it
            // alone. In "hh:mm dd.mm" the first mm is therefore minutes, and the second, after dd,
            // the month.
            afterHour = lc == 'h';
            continue;
        }
        // Appends c rather than lc, since setting the case bit would alter capitals and some other
        // characters.
        out += c;
        ++i;
    }
    return out;
}

} // namespace varex
