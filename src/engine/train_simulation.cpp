#include "engine/train_simulation.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/fst_element_kind.h"
#include "data/gleis_tab.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"

#include <utility>

namespace varex {

namespace {

constexpr const char* kStopped = "Zugsimulation beendet: ";

bool IsDetector(int melder) {
    return melder > 0 && decltype(TvarexHard::MelderBelegt)::InRange(melder);
}

} // namespace

std::int16_t TTrainSimulation::MirrorPhase(std::int32_t schritt) {
    return schritt >= 1 && schritt <= 5 ? static_cast<std::int16_t>(6 - schritt) : 0;
}

void TTrainSimulation::Start(int zug) {
    SimZug = zug;
    SimStrasse = -1;
    SimElement = 0;
    SimPhase = 0;
    SimGesetzt = false;
    SimNeu = TSimMeldung{};
    message_.clear();
}

SimStepResult TTrainSimulation::Step() {
    LayoutGuard guard(LayoutLock());
    return SimGesetzt ? Free() : Move();
}

SimStepResult TTrainSimulation::Free() {
    // The input set last is never freed, also when the one before was the same input.
    const bool same = SimAlt.Art == SimNeu.Art && SimAlt.Nummer == SimNeu.Nummer;
    const int n = SimAlt.Nummer;
    if (!same) {
        switch (SimAlt.Art) {
        case 1:
            if (Hard().BlockMel.InRange(n)) {
                Hard().BlockMel[n] = 0;
            }
            break;
        case 2:
            if (Hard().HBlockMel.InRange(n - 200)) {
                Hard().HBlockMel[n - 200] = 0;
            }
            break;
        case 3:
            if (IsDetector(n)) {
                Hard().MelderBelegt[n] = 0;
            }
            break;
        default:
            break;
        }
    }
    SimAlt = SimNeu;
    SimGesetzt = false;
    return SimStepResult::Freed;
}

SimStepResult TTrainSimulation::Move() {
    if (SimZug == 0) {
        return SimStepResult::Idle;
    }
    if (!ZugTab.InRange(SimZug)) {
        return Halt("Zug " + IntToStr(SimZug) + " gibt es nicht (1 bis " + IntToStr(MaxZuege) +
                    ")");
    }
    const TvarexZug& zug = std::as_const(ZugTab)[SimZug];
    if (zug.Vist <= zug.Min) {
        return SimStepResult::Idle;
    }
    occupied_ = false;
    if (SimNeu.Art == 0) {
        // Nothing occupied since "Setzen": the passage of the train's own block.
        const int b = zug.Block[1];
        if (b <= 0) {
            return Halt("Zug " + IntToStr(SimZug) + " steht in keinem Block");
        }
        if (!Passage(b)) {
            return SimStepResult::Stopped;
        }
        SimNeu.Block = b;
        SimAlt = SimNeu;
        return Result();
    }
    if (SimPhase < 5 && !Passage(SimNeu.Block)) {
        return SimStepResult::Stopped;
    }
    if (SimStrasse < 0) {
        if (zug.RiIst != SimNeu.Richtung) {
            // The train turned: the passage goes on from the other end.
            SimPhase = MirrorPhase(SimNeu.Schritt);
        }
        if (SimPhase == 5) {
            SimStrasse = zug.Str[1];
            SimElement = -1;
        }
        return Result();
    }
    if (zug.Str[1] != SimStrasse) {
        SimStrasse = zug.Str[1];
        SimElement = -1;
    }
    // Without a route (or with one the table does not hold) the train waits at the block end.
    // A step that has just set the block's last input takes no element as well: the element
    // would take the place of that input in SimNeu, which then would never be freed.
    if (SimPhase == 5 && !SimGesetzt && StrassenTab.InRange(SimStrasse)) {
        TakeElement(std::as_const(StrassenTab)[SimStrasse]);
    }
    return Result();
}

bool TTrainSimulation::Passage(int b) {
    if (!BlockTab.InRange(b)) {
        Halt("Block " + IntToStr(b) + " gibt es nicht (1 bis " + IntToStr(MaxBloecke) + ")");
        return false;
    }
    const TvarexBlock& block = std::as_const(BlockTab)[b];
    const bool forward = block.ZugRi == 1;
    SimNeu.Richtung = forward ? 1 : 2;
    // The detectors at the entry end and at the far end of the block in this direction.
    const int entryStop = forward ? block.HPr : block.HPv;
    const int entryBrake = forward ? block.BPr : block.BPv;
    const int farStop = forward ? block.HPv : block.HPr;
    const int farBrake = forward ? block.BPv : block.BPr;
    switch (SimPhase) {
    case 0:
        PassageDetector(entryStop);
        break;
    case 1:
        if (entryBrake != farStop) {
            PassageDetector(entryBrake);
        }
        break;
    case 2:
        if (b <= 200) {
            Hard().BlockMel[b] = 1;
            Record(1, b);
        } else if (b - 200 <= Hard().HBlockAnzahl.load() && Hard().HBlockMel.InRange(b - 200)) {
            Hard().HBlockMel[b - 200] = 1;
            Record(2, b);
        }
        break;
    case 3:
        if (farBrake != entryStop) {
            PassageDetector(farBrake);
        }
        break;
    case 4:
        PassageDetector(farStop);
        break;
    default:
        break;
    }
    if (SimPhase < 5) {
        ++SimPhase;
    }
    return true;
}

void TTrainSimulation::PassageDetector(int melder) {
    if (OccupyDetector(melder)) {
        Record(3, melder);
    }
}

void TTrainSimulation::Record(int art, int nummer) {
    SimNeu.Art = art;
    SimNeu.Nummer = nummer;
    SimNeu.Schritt = SimPhase + 1;
    SimGesetzt = true;
    occupied_ = true;
}

bool TTrainSimulation::OccupyDetector(int melder) {
    if (!IsDetector(melder)) {
        return false;
    }
    Hard().MelderBelegt[melder] = 1;
    occupied_ = true;
    return true;
}

void TTrainSimulation::TakeElement(const TvarexStrasse& route) {
    ++SimElement;
    // After the last element (an end mark or all 20 used) the target block is next.
    if (!route.Elemente.InRange(SimElement) || route.Elemente[SimElement].Num < 0) {
        SimNeu.Block = route.Nach;
        SimPhase = 0;
        SimElement = -1;
        return;
    }
    const TvarexFstElement& e = route.Elemente[SimElement];
    const FstElementKind kind = KindOf(e);
    if (IsBlockKind(kind)) {
        SimNeu.Block = e.Num;
        SimPhase = 0;
    } else if (kind == FstElementKind::Gleis) {
        if (!GleisTab.InRange(e.Num)) {
            return;
        }
        const TvarexGleis& g = std::as_const(GleisTab)[e.Num];
        // A track without a block link is passed as its detector; one with neither block nor
        // detector is passed over.
        if (OccupyDetector(g.Melder) && g.Block == 0) {
            SimNeu.Art = 3;
            SimNeu.Nummer = g.Melder;
            SimNeu.Schritt = 1;
            SimGesetzt = true;
        }
    } else if (kind == FstElementKind::BahnUG) {
        if (!BahnUGTab.InRange(e.Num)) {
            return;
        }
        const TvarexBahnUG& u = std::as_const(BahnUGTab)[e.Num];
        OccupyDetector(u.Melder);
        SimNeu.Block = u.Block;
    }
}

SimStepResult TTrainSimulation::Result() const {
    return occupied_ ? SimStepResult::Moved : SimStepResult::Idle;
}

SimStepResult TTrainSimulation::Halt(std::string message) {
    message_ = kStopped + std::move(message);
    SimZug = 0;
    return SimStepResult::Stopped;
}

} // namespace varex
