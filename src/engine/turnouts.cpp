/*
 * Throws one turnout: it chooses the coil pulse, then brings the symbols, the LEDs and the table
 * record into line. Both coil entry points run the same routine and differ only in the coil
 * number. Links is read here but not written, so the caller has to set it before the call.
 */
#include "engine/turnouts.h"

#include "data/config.h"
#include "data/layout_tables.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/thread_state.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <utility>

namespace varex {

namespace {

void Announce(const std::string& text) {
    if (EditorVisible.load()) {
        GetPanelSink().SetStatusPanel(0, text);
    }
}

void PulseStarted(TThreadState& thread) {
    thread.PulseStart = ReadTimeStamp();
    thread.PulseOn = 1;
}

void SwitchTurnout(TThreadState& thread, int n, int coil, std::string_view letter, bool lock) {
    TvarexWeiche& w = WeichenTab[n];
    TvarexHard& hard = thread.Hard;
    thread.PulseIsSignal = 0;
    // Eight turnouts share one entry: 1 to 8 give index 1, 9 gives 2.
    ImpulsAktuell = KartenImpulse[(n + 7) / 8].load();

    if (w.Typ >= 10 && w.Typ <= 13) {
        // A coupled pair: one coil drive throws both halves.
        const bool drives = w.Typ == 10 || w.Typ == 12;
        const int a = drives ? n : w.BlockD;
        const int b = drives ? w.MelderD : n;
        // With one half missing the call ends here: LEDs, symbols, Liegt and the lock count stay
        // as they were.
        if (a == 0 || b == 0) {
            return;
        }
        const TvarexWeiche& driving = std::as_const(WeichenTab)[a];
        const TvarexWeiche& partner = std::as_const(WeichenTab)[b];
        if (a <= hard.WeichenAnzahl.load()) {
            // The pair's coil follows from comparing both halves, not from the coil argument:
            // equal Links gives 1, different gives 2.
            hard.StartTurnoutPulse(a, driving.Links == partner.Links ? 1 : 2);
        }
        PulseStarted(thread);
        Announce("DKW " + IntToStr(n) + " geschaltet");
    } else if (n > hard.WeichenAnzahl.load()) {
        // No such turnout on the cards: nothing to pulse.
        thread.PulseOn = 0;
    } else if (w.Liegt == 0 || hard.WeichenLage[n] != coil) {
        // While Liegt is 0 the pulse goes out even if WeichenLage already equals the coil.
        hard.StartTurnoutPulse(n, coil);
        PulseStarted(thread);
        Announce("Weiche " + IntToStr(n) +
                 (w.Links == 1 ? " links geschaltet" : " rechts geschaltet"));
    } else {
        // It lies, and its coil was the last one pulsed.
        thread.PulseOn = 0;
    }

    TWeiche* detail = nullptr;
    TWeicheB* overview = nullptr;
    // A turnout without a symbol place leaves both pointers null; they are set together, so
    // testing detail covers overview too.
    if (const int k = SymbolPlace(TLayoutTable::Weichen, n); k >= 0) {
        detail = &SymWeichen.At(k);
        overview = &SymWeichenB.At(k);
        detail->Links = w.Links;
        overview->Links = w.Links;
    }
    // The position's LEDs on, the other position's off; held by a route, also the route LED and
    // the track LEDs of the position.
    const auto showPosition = [&w](int led, int otherLed, int trackLed, int otherTrackLed) {
        SetLed(led, 1);
        SetLed(otherLed, 0);
        if (w.Fst >= 0) {
            SetLed(w.fLedS, 1);
            SetLed(trackLed, 1);
            SetLed(otherTrackLed, 0);
        }
    };
    // The match is exact: a lower-case or empty letter changes no LEDs, but Liegt and the lock are
    // still handled below.
    if (letter == "R") {
        showPosition(w.fLedR, w.fLedL, w.fgLedR, w.fgLedL);
    } else if (letter == "L") {
        showPosition(w.fLedL, w.fLedR, w.fgLedL, w.fgLedR);
    }
    if (detail != nullptr) {
        detail->Liegt = 1;
    }
    w.Liegt = 1;
    if (lock) {
        TurnoutSwitched(n);
    }
    // Refresh comes after TurnoutSwitched, which may have set Verriegelt on the same symbol.
    if (detail != nullptr) {
        detail->Refresh();
        overview->Refresh();
    }
}

} // namespace

void SwitchTurnoutCoil1(TThreadState& thread, int Weiche, std::string_view Letter, bool Lock) {
    SwitchTurnout(thread, Weiche, 1, Letter, Lock);
}

void SwitchTurnoutCoil2(TThreadState& thread, int Weiche, std::string_view Letter, bool Lock) {
    SwitchTurnout(thread, Weiche, 2, Letter, Lock);
}

// Each call adds one to VrMa, so two lockings take it from 0 to 2, while the LED and the symbol's
// Verriegelt are simply set to 1.
void TurnoutSwitched(int Weiche) {
    TvarexWeiche& w = WeichenTab[Weiche];
    SetLed(w.WVrM, 1);
    w.VrMa = ToInt16(w.VrMa + 1);
    if (const int k = SymbolPlace(TLayoutTable::Weichen, Weiche); k >= 0) {
        SymWeichen.At(k).Verriegelt = 1;
    }
}

} // namespace varex
