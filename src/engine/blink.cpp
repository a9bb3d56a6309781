/*
 * Advances the panel's blinking elements by one phase per call, with the layout lock held across
 * all three passes. Each pass walks its table and skips records whose blink flag is 0. It changes
 * the record first and then copies the new value from there into the symbols and the LED, so that
 * order has to stay. No phase is kept here, as the records hold it between calls.
 */
#include "engine/blink.h"

#include "data/bahnug_tab.h"
#include "data/signal_tab.h"
#include "engine/panel_leds.h"
#include "platform/layout_lock.h"
#include "symbols/bahnug.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <cstdint>
#include <utility>

namespace varex {

namespace {

// Gives null for an index outside the symbol array as well as for an empty entry, so callers need
// only the one test.
template <typename Array> auto* SymbolAt(const Array& symbols, int i) {
    return symbols.InRange(i) ? symbols[i] : nullptr;
}

// The protection state of crossing c into both its symbols, which are repainted.
void ShowSicher(int c) {
    const int sicher = std::as_const(BahnUGTab)[c].Sicher;
    if (TBahnUG* detail = SymbolAt(SymBahnUG, c)) {
        detail->Sicher = sicher;
        detail->Refresh();
    }
    if (TBahnUGB* overview = SymbolAt(SymBahnUGB, c)) {
        overview->Sicher = sicher;
        overview->Refresh();
    }
}

void BlinkSignals() {
    for (int i = 0; i < SignalTab.Length(); ++i) {
        const TvarexSignal& s = std::as_const(SignalTab)[i];
        if (s.FuMb == 0) {
            continue;
        }
        // s refers to this same record, so the lines below already see the new phase: FuM 0
        // becomes 1 here, and the LED goes on.
        SignalTab[i].FuM = s.FuM != 0 ? 0 : 1;
        if (TSignal* symbol = SymbolAt(SymSignale, i)) {
            symbol->Blinkphase = s.FuM;
            symbol->Refresh();
        }
        SetValidLed(s.PFuM, s.FuM != 0);
    }
}

void BlinkWarnings() {
    for (int c = 0; c < BahnUGTab.Length(); ++c) {
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[c];
        if (u.VorsBlk == 0) {
            continue;
        }
        const int m = u.Master;
        const bool group = m >= 0 && m < BahnUGTab.Length();
        switch (u.Sicher) {
        case 1:
            BahnUGTab[c].Sicher = 2;
            SetValidLed(u.LedVors, true);
            break;
        case 2:
            BahnUGTab[c].Sicher = 1;
            SetValidLed(u.LedVors, false);
            break;
        case 5:
            // The crossing's own Sicher stays as it is unless it is its own Master: with Master 2,
            // crossing 4 at 5 sets record 2 to 6 and remains 5 itself.
            if (group) {
                BahnUGTab[m].Sicher = 6;
            }
            break;
        case 6:
            if (group) {
                BahnUGTab[m].Sicher = 5;
            }
            break;
        default:
            break;
        }
        if (group) {
            ShowSicher(m);
        }
        ShowSicher(c);
    }
}

void BlinkPermanentClosing() {
    for (int c = 0; c < BahnUGTab.Length(); ++c) {
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[c];
        if (u.DauerBlk == 0) {
            continue;
        }
        BahnUGTab[c].Dauer = u.Dauer != 0 ? 0 : 1;
        if (TBahnUG* detail = SymbolAt(SymBahnUG, c)) {
            detail->Dauer = u.Dauer;
            detail->Refresh();
        }
        if (TBahnUGB* overview = SymbolAt(SymBahnUGB, c)) {
            overview->Dauer = u.Dauer;
            overview->Refresh();
        }
        SetValidLed(u.LedUDE, u.Dauer != 0);
    }
}

} // namespace

void BlinkStep() {
    LayoutGuard guard(LayoutLock());
    BlinkSignals();
    BlinkWarnings();
    BlinkPermanentClosing();
}

} // namespace varex
