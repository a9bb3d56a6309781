#pragma once
// Date-time values as days since 1899-12-30 (the fraction is the time of day), the form the
// model clock and the timetable use.
#include <cstdint>
#include <string>
#include <string_view>

namespace varex {

using TDateTime = double;

constexpr double kMsPerDay = 86400000.0;

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
// The time of day of a value, in whole milliseconds (0 .. 86399999).
std::int64_t TimeOfDayMs(TDateTime value);
// "hh:mm:ss" of the time of day.
std::string FormatTimeHMS(TDateTime value);

// Texts in the German short date format "dd.mm.yyyy", optionally followed by a time
// "hh:mm" or "hh:mm:ss". A two-digit year is taken as 20yy below 50, else as 19yy; a date with
// day and month only takes the current year of the clock. False when the text is no date.
bool TryStrToDate(std::string_view text, TDateTime& value);
bool TryStrToDateTime(std::string_view text, TDateTime& value);
// A time of day "hh:mm" or "hh:mm:ss" (hours up to 23), blanks around it allowed; the value
// has no date. False when the text is no time.
bool TryStrToTime(std::string_view text, TDateTime& value);
// The short date form "dd.mm.yyyy" of the date part.
std::string DateToStr(TDateTime value);
// Formats with a date-time pattern: d, dd, m, mm, yy, yyyy, h, hh, n, nn, s, ss (m and mm
// directly after an hour are minutes), text in quotes literally, anything else as it stands.
std::string FormatDateTime(std::string_view pattern, TDateTime value);

} // namespace varex
