#pragma once
// The time an access of a stand-in for the hardware takes (a port access of the emulated board,
// a system call of the fake parallel-port device): with a manual clock the time is added up and
// the clock advanced by it in whole milliseconds, so that tests stay deterministic and fast;
// without one, each access waits for its cost on the real clock (benchmarks). Not locked: the
// stand-in pays under its own lock.
#include "support/manual_clock.h"

#include <chrono>
#include <cstdint>

namespace varex::test {

class AccessCost {
public:
    // A cost of 0 switches it off.
    void Set(std::chrono::nanoseconds cost, ManualClock* clock);
    // One access: its cost paid.
    void Pay();
    // The time paid so far.
    std::chrono::nanoseconds Paid() const { return std::chrono::nanoseconds(paidNs_); }

private:
    std::int64_t costNs_ = 0;
    std::int64_t paidNs_ = 0;
    std::int64_t owedNs_ = 0; // paid, not yet on the manual clock
    ManualClock* clock_ = nullptr;
};

} // namespace varex::test
