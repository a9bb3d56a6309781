#include "support/qt/pump_events.h"

#include "platform/layout_lock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace varex::test {

bool PumpUntil(SteppedClock& clock, const std::function<bool()>& cond, std::int64_t limitMs,
               std::int64_t stepMs) {
    auto idleSince = std::chrono::steady_clock::now();
    for (std::int64_t ms = 0;;) {
        QCoreApplication::processEvents();
        {
            LayoutGuard guard(LayoutLock());
            if (cond()) {
                return true;
            }
        }
        if (clock.Threads() == 0) {
            if (std::chrono::steady_clock::now() - idleSince > SteppedClock::kSettleBound) {
                return false;
            }
            std::this_thread::yield();
            continue;
        }
        if (ms >= limitMs || !clock.Run(stepMs)) {
            return false;
        }
        ms += stepMs;
        idleSince = std::chrono::steady_clock::now();
    }
}

void PumpUntilEnded(SteppedClock& clock, const std::function<bool()>& ended) {
    if (!PumpUntil(clock, ended)) {
        ADD_FAILURE() << "operation did not end";
        clock.Release();
    }
}

} // namespace varex::test
