#include "support/access_cost.h"

#include <algorithm>

namespace varex::test {

void AccessCost::Set(std::chrono::nanoseconds cost, ManualClock* clock) {
    costNs_ = std::max<std::int64_t>(cost.count(), 0);
    clock_ = clock;
    owedNs_ = 0;
}

void AccessCost::Pay() {
    if (costNs_ == 0) {
        return;
    }
    paidNs_ += costNs_;
    if (clock_ != nullptr) {
        owedNs_ += costNs_;
        if (owedNs_ >= 1000000) {
            clock_->Advance(owedNs_ / 1000000);
            owedNs_ %= 1000000;
        }
        return;
    }
    // The bus is busy for the access: the caller is held meanwhile, as on a real bus.
    const auto until = std::chrono::steady_clock::now() + std::chrono::nanoseconds(costNs_);
    while (std::chrono::steady_clock::now() < until) {
    }
}

} // namespace varex::test
