#include "commands/grundstellung.h"
#include "data/program_events.h"

#include "data/field_rules.h"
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

// The basic position of the fields is that of the records' field tables; the LEDs that go out
// are the fields the tables mark so.
template <typename R> void LedsAus(const R& record) {
    for (int led : LedsOffAtBasic(RecordFields<R>(), &record)) {
        SetValidLed(led, false);
    }
}

void SignaleGrundstellen(Auffrischen& auffrischen) {
    for (int i = 0; i < SignalTab.Length(); ++i) {
        TvarexSignal& s = SignalTab[i];
        ApplyFields(s, TOccasion::Basic, i);
        auffrischen([i] { ArToSignal(i); });
        QueueSignal(0, i);
        LedsAus(s);
    }
}

void BloeckeGrundstellen(Auffrischen& auffrischen) {
    for (int n = 1; n <= MaxBloecke; ++n) {
        if (std::as_const(BlockTab)[n].Index == 0) {
            continue;
        }
        TvarexBlock& b = BlockTab[n];
        ApplyFields(b, TOccasion::Basic, n);
        auffrischen([n] { ArToBlock(n); });
        LedsAus(b);
    }
}

void GleiseGrundstellen(Auffrischen& auffrischen) {
    for (int i = 0; i < GleisTab.Length(); ++i) {
        TvarexGleis& g = GleisTab[i];
        ApplyFields(g, TOccasion::Basic, i);
        auffrischen([i] { ArToGleis(i); });
        LedsAus(g);
    }
}

void WeichenGrundstellen(Auffrischen& auffrischen) {
    for (int n = 1; n <= MaxWeichen; ++n) {
        if (std::as_const(WeichenTab)[n].Index == 0) {
            continue;
        }
        TvarexWeiche& w = WeichenTab[n];
        ApplyFields(w, TOccasion::Basic, n);
        auffrischen([n] { ArToWeiche(n); });
        LedsAus(w);
    }
}

void StrassenGrundstellen() {
    for (int i = 0; i < StrassenTab.Length(); ++i) {
        TvarexStrasse& r = StrassenTab[i];
        ApplyFields(r, TOccasion::Basic, i);
        LedsAus(r);
    }
}

void StreckenGrundstellen(Auffrischen& auffrischen) {
    for (int n = 1; n <= MaxStrecken; ++n) {
        TvarexStrecke& l = StreckenTab[n];
        if (l.Index == 0) {
            continue;
        }
        ApplyFields(l, TOccasion::Basic, n);
        auffrischen([n] { ArToStrecke(n); });
        LedsAus(l);
    }
}

void BahnUGGrundstellen(Auffrischen& auffrischen) {
    for (int i = 0; i < BahnUGTab.Length(); ++i) {
        TvarexBahnUG& u = BahnUGTab[i];
        ApplyFields(u, TOccasion::Basic, i);
        auffrischen([i] { ArToBahnUG(i); });
        LedsAus(u);
    }
}

void TrennGrundstellen(Auffrischen& auffrischen) {
    for (int n = 1; n <= AnzTrenn && n <= MaxTrenn; ++n) {
        TvarexTrenn& t = TrennTab[n];
        ApplyFields(t, TOccasion::Basic, n);
        auffrischen([n, &t] { SetTrennSymbolStatus(n, t.Status); });
        LedsAus(t);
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
    NoteProgramEvent(ProgramEvent::BasicPosition);
}

} // namespace varex
