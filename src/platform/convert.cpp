/*
 * Converts numbers to German-style text (decimal comma, points between thousands) and back, and
 * adds checked integer arithmetic and string functions that count from 1. Integer parsing rests on
 * ParseInt and float parsing on TryStrToFloat; around them, the Try form reports failure by its
 * result, the plain form throws EConvertError and the Def form returns a fallback. FormatFloat
 * reads a pattern, takes decimal digits from RoundedDigits and assembles the text from both. The
 * functions share no changing state, so they can be called in any order.
 */
#include "platform/convert.h"

#include "platform/errors.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace varex {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads optional blanks, a sign, a "$" or "0x" prefix and then digits up to the end of the text.
// Blanks are skipped only in front, so "12 " fails. On failure value keeps what it had.
bool ParseInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing follows the blanks, sign or prefix: "", "-" and "$" are not numbers.
    if (i >= text.size()) {
        return false;
    }
    long long acc = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        acc = acc * base + digit;
        // Checked after each digit, so acc is at most 0xFFFFFFFF before the next multiplication
        // and cannot overflow 64 bits, however long the text is.
        if (acc > 0xFFFFFFFFLL) {
            return false;
        }
    }
    // Only an unsigned or "+" hexadecimal text wraps: "$80000000" becomes -2147483648.
    // "-$FFFFFFFF" is left as it is and fails the range check below, as does decimal 4294967295.
    if (base == 16 && !negative && acc > INT_MAX) {
        // hexadecimal texts cover the whole 32-bit pattern ("$FFFFFFFF" is -1)
        acc -= 0x100000000LL;
    }
    if (negative) {
        acc = -acc;
    }
    if (acc < INT_MIN || acc > INT_MAX) {
        return false;
    }
    value = static_cast<int>(acc);
    return true;
}

} // namespace

bool TryStrToInt(std::string_view text, int& value) {
    return ParseInt(text, value);
}

int StrToInt(std::string_view text) {
    int value = 0;
    if (!ParseInt(text, value)) {
        throw EConvertError("'" + std::string(text) + "' ist kein gültiger ganzzahliger Wert");
    }
    return value;
}

int StrToIntDef(std::string_view text, int def) {
    int value = 0;
    return ParseInt(text, value) ? value : def;
}

std::string IntToStr(long long value) {
    return std::to_string(value);
}

// The width counts digits without the sign: -5 with width 3 gives "-005". A longer number is not
// cut.
std::string IntToStrZero(long long value, int width) {
    // The magnitude as unsigned: the smallest value has no positive counterpart.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < width) {
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

// Hours are neither padded nor limited to a day: -3725 gives "-1:02:05".
std::string HoursMinutesSeconds(long long seconds) {
    const unsigned long long s = seconds < 0 ? 0ULL - static_cast<unsigned long long>(seconds)
                                             : static_cast<unsigned long long>(seconds);
    return (seconds < 0 ? "-" : "") + std::to_string(s / 3600) + ":" +
           IntToStrZero(static_cast<long long>(s % 3600 / 60), 2) + ":" +
           IntToStrZero(static_cast<long long>(s % 60), 2);
}

// Checks the text by hand and copies it into c with a point for the comma, so strtod sees only a
// form already accepted. "1.5", "inf" and hexadecimal texts therefore fail, while ",5" and "5,"
// pass because one digit on either side is enough. On failure value is unchanged.
bool TryStrToFloat(std::string_view text, double& value) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b])) {
        ++b;
    }
    while (e > b && IsBlank(text[e - 1])) {
        --e;
    }
    if (b == e) {
        return false;
    }
    // Accept exactly: [sign] digits [',' digits] [('e'|'E') [sign] digits]
    std::string c;
    std::size_t i = b;
    if (text[i] == '+' || text[i] == '-') {
        c += text[i++];
    }
    bool digits = false;
    while (i < e && text[i] >= '0' && text[i] <= '9') {
        c += text[i++];
        digits = true;
    }
    if (i < e && text[i] == ',') {
        c += '.';
        ++i;
        while (i < e && text[i] >= '0' && text[i] <= '9') {
            c += text[i++];
            digits = true;
        }
    }
    if (!digits) {
        return false;
    }
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) {
            c += text[i++];
        }
        bool expDigits = false;
        while (i < e && text[i] >= '0' && text[i] <= '9') {
            c += text[i++];
            expDigits = true;
        }
        if (!expDigits) {
            return false;
        }
    }
    if (i != e) {
        return false;
    }
    errno = 0;
    const double v = std::strtod(c.c_str(), nullptr);
    // Only overflow is refused: "1e400" fails, whereas a number too small for a double is also
    // reported as ERANGE but is accepted as the tiny value or zero that strtod returns.
    if (errno == ERANGE && std::isinf(v)) {
        return false;
    }
    value = v;
    return true;
}

