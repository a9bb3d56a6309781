#include "commands/timer_ek.h"

#include "commands/words_route_data.h"
#include "data/sonst_tab.h"
#include "data/varexhard.h"
#include "platform/clock.h"
#include "platform/layout_lock.h"

#include <utility>

namespace varex {

namespace {

// The kind of an uncoupler among the other elements.
constexpr int kTypEntkuppler = 6;

struct TTimerEK {
    int Uncoupler = -1; // -1: idle (uncoupler 0 is an element like any other)
    std::int64_t StartMs = 0;
    std::int64_t IntervalMs = 0;
};
TTimerEK timerEK;

} // namespace

bool TimerEKBusy() {
    return timerEK.Uncoupler >= 0;
}

int TimerEKUncoupler() {
    return timerEK.Uncoupler;
}

void TimerEKStart(int e, int ms) {
    timerEK.Uncoupler = e;
    timerEK.StartMs = GetClock().TimeOfDayMs();
    timerEK.IntervalMs = ms;
}

std::int64_t TimerEKTimer() {
    LayoutGuard guard(LayoutLock());
    if (!TimerEKBusy()) {
        return 0;
    }
    const std::int64_t elapsed = ElapsedMs(timerEK.StartMs, GetClock().TimeOfDayMs());
    if (elapsed < timerEK.IntervalMs) {
        return timerEK.IntervalMs - elapsed;
    }
    const int e = timerEK.Uncoupler;
    timerEK = TTimerEK{};
    // A layout closed or loaded meanwhile: only an uncoupler is switched off.
    if (!SonstTab.InRange(e) || std::as_const(SonstTab)[e].Typ != kTypEntkuppler ||
        !LedGueltig(std::as_const(SonstTab)[e].LenB)) {
        return 0;
    }
    TvarexSonst& r = SonstTab[e];
    r.Len = 0;
    Zeige(TLayoutTable::Sonstige, e);
    SetLed(r.LenB, 0);
    return 0;
}

void TimerEKReset() {
    timerEK = TTimerEK{};
}

} // namespace varex
