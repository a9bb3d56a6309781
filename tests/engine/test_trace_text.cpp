#include "engine/trace_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace varex {
namespace {

TEST(TraceText, KeepsALiteralAndCopiesOtherTexts) {
    TTraceText t;
    EXPECT_TRUE(t.empty());
    t = "Fahren - Ende";
    EXPECT_EQ(t, "Fahren - Ende");
    {
        std::string made = "Sub - ReglerShow";
        t.Set(made + " - Ende");
        made.assign(40, 'x'); // the copy does not follow its source
    }
    EXPECT_EQ(t.str(), "Sub - ReglerShow - Ende");
    const std::string shown = t;
    EXPECT_EQ(shown, "Sub - ReglerShow - Ende");
    t = "Weiche";
    EXPECT_EQ(t.view(), "Weiche");
    std::ostringstream out;
    out << t;
    EXPECT_EQ(out.str(), "Weiche");
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t, "");
}

} // namespace
} // namespace varex