double StrToFloat(std::string_view text) {
    double value = 0;
    if (!TryStrToFloat(text, value)) {
        throw EConvertError("'" + std::string(text) + "' ist kein gültiger Gleitkommawert");
    }
    return value;
}

double StrToFloatDef(std::string_view text, double def) {
    double value = 0;
    return TryStrToFloat(text, value) ? value : def;
}

namespace {
std::string CommaFor(std::string s) {
    for (char& ch : s) {
        if (ch == '.') {
            ch = ',';
        }
    }
    return s;
}
} // namespace

// Gives up to 15 significant digits, with an exponent only where %G chooses one: 1.5e-7 is printed
// as "1.5E-07" and ends as "1,5E-7".
std::string FloatToStr(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", value);
    std::string s = buf;
    // "%G" writes exponents as "E+05"; the short form is "E5" / "E-5"
    const auto epos = s.find('E');
    if (epos != std::string::npos) {
        std::string mant = s.substr(0, epos);
        std::string exp = s.substr(epos + 1);
        bool neg = !exp.empty() && exp[0] == '-';
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
            exp.erase(0, 1);
        }
        // Stops at one digit so that the exponent never becomes empty.
        while (exp.size() > 1 && exp[0] == '0') {
            exp.erase(0, 1);
        }
        s = mant + "E" + (neg ? "-" : "") + exp;
    }
    return CommaFor(s);
}

std::string FloatToStrF(double value, int decimals) {
    // Room for the largest double: a sign, 309 digits, the point, 200 decimals and the terminator
    // make 512.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, value);
    return CommaFor(buf);
}

long long Round(double value) {
    // Follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(value);
    // The 64-bit range is [-2^63, 2^63); beyond it, and for no number, there is no result.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) {
        throw EIntOverflow();
    }
    return static_cast<long long>(r);
}

long long Div(long long a, long long b) {
    if (b == 0) {
        throw EDivByZero();
    }
    // The smallest value divided by -1 would be 2^63, one more than the type holds, which is
    // undefined behaviour in C++.
    if (a == std::numeric_limits<long long>::min() && b == -1) {
        throw EIntOverflow();
    }
    return a / b;
}

// The result takes the sign of a: Mod(-7, 3) is -1.
long long Mod(long long a, long long b) {
    if (b == 0) {
        throw EDivByZero();
    }
    // The remainder by -1 is always 0; computing it for the smallest value would be undefined, as
    // in Div.
    if (b == -1) {
        return 0;
    }
    return a % b;
}

// Returns the position counted from 1, which leaves 0 free for "not found"; an empty sub counts as
// not found.
int Pos(std::string_view sub, std::string_view text) {
    if (sub.empty()) {
        return 0;
    }
    const auto p = text.find(sub);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string Copy(std::string_view text, long long index, long long count) {
    // An index below 1 moves to the start without shortening count: Copy("abc", -1, 2) gives "ab".
    if (index < 1) {
        index = 1;
    }
    const auto len = static_cast<long long>(text.size());
    if (index > len || count <= 0) {
        return {};
    }
    // Limits count by what is left instead of adding it to index, so a huge count cannot overflow:
    // Copy("hello", 4, 10) gives "lo".
    const long long n = std::min(count, len - index + 1);
    return std::string(
        text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(n)));
}

std::string Trim(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    // Cuts control characters as well as blanks. Without the cast, bytes from 0x80 up would be
    // negative where char is signed, and parts of UTF-8 letters would be trimmed.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') {
        --e;
    }
    return std::string(text.substr(b, e - b));
}

std::string UpperCase(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        // Changes ASCII letters only; other bytes, such as those of umlauts in UTF-8, stay as they
        // are.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

} // namespace varex

