/*
 * Sets LED images under the layout lock and has the chains cleared or written after the lock is
 * released, so the output does not hold the lock. LedsRefresh lights the signal, lock and switch
 * LEDs but does not darken one whose condition is false, so it shows the true state only on images
 * that LedsAus has set dark before. The on/off pair of the desk and the direction pairs also get
 * their opposite LED switched off.
 */
#include "engine/panel_leds.h"

#include "data/layout_tables.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/strecken_tab.h"
#include "data/varexhard.h"
#include "engine/engine_state.h"
#include "platform/layout_lock.h"

#include <utility>

namespace varex {

void SetValidLed(int nummer, bool ein) {
    if (IsValidLed(nummer)) {
        SetLed(nummer, ein ? 1 : 0);
    }
}

void LedsAus(TvarexHard& hard) {
    {
        LayoutGuard guard(LayoutLock());
        // Entry 0 of each image is left alone, as LEDs count from 1.
        for (int k = 1; k <= 800; ++k) {
            hard.Led1Dat[k] = 0;
            hard.Led2Dat[k] = 0;
            hard.Led3Dat[k] = 0;
        }
    }
    hard.ClearLeds();
}

void LedsRefresh(TvarexHard& hard) {
    {
        LayoutGuard guard(LayoutLock());
        auto led = [&hard](int nummer, bool ein) {
            if (IsValidLed(nummer)) {
                hard.SetLed(nummer, ein ? 1 : 0);
            }
        };
        for (int i = 0; i < SignalTab.Length(); ++i) {
            const TvarexSignal& s = std::as_const(SignalTab)[i];
            if (s.Typ >= 6) {
                continue;
            }
            for (int nummer : {s.LHp0, s.PHp0, s.LSh0, s.PSh0, s.LVrLO, s.LVrLU, s.PVr0}) {
                led(nummer, true);
            }
            if (s.SpM != 0) {
                led(s.PsSpM, true);
            }
            if (s.Auto == 2) {
                led(s.PAuto, true);
            }
        }
        led(Stellpult.LGHalt, true);
        led(Stellpult.L[1], true);
        if (STEin != 0) {
            led(Stellpult.Aus, false);
            led(Stellpult.Ein, true);
        } else {
            led(Stellpult.Ein, false);
            led(Stellpult.Aus, true);
        }
        // The switches in use, as the key stage keeps them.
        for (int n = 0; n <= MaxSchalter; ++n) {
            const TvarexSchalter& schalter = SchalterTab[n];
            if (schalter.InUse != 0 && schalter.bEin != 0) {
                led(schalter.Led, true);
            }
        }
        for (int n = 1; n <= MaxStrecken; ++n) {
            const TvarexStrecke& strecke = StreckenTab[n];
            // A line without a symbol ends the pass, so higher-numbered lines keep the LED state
            // they had.
            if (!HasSymbol(TLayoutTable::Strecken, n)) {
                break;
            }
            // With VoRu 1, Led1 goes dark and Led2 is lit; any other value does the reverse.
            if (strecke.VoRu == 1) {
                led(strecke.Led1, false);
                led(strecke.Led2, true);
            } else {
                led(strecke.Led2, false);
                led(strecke.Led1, true);
            }
        }
    }
    hard.WriteLeds();
}

} // namespace varex
