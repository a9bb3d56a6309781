#pragma once
// Date-time values as days since 1899-12-30 (the fraction is the time of day), the form the
// model clock and the timetable use.
#include <cstdint>
#include <string>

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

} // namespace varex