namespace varex {

namespace {

// The decimal digits of |value| rounded half away from zero to `decimals` places: the digit
// string without leading zeros ("" for zero) and the count of those digits before the point.
void RoundedDigits(double value, int decimals, std::string& digits, int& intDigits) {
    char buf[64];
    // 15 significant digits, as the value holds them reliably
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string mant;
    const char* p = buf;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            mant += *p;
        }
    }
    const int exp = std::atoi(p + 1);
    // digits before the point: exp + 1; keep exp + 1 + decimals digits
    const int keep = exp + 1 + decimals;
    if (keep < 0) {
        digits.clear();
        intDigits = 0;
        return;
    }
    std::string d = mant;
    if (keep < static_cast<int>(d.size())) {
        // Rounds on the decimal digits, not the binary value: 2.675 to two places has the digits
        // 2675, keeps three and sees a 5, so it becomes 268 and not 267.
        const bool up = d[static_cast<std::size_t>(keep)] >= '5';
        d.resize(static_cast<std::size_t>(keep));
        intDigits = exp + 1;
        if (up) {
            int i = keep - 1;
            // Carries through nines: 9.99 to one place keeps "99", which turns into "00".
            while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') {
                d[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++d[static_cast<std::size_t>(i)];
            } else {
                // The carry ran off the front, so the number gains a digit: "00" becomes "100"
                // with two digits before the point, which is 10.0.
                d.insert(d.begin(), '1');
                ++intDigits;
            }
        }
    } else {
        d.append(static_cast<std::size_t>(keep) - d.size(), '0');
        intDigits = exp + 1;
    }
    // strip leading zeros of the integer part
    while (!d.empty() && d[0] == '0' && intDigits > 0) {
        d.erase(0, 1);
        --intDigits;
    }
    // A negative count means zeros directly after the point: 0.05 to two places has "5" and -1
    // here, and becomes "05" with none before the point.
    if (intDigits < 0) {
        d.insert(0, static_cast<std::size_t>(-intDigits), '0');
        intDigits = 0;
    }
    digits = d;
}

} // namespace

// The pattern gives the least integer digits, the least and most decimals, grouping, and literal
// text around the number. "#,##0.00" turns 1234567.891 into "1.234.567,89".
std::string FormatFloat(std::string_view pattern, double value) {
    // the first section only: "pos;neg;zero" patterns are not used by the program
    const auto semi = pattern.find(';');
    if (semi != std::string_view::npos) {
        pattern = pattern.substr(0, semi);
    }
    const auto point = pattern.find('.');
    const std::string_view intPart =
        point == std::string_view::npos ? pattern : pattern.substr(0, point);
    const std::string_view fracPart =
        point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    int minInt = 0;
    bool grouping = false;
    bool seenZero = false;
    std::string prefix;
    std::string suffix;
    bool inDigits = false;
    bool afterDigits = false;
    for (char c : intPart) {
        if (c == '0' || c == '#') {
            inDigits = true;
            if (c == '0') {
                seenZero = true;
            }
            // From the first '0' on, each digit place is mandatory, a later '#' included.
            if (seenZero) {
                ++minInt;
            }
        } else if (c == ',') {
            grouping = true;
        } else if (!inDigits) {
            prefix += c;
        } else {
            afterDigits = true;
            suffix += c;
        }
    }
    (void)afterDigits;
    int minFrac = 0;
    int maxFrac = 0;
    for (char c : fracPart) {
        if (c == '0') {
            ++maxFrac;
            // A '0' makes the places before it mandatory too: "0.0##" requires one decimal,
            // "0.##0" three.
            minFrac = maxFrac;
        } else if (c == '#') {
            ++maxFrac;
        } else if (c != ',') {
            suffix += c;
        }
    }
    // There are no digits to lay out, so the pattern is ignored.
    if (std::isnan(value) || std::isinf(value)) {
        return FloatToStr(value);
    }
    std::string digits;
    int intDigits = 0;
    RoundedDigits(value, maxFrac, digits, intDigits);
    std::string ip = digits.substr(0, static_cast<std::size_t>(intDigits));
    std::string fp = digits.substr(static_cast<std::size_t>(intDigits));
    if (static_cast<int>(ip.size()) < minInt) {
        ip.insert(0, static_cast<std::size_t>(minInt) - ip.size(), '0');
    }
    // Drops only the zeros the pattern left optional: 2.5 under "0.0##" arrives as "500" and ends
    // as "5".
    while (static_cast<int>(fp.size()) > minFrac && !fp.empty() && fp.back() == '0') {
        fp.pop_back();
    }
    // Judged on the rounded digits, so that -0.001 under "0.00" gives "0,00" without a minus.
    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    if (grouping && ip.size() > 3) {
        std::string g;
        const std::size_t n = ip.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A point goes in wherever a multiple of three digits remains: for seven digits,
            // before the second and the fifth. Padding zeros are grouped as well, so 5 under
            // "0,000" gives "0.005".
            if (i > 0 && (n - i) % 3 == 0) {
                g += '.';
            }
            g += ip[i];
        }
        ip = g;
    }
    // The sign stands before the prefix: -5 under "x0" gives "-x5".
    std::string out = value < 0 && !isZero ? std::string("-") : std::string();
    out += prefix;
    out += ip;
    if (!fp.empty()) {
        out += ',';
        out += fp;
    }
    out += suffix;
    return out;
}

} // namespace varex
