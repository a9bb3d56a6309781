#include "commands/grundstellung.h"

#include "data/varexallg.h"
#include "engine/command_list.h"
#include "engine/panel_leds.h"
#include "engine/panel_sink.h"
#include "engine/route_labels.h"
#include "platform/layout_lock.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/strecke.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <exception>
#include <utility>

namespace varex {

namespace {

// Runs the refresh of one element's symbols; keeps the first error for the end.
class Auffrischen {
public:
    template <typename F> void operator()(F&& refresh) {
        try {
            refresh();
        } catch (...) {
            if (!first_) {
                first_ = std::current_exception();
            }
        }
    }
    void Melden() const {
        if (first_) {
            std::rethrow_exception(first_);
        }
    }

private:
    std::exception_ptr first_;
};

void SignaleGrundstellen(Auffrischen& auffrischen) {
    for (int i = 0; i < SignalTab.Length(); ++i) {
        TvarexSignal& s = SignalTab[i];
        s.Status = 0;
        s.Wert = 0;
        s.WertV = 0;
        s.FstZiel = -1;
        s.FstStart = -1;
        s.FuM = 0;
        s.FuMb = 0;
        s.Marke = 0;
        auffrischen([i] { ArToSignal(i); });
        QueueSignal(0, i);
        SetValidLed(s.PFuM, false);
    }
}

void BloeckeGrundstellen(Auffrischen& auffrischen) {
    for (int n = 1; n <= MaxBloecke; ++n) {
        if (std::as_const(BlockTab)[n].Index == 0) {
            continue;
        }
        TvarexBlock& b = BlockTab[n];
        b.Stat = 0;
        b.ZugStat = 0;
        b.VsM = 0;
        b.ZFMvo = 0;
        b.ZFMru = 0;
        b.Res125 = 0;
        b.Res126 = 0;
        b.FstStart = -1;
        b.FstZiel = -1;
        b.RiSig = 0;
        b.HBzug = 0;
        if (b.ZugVor > 0) {
            b.ZugVor = 0;
            b.ZugRi = 0;
        }
        auffrischen([n] { ArToBlock(n); });
        SetValidLed(b.FLed, false);
    }
}

void GleiseGrundstellen(Auffrischen& auffrischen) {
    for (int i = 0; i < GleisTab.Length(); ++i) {
        TvarexGleis& g = GleisTab[i];
        g.Status = 0;
        g.VsM = 0;
        auffrischen([i] { ArToGleis(i); });
    }
}

void WeichenGrundstellen(Auffrischen& auffrischen) {
    for (int n = 1; n <= MaxWeichen; ++n) {
        if (std::as_const(WeichenTab)[n].Index == 0) {
            continue;
        }
        TvarexWeiche& w = WeichenTab[n];
        w.Stat = 0;
        w.VrMa = 0;
        w.ShMa = 0;
        w.Liegt = 0;
        w.bShM = 0;
        w.Fst = -1;
        auffrischen([n] { ArToWeiche(n); });
        for (int led : {w.fLedR, w.fLedL, w.bLedR, w.bLedL, w.bgLedR, w.bgLedL, w.fgLedR, w.fgLedL,
                        w.WSpM, w.WVrM}) {
            SetValidLed(led, false);
        }
    }
}

void StrassenGrundstellen() {
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        TvarexStrasse& r = StrassenTab[i];
        r.Aktiv = 0;
        for (TvarexFstElement& e : r.Elemente) {
            e.Bes = 0;
        }
        r.Zug = 0;
    }
}

void StreckenGrundstellen(Auffrischen& auffrischen) {
    for (int n = 1; n <= MaxStrecken; ++n) {
        TvarexStrecke& l = StreckenTab[n];
        if (l.Index == 0) {
            continue;
        }
        l.VoRu = 0;
        auffrischen([n] { ArToStrecke(n); });
        for (int led : {l.Led1, l.Led2, l.LSpM}) {
            SetValidLed(led, false);
        }
    }
}

void BahnUGGrundstellen(Auffrischen& auffrischen) {
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        TvarexBahnUG& u = BahnUGTab[i];
        u.Status = 0;
        u.Sicher = 0;
        auffrischen([i] { ArToBahnUG(i); });
    }
}

void TrennGrundstellen(Auffrischen& auffrischen) {
    for (int n = 1; n <= AnzTrenn && n <= MaxTrenn; ++n) {
        TvarexTrenn& t = TrennTab[n];
        t.Status = t.Typ != 0 ? 2 : 1;
        auffrischen([n, &t] { SetTrennSymbolStatus(n, t.Status); });
    }
}

void FahrpultLeeren() {
    for (PanelControl label : {PanelControl::ZugF1, PanelControl::ZugF2, PanelControl::ZugF3}) {
        SetCabLabel(label, "");
    }
    for (int i = 0; i <= 6; ++i) {
        SetCabLabel(FstFolgeLabel(i), "");
    }
}

} // namespace

void FormsignaleHalt() {
    LayoutGuard guard(LayoutLock());
    for (int i = 0; i < SignalTab.Length(); ++i) {
        const TvarexSignal& s = std::as_const(SignalTab)[i];
        if (s.FHp0 > 0) {
            QueueSignal(0, i);
        }
        if (s.FVr0 > 0) {
            QueueSignal(5, i);
        }
        if (s.FSh0 > 0) {
            QueueSignal(8, i);
        }
    }
}

void Grundstellen() {
    LayoutGuard guard(LayoutLock());
    Auffrischen auffrischen;
    SignaleGrundstellen(auffrischen);
    BloeckeGrundstellen(auffrischen);
    GleiseGrundstellen(auffrischen);
    WeichenGrundstellen(auffrischen);
    StrassenGrundstellen();
    StreckenGrundstellen(auffrischen);
    BahnUGGrundstellen(auffrischen);
    TrennGrundstellen(auffrischen);
    FahrpultLeeren();
    auffrischen.Melden();
}

} // namespace varex
