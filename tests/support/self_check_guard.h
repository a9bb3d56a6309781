#pragma once
// The self-check of the control thread's memories (engine/self_check.h) in the tests: every test
// program runs with it on (support/check/self_check_environment.cpp fails a program that starts
// with it off, and names a test that leaves it off), and the memories trusted as the program
// trusts them (no longer than a second). A test that must run without the check, or with the
// memories trusted otherwise, does so for the life of one of these guards.
#include "engine/memory.h"
#include "engine/self_check.h"

namespace varex::test {

// The self-check off for the guard's life; on again after (as it was before).
class SelfCheckOff {
public:
    SelfCheckOff() : was_(SelfCheckOn.exchange(false)) {}
    ~SelfCheckOff() { SelfCheckOn = was_; }
    SelfCheckOff(const SelfCheckOff&) = delete;
    SelfCheckOff& operator=(const SelfCheckOff&) = delete;

private:
    bool was_;
};

// The memories trusted as given for the guard's life; as before after.
class MemoryTrustFor {
public:
    explicit MemoryTrustFor(TMemoryTrust trust) : was_(MemoryTrust.exchange(trust)) {}
    ~MemoryTrustFor() { MemoryTrust = was_; }
    MemoryTrustFor(const MemoryTrustFor&) = delete;
    MemoryTrustFor& operator=(const MemoryTrustFor&) = delete;

private:
    TMemoryTrust was_;
};

// Whether the self-check is off in a build that has it.
bool SelfCheckIsOff();
// Whether the memories are trusted otherwise than the program trusts them.
bool MemoriesTrustedOtherwise();

// Adds a test failure when the self-check is off in a build that has it, or the memories are
// not trusted as the program trusts them; when: where the test program is ("as it starts").
void ExpectSelfCheckOn(const char* when);

} // namespace varex::test
