/*
 * Decides at the start of a stage's run whether what the stage remembers still holds, by comparing
 * the whole inputs with their stamps. CompareAndRestamp opens the run, Restamp closes it and Check
 * then runs the full pass. TTrustLimit cuts the elapsed time into slots that go round the
 * memories; a memory that is due counts as unstamped.
 */
#include "engine/memory.h"

#include "engine/self_check.h"
#include "platform/clock.h"

namespace varex {

std::atomic<TMemoryTrust> MemoryTrust{TMemoryTrust::OneSecond};

int TTrustLimit::Join(const char* stage) {
    stages_.push_back(stage);
    forgotten_.push_back(0);
    // With 9 memories a slot is 1000 / 10 = 100 ms, so a round and one slot make 1000 ms.
    slotMs_ = kTrustMs / (static_cast<std::int64_t>(stages_.size()) + 1);
    return static_cast<int>(stages_.size()) - 1;
}

void TTrustLimit::Cycle(std::int64_t timeOfDayMs) {
    inCycle_.clear();
    if (started_) {
        elapsed_ += ElapsedMs(last_, timeOfDayMs);
    }
    started_ = true;
    last_ = timeOfDayMs;
}

bool TTrustLimit::Due(int m) {
    if (!started_ || slotMs_ <= 0 || m < 0 || m >= Members()) {
        return false;
    }
    // The slots counted since the first cycle: each belongs to one memory, in turn.
    const std::int64_t slot = elapsed_ / slotMs_;
    // With 4 memories and 200 ms slots, 1300 ms is slot 6, and 6 % 4 picks memory 2.
    if (slot % Members() != m || lastForcedSlot_ == slot) {
        return false;
    }
    lastForcedSlot_ = slot;
    forgotten_[static_cast<std::size_t>(m)] += 1;
    inCycle_.push_back(m);
    return true;
}

void TMemory::Take() {
    stamps_.resize(declaration_.inputs.size());
    for (std::size_t i = 0; i < stamps_.size(); ++i) {
        const TMemoryInput& input = declaration_.inputs[i];
        stamps_[i] = input.stamp != nullptr ? input.stamp() : 0;
    }
}

bool TMemory::Unchanged() const {
    for (std::size_t i = 0; i < stamps_.size(); ++i) {
        const TMemoryInput& input = declaration_.inputs[i];
        if (input.stamp != nullptr && input.stamp() != stamps_[i]) {
            return false;
        }
    }
    return true;
}

bool TMemory::CompareAndRestamp() {
    if (SelfChecking() && declaration_.fullPass != nullptr) {
        SelfCheckInputs(inputs_);
    }
    const TMemoryTrust trust = MemoryTrust.load(std::memory_order_relaxed);
    // Due uses up the slot, so it is asked last.
    if (trust == TMemoryTrust::None ||
        (trust == TMemoryTrust::OneSecond && limit_ != nullptr && limit_->Due(member_))) {
        stamped_ = false;
    }
    // The flag comes first: before the first Take stamps_ is empty and Unchanged would return
    // true.
    if (stamped_ && Unchanged()) {
        return true;
    }
    Restamp();
    return false;
}

void TMemory::Restamp() {
    Take();
    stamped_ = true;
}

void TMemory::Check() const {
    if (declaration_.fullPass != nullptr) {
        SelfCheckPass(declaration_.stage, declaration_.fullPass, inputs_);
    }
}

} // namespace varex
