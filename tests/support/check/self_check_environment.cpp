// Part of every test program: it runs with the self-check of the control thread's memories on
// and the memories trusted as the program trusts them, and fails when that is not so as it
// starts or ends, or when a test leaves it otherwise (named; the next test runs with it on
// again).
#include "engine/memory.h"
#include "engine/self_check.h"
#include "support/self_check_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& LeftOff() {
    static std::vector<std::string> tests;
    return tests;
}

class LeftOffListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        using namespace varex;
        if (test::SelfCheckIsOff() || test::MemoriesTrustedOtherwise()) {
            LeftOff().push_back(std::string(info.test_suite_name()) + "." + info.name());
            SelfCheckOn = true;
            MemoryTrust = TMemoryTrust::OneSecond;
        }
    }
};

class SelfCheckEnvironment : public ::testing::Environment {
public:
    void SetUp() override { varex::test::ExpectSelfCheckOn("as the test program starts"); }
    void TearDown() override {
        varex::test::ExpectSelfCheckOn("as the test program ends");
        for (const std::string& test : LeftOff()) {
            ADD_FAILURE() << test
                          << " left the self-check off or the memories trusted otherwise "
                             "(switch them by test::SelfCheckOff and test::MemoryTrustFor)";
        }
    }
};

[[maybe_unused]] auto* const kEnvironment = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftOffListener);
    return ::testing::AddGlobalTestEnvironment(new SelfCheckEnvironment);
}();

} // namespace
