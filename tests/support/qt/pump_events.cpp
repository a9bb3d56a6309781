#include "support/qt/pump_events.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace varex::test {

bool PumpUntil(SteppedClock& clock, const std::function<bool()>& cond, std::int64_t limitMs,
               std::int64_t stepMs) {
    return RunUntil(clock, cond, limitMs, stepMs, [] { QCoreApplication::processEvents(); });
}

void PumpUntilEnded(SteppedClock& clock, const std::function<bool()>& ended) {
    if (!PumpUntil(clock, ended)) {
        ADD_FAILURE() << "operation did not end";
        clock.Release();
    }
}

} // namespace varex::test
