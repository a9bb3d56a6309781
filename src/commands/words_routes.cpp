#include "commands/words_routes.h"

#include "commands/words_release.h"
#include "commands/words_route_data.h"
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/gleis_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "engine/route_check.h"
#include "platform/convert.h"
#include "platform/win1252.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <optional>
#include <string>
#include <utility>

namespace varex {

namespace {

// A route named by a command text, with the place of its separator.
struct TFstName {
    int Strasse = -1;
    // The text as Windows-1252 characters, so that positions count characters.
    std::string Zeichen;
    // Position of the separator (1-based).
    int Trenner = 0;
    // A "." route (shunting); else a "-" route.
    bool Punkt = false;
};

// The separator and the route whose name is the whole text: the first "-" from position 4 on
// makes a "-" route; before that, the first "." from position 4 on makes a "." route.
std::optional<TFstName> FstNachName(const std::string& text) {
    TFstName name;
    name.Zeichen = Utf8ToWin1252(text);
    name.Trenner = Pos("-", name.Zeichen);
    if (name.Trenner < 4) {
        name.Trenner = Pos(".", name.Zeichen);
        name.Punkt = true;
    }
    if (name.Trenner < 4) {
        return std::nullopt;
    }
    name.Strasse = NameGrid(EditorGrid::xStrasse).IndexOf(text);
    if (name.Strasse < 0 || !StrassenTab.InRange(name.Strasse)) {
        return std::nullopt;
    }
    return name;
}

// Clears the route-entry marks of both symbols of signal s and repaints them.
void MarkenLoeschen(int s) {
    if (TSignal* d = SymSignale.InRange(s) ? SymSignale[s] : nullptr) {
        d->Markiert = 0;
        d->Refresh();
    }
    if (TSignalB* o = SymSignaleB.InRange(s) ? SymSignaleB[s] : nullptr) {
        o->Markiert = 0;
        o->Refresh();
    }
}

bool SignalGesperrt(int s) {
    return s >= 0 && std::as_const(SignalTab)[s].SpM != 0;
}

// The tests of a route before it is requested; true when none refuses it.
bool FstStellbar(const TvarexStrasse& route, bool punkt) {
    const int vr = route.VR;
    // Start signal locked.
    if (SignalGesperrt(RichtungsSignal(route.Von, vr))) {
        return false;
    }
    // Turnouts to be thrown while a route holds them or the operator locked them; for a "."
    // route, occupied turnouts of the path ("L", "R"; lower-case flank settings are exempt),
    // unless it is a middle turnout.
    const int weichen = FstWeichenAnzahl(route);
    for (int k = 0; k < weichen; ++k) {
        const TTurnoutEntry entry = FstWeichenEintrag(route, k);
        if (entry.Nummer <= 0) {
            continue;
        }
        const TvarexWeiche& w = std::as_const(WeichenTab)[entry.Nummer];
        const bool umstellen = (entry.Left() ? 1 : 0) != w.Links;
        if (umstellen && (w.VrMa > 0 || w.bSpM != 0)) {
            return false;
        }
        if (punkt && entry.OnPath() && (w.Stat & 1) != 0 && w.Mittel == 0) {
            return false;
        }
    }
    const TvarexBlock& nach = std::as_const(BlockTab)[route.Nach];
    if (punkt && (nach.Stat & 1) != 0) {
        return false;
    }
    if (nach.ZFMvo != 0 || nach.ZFMru != 0) {
        return false;
    }
    // The single-track line taken the other way.
    if (route.Strecke > 0) {
        const int voRu = StreckenTab[route.Strecke].VoRu;
        if ((voRu == 2 && (vr & 2) != 0) || (voRu == 3 && (vr & 1) != 0)) {
            return false;
        }
    }
    if (!punkt) {
        return true;
    }
    // A "." route: its elements free, the signals of its blocks not locked.
    return RouteElementsFree(route, vr);
}

// The release words' designation: a signal; the set route ending at it.
struct TFreigabe {
    int Signal = -1;
    int Strasse = -1;
};

// "FA," and "FHA,"/"BHA,": the designated signal and the route ending at it, when FstFrei in
// the given mode allows its release.
std::optional<TFreigabe> Freigabe(const TBefehl& befehl, std::string_view wort, int modus) {
    TFreigabe f;
    f.Signal = SignalNamens(Bezeichnung(befehl.Text, wort));
    if (f.Signal < 0) {
        return std::nullopt;
    }
    f.Strasse = std::as_const(SignalTab)[f.Signal].FstZiel;
    if (f.Strasse < 0 || !FstFrei(modus, f.Strasse)) {
        return std::nullopt;
    }
    return f;
}

// "FHA," and "BHA," are read alike: a word of three characters.
constexpr std::string_view kHilfsFreigabe = "FHA";

} // namespace

bool FstFrei(int Modus, int Strasse) {
    if (!StrassenTab.InRange(Strasse)) {
        return false;
    }
    const TvarexStrasse& route = std::as_const(StrassenTab)[Strasse];
    if (!TBlockTab::InRange(route.Nach)) {
        return false;
    }
    if (route.RS == 0 && (route.Nach < ErsterPaternosterBlock || route.Nach == MaxBloecke) &&
        (std::as_const(BlockTab)[route.Nach].Stat & 1) != 0) {
        return false;
    }
    const int elemente = FstElementAnzahl(route);
    for (int k = 0; k < elemente; ++k) {
        const TvarexFstElement& e = route.Elemente[k];
        const FstElementKind kind = KindOf(e);
        if (IsBlockKind(kind)) {
            if (!TBlockTab::InRange(e.Num) || (std::as_const(BlockTab)[e.Num].Stat & 1) != 0) {
                return false;
            }
        } else if (kind == FstElementKind::Gleis) {
            if (!GleisTab.InRange(e.Num) || (std::as_const(GleisTab)[e.Num].Status & 1) != 0) {
                return false;
            }
        } else if (kind == FstElementKind::BahnUG) {
            if (!BahnUGTab.InRange(e.Num) || (std::as_const(BahnUGTab)[e.Num].Status & 1) != 0) {
                return false;
            }
        }
    }
    if (Modus != 0 && route.StartS >= 0) {
        if (!SignalTab.InRange(route.StartS) ||
            (std::as_const(SignalTab)[route.StartS].Status & 1) != 0) {
            return false;
        }
    }
    return true;
}

void PruefeFstName(TBefehl& befehl) {
    if (FstNachName(befehl.Text)) {
        befehl.CheckOk = true;
    }
}

void FstStellen(TBefehl& befehl) {
    const std::optional<TFstName> name = FstNachName(befehl.Text);
    if (!name) {
        return;
    }
    const int r = name->Strasse;
    const TvarexStrasse& route = std::as_const(StrassenTab)[r];

    // Start and target: the text between the "F," (if any) and the separator, and after it.
    int f = Pos(",", name->Zeichen) + 1;
    if (f < 3) {
        f = 1;
    }
    const long long laenge = static_cast<long long>(name->Zeichen.size());
    const int start = SignalNamens(Win1252ToUtf8(Copy(name->Zeichen, f, name->Trenner - f)));
    const int ziel = SignalNamens(Win1252ToUtf8(Copy(name->Zeichen, name->Trenner + 1, laenge)));
    if (start < 0 || ziel < 0) {
        return;
    }
    // Every number the tests and the queue read, before anything changes.
    if (!FstDatenGueltig(route)) {
        return;
    }
    int folge = -1;
    if (!name->Punkt) {
        folge = std::as_const(BlockTab)[route.Nach].FstStart;
        if (folge >= 0 &&
            (!StrassenTab.InRange(folge) || std::as_const(StrassenTab)[folge].VR < 0 ||
             std::as_const(StrassenTab)[folge].VR > 99)) {
            return;
        }
    }

    MarkenLoeschen(start);
    MarkenLoeschen(ziel);

    // A route whose VR is 0 is never queued: refused rather than reported as set.
    if (!FstStellbar(route, name->Punkt) || !VrQueuebar(route.VR)) {
        return;
    }
    // A "-" route first releases the route that starts at its target block.
    if (folge >= 0) {
        QueueRoute(CmdReleaseRoute, folge);
    }
    if (RunCount.load() == 1) {
        QueueRoute(CmdSetRoute, r);
    }
    befehl.CmdOk = true;
}

void PruefeFA(TBefehl& befehl) {
    if (Freigabe(befehl, "FA", 1)) {
        befehl.CheckOk = true;
    }
}

void BefehlFA(TBefehl& befehl) {
    const std::optional<TFreigabe> f = Freigabe(befehl, "FA", 1);
    // A route whose VR is 0 cannot be cancelled by a queued command: refused, nothing changes.
    if (!f || !VrQueuebar(std::as_const(StrassenTab)[f->Strasse].VR)) {
        return;
    }
    QueueRoute(CmdCancelRoute, f->Strasse);
    SignalTab[f->Signal].FstZiel = -1;
    FaeZuruecksetzen();
    befehl.CmdOk = true;
}

void PruefeFHA(TBefehl& befehl) {
    if (Freigabe(befehl, kHilfsFreigabe, 0)) {
        befehl.CheckOk = true;
    }
}

void BefehlFHA(TBefehl& befehl) {
    const std::optional<TFreigabe> f = Freigabe(befehl, kHilfsFreigabe, 0);
    if (!f) {
        return;
    }
    const TvarexStrasse& route = std::as_const(StrassenTab)[f->Strasse];
    const int start = route.StartS;
    if (!VrQueuebar(route.VR) || (start >= 0 && !SignalTab.InRange(start))) {
        return;
    }
    // Refused while the start signal still shows a proceed aspect.
    if (start >= 0 && std::as_const(SignalTab)[start].Wert != 0) {
        return;
    }
    QueueRoute(CmdCancelRoute, f->Strasse);
    SignalTab[f->Signal].FstZiel = -1;
    if (start >= 0) {
        SignalTab[start].Status = 0;
        Zeige(TLayoutTable::Signale, start);
    }
    FaeZuruecksetzen();
    befehl.CmdOk = true;
}

} // namespace varex
