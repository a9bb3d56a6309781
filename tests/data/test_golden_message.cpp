// What a golden test says when its output differs: the output, both digests, the place of the
// golden in the test's source, the first differing line when the output of before is at hand, and
// how to take the new golden.
#include "support/golden.h"

#include <gtest/gtest.h>

#include <source_location>
#include <string>

namespace varex {
namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(GoldenMessage, NamesTheOutputThePlaceAndHowToTakeTheNewGolden) {
    const std::source_location at = std::source_location::current();
    const std::string place = std::string(at.file_name()) + ":" + std::to_string(at.line());
    const std::string now = "a\nb\n";
    const std::string text = test::GoldenMismatch("x.txt", now, "0123456789abcdef", at, nullptr);
    EXPECT_TRUE(Has(text, "x.txt (4 bytes) differs from its golden: digest " + test::Digest(now) +
                              ", the golden 0123456789abcdef (" + place + ")"))
        << text;
    EXPECT_TRUE(Has(text, "VAREX_GOLDEN_DUMP=<folder>")) << text;
    EXPECT_TRUE(Has(text, "VAREX_GOLDEN_REFERENCE=<folder>")) << text;
    EXPECT_TRUE(Has(text, "take the new golden: put " + test::Digest(now) +
                              " in place of 0123456789abcdef at " + place))
        << text;
}

TEST(GoldenMessage, ShowsTheFirstDifferingLineOfTheReference) {
    const std::source_location at = std::source_location::current();
    struct Case {
        std::string was;
        std::string now;
        std::string shown;
    };
    const Case cases[] = {
        {"a\nb\nc\n", "a\nB\nc\n", "First differing line 2:\n  golden: b\n  now:    B"},
        {"a\n", "a\nb\n", "First differing line 2:\n  golden: (no such line)\n  now:    b"},
        {"a\nb", "a\n", "First differing line 2:\n  golden: b\n  now:    (no such line)"},
        {"\x01x\n", "\x02x\n", "golden: \\x01x\n  now:    \\x02x"},
        {"same\n", "same\n", "is the same as the output now"},
    };
    for (const Case& c : cases) {
        const std::string text = test::GoldenMismatch("y", c.now, "0", at, &c.was);
        EXPECT_TRUE(Has(text, c.shown)) << text;
        EXPECT_FALSE(Has(text, "VAREX_GOLDEN_DUMP")) << text;
    }
}

} // namespace
} // namespace varex
