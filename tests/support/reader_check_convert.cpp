// The text-to-number conversions under any text: every cell, field, ini value and command is
// read by them. A text is either a number, which its writer gives back, or it is refused with
// the German message; nothing else happens.
#include "platform/convert.h"
#include "platform/errors.h"
#include "support/reader_checks.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace varex::test {

namespace {

std::string N(long long v) {
    return std::to_string(v);
}

// TryStrToInt is the yardstick: the defaulting and the throwing conversion must agree with it on
// whether the text is a number and on its value. The caller learns the outcome through accepted.
// An exception of another type than EConvertError is not caught here and leaves the check.
std::string CheckInt(const std::string& text, bool& accepted) {
    int value = 0;
    accepted = TryStrToInt(text, value);
    // The default is used only for a refused text. A text that really reads as 12345 gives the
    // same result on both paths, so it causes no false alarm.
    if (StrToIntDef(text, 12345) != (accepted ? value : 12345)) {
        return "StrToIntDef widerspricht TryStrToInt";
    }
    try {
        const int strict = StrToInt(text);
        // Returning at all is wrong when TryStrToInt refused the text.
        if (!accepted || strict != value) {
            return "StrToInt widerspricht TryStrToInt";
        }
    } catch (const EConvertError& e) {
        if (accepted) {
            return "StrToInt wirft bei einer Zahl";
        }
        // (what() ends at a NUL of the text)
        const std::string expected = "'" + text + "' ist kein gültiger ganzzahliger Wert";
        // Comparing as C strings cuts both sides at the first NUL, so a text containing one still
        // compares equal up to that point.
        if (std::strcmp(e.what(), expected.c_str()) != 0) {
            return std::string("StrToInt meldet: ") + e.what();
        }
    }
    if (accepted) {
        int back = 0;
        if (!TryStrToInt(IntToStr(value), back) || back != value) {
            return "IntToStr(" + N(value) + ") liest sich nicht zurück";
        }
        // The widths run from none to 12, which is more than the 11 characters of -2147483648, so
        // padding is tried for negative numbers as well.
        for (const int width : {0, 1, 3, 12}) {
            if (!TryStrToInt(IntToStrZero(value, width), back) || back != value) {
                return "IntToStrZero(" + N(value) + ", " + N(width) + ") liest sich nicht zurück";
            }
        }
    }
    return {};
}

// Works like CheckInt for floating-point numbers, then puts an accepted value through the writers
// and through Round.
std::string CheckFloat(const std::string& text, bool& accepted) {
    double value = 0;
    accepted = TryStrToFloat(text, value);
    if (StrToFloatDef(text, 0.5) != (accepted ? value : 0.5)) {
        return "StrToFloatDef widerspricht TryStrToFloat";
    }
    try {
        const double strict = StrToFloat(text);
        if (!accepted || strict != value) {
            return "StrToFloat widerspricht TryStrToFloat";
        }
    } catch (const EConvertError& e) {
        if (accepted) {
            return "StrToFloat wirft bei einer Zahl";
        }
        const std::string expected = "'" + text + "' ist kein gültiger Gleitkommawert";
        if (std::strcmp(e.what(), expected.c_str()) != 0) {
            return std::string("StrToFloat meldet: ") + e.what();
        }
    }
    if (!accepted) {
        return {};
    }
    // This comes before the round trip, whose difference and tolerance mean nothing for infinity
    // or NaN.
    if (!std::isfinite(value)) {
        return "nicht endliche Zahl angenommen";
    }
    // Written with 15 digits, read back within the last of them.
    double back = 0;
    const std::string written = FloatToStr(value);
    // The tolerance is relative to the value: for 1000 it is 1e-11, and for 0 the text must read
    // back as exactly 0.
    if (!TryStrToFloat(written, back) || std::fabs(back - value) > std::fabs(value) * 1e-14) {
        return "FloatToStr gibt \"" + written + "\", das sich nicht zurückliest";
    }
    // Only readability is asked here, because fixed decimals lose digits: 0.001 with two decimals
    // can no longer give its value back.
    for (const int decimals : {0, 2, 6}) {
        const std::string fixed = FloatToStrF(value, decimals);
        if (!TryStrToFloat(fixed, back)) {
            return "FloatToStrF gibt \"" + fixed + "\"";
        }
    }
    for (const char* mask : {"0", "0.00", "#,##0.0", "###0", "#.###"}) {
        const std::string formatted = FormatFloat(mask, value);
        // The mask "#.###" has no compulsory digit, so an empty result is allowed for it, as with
        // zero. The other masks contain a 0 and must give some text.
        if (formatted.empty() && std::string(mask) != "#.###") {
            return std::string("FormatFloat(\"") + mask + "\") leer";
        }
    }
    // Whole numbers as the drawing takes them: rounded, halves to even, or refused.
    try {
        const long long r = Round(value);
        // A rounded number lies at most 0.5 away. The small relative addition covers the inexact
        // conversion of large 64-bit numbers back to double.
        if (std::fabs(static_cast<double>(r) - value) > 0.5 + std::fabs(value) * 1e-15) {
            return "Round(" + written + ") = " + N(r);
        }
    } catch (const EIntOverflow&) {
        // The 64-bit limit is about 9.22e18. Refusal is a fault only below 9.0e18, which leaves a
        // margin near the limit.
        if (std::fabs(value) < 9.0e18) {
            return "Round(" + written + ") abgewiesen";
        }
    }
    return {};
}

// Positions and lengths from the text's own numbers.
std::string CheckCopyPos(const std::string& text, int number) {
    // Each index is combined with each count, 24 pairs in all, including the 64-bit extremes,
    // where adding index and count would overflow.
    for (const long long index :
         {static_cast<long long>(number), -1LL, 0LL, 1LL, std::numeric_limits<long long>::max(),
          std::numeric_limits<long long>::min()}) {
        for (const long long count :
             {static_cast<long long>(number), 0LL, 2LL, std::numeric_limits<long long>::max()}) {
            const std::string part = Copy(text, index, count);
            // A copied part can be no longer than the text and, unless empty, must occur in it.
            // Pos gives 0 for not found.
            if (part.size() > text.size() || (!part.empty() && Pos(part, text) == 0)) {
                return "Copy(" + N(index) + ", " + N(count) + ")";
            }
        }
    }
    // Pos counts from 1, so the character it means is at p - 1: in "a;b" it gives 2, and text[1]
    // is the ';'.
    if (const int p = Pos(";", text); p != 0 && text[static_cast<std::size_t>(p - 1)] != ';') {
        return "Pos zeigt nicht auf den Trenner";
    }
    return {};
}

class ConvertCheck : public ReaderCheck {
public:
    bool Text() const override { return true; }

