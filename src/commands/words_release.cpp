#include "commands/words_release.h"

#include "commands/words_route_data.h"
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace varex {

namespace {

// The two words: "FAE," for routes that are not train routes, "FHAE," for train routes.
struct TFaeWort {
    std::string_view Wort;
    bool Zugstrasse;
};
constexpr TFaeWort kFAE{"FAE", false};
constexpr TFaeWort kFHAE{"FHAE", true};

// Progress value: every element passed, the final release is due.
constexpr std::int16_t kSchluss = 21;

// Whether the word serves a route of this class.
bool PasstZu(const TFaeWort& wort, int rs) {
    return wort.Zugstrasse ? rs <= 0 : rs != 0;
}

// The block state a designated block must have: reserved by a train route (2) or by a
// shunting route (4).
int Vorbelegung(const TFaeWort& wort) {
    return wort.Zugstrasse ? 2 : 4;
}

// The designation after the word and its comma; none when the area is no number 10 to 99.
std::optional<TElementZiel> ZielAus(const std::string& text, const TFaeWort& wort) {
    return ElementZielAus(text, wort.Wort);
}

// Block 1..455 by area and track name; 0 when none.
int BlockNamens(const TElementZiel& z) {
    return varex::BlockNamens(z, ErsterPaternosterBlock - 1);
}

std::int16_t NichtUnterNull(int wert) {
    return ToInt16(std::max(wert, 0));
}

// The stop commands of a released signal: "Hp0", the semaphore's "Vr0" and "Sh0" where it has
// those coils, and "Vr0" of its linked distant signal when that has both coils.
void HaltBefehle(int s) {
    const TvarexSignal& sig = std::as_const(SignalTab)[s];
    QueueSignal(0, s);
    if (sig.FVr0 > 0) {
        QueueSignal(5, s);
    }
    if (sig.FSh0 > 0) {
        QueueSignal(8, s);
    }
    if (sig.VLink >= 0) {
        const TvarexSignal& vor = std::as_const(SignalTab)[sig.VLink];
        if (vor.FVr0 > 0 && vor.FSh0 > 0) {
            QueueSignal(5, sig.VLink);
        }
    }
}

// Lowers the counts of flank-protection setting k once in this release.
void FlankeSenken(const TvarexStrasse& route, int k) {
    const std::uint32_t bit = std::uint32_t{1} << k;
    if ((FaeFlanken & bit) != 0) {
        return;
    }
    const TTurnoutEntry entry = FstWeichenEintrag(route, k);
    if (!entry.Flank() || entry.Nummer <= 0) {
        return;
    }
    TvarexWeiche& u = WeichenTab[entry.Nummer];
    u.ShMa = NichtUnterNull(u.ShMa - 1);
    u.VrMa = NichtUnterNull(u.VrMa - 1);
    if (u.VrMa == 0) {
        SetLed(u.WVrM, 0);
    }
    Zeige(TLayoutTable::Weichen, entry.Nummer);
    FaeFlanken |= bit;
}

// A block of the route given back: its marks and route fields cleared. A visible block is
// refreshed with its signals; the signal in the route's direction drops to stop.
void BlockFreigeben(int n, const TvarexStrasse& route, bool sichtbar) {
    TvarexBlock& b = BlockTab[n];
    b.Stat = 0;
    if (b.FLed > 0) {
        SetLed(b.FLed, 0);
    }
    b.VsM = 0;
    b.ZFMvo = 0;
    b.ZFMru = 0;
    b.FstStart = -1;
    b.FstZiel = -1;
    if (!sichtbar) {
        return;
    }
    Zeige(TLayoutTable::Bloecke, n);
    for (const int s : {b.SigV, b.SigR}) {
        if (s >= 0) {
            SignalTab[s].Status = 0;
            Zeige(TLayoutTable::Signale, s);
        }
    }
    const int s = RichtungsSignal(n, route.VR);
    if (s >= 0) {
        TvarexSignal& sig = SignalTab[s];
        sig.Wert = 0;
        sig.FuM = 0;
        sig.FuMb = 0;
        sig.FstStart = -1;
        HaltBefehle(s);
        Zeige(TLayoutTable::Signale, s);
    }
}

void GleisFreigeben(int g) {
    TvarexGleis& gleis = GleisTab[g];
    gleis.Status = 0;
    gleis.VsM = 0;
    Zeige(TLayoutTable::Gleise, g);
}

// The start step: the start block and the start signal given back; "FAE," also drops the
// signal to stop.
void Startschritt(int R, const TvarexStrasse& route, const TFaeWort& wort) {
    TvarexBlock& v = BlockTab[route.Von];
    v.Stat = ToInt16(v.Stat & 1);
    SetLed(v.FLed, 0);
    SetLed(v.BLed, 0);
    v.VsM = 0;
    v.RiSig = 0;
    if (v.FstStart == R) {
        v.FstStart = -1;
    }
    Zeige(TLayoutTable::Bloecke, route.Von);
    const int s = RichtungsSignal(route.Von, route.VR);
    if (s >= 0) {
        TvarexSignal& sig = SignalTab[s];
        sig.Status = 0;
        sig.Wert = 0;
        sig.FuM = 0;
        sig.FuMb = 0;
        sig.FstStart = -1;
        SetLed(sig.PFuM, 0);
        if (!wort.Zugstrasse) {
            HaltBefehle(s);
        }
        Zeige(TLayoutTable::Signale, s);
    }
}

// "W": turnout t of the route given back, with the flank-protection settings that follow a
// setting with a trailing digit. False when no setting names t or the route does not hold it.
bool WeicheFreigeben(int R, const TvarexStrasse& route, int t) {
    const int anzahl = FstWeichenAnzahl(route);
    for (int k = 0; k < anzahl; ++k) {
        const TTurnoutEntry entry = FstWeichenEintrag(route, k);
        if (entry.Nummer != t) {
            continue;
        }
        if (std::as_const(WeichenTab)[t].Fst != R) {
            return false;
        }
        TvarexWeiche& w = WeichenTab[t];
        w.Stat = 0;
        w.Fst = -1;
        w.VrMa = NichtUnterNull(w.VrMa - 1);
        if (w.VrMa < 1) {
            SetLed(w.WVrM, 0);
        }
        for (const int led : {w.fLedS, w.fLedR, w.fLedL, w.fgLedR, w.fgLedL}) {
            SetLed(led, 0);
        }
        if (entry.Marked) {
            w.bShM = 0;
            const int folgende = route.Weiche[k].view().back() - '0';
            for (int j = k + 1; j <= k + folgende && j < anzahl; ++j) {
                FlankeSenken(route, j);
            }
        }
        Zeige(TLayoutTable::Weichen, t);
        return true;
    }
    return false;
}

// "B": walks the route's elements from the next one. Tracks and blocks without a symbol are
// released on the way; the designated block is released and ends the walk; a visible block in
// between, a crossing or another element ends it without more. The end of the element list
// makes the final release due.
void BlockSchritt(const TvarexStrasse& route, int b, TBefehl& befehl) {
    const int anzahl = FstElementAnzahl(route);
    for (int i = FaeElement;; ++i) {
        if (i >= anzahl) {
            FaeElement = kSchluss;
            return;
        }
        const TvarexFstElement& e = route.Elemente[i];
        const FstElementKind kind = KindOf(e);
        if (IsBlockKind(kind)) {
            if (e.Num == b) {
                BlockFreigeben(b, route, true);
                FaeElement = ToInt16(i + 1);
                befehl.CmdOk = true;
                return;
            }
            const TvarexBlock& block = std::as_const(BlockTab)[e.Num];
            if (block.Lupe != 0 && block.Len != 0) {
                return;
            }
            BlockFreigeben(e.Num, route, false);
        } else if (kind == FstElementKind::Gleis) {
            GleisFreigeben(e.Num);
        } else {
            return;
        }
        FaeElement = ToInt16(i + 1);
    }
}

// The final release: refused, changing nothing, while a turnout is still held by the route or
// an element block or crossing is still marked; else the flank protection not yet lowered, the
// tracks, the target block and signal, the line and the route's LEDs are given back and the
// route is no longer set.
bool Schlussaufloesung(int R, TvarexStrasse& route) {
    const int weichen = FstWeichenAnzahl(route);
    for (int k = 0; k < weichen; ++k) {
        const TTurnoutEntry entry = FstWeichenEintrag(route, k);
        if (entry.Nummer > 0 && std::as_const(WeichenTab)[entry.Nummer].Fst == R) {
            return false;
        }
    }
    const int elemente = FstElementAnzahl(route);
    for (int k = 0; k < elemente; ++k) {
        const TvarexFstElement& e = route.Elemente[k];
        const FstElementKind kind = KindOf(e);
        if (IsBlockKind(kind) && std::as_const(BlockTab)[e.Num].Stat > 0) {
            return false;
        }
        if (kind == FstElementKind::BahnUG && std::as_const(BahnUGTab)[e.Num].Status > 0) {
            return false;
        }
    }

    for (int k = 0; k < weichen; ++k) {
        FlankeSenken(route, k);
    }
    for (int k = 0; k < elemente; ++k) {
        const TvarexFstElement& e = route.Elemente[k];
        if (KindOf(e) == FstElementKind::Gleis) {
            GleisFreigeben(e.Num);
        }
    }
    TvarexBlock& n = BlockTab[route.Nach];
    for (const int s : {n.SigV, n.SigR}) {
        if (s >= 0) {
            SignalTab[s].Status = 0;
            Zeige(TLayoutTable::Signale, s);
        }
    }
    n.Stat = ToInt16(n.Stat & 1);
    SetLed(n.FLed, 0);
    SetLed(n.BLed, 0);
    n.VsM = 0;
    n.ZFMvo = 0;
    n.ZFMru = 0;
    n.RiSig = 0;
    if (n.FstZiel == R) {
        n.FstZiel = -1;
    }
    Zeige(TLayoutTable::Bloecke, route.Nach);
    if (route.ZielS >= 0) {
        SignalTab[route.ZielS].FstZiel = -1;
        Zeige(TLayoutTable::Signale, route.ZielS);
    }
    if (route.Strecke > 0) {
        StreckenTab[route.Strecke].VoRu = 0;
        Zeige(TLayoutTable::Strecken, route.Strecke);
    }
    for (const std::int16_t led : route.Led) {
        if (led == 0) {
            break;
        }
        SetLed(led, 0);
    }
    route.Aktiv = 0;
    FaeZuruecksetzen();
    return true;
}

void Pruefe(TBefehl& befehl, const TFaeWort& wort) {
    const std::optional<TElementZiel> z = ZielAus(befehl.Text, wort);
    if (!z) {
        return;
    }
    if (FaeStrasse < 0) {
        // The route is chosen by its start block: free, marked by a route, whose signal on the
        // marked side starts a route of the word's class.
        if (z->Art != 'B') {
            return;
        }
        const int n = BlockNamens(*z);
        if (n == 0) {
            return;
        }
        const TvarexBlock& b = std::as_const(BlockTab)[n];
        if ((b.Stat & 1) != 0 || b.RiSig == 0) {
            return;
        }
        const int s = b.RiSig == 1 ? b.SigV : b.SigR;
        if (s < 0 || !SignalTab.InRange(s)) {
            return;
        }
        const int r = std::as_const(SignalTab)[s].FstStart;
        if (r < 0 || !StrassenTab.InRange(r) || !PasstZu(wort, std::as_const(StrassenTab)[r].RS)) {
            return;
        }
        FaeStrasse = ToInt16(r);
        FaeElement = -1;
        FaeFlanken = 0;
        befehl.CheckOk = true;
        return;
    }
    if (!StrassenTab.InRange(FaeStrasse)) {
        return;
    }
    const int rs = std::as_const(StrassenTab)[FaeStrasse].RS;
    switch (z->Art) {
    case 'B': {
        const int n = BlockNamens(*z);
        if (n == 0 || std::as_const(BlockTab)[n].Stat != Vorbelegung(wort)) {
            return;
        }
        break;
    }
    case 'W':
        if (WeicheNamens(*z) == 0 || !PasstZu(wort, rs)) {
            return;
        }
        break;
    case 'G':
        if (GleisNamens(*z) < 0 || !PasstZu(wort, rs)) {
            return;
        }
        break;
    default:
        break;
    }
    befehl.CheckOk = true;
}

void Fuehre(TBefehl& befehl, const TFaeWort& wort) {
    {
        // Only the check's choice of the route matters here, not its verdict.
        TBefehl pruefung{befehl.Text};
        Pruefe(pruefung, wort);
    }
    const int R = FaeStrasse;
    if (R < 0 || !StrassenTab.InRange(R)) {
        return;
    }
    TvarexStrasse& route = StrassenTab[R];
    // Every number the steps use, before the first change.
    if (!FstDatenGueltig(route)) {
        return;
    }
    if (FaeElement < 0) {
        Startschritt(R, route, wort);
        FaeElement = 0;
        befehl.CmdOk = true;
        return;
    }
    const std::optional<TElementZiel> z = ZielAus(befehl.Text, wort);
    if (!z) {
        return;
    }
    switch (z->Art) {
    case 'W': {
        const int t = WeicheNamens(*z);
        if (t > 0 && WeicheFreigeben(R, route, t)) {
            befehl.CmdOk = true;
        }
        return;
    }
    case 'B': {
        const int b = BlockNamens(*z);
        if (b == 0) {
            return;
        }
        BlockSchritt(route, b, befehl);
        break;
    }
    case 'G': {
        // Only the route's next element: a track elsewhere is not this route's to release.
        const int g = GleisNamens(*z);
        if (g < 0 || FaeElement >= FstElementAnzahl(route)) {
            return;
        }
        const TvarexFstElement& e = route.Elemente[FaeElement];
        if (KindOf(e) != FstElementKind::Gleis || e.Num != g) {
            return;
        }
        GleisFreigeben(g);
        FaeElement = ToInt16(FaeElement + 1);
        befehl.CmdOk = true;
        break;
    }
    default:
        break;
    }
    if (z->Art == 'B' && FaeElement == kSchluss) {
        if (Schlussaufloesung(R, route)) {
            befehl.CmdOk = true;
        }
    } else if (FaeElement >= 0 && FaeElement < FstElementAnzahl(route) &&
               KindOf(route.Elemente[FaeElement]) == FstElementKind::BahnUG) {
        // Crossings are stepped over without a command of their own.
        FaeElement = ToInt16(FaeElement + 1);
    }
}

} // namespace

void FaeZuruecksetzen() {
    FaeStrasse = -1;
    FaeElement = -1;
    FaeFlanken = 0;
}

void PruefeFAE(TBefehl& befehl) {
    Pruefe(befehl, kFAE);
}

void BefehlFAE(TBefehl& befehl) {
    Fuehre(befehl, kFAE);
}

void PruefeFHAE(TBefehl& befehl) {
    Pruefe(befehl, kFHAE);
}

void BefehlFHAE(TBefehl& befehl) {
    Fuehre(befehl, kFHAE);
}

} // namespace varex
