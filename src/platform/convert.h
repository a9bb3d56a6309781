#pragma once
// Text and number conversions: one set of rules for every field, cell and command.
#include <cstdint>
#include <string>
#include <string_view>

namespace varex {

// Decimal with leading blanks, an optional sign, or "$" followed by hexadecimal digits.
// A text that is not a whole 32-bit number raises EConvertError
// ("'%s' ist kein gültiger ganzzahliger Wert").
int StrToInt(std::string_view text);
int StrToIntDef(std::string_view text, int def);
// True and the value when the text is a whole number (the same rules), else false.
bool TryStrToInt(std::string_view text, int& value);
std::string IntToStr(long long value);
// Decimal with leading zeros up to the width ("7", 3 -> "007"; "-7", 3 -> "-007"), defined
// for every value.
std::string IntToStrZero(long long value, int width);
// A time in seconds as hours (as many digits as needed), ":", minutes and seconds with two
// digits each, a negative time with a leading "-": 3725 gives "1:02:05".
std::string HoursMinutesSeconds(long long seconds);

// Floating point with the German decimal comma, blanks around the number allowed, an optional
// exponent. A text that is not a number raises EConvertError
// ("'%s' ist kein gültiger Gleitkommawert").
double StrToFloat(std::string_view text);
double StrToFloatDef(std::string_view text, double def);
bool TryStrToFloat(std::string_view text, double& value);
// Shortest general form with up to 15 significant digits and the decimal comma ("1,5").
std::string FloatToStr(double value);
// Fixed form with the given number of decimals and the decimal comma ("3,50").
std::string FloatToStrF(double value, int decimals);
// Formats with a float pattern: "0" a digit always shown, "#" a digit shown when significant,
// "." the decimal point and "," thousands grouping (written as the decimal comma and the
// thousands point). The value is rounded (halves away from zero) to the digits shown; a
// negative value takes a leading "-". "###0" shows 12.6 as "13", "0.00" shows 3 as "3,00".
std::string FormatFloat(std::string_view pattern, double value);

// Rounds halves to even (2.5 -> 2, 3.5 -> 4). A value beyond the 64-bit range, or not a
// number, raises EIntOverflow.
long long Round(double value);
// Integer division and remainder truncating toward zero; a zero divisor raises EDivByZero,
// a result that does not fit raises EIntOverflow.
long long Div(long long a, long long b);
long long Mod(long long a, long long b);

// 1-based position of sub in text, 0 when it does not occur.
int Pos(std::string_view sub, std::string_view text);
// count characters from the 1-based position index; positions outside the text are cut.
std::string Copy(std::string_view text, long long index, long long count);

std::string Trim(std::string_view text);
std::string UpperCase(std::string_view text);

} // namespace varex