    std::vector<MutSeed> Seeds() override {
        std::vector<MutSeed> seeds;
        // "9,99e307" once rounded to the smallest 64-bit number (Round of a value beyond the
        // range).
        for (const char* t : {"0", "  -17", "+42", "$278", "$FFFFFFFF", "0x1F", "2147483647",
                              "-2147483648", "3,25", "-1,5e3", "1E-5", " 12,0 ", "9,99e307"}) {
            seeds.push_back({std::string("\"") + t + "\"", t, {}});
        }
        for (const char* t : {"abc", "", "$", "-"}) {
            seeds.push_back({std::string("\"") + t + "\"", t, {}, false});
        }
        // The writers' own texts.
        for (const long long v : {-2147483648LL, -1LL, 0LL, 600LL, 2147483647LL}) {
            seeds.push_back({"IntToStr " + N(v), IntToStr(v), {}});
        }
        // A small negative value with many digits tries the sign and the exponent at the same
        // time.
        seeds.push_back({"FloatToStr", FloatToStr(-1234.5678e-9), {}});
        seeds.push_back({"FormatFloat", FormatFloat("0.00", -1234567.891), {}});
        // Thousands points are for showing; the number field takes them off before reading.
        seeds.push_back(
            {"FormatFloat mit Tausendern", FormatFloat("#,##0.00", 1234567.891), {}, false});
        return seeds;
    }

    Verdict Check(std::string_view input) override {
        Verdict v;
        const std::string text(input);
        bool integer = false;
        bool number = false;
        // The checks run in order and the first fault is kept; a later check is skipped once one
        // has been found.
        v.fault = CheckInt(text, integer);
        if (v.fault.empty()) {
            v.fault = CheckFloat(text, number);
        }
        // One kind of number is enough: "3,25" is no integer but counts as accepted through the
        // floating-point reader.
        v.accepted = integer || number;
        if (v.fault.empty()) {
            // The text's own number serves as index and count, with 3 in place of a text that is
            // no integer.
            v.fault = CheckCopyPos(text, StrToIntDef(text, 3));
        }
        if (v.fault.empty()) {
            // The text as a format pattern.
            for (const double value : {0.0, -1.5, 1234567.891, 1e300, -1e-300}) {
                // The result is ignored. The call only has to return for any pattern, with zero,
                // negative, very large and very small values.
                FormatFloat(text, value);
            }
        }
        return v;
    }
};

} // namespace

std::unique_ptr<ReaderCheck> MakeConvertCheck() {
    return std::make_unique<ConvertCheck>();
}

} // namespace varex::test
