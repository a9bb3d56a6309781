/*
 * Carries one route from its request to the finished setting in small slices, with the progress
 * held in CurrentRoute, TurnoutStep, RouteStep, RouteElement and RouteReversed between calls.
 * Accept writes the marks and starts both step counters, SwitchNextTurnout works through the
 * turnout entries, and RunStep goes through the signal steps, with WalkStep advancing along the
 * elements. Both counters start together and RunStep does not look at TurnoutStep, so the caller
 * has to finish the turnout steps first. The three entry points do their work inside
 * AbandonOnError, so a thrown error leaves the progress variables idle.
 */
#include "engine/route_setting.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/train_hold.h"
#include "data/trenn_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/cab_show.h"
#include "engine/command_list.h"
#include "engine/crossings.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_check.h"
#include "engine/route_unlock.h"
#include "engine/signals.h"
#include "engine/table_writes.h"
#include "engine/thread_state.h"
#include "engine/turnout_entry.h"
#include "engine/turnouts.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/strecke.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <string>
#include <utility>

namespace varex {

namespace {

std::int16_t Reserve(std::int16_t status, int w) {
    // ORing keeps the bits already in the status word, so reservations add up: status 1 with w 2
    // gives 3, and 3 with w 4 gives 7.
    return ToInt16(status | w);
}

void ShowCurrentRoute() {
    GetPanelSink().SetStatusPanel(1, IntToStr(CurrentRoute));
}

// The block at which the route changes its direction: acceptance takes the block behind a
// typed separation point, the signal sequence the route's own `RiWe`; 0 without a change.
int AcceptanceChangeBlock(const TvarexStrasse& route) {
    // Numbers of 0 or below mean that the route has no separation point, so the table is read only
    // above 0. An untyped point also ends in 0, which lets Accept test change > 0 for a turn of
    // direction.
    if (route.Trenn > 0) {
        const TvarexTrenn& t = TrennTab[route.Trenn];
        if (t.Typ > 0) {
            return t.NBlock;
        }
    }
    return 0;
}

// WalkStep compares this number with the block elements it passes, so the walk turns round only if
// RiWe is one of them.
int SequenceChangeBlock(const TvarexStrasse& route) {
    if (route.Trenn > 0 && TrennTab[route.Trenn].Typ > 0) {
        return route.RiWe;
    }
    return 0;
}

// The signal of a block in the route's direction: the forward signal when the route runs
// forward and has not changed direction yet, or runs backward and has; else the backward one.
int SignalInDirection(int block, int vr, int reversed) {
    const TvarexBlock& b = std::as_const(BlockTab)[block];
    // With vr 1 the forward signal counts until the turn and the backward one after it; with vr 2
    // it is the other way round. The result is negative for a block without that signal, so it has
    // to be tested before it is used as an index.
    const bool forward = (vr == 1 && reversed == 0) || (vr != 1 && reversed == 1);
    return forward ? b.SigV : b.SigR;
}

// The start block's signal; the start signal of steps 4, 5 and 9 is none when the route shows
// no aspect (`Hp` below 0).
int StartBlockSignal(const TvarexStrasse& route) {
    return SignalInDirection(route.Von, route.VR, 0);
}

int StartSignal(const TvarexStrasse& route) {
    return route.Hp < 0 ? -1 : StartBlockSignal(route);
}

// The level crossing has no closing trigger of its own in the route's direction.
bool NoClosingTrigger(const TvarexBahnUG& u, int vr) {
    // A true result makes the route itself responsible for the closing: MarkElements starts the
    // job and CrossingsClosed waits for it. A single non-zero trigger is enough to leave the
    // crossing to that trigger.
    if (vr < 2) {
        return u.ZuBlock == 0 && u.ZuHBlock == 0 && u.ZuMelder == 0;
    }
    return u.ZuBlockR == 0 && u.ZuHBlockR == 0 && u.ZuMelderR == 0;
}

// Runs a part of the setting; an error abandons the route being set, and is raised again for
// the cycle to report.
template <typename Step> void AbandonOnError(Step&& step) {
    try {
        step();
    } catch (...) {
        // The state goes idle before the error is passed on, so the next pass does not run into
        // the same failing step again.
        AbandonRouteSetting();
        throw;
    }
}

// k counts from 0. An unreadable entry raises an error instead of being skipped, so the setting
// does not go on with a turnout left out.
TTurnoutEntry ReadEntry(const TvarexStrasse& route, int k) {
    const std::string text(route.Weiche[k].view());
    TTurnoutEntry entry;
    if (!ReadTurnoutEntry(text, entry)) {
        throw EConvertError(TurnoutEntryError(text));
    }
    return entry;
}

// ---- Acceptance

void MarkElements(const TvarexStrasse& route, int w) {
    for (const TvarexFstElement& e : route.Elemente) {
        if (e.Num < 0) {
            break;
        }
        const FstElementKind kind = KindOf(e);
        if (IsBlockKind(kind)) {
            TvarexBlock& b = BlockTab[e.Num];
            b.Stat = Reserve(b.Stat, w);
            SetLed(b.FLed, 1);
            b.RiSig = 3;
            b.VsM = 1;
            ArToBlock(e.Num);
            // Both signals of the block are reserved, not only the one in the route's direction.
            for (const int sig : {b.SigV, b.SigR}) {
                if (sig >= 0) {
                    TvarexSignal& s = SignalTab[sig];
                    s.Status = Reserve(s.Status, w);
                    ArToSignal(sig);
                }
            }
        } else if (kind == FstElementKind::Gleis) {
            TvarexGleis& g = WriteTrack(e.Num);
            g.Status = Reserve(g.Status, w);
            g.VsM = 1;
            ArToGleis(e.Num);
        } else if (kind == FstElementKind::BahnUG) {
            TvarexBahnUG& u = BahnUGTab[e.Num];
            u.Status = Reserve(u.Status, w);
            u.Anr = 1;
            SetLed(u.LedB, 1);
            ArToBahnUG(e.Num);
            // Closing starts here, during acceptance, so it can run while the turnouts are being
            // thrown. Step 4 tries again for a crossing that has no job by then.
            if (NoClosingTrigger(u, route.VR)) {
                StartCrossingJob(e.Num, 15);
            }
        }
    }
}

void MarkSeparationPoints(const TvarexStrasse& route) {
    const int t = route.Trenn;
    if (t <= 0) {
        return;
    }
    // With a typed point all points go to 2 first and the route's own goes to 0 afterwards; in the
    // other order the loop would overwrite the 0.
    if (TrennTab[t].Typ > 0) {
        for (int k = 1; k <= AnzTrenn; ++k) {
            TrennTab[k].Status = 2;
            SetTrennSymbolStatus(k, 2);
        }
    }
    TrennTab[t].Status = 0;
    SetTrennSymbolStatus(t, 0);
}

void MarkTurnouts(const TvarexStrasse& route, int w) {
    // Two characters are the least that can hold a number and a letter, so a shorter entry ends
    // the list.
    for (int k = 0; k <= 19 && route.Weiche[k].size() >= 2; ++k) {
        const TTurnoutEntry entry = ReadEntry(route, k);
        if (entry.Nummer <= 0) {
            continue;
        }
        TvarexWeiche& t = WeichenTab[entry.Nummer];
        const std::uint8_t left = entry.Left() ? 1 : 0;
        // Only the wanted side is recorded here, and Liegt is cleared until the turnout has been
        // thrown. If the side does not change, Liegt keeps its value.
        if (left != t.Links) {
            t.Links = left;
            t.Liegt = 0;
        }
        if (entry.OnPath()) {
            t.Stat = Reserve(t.Stat, w);
        } else {
            // An entry off the path is counted instead of reserved, so several routes can claim
            // the same turnout and each release can take its own share off again.
            t.ShMa = ToInt16(t.ShMa + 1);
        }
        ArToWeiche(entry.Nummer);
    }
}

void Accept(int Art, int Zustand, int R) {
    const TvarexStrasse& route = std::as_const(StrassenTab)[R];
    PanelSink& sink = GetPanelSink();
    // The check comes before the first mark, so a refused route leaves nothing to undo. Its
    // original Art and Zustand go into the DeferredList so that the same request can be made
    // again.
    if (!CheckRoute(R)) {
        PushDeferred(Art, Zustand, R);
        sink.SetText(PanelControl::lbAListe, IntToStr(DeferredList.Count()));
        CurrentRoute = -1;
        ShowCurrentRoute();
        return;
    }
    const int change = AcceptanceChangeBlock(route);
    const int V = route.Von;
    const int N = route.Nach;
    const int w = RouteReservation(route);
    TvarexBlock& v = BlockTab[V];
    TvarexBlock& n = BlockTab[N];

    if (V > 455) {
        ShowTrainInCab(V);
    }
    n.Stat = Reserve(n.Stat, w);
    if (route.StartS >= 0) {
        SignalTab[route.StartS].FstStart = ToInt16(R);
    }
    // A reservation is an even number, so bit 0 still has the value it had before the line above
    // reserved the block.
    if ((n.Stat & 1) == 0) {
        SetLed(n.FLed, 1);
    }
    if (w == 2) {
        // The direction mark at the end of the target block the train runs towards.
        const bool ahead = route.VR == 1 || change > 0;
        // With VR 1 and Invert 0 the comparison is false and ZFMvo is set; an inverted block gets
        // ZFMru. A turn of direction counts as ahead whatever the VR.
        if (ahead == (n.Invert != 0)) {
            n.ZFMru = 1;
        } else {
            n.ZFMvo = 1;
        }
    }
    if (route.Strecke > 0) {
        TvarexStrecke& line = StreckenTab[route.Strecke];
        // VoRu gets 2 or 3 so that ReleaseRouteLine can later subtract 2 and leave 0 or 1.
        if (route.VR == 1) {
            line.VoRu = 2;
            SetLed(line.Led2, 0);
            SetLed(line.Led1, 1);
        } else {
            line.VoRu = 3;
            SetLed(line.Led1, 0);
            SetLed(line.Led2, 1);
        }
        SetLed(line.LSpM, 1);
        ArToStrecke(route.Strecke);
    }
    // The value 3 stands for a block where two routes meet: here another route still ends in the
    // start block. Otherwise the value follows the route's own direction.
    v.RiSig = v.FstZiel >= 0 ? 3 : route.VR == 1 ? 1 : 2;
    if (n.FstStart >= 0) {
        n.RiSig = 3;
    } else {
        // VR 1 gives 2 without a turn and 1 with one; the backward direction gives 1 without a
        // turn and 2 with one.
        n.RiSig = (route.VR == 1) != (change > 0) ? 2 : 1;
    }
    ArToBlock(N);
    if (route.AnBU >= 0) {
        BahnUGTab[route.AnBU].Anr = 1;
    }
    MarkElements(route, w);
    const int start = route.VR == 1 ? v.SigV : v.SigR;
    if (start >= 0) {
        TvarexSignal& s = SignalTab[start];
        // FuMb is an interim mark for a train route. Step 4 replaces it with FuM when it sets the
        // start signal.
        if (route.RS == 0) {
            s.FuMb = 1;
        }
        s.Status = Reserve(s.Status, w);
        ArToSignal(start);
    }
    for (const int sig : {n.SigV, n.SigR}) {
        if (sig >= 0) {
            TvarexSignal& s = SignalTab[sig];
            s.Status = Reserve(s.Status, w);
            ArToSignal(sig);
        }
    }
    MarkSeparationPoints(route);
    MarkTurnouts(route, w);
    v.FstStart = ToInt16(R);
    n.FstZiel = ToInt16(R);
    // TurnoutStep counts from 1, so step 1 is entry 0 of the list and 0 is free to mean that no
    // turnout is left.
    TurnoutStep = route.Weiche[0].size() > 0 ? 1 : 0;
    RouteStep = 1;
}

// ---- Turnout phase

void SwitchNextTurnout(TThreadState& thread) {
    const int k = TurnoutStep;
    const TvarexStrasse& route = std::as_const(StrassenTab)[CurrentRoute];
    thread.ShowTurnoutSwitching(true);
    const TTurnoutEntry entry = ReadEntry(route, k - 1);
    // An entry with a number of 0 or below uses up its pass without a coil pulse.
    if (entry.Nummer > 0) {
        TvarexWeiche& w = WeichenTab[entry.Nummer];
        if (entry.Marked) {
            w.bShM = 1;
        }
        // Fst names the route that holds the turnout, and ReleaseRouteTurnouts compares it with
        // its own route number. An entry off the path leaves an existing holder in place.
        if (entry.OnPath()) {
            w.Fst = ToInt16(CurrentRoute);
        }
        const std::string letter(1, entry.Letter);
        // Invert swaps the coils: a left entry uses coil 2 on a normal turnout and coil 1 on an
        // inverted one, and a right entry the opposite.
        if (entry.Left() != (w.Invert != 0)) {
            SwitchTurnoutCoil2(thread, entry.Nummer, letter, true);
        } else {
            SwitchTurnoutCoil1(thread, entry.Nummer, letter, true);
        }
        ArToWeiche(entry.Nummer);
    }
    const int next = k + 1;
    // The limit is tested first, so after step 20 the place behind the end of the list is not
    // read.
    TurnoutStep = next > 20 || route.Weiche[next - 1].size() == 0 ? 0 : next;
}

// ---- Signal sequence

void NextStep() {
    RouteStep += 1;
    RouteReversed = 0;
}

// Steps 2 and 3: one element per pass. A block element at the direction-change block turns
// the walk round; the action gets the signal of the block in the route's direction.
template <typename Action>
void WalkStep(const TvarexStrasse& route, int change, int after, Action&& action) {
    const int e = RouteElement;
    const TvarexFstElement& element = route.Elemente[e];
    // The end mark takes a pass of its own: three elements need four passes. A full list of twenty
    // needs only twenty, because the last element ends the walk itself.
    if (element.Num < 0) {
        RouteElement = 0;
        RouteStep = after;
        RouteReversed = 0;
        return;
    }
    if (IsBlockElement(element)) {
        // The turn is noted before the signal is chosen, so the change block already uses the
        // signal of the new direction. RouteReversed then holds for the following passes until the
        // walk ends.
        if (element.Num == change) {
            RouteReversed = 1;
        }
        const int sig = SignalInDirection(element.Num, route.VR, RouteReversed);
        if (sig >= 0) {
            action(sig);
        }
    }
    if (e >= 19) {
        RouteStep = after;
        RouteElement = 0;
        RouteReversed = 0;
    } else {
        RouteElement = e + 1;
    }
}

// The distant rule: a distant signal that shows "Vr" already (Wert 1) or is of type 9 is set to
// "Vr2" for an Hp2 route, else "Vr1".
void DistantRule(TThreadState& thread, const TvarexStrasse& route, int d) {
    const TvarexSignal& s = std::as_const(SignalTab)[d];
    if (s.Wert == 1 || s.Typ == 9) {
        SetSignalAspect(thread, route.Hp == 2 ? 12 : 11, d);
    }
}

// Step 4: ready once every crossing that the route closes itself is closed; a crossing without
// a job gets a closing job as soon as a slot is free.
bool CrossingsClosed(const TvarexStrasse& route) {
    bool ready = true;
    for (const TvarexFstElement& e : route.Elemente) {
        if (e.Num < 0) {
            break;
        }
        if (KindOf(e) != FstElementKind::BahnUG) {
            continue;
        }
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[e.Num];
        if (NoClosingTrigger(u, route.VR) && u.Sicher != 4) {
            // The loop goes on after the first open crossing, so the others get their jobs in the
            // same pass.
            ready = false;
            if (!CrossingHasJob(e.Num)) {
                StartCrossingJob(e.Num, 15);
            }
        }
    }
    return ready;
}

void RunStep(TThreadState& thread, const TvarexStrasse& route, int change) {
    const int w = RouteReservation(route);
    PanelSink& sink = GetPanelSink();
    switch (RouteStep) {
    case 1: {
        TvarexBlock& n = BlockTab[route.Nach];
        TvarexBlock& v = BlockTab[route.Von];
        n.VsM = 1;
        v.VsM = 1;
        ArToBlock(route.Nach);
        ArToBlock(route.Von);
        for (const std::int16_t led : route.Led) {
            if (led <= 0) {
                break;
            }
            SetLed(led, 1);
        }
        // A route with w 6 sets no links here. The FstZiel written to the target signal is what
        // step 6 of a following route reads to find the route leading up to its start.
        if (w == 2 || w == 4) {
            if (route.ZielS >= 0) {
                SignalTab[route.ZielS].FstZiel = ToInt16(CurrentRoute);
            } else {
                sink.SetText(PanelControl::lbInfo, "FA-Befehl für diese Strasse nicht möglich");
                InfoZaehler = 3;
            }
            if (route.StartS >= 0) {
                SignalTab[route.StartS].FstStart = ToInt16(CurrentRoute);
            }
        }
        RouteStep = 2;
        RouteElement = 0;
        RouteReversed = 0;
        return;
    }
    case 2:
        WalkStep(route, change, 3, [&](int sig) {
            const TvarexSignal& s = std::as_const(SignalTab)[sig];
            // For a signal with Typ 2, RS 0 and Hp 2 give aspect 2, while RS 1 gives 4 whatever Hp
            // is.
            const int bild = s.Typ >= 4 || route.RS != 0 ? 4 : route.Hp == 2 ? 2 : 1;
            SetSignalAspect(thread, bild, sig);
        });
        return;
    case 3:
        WalkStep(route, change, 4, [&](int sig) {
            const TvarexSignal& s = std::as_const(SignalTab)[sig];
            if (s.Typ < 4 && s.VsHp != 0 && route.RS == 0) {
                SetSignalAspect(thread, route.Hp == 2 ? 7 : 6, sig);
            }
        });
        return;
    case 4: {
        // Returning without touching RouteStep repeats step 4 in the next pass, so the start
        // signal is not set while a crossing that the route closes is still open.
        if (!CrossingsClosed(route)) {
            return;
        }
        const int start = StartSignal(route);
        if (start >= 0) {
            TvarexSignal& s = SignalTab[start];
            int bild = 4;
            // Only a train route swaps the interim mark for FuM and gets an aspect chosen by Hp;
            // the other kinds keep 4.
            if (w == 2) {
                s.FuMb = 0;
                s.FuM = 1;
                SetLed(s.PFuM, 1);
                bild = s.Typ == 4 ? 4 : route.Hp == 2 ? 2 : 1;
            }
            SetSignalAspect(thread, bild, start);
        }
        NextStep();
        return;
    }
    case 5: {
        const int start = StartSignal(route);
        if (start >= 0) {
            const TvarexSignal& s = std::as_const(SignalTab)[start];
            if (s.VsHp != 0 && w == 2 && s.Typ != 4) {
                SetSignalAspect(thread, route.Hp == 2 ? 7 : 6, start);
            }
        }
        NextStep();
        return;
    }
    case 6:
        if (route.VrStart >= 0) {
            if (route.StartS >= 0) {
                const int before = std::as_const(SignalTab)[route.StartS].FstZiel;
                if (before >= 0) {
                    const int nach = std::as_const(StrassenTab)[before].Nach;
                    sink.SetText(PanelControl::lbVQ, IntToStr(nach) + " = " + IntToStr(route.Von));
                    // The distant signal is changed only if the route that ends at the start
                    // signal really leads into this route's start block.
                    if (nach == route.Von) {
                        DistantRule(thread, route, route.VrStart);
                    }
                }
            }
        } else {
            // This takes the block's signal without the Hp test of StartSignal, so a linked signal
            // is set even when Hp is below 0.
            const int start = StartBlockSignal(route);
            if (start >= 0) {
                const int linked = std::as_const(SignalTab)[start].VLink;
                if (linked >= 0) {
                    SetSignalAspect(thread, route.Hp == 2 ? 7 : 6, linked);
                }
            }
        }
        NextStep();
        return;
    case 7:
        if (route.VrZw >= 0) {
            DistantRule(thread, route, route.VrZw);
        }
        NextStep();
        return;
    case 8:
        // The distant signal at the target is touched only while the target signal has Wert 1;
        // DistantRule then checks the distant signal's own state as well.
        if (route.VrZiel >= 0 && route.ZielS >= 0 &&
            std::as_const(SignalTab)[route.ZielS].Wert == 1) {
            DistantRule(thread, route, route.VrZiel);
        }
        NextStep();
        return;
    case 9: {
        const int start = StartSignal(route);
        if (start >= 0 && w == 2 && std::as_const(SignalTab)[start].Typ != 4) {
            SetSignalAspect(thread, 9, start);
        }
        NextStep();
        return;
    }
    case 10: {
        // From here on RouteAcceptance ignores further requests for this route, until
        // CloseRouteMarks sets Aktiv back to 0.
        WriteRoute(CurrentRoute).Aktiv = 1;
        const TvarexBlock& v = std::as_const(BlockTab)[route.Von];
        if (v.FaPause > 0 && v.Zug > 0 && std::as_const(ZugTab)[v.Zug].bHalt != 0) {
            // FaPause is in seconds: 5 gives a hold of 5000 ms. It is widened to 64 bits before
            // the multiplication so that the product cannot overflow.
            SetHoldMs(v.Zug, std::int64_t{v.FaPause} * 1000);
        }
        // RouteElement and RouteReversed need no reset here, because the walks and NextStep have
        // already left them at 0.
        CurrentRoute = -1;
        RouteStep = 0;
        ShowCurrentRoute();
        return;
    }
    default:
        return;
    }
}

} // namespace

int RouteReservation(const TvarexStrasse& route) {
    return (route.RS + 1) * 2;
}

void AbandonRouteSetting() {
    CurrentRoute = -1;
    TurnoutStep = 0;
    RouteStep = 0;
    RouteElement = 0;
    RouteReversed = 0;
    ShowCurrentRoute();
}

void RouteAcceptance(TThreadState& /*thread*/, int Art, int Zustand, int Strasse) {
    // The table is read before any state changes, so a route number outside it raises its error
    // without disturbing CurrentRoute.
    if (std::as_const(StrassenTab)[Strasse].Aktiv != 0) {
        return;
    }
    CurrentRoute = Strasse;
    ShowCurrentRoute();
    AbandonOnError([&] { Accept(Art, Zustand, Strasse); });
}

void RouteTurnoutStep(TThreadState& thread) {
    AbandonOnError([&] { SwitchNextTurnout(thread); });
}

void RouteSignalStep(TThreadState& thread) {
    AbandonOnError([&] {
        PanelSink& sink = GetPanelSink();
        // Takes back the display that SwitchNextTurnout switched on.
        thread.ShowTurnoutSwitching(false);
        const TvarexStrasse& route = std::as_const(StrassenTab)[CurrentRoute];
        const int change = SequenceChangeBlock(route);
        if (RouteStep < 1 || RouteStep > 10) {
            // The sequence has lost its place: the route is given up, operation goes on.
            sink.SetText(PanelControl::lbVQ, kEndlosschleifeText);
            sink.PlaySound("abgw.wav");
            // This way out returns normally, so the cycle gets no error to report and the operator
            // learns of it from the text and the sound.
            AbandonRouteSetting();
            return;
        }
        RunStep(thread, route, change);
    });
}

} // namespace varex
