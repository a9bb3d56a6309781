#include "engine/route_passage.h"

#include "data/varexallg.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "engine/element_occupancy.h"
#include "engine/engine_state.h"
#include "engine/route_release_after.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <cstdint>
#include <exception>
#include <string_view>
#include <utility>

namespace varex {

namespace {

// The kind letter of an element ("B", "H", "P", "G", "U"), 0 for any other text.
char Kind(const TvarexFstElement& e) {
    const std::string_view typ = e.Typ.view();
    return typ.size() == 1 ? typ[0] : '\0';
}

bool IsBlockKind(char kind) {
    return kind == 'B' || kind == 'H' || kind == 'P';
}

// The start signal's route-monitoring lamp goes out once the train has entered the route.
void StartSignalLampOff(const TvarexStrasse& route) {
    if (route.StartS < 0) {
        return;
    }
    TvarexSignal& s = SignalTab[route.StartS];
    if (s.FuM == 0) {
        return;
    }
    s.FuM = 0;
    s.FuMb = 0;
    TSignal& symbol = SymSignale.At(route.StartS);
    symbol.Blinkphase = 0;
    symbol.Refresh();
    SetLed(s.PFuM, 0);
}

// Where the watch reads the tracks' status words: the track scan's copy of them when it has a
// valid one (compact, so that a scan does not walk the whole track table again), else GleisTab.
struct TrackStates {
    const std::int16_t* copy = nullptr;
    int count = 0;
    std::int16_t operator()(int n) const {
        if (copy != nullptr && n >= 0 && n < count) {
            return copy[n];
        }
        return std::as_const(GleisTab)[n].Status;
    }
};

// The state word of an element of kind "B", "H", "P" (block), "G" (track) or "U" (crossing).
// Read for every element of every set route in every scan: kept inline.
[[gnu::always_inline]] inline std::int16_t ElementState(const TvarexFstElement& e, char kind,
                                                        const TrackStates& tracks) {
    if (kind == 'G') {
        return tracks(e.Num);
    }
    if (IsBlockKind(kind)) {
        return BlockTab[e.Num].Stat;
    }
    return std::as_const(BahnUGTab)[e.Num].Status;
}

// The elements of route r: reached (Bes 1) and passed (Bes 2). True when all are passed.
bool WatchElements(TvarexStrasse& route, const TrackStates& tracks) {
    bool allPassed = true;
    for (int k = 0; k <= 19; ++k) {
        TvarexFstElement& e = route.Elemente[k];
        if (e.Num < 0) {
            break;
        }
        if (e.Bes == 0) {
            // Not reached yet (most elements of most set routes): reached once the element's
            // state shows the train.
            const char kind = Kind(e);
            if ((IsBlockKind(kind) || kind == 'G' || kind == 'U') &&
                (ElementState(e, kind, tracks) & 1) != 0) {
                e.Bes = 1;
            }
            allPassed = false;
            continue;
        }
        const char kind = Kind(e);
        const bool block = IsBlockKind(kind);
        if (block || kind == 'G' || kind == 'U') {
            if (e.Bes == 1) {
                if (block) {
                    StartSignalLampOff(route);
                }
                // The signal behind the train.
                if (k == 0) {
                    const TvarexBlock& start = BlockTab[route.Von];
                    if (start.Stat == 0) {
                        SignalsToStop(start.ZugRi, route.Von);
                    }
                } else {
                    const TvarexFstElement& before = route.Elemente[k - 1];
                    if (IsBlockKind(Kind(before))) {
                        const TvarexBlock& b = BlockTab[before.Num];
                        if (b.Stat == 0) {
                            SignalsToStop(b.ZugRi, before.Num);
                        }
                    }
                }
                if (ElementState(e, kind, tracks) == 0) {
                    e.Bes = 2;
                }
            } else if ((ElementState(e, kind, tracks) & 1) != 0) {
                e.Bes = 1;
            }
        }
        if (e.Bes != 2) {
            allPassed = false;
        }
    }
    return allPassed;
}

void WatchRoute(int r, const TrackStates& tracks) {
    TvarexStrasse& route = StrassenTab[r];
    if (route.Aktiv == 0) {
        return;
    }
    const bool allPassed = WatchElements(route, tracks);
    const TvarexBlock& start = BlockTab[route.Von];
    const TvarexBlock& target = BlockTab[route.Nach];
    TvarexHard& hard = Varex();

    // The Hp2 flag of the train leaving the start block.
    if ((start.Stat & 1) != 0 && route.Hp == 2 && start.Zug > 0) {
        TvarexZug& z = ZugTab[start.Zug];
        const int stop = route.VR == 1 ? start.HPv : start.HPr;
        if (stop > 0) {
            if (hard.MelderBelegt[stop] != 0) {
                z.bHp2 = 1;
            }
        } else {
            z.bHp2 = 1;
        }
    }
    // The train announced for the target block has arrived there.
    if ((target.Stat & 1) != 0 && target.ZugVor > 0) {
        ZugTab[target.ZugVor].bHp2 = 0;
    }
    if (!allPassed) {
        return;
    }

    // Arrival: in the target block, or already on into the route that follows.
    bool arrived = (target.Stat & 1) != 0;
    if (!arrived && target.FstStart >= 0) {
        const TvarexBlock& next = BlockTab[StrassenTab[target.FstStart].Nach];
        arrived = (BlockTab[next.Num].Stat & 1) != 0;
    }
    if (!arrived) {
        return;
    }
    // The start block still occupied: only by another train than the one that arrived, or on a
    // route with early release.
    if (start.Stat != 0 && route.RS <= 1 && start.ZugVor == target.Zug) {
        return;
    }
    // The release detectors.
    if (route.Bfrei1 > 0) {
        if (MelderTab[route.Bfrei1].Belegt != 0) {
            return;
        }
        if (route.Bfrei2 > 0 && MelderTab[route.Bfrei2].Belegt != 0) {
            return;
        }
    }
    const int release = route.VR == 1 ? route.BMv : route.BMr;
    if (release == 0 || MelderTab[release].Belegt != 0) {
        ReleaseRouteAfterPassage(r);
    }
}

} // namespace

void ScanRoutes(const TTrackScan* tracks) {
    std::exception_ptr error;
    std::int32_t errorRoute = 0;
    TrackStates states;
    if (tracks != nullptr) {
        states.copy = tracks->Statuses();
        states.count = AnzGleise;
    }
    const std::uint64_t generation = GleisTab.Generation();
    for (int r = 0; r < StrassenTab.Length(); ++r) {
        TraceNummer = r;
        try {
            // A release writes the track table: the copy is no longer used after it.
            if (states.copy != nullptr && GleisTab.Generation() != generation) {
                states.copy = nullptr;
            }
            WatchRoute(r, states);
        } catch (...) {
            if (!error) {
                error = std::current_exception();
                errorRoute = r;
            }
        }
    }
    if (error) {
        TraceNummer = errorRoute;
        std::rethrow_exception(error);
    }
}

} // namespace varex
