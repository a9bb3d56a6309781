#include "engine/memory.h"

#include "engine/self_check.h"
#include "platform/clock.h"

namespace varex {

std::atomic<TMemoryTrust> MemoryTrust{TMemoryTrust::OneSecond};

int TTrustLimit::Join(const char* stage) {
    stages_.push_back(stage);
    round_.push_back(-1);
    forgotten_.push_back(0);
    return static_cast<int>(stages_.size()) - 1;
}

std::int64_t TTrustLimit::SlotMs() const {
    return kTrustMs / (static_cast<std::int64_t>(stages_.size()) + 1);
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
    const std::int64_t slot = SlotMs();
    const std::int64_t roundMs = slot * static_cast<std::int64_t>(stages_.size());
    if (!started_ || roundMs <= 0 || m < 0 || m >= Members()) {
        return false;
    }
    const std::int64_t round = elapsed_ / roundMs;
    const auto k = static_cast<std::size_t>(m);
    if ((elapsed_ % roundMs) / slot != m || round_[k] == round) {
        return false;
    }
    round_[k] = round;
    forgotten_[k] += 1;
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
    if (trust == TMemoryTrust::None ||
        (trust == TMemoryTrust::OneSecond && limit_ != nullptr && limit_->Due(member_))) {
        stamped_ = false;
    }
    if (stamped_ && Unchanged()) {
        return true;
    }
    Take();
    stamped_ = true;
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
