/*
 * Each condition is a query of its own, and ExpectSelfCheckOn turns each into a separate non-fatal
 * failure, so one call can report both and the test program runs on.
 */
#include "support/self_check_guard.h"

#include <gtest/gtest.h>

namespace varex::test {

bool SelfCheckIsOff() {
    // A build without the check has kSelfCheck false and so never counts as switched off.
    return kSelfCheck && !SelfChecking();
}

bool MemoriesTrustedOtherwise() {
    return MemoryTrust.load() != TMemoryTrust::OneSecond;
}

void ExpectSelfCheckOn(const char* when) {
    if (SelfCheckIsOff()) {
        ADD_FAILURE() << "The self-check of the control thread's memories is off " << when
                      << " (VAREX_SELF_CHECK=0 in the environment, or SelfCheckOn switched off "
                         "without test::SelfCheckOff): every test program runs with it on.";
    }
    if (MemoriesTrustedOtherwise()) {
        ADD_FAILURE() << "The memories are not trusted as the program trusts them " << when
                      << " (MemoryTrust changed without test::MemoryTrustFor).";
    }
}

} // namespace varex::test
