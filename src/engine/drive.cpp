#include "engine/drive.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/train_hold.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/cab_display.h"
#include "engine/cab_speed.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_choice.h"
#include "engine/route_labels.h"
#include "engine/route_list.h"
#include "engine/run_step.h"
#include "engine/self_check.h"
#include "engine/thread_state.h"
#include "engine/timetable_step.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace varex {

namespace {

// The block cells last written per train (column 1), the trains whose drive mark (column 2,
// TrainMarks) was written since the window last rebuilt its list, and the generation of the
// train list they belong to.
CheckedArray<std::string, 1, MaxZuege> shownBlockCell;
CheckedArray<bool, 1, MaxZuege> markWritten;
CheckedArray<std::int16_t, 1, MaxZuege> shownBlock; // the block number shownBlockCell shows
std::uint64_t shownGeneration = 0;

void ForgetCells() {
    for (std::string& cell : shownBlockCell) {
        cell.clear();
    }
    for (bool& written : markWritten) {
        written = false;
    }
}

// Train z's block cell, written only when its text changes.
void ShowCell(int z, const std::string& text) {
    std::string& shown = shownBlockCell[z];
    if (shown != text) {
        shown = text;
        GetPanelSink().SetTrainCell(z, 1, text);
    }
}

// Train z's drive mark, written when it changes and once after the list was rebuilt.
void ShowMark(int z, char mark) {
    if (!markWritten[z] || TrainMarks[z] != mark) {
        TrainMarks[z] = mark;
        markWritten[z] = true;
        GetPanelSink().SetTrainCell(z, 2, std::string(1, mark));
    }
}

// Train z's block column: its block number with three digits (compared before it is formatted,
// as it rarely changes).
void ShowBlockCell(int z, std::int16_t block) {
    if (!shownBlockCell[z].empty() && shownBlock[z] == block) {
        return;
    }
    ShowCell(z, IntToStrZero(block, 3));
    shownBlock[z] = block;
}

std::int16_t To16(std::int64_t v) {
    return Narrow<std::int16_t>(v);
}

std::int32_t To32(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        throw EIntOverflow();
    }
    return static_cast<std::int32_t>(v);
}

bool Detector(int d) {
    return Varex().MelderBelegt[d] != 0;
}

// The occupancy input of block b: an auxiliary block its auxiliary-block input, a block on a
// block card its block input; a pseudo block and a number of 0 or less have none.
std::optional<bool> Occupancy(int b) {
    TvarexHard& hard = Varex();
    const int aux = hard.HBlockAnzahl.load();
    if (b >= 201 && b <= 200 + aux) {
        return hard.HBlockMel[b - 200] != 0;
    }
    if (b >= 1 && b <= 200) {
        return hard.BlockMel[b] != 0;
    }
    return std::nullopt;
}

int Opposite(int direction) {
    return direction == 1 ? 2 : direction == 2 ? 1 : direction;
}

// The block's symbols show its train-number colour (ZugStat).
void ShowTrainNumberColour(const TvarexBlock& block) {
    THauptgleis& detail = SymHGleise.At(block.Index - 1);
    if (detail.ZugNrFarbe != block.ZugStat) {
        THauptgleisB& overview = SymHGleiseB.At(block.Index - 1);
        detail.ZugNrFarbe = block.ZugStat;
        overview.ZugNrFarbe = block.ZugStat;
        detail.Refresh();
        overview.Refresh();
    }
}

// One train's pass of the stage.
class TrainPass {
public:
    TrainPass(TThreadState& thread, int z, std::int64_t elapsed, TShownColours* colours)
        : thread_(thread), z_(z), zug_(std::as_const(ZugTab)[z]), elapsed_(elapsed), hard_(Varex()),
          colours_(colours) {}

    // Steps 1 to 15; route and timetable are the stage's marks. Returns whether the train was
    // at rest (the steps that move it were left out) in a pass that ran no train-run or
    // timetable step: such a step may change the target speed after the pass has taken it, so
    // that the next pass finds the train no longer at rest.
    bool Run(bool& route, bool& timetable);

private:
    std::int32_t Range() const { return static_cast<std::int32_t>(zug_.Max) - zug_.Min; }
    bool Forward() const { return zug_.RiIst == 1; }
    bool Cab() const { return z_ == CabTrain.load(); }
    // The train's record is read through the const table and a field is written only when it
    // changes: a pass that changes nothing leaves the record unopened, for the memories that
    // follow the trains' write counts and for the flight recorder, which notes every record
    // opened for writing.
    template <typename F> void Set(F TvarexZug::*field, std::type_identity_t<F> value) {
        SetIfDifferent(ZugTab, z_, field, value);
    }
    // A flag set from a state that may be unknown (then it stays).
    void SetFrom(std::uint8_t TvarexZug::*flag, std::optional<bool> value) {
        if (value) {
            Set(flag, *value ? 1 : 0);
        }
    }

    void Target();
    void StopPoints();
    void SignalStop(int signal, int hp, int bp, int other);
    void Stopping();
    void DirectionChange();
    void Moving();
    bool RightOfWay() const;
    void Ramp();
    void BlockOutputs();
    void BlockOutput(int b, bool reversed);
    void Head();
    void Reverse(int route);

    TThreadState& thread_;
    int z_;
    const TvarexZug& zug_;
    std::int64_t elapsed_;
    TvarexHard& hard_;
    TShownColours* colours_;
    std::int64_t v_ = 0; // target speed of this pass
    bool stop_ = false;
    bool creep_ = false;
    bool runningShown_ = false; // the list's "running" cell is shown for this pass
};

bool TrainPass::Run(bool& route, bool& timetable) {
    Target();
    bool stepped = false;
    if (SekundeVorbei != 0) {
        if (zug_.bRoute != 0) {
            stepped = true;
            RunStep(z_);
        }
        if (zug_.bFpl != 0) {
            stepped = true;
            TimetableStep(z_);
        }
    }
    route = route || zug_.bRoute != 0;
    timetable = timetable || zug_.bFpl != 0;

    const bool atRest = zug_.Vist <= zug_.Min && v_ <= zug_.Min && zug_.bHalt != 0;
    if (!atRest) {
        TraceText = "Fahren - Fährt der Zug?";
        stop_ = false;
        creep_ = false;
        if (SekundeVorbei != 0 && zug_.Vist > zug_.Min) {
            Set(&TvarexZug::Betr, To32(static_cast<std::int64_t>(zug_.Betr) + 1));
        }
        if (zug_.bRng != 0) {
            SetHoldMs(z_, 0);
            Set(&TvarexZug::bStop, 0);
            if (v_ <= zug_.Min) {
                Set(&TvarexZug::bHalt, 1);
                Set(&TvarexZug::Vist, To16(v_));
            } else {
                Set(&TvarexZug::bHalt, 0);
            }
        } else {
            StopPoints();
        }
        // Flags of the pass.
        if (zug_.bBrems != 0 || zug_.bStop != 0) {
            creep_ = true;
        }
        if (zug_.bStop != 0) {
            stop_ = true;
        }
        if (zug_.bHalt != 0 && HoldMs(z_) > 0) {
            if (elapsed_ > 0) {
                LowerHoldMs(z_, elapsed_);
            }
            stop_ = true;
            creep_ = true;
        }
        if (zug_.bRiWe != 0) {
            stop_ = true;
        }
        if (stop_) {
            Stopping();
        } else {
            Moving();
        }
        if (Cab()) {
            CabSpeedDisplay(z_, stop_, creep_);
        }
        BlockOutputs();
        Head();
    }
    if (Cab()) {
        SpeedLeds(z_);
        DeskSignalDisplay(z_);
        if (CycleCount == 0) {
            SecondDisplay(z_, thread_.KeypadPos);
        }
    }
    return atRest && !stepped;
}

void TrainPass::Target() {
    const TvarexBlock& ort = std::as_const(BlockTab)[zug_.Ort];
    const std::int64_t range = Range();
    const std::int16_t vmax = Forward() ? ort.VmaxV : ort.VmaxR;
    // The correction counts forward when positive, backward when negative.
    const std::int64_t korr = Forward() ? zug_.VRk : -static_cast<std::int64_t>(zug_.VRk);
    if (vmax > 0) {
        v_ = range * vmax / 100 + zug_.Min;
    } else if (korr > 0 && zug_.bRng == 0) {
        v_ = zug_.Vsoll + range * korr / 100;
        v_ = std::max<std::int64_t>(std::min<std::int64_t>(v_, zug_.Max), zug_.Min);
    } else {
        v_ = zug_.Vsoll;
    }
}

void TrainPass::StopPoints() {
    if (zug_.bStop != 0 && zug_.Str[1] >= 0 &&
        std::as_const(StrassenTab)[zug_.Str[1]].Von == zug_.Ort) {
        Set(&TvarexZug::bStop, 0);
        Set(&TvarexZug::bBrems, 0);
    }
    if (zug_.bStop != 0) {
        return;
    }
    const TvarexBlock& ort = std::as_const(BlockTab)[zug_.Ort];
    if (zug_.RiIst == 1 || zug_.RiIst == 2) {
        const bool forward = Forward();
        const int halt = forward ? zug_.HaltV : zug_.HaltR;
        const int brems = forward ? zug_.BremsV : zug_.BremsR;
        const int haltBlock = forward ? zug_.HaltBV : zug_.HaltBR;
        if (halt > 0) {
            Set(&TvarexZug::bStop, Detector(halt) ? 1 : 0);
        } else {
            SetFrom(&TvarexZug::bStop, Occupancy(haltBlock));
        }
        if (zug_.bBrems == 0) {
            if (brems > 0) {
                Set(&TvarexZug::bBrems, Detector(brems) ? 1 : 0);
            }
            if (zug_.bBrems == 0) {
                SetFrom(&TvarexZug::bBrems, Occupancy(haltBlock));
            }
        }
        if (forward) {
            SignalStop(ort.SigV, ort.HPv, ort.BPv, ort.HPr);
        } else {
            SignalStop(ort.SigR, ort.HPr, ort.BPr, ort.HPv);
        }
    } else {
        Set(&TvarexZug::bStop, 1);
    }
}

// The signal at the end of the train's block that shows stop: the stop and brake points of the
// block in the train's direction (hp, bp; other: the stop point of the other direction).
void TrainPass::SignalStop(int signal, int hp, int bp, int other) {
    if (zug_.bStop != 0 || signal < 0) {
        return;
    }
    const TvarexSignal& s = std::as_const(SignalTab)[signal];
    if (s.Typ >= 6 || s.Wert != 0) {
        return;
    }
    if (hp > 0) {
        Set(&TvarexZug::bStop, Detector(hp) ? 1 : 0);
    } else {
        SetFrom(&TvarexZug::bStop, Occupancy(zug_.Ort));
    }
    if (zug_.bBrems != 0) {
        return;
    }
    if (bp > 0) {
        Set(&TvarexZug::bBrems, Detector(bp) ? 1 : 0);
        if (zug_.bBrems == 0 && bp == other) {
            SetFrom(&TvarexZug::bBrems, Occupancy(zug_.Ort));
        }
    } else {
        SetFrom(&TvarexZug::bBrems, Occupancy(zug_.Ort));
    }
}

void TrainPass::Stopping() {
    TraceText = "Fahren - if stop";
    if (zug_.Vist > zug_.Min) {
        if (zug_.C == 0 || zug_.bRng != 0) {
            Set(&TvarexZug::Vist, zug_.Min);
        } else if (zug_.C > 0) {
            const std::int64_t step = std::max<std::int64_t>(
                v_ / (static_cast<std::int64_t>(zug_.C) * DriveFactor200), 1);
            Set(&TvarexZug::Vist, To16(std::max<std::int64_t>(zug_.Vist - step, zug_.Min)));
        }
        return;
    }
    if (zug_.bRiWe != 0) {
        DirectionChange();
        return;
    }
    const int ort = zug_.Ort;
    if (ort > 200) {
        const int main = std::as_const(BlockTab)[ort].HBlock;
        if (main > 0 && std::as_const(BlockTab)[main].HBzug == z_) {
            BlockTab[main].HBzug = 0;
        }
    }
    // The stop mark of a standing train holds only at its own stop point.
    const TvarexBlock& b = std::as_const(BlockTab)[ort];
    const bool forward = Forward();
    const int hp = forward ? b.HPv : b.HPr;
    const int halt = forward ? zug_.HaltV : zug_.HaltR;
    const int haltBlock = forward ? zug_.HaltBV : zug_.HaltBR;
    if (hp != halt && ort != haltBlock) {
        Set(&TvarexZug::bStop, 0);
    }
}

void TrainPass::DirectionChange() {
    const std::int32_t timer = zug_.TimerR - 1;
    if (timer >= 1) {
        Set(&TvarexZug::TimerR, To16(timer));
        return;
    }
    Set(&TvarexZug::TimerR, 0);
    Set(&TvarexZug::bRiWe, 0);
    Set(&TvarexZug::RiIst, zug_.RiSoll);
    bool reversed = false;
    for (int j = 1; j <= 20; ++j) {
        const int e = zug_.Block[j];
        if (e == 0) {
            break;
        }
        if (e < 0) {
            reversed = true;
            continue;
        }
        BlockTab[e].ZugRi = To16(reversed ? Opposite(zug_.RiIst) : zug_.RiIst);
    }
    if (StopRW.load() == 0) {
        Set(&TvarexZug::bStop, 0);
        Set(&TvarexZug::bBrems, 0);
    }
    ShowCabSlider(z_);
}

void TrainPass::Moving() {
    TraceText = "Fahren - if stop else";
    if (zug_.bNoth != 0 || GeneralStop.load()) {
        Set(&TvarexZug::Vist, zug_.Min);
        Set(&TvarexZug::bHalt, 1);
        return;
    }
    TraceText = "Fahren if schleich";
    const std::int64_t range = Range();
    if (creep_) {
        Set(&TvarexZug::VSollK, To16(range / 100 * zug_.Sch + zug_.Min));
        v_ = std::min<std::int64_t>(v_, zug_.VSollK);
    }
    if (zug_.bRng == 0 && zug_.bHp2 != 0) {
        Set(&TvarexZug::VSollK, To16(range * zug_.Hp2 / 100 + zug_.Min));
        v_ = std::min<std::int64_t>(v_, zug_.VSollK);
    }
    if (zug_.Vist == v_) {
        return;
    }
    if (RightOfWay()) {
        Ramp();
    }
}

// The ramp is refused while another train holds a main block on the train's way.
bool TrainPass::RightOfWay() const {
    auto other = [this](int train) { return train > 0 && train != z_; };
    if (zug_.Ort > 200) {
        const int h = std::as_const(BlockTab)[zug_.Ort].HBlock;
        if (h > 0) {
            const TvarexBlock& main = std::as_const(BlockTab)[h];
            if (other(main.HBzug)) {
                return false;
            }
            if (main.HBzug == z_ && (other(main.Zug) || (main.Zug == z_ && other(main.ZugVor)))) {
                return false;
            }
        }
    }
    for (int j = 1; j <= 20; ++j) {
        const int e = zug_.Block[j];
        if (e == 0) {
            break;
        }
        if (e < 0) {
            continue;
        }
        int taken = e;
        if (e > 200) {
            taken = std::as_const(BlockTab)[e].HBlock;
            if (taken > 200) {
                taken = std::as_const(BlockTab)[taken].HBlock;
            }
        }
        if (taken > 0 && other(std::as_const(BlockTab)[taken].HBzug)) {
            return false;
        }
    }
    return true;
}

void TrainPass::Ramp() {
    std::int64_t vist = zug_.Vist;
    if (vist < v_) {
        // A ramp factor of 0 or less takes the target at once.
        if (zug_.A <= 0) {
            vist = v_;
        } else {
            const std::int64_t step = std::max<std::int64_t>(
                v_ / (static_cast<std::int64_t>(zug_.A) * DriveFactor100), 1);
            vist = std::min<std::int64_t>(vist + step, v_);
        }
    } else {
        const std::int64_t floor = std::max<std::int64_t>(zug_.Min, v_);
        if (zug_.B <= 0) {
            vist = floor;
        } else {
            const std::int64_t step = std::max<std::int64_t>(
                v_ / (static_cast<std::int64_t>(zug_.B) * DriveFactor100), 1);
            vist = std::max<std::int64_t>(vist - step, floor);
        }
    }
    if (zug_.bRng != 0 && RangDirekt.load() != 0) {
        vist = v_;
    }
    vist = std::min<std::int64_t>(vist, zug_.Max);
    if (vist != 0) {
        vist = std::max<std::int64_t>(vist, zug_.Min);
    }
    Set(&TvarexZug::Vist, To16(vist));
}

void TrainPass::BlockOutputs() {
    bool reversed = false;
    for (int j = 1; j <= 20; ++j) {
        TraceText = "Fahren - Blöcke in Zugliste abarbeiten";
        const int e = zug_.Block[j];
        if (e == 0) {
            break;
        }
        if (e == -1) {
            reversed = true;
            continue;
        }
        if (e == -2) {
            continue;
        }
        BlockOutput(e, reversed);
    }
}

void TrainPass::BlockOutput(int b, bool reversed) {
    // The records are read through the const table and a field is written only when it
    // changes (SetIfDifferent): the block scan and the route watch take a block whose record was
    // opened for writing as changed.
    const TvarexBlock& block = std::as_const(BlockTab)[b];
    if (block.ZugVor != z_ && block.Zug != z_) {
        return;
    }
    TvarexHard& hard = hard_;
    SetIfDifferent(BlockTab, b, &TvarexBlock::ZugVor, To16(z_));
    if (block.ZugRi == 0) {
        SetIfDifferent(BlockTab, b, &TvarexBlock::ZugRi,
                       static_cast<std::int16_t>(Forward() == !reversed ? 1 : 2));
    }
    TraceText = "Fahren - Blöcke in Zugliste Ri aus Block";
    const int direction = block.ZugRi % 2;
    const bool power = zug_.Vist > zug_.Min + 1;
    std::int64_t sp = 0;
    const bool running = zug_.Vist > zug_.Min;
    if (running) {
        const TvarexBlock& ort = std::as_const(BlockTab)[zug_.Ort];
        const int korr = Forward() ? ort.vKorrV : ort.vKorrR;
        sp = zug_.Vist + static_cast<std::int64_t>(Range()) * korr / 10;
    }
    // The same for every block of the pass: shown with the first one.
    if (!runningShown_) {
        runningShown_ = true;
        ShowMark(z_, running ? 'x' : ' ');
    }

    TraceText = "Fahren - Blöcke in Zugliste BNr > 200";
    const int aux = hard.HBlockAnzahl.load();
    int h = b;
    if (b > 200) {
        h = block.HBlock;
        if (h > 200) {
            const TvarexBlock& between = std::as_const(BlockTab)[h];
            if (between.HBzug == 0 && !stop_) {
                SetIfDifferent(BlockTab, h, &TvarexBlock::HBzug, To16(z_));
            }
            if (between.HBzug == z_ && h <= 200 + aux) {
                hard.SetBlockSection(h - 200, power);
            }
            h = between.HBlock;
        }
        if (h > 0) {
            const TvarexBlock& main = std::as_const(BlockTab)[h];
            if (main.HBzug == 0 || main.HBzug == z_) {
                if (main.HBzug == 0 && !stop_) {
                    SetIfDifferent(BlockTab, h, &TvarexBlock::HBzug, To16(z_));
                }
                if (b <= 200 + aux) {
                    hard.SetBlockSection(b - 200, power);
                }
            }
        }
    }

    if (h > 0) {
        const TvarexBlock& main = std::as_const(BlockTab)[h];
        if (main.Zug == z_ || main.ZugVor == z_ || main.HBzug == z_) {
            TraceText = "Fahren - Blöcke in Zugliste - Tempo";
            const TSpeedStep s = SpeedStepOf(sp);
            if (zug_.Vist > zug_.Min && thread_.DriveStep < s.fine) {
                hard.SetBlockDrive(h, power, direction, s.step);
            } else if (s.step == 1) {
                hard.SetBlockDrive(h, false, direction, 0);
                Set(&TvarexZug::bHalt, 1);
                if (main.HBzug == z_) {
                    SetIfDifferent(BlockTab, h, &TvarexBlock::HBzug, 0);
                }
            } else {
                hard.SetBlockDrive(h, power, direction, s.step - 1);
                Set(&TvarexZug::bHalt, 0);
            }
        } else if (zug_.bHalt == 0 && sp == 0) {
            Set(&TvarexZug::bHalt, 1);
        }
    }

    TraceText = "Fahren - Blöcke in Zugliste ZNr eintragen";
    if ((block.Stat & 1) != 0) {
        SetIfDifferent(BlockTab, b, &TvarexBlock::Zug, To16(z_));
        if (block.NoZNr == 0) {
            SetIfDifferent(BlockTab, b, &TvarexBlock::ZugStat,
                           static_cast<std::int16_t>(zug_.bHalt != 0 ? 1 : 2));
        }
    } else {
        SetIfDifferent(BlockTab, b, &TvarexBlock::Zug, 0);
        SetIfDifferent(BlockTab, b, &TvarexBlock::ZugStat, 0);
    }
    // (The symbols lie spread over the memory: looked up only when they may need it.)
    if (colours_ != nullptr && colours_->Shown(b)) {
        if (SelfChecking()) {
            SelfCheckElement("Fahren", "Block", b, [&block] { ShowTrainNumberColour(block); });
        }
        return;
    }
    ShowTrainNumberColour(block);
    if (colours_ != nullptr) {
        colours_->Note(b);
    }
}

void TrainPass::Head() {
    TraceText = "Fahren - for j := 20 downto";
    int last = 0;
    while (last < 20 && zug_.Block[last + 1] != 0) {
        ++last;
    }
    for (int j = last; j >= 1; --j) {
        const int b = zug_.Block[j];
        if (b <= 0 || (std::as_const(BlockTab)[b].Stat & 1) == 0) {
            continue;
        }
        // Only a point not passed yet (-1) turns the train; a passed one (-2) never again.
        if (j > 1 && zug_.Block[j - 1] == -1 && b != zug_.Ort) {
            const int route = zug_.Str[2] >= 0 ? zug_.Str[2] : zug_.Str[1];
            Reverse(route);
            ZugTab[z_].Block[j - 1] = -2;
        }
        Set(&TvarexZug::Ort, To16(b));
        break;
    }
    TraceText = "Fahren - FindStrasse";
    FindStrasse(z_);
    TraceText = "Fahren - Tabellenanzeige pflegen";
    ShowBlockCell(z_, zug_.Ort);
}

// The train turns at a direction-change point of its block list; route (-1: none) gives the
// stop data of the new direction from its target block.
void TrainPass::Reverse(int route) {
    Set(&TvarexZug::VRk, To32(-static_cast<std::int64_t>(zug_.VRk)));
    const bool backward = Forward();
    const std::int16_t direction = backward ? 2 : 1;
    Set(&TvarexZug::RiIst, direction);
    Set(&TvarexZug::RiSoll, direction);
    const bool cab = Cab();
    if (route >= 0) {
        const int t = std::as_const(StrassenTab)[route].Nach;
        TvarexZug& zug = ZugTab[z_]; // (a turn: the record changes)
        std::int16_t& brems = backward ? zug.BremsR : zug.BremsV;
        std::int16_t& halt = backward ? zug.HaltR : zug.HaltV;
        std::int16_t& haltBlock = backward ? zug.HaltBR : zug.HaltBV;
        SideDetectors(zug, t, !backward, brems, halt, haltBlock);
        if (cab) {
            SetCabLabel(backward ? PanelControl::zugHpR : PanelControl::zugHpV,
                        ChoiceLabelText(halt));
            SetCabLabel(backward ? PanelControl::zugBpR : PanelControl::zugBpV,
                        ChoiceLabelText(brems));
            SetCabLabel(backward ? PanelControl::zugBR : PanelControl::zugBV,
                        ChoiceLabelText(haltBlock));
        }
    }
    if (cab) {
        PanelSink& sink = GetPanelSink();
        sink.SetVisible(PanelControl::btnRw, backward);
        sink.SetVisible(PanelControl::btnVw, !backward);
        Varex().SetLed(Stellpult.LRr, backward ? 1 : 0);
        Varex().SetLed(Stellpult.LRv, backward ? 0 : 1);
    }
}

// Switches off the blocks of a train whose pass failed: every block of its list and the block
// it stands in, with the auxiliary sections; numbers outside the tables are passed over.
void SwitchTrainOff(int z) {
    if (!ZugTab.InRange(z)) {
        return;
    }
    TvarexHard& hard = Varex();
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    const int aux = hard.HBlockAnzahl.load();
    auto off = [&](int b) {
        if (b >= 201 && b <= 200 + aux) {
            hard.SetBlockSection(b - 200, false);
        }
        int h = b;
        for (int step = 0; step < 2 && h > 200 && BlockTab.InRange(h); ++step) {
            h = std::as_const(BlockTab)[h].HBlock;
        }
        if (hard.BlockDat.InRange(h)) {
            hard.SetBlockDrive(h, false, (hard.BlockDat[h] & 0x04) != 0 ? 1 : 0, 0);
        }
    };
    for (int j = 1; j <= 20; ++j) {
        const int e = zug.Block[j];
        if (e == 0) {
            break;
        }
        if (BlockTab.InRange(e)) {
            off(e);
        }
    }
    if (BlockTab.InRange(zug.Ort)) {
        off(zug.Ort);
    }
}

// With the self-check, for a train the stage passed over: its pass must change nothing, and
// whether it runs a train run or the timetable is what the memory told.
void CheckPassedOver(TThreadState& thread, int z, std::int64_t elapsed, bool route,
                     bool timetable) {
    SelfCheckElement("Fahren", "Zug", z, [&] {
        const std::int32_t hold = HoldMs(z);
        bool ownRoute = false;
        bool ownTimetable = false;
        const TvarexZug& zug = std::as_const(ZugTab)[z];
        if (zug.Ort != 0 && zug.InAkt == 0) {
            TrainPass(thread, z, elapsed, nullptr).Run(ownRoute, ownTimetable);
        }
        if (HoldMs(z) != hold) {
            throw ESelfCheckDifference("changes the train's hold");
        }
        if (ownRoute != route || ownTimetable != timetable) {
            throw ESelfCheckDifference("finds bRoute or bFpl other than the memory kept");
        }
    });
}

} // namespace

int DriveFactor100 = 5;
int DriveFactor200 = 10;
CheckedArray<char, 1, MaxZuege> TrainMarks;

std::string TrainMarkText(int z) {
    const char mark = TrainMarks.InRange(z) ? TrainMarks[z] : '\0';
    return mark == '\0' ? std::string() : std::string(1, mark);
}

void ForgetTrainMark(int z) {
    const LayoutGuard guard(LayoutLock());
    if (TrainMarks.InRange(z)) {
        TrainMarks[z] = '\0';
    }
}

TSpeedStep SpeedStepOf(std::int64_t sp) {
    const std::int64_t base = sp + 400;
    const std::int64_t y = base * base / 2140;
    TSpeedStep s;
    s.step = static_cast<int>(std::min<std::int64_t>(y / 80 + 1, 15));
    s.fine = static_cast<int>((y % 80) / 10);
    return s;
}

int RampFactor100() {
    return DriveFactor100;
}

int RampFactor200() {
    return DriveFactor200;
}

void DriveStart(TThreadState&) {
    const int interval = std::max(FahrIntervall.load(), 1);
    DriveFactor100 = std::max(100 / interval, 1);
    DriveFactor200 = std::max(200 / interval, 1);
    ForgetCells();
    shownGeneration = TrainListGeneration;
    ResetCabDisplay();
}

namespace {

constexpr TMemoryInput kRestingTrainsInputs[] = {
    Whole("ZugTab as a whole", [] { return std::uint64_t{ZugTab.AllWrites()}; }),
    Whole("BlockTab as a whole", [] { return std::uint64_t{BlockTab.AllWrites()}; }),
    PerElement("ZugTab", "the train's write count: its record"),
    PerElement("BlockTab", "the write count of the block it stands in (its speed limits)"),
    PerElement("CabTrain", "the cab's train is never passed over"),
    PerElement("SekundeVorbei", "a train with a train run or timetable is not passed over in the "
                                "cycle of a new second"),
};
constexpr TMemoryDeclaration kRestingTrains{"Fahren", kRestingTrainsInputs};

constexpr TMemoryInput kShownColoursInputs[] = {
    Whole("SymHGleise", [] { return SymHGleise.Generation(); }),
    Whole("SymHGleiseB", [] { return SymHGleiseB.Generation(); }),
    PerElement("BlockTab", "the block's write count, all taken as changed after a write to the "
                           "table as a whole (KeptElementWrites)"),
    PerElement("SymHGleise's ZugNrFarbe", "what the stage left, while the block's record is "
                                          "unchanged (every other writer of the colour writes "
                                          "the record or puts in a new symbol)"),
};
constexpr TMemoryDeclaration kShownColours{"Fahren", kShownColoursInputs};

} // namespace

TRestingTrains::TRestingTrains() : memory_(kRestingTrains) {}

void TRestingTrains::Begin() {
    passed_ = 0;
    if (!memory_.CompareAndRestamp() || seen_.size() != TZugTab::length + 1) {
        seen_.assign(TZugTab::length + 1, Seen{});
    }
}

bool TRestingTrains::PassOver(int z, bool& route, bool& timetable) {
    if (!ZugTab.InRange(z)) {
        return false;
    }
    const Seen& seen = seen_[static_cast<std::size_t>(z)];
    if (!seen.quiet || seen.zugWrites != ZugTab.Writes(z) ||
        (seen.ort > 0 && seen.ortWrites != BlockTab.Writes(seen.ort)) || z == CabTrain.load() ||
        (SekundeVorbei != 0 && (seen.route || seen.timetable))) {
        return false;
    }
    route = seen.route;
    timetable = seen.timetable;
    passed_ += 1;
    return true;
}

void TRestingTrains::Rest(int z, const TvarexZug& zug) {
    Seen& seen = seen_[static_cast<std::size_t>(z)];
    seen.zugWrites = ZugTab.Writes(z);
    // A train standing nowhere or inactive is passed over before its block is read.
    const bool out = zug.Ort == 0 || zug.InAkt != 0;
    seen.ort = out ? std::int16_t{0} : zug.Ort;
    seen.ortWrites = out ? 0 : BlockTab.Writes(zug.Ort);
    seen.route = !out && zug.bRoute != 0;
    seen.timetable = !out && zug.bFpl != 0;
    seen.quiet = true;
}

void TRestingTrains::Forget(int z) {
    if (ZugTab.InRange(z)) {
        seen_[static_cast<std::size_t>(z)].quiet = false;
    }
}

TShownColours::TShownColours() : memory_(kShownColours) {}

void TShownColours::Begin() {
    // Nothing else in the stage writes the table as a whole or puts in symbols.
    if (!memory_.CompareAndRestamp()) {
        writes_.Forget(BlockTab);
    }
    writes_.ForgetIfWrittenWhole(BlockTab);
}

bool TShownColours::Shown(int b) const {
    return TBlockTab::InRange(b) && writes_.Unchanged(BlockTab, b);
}

void TShownColours::Note(int b) {
    if (TBlockTab::InRange(b)) {
        writes_.Note(BlockTab, b);
    }
}

void DriveStage(TThreadState& thread, std::int64_t elapsed, TRestingTrains* resting,
                TShownColours* colours) {
    if (shownGeneration != TrainListGeneration) {
        // The window has rebuilt its list: its cells are written again.
        shownGeneration = TrainListGeneration;
        ForgetCells();
    }
    bool route = false;
    bool timetable = false;
    const RouteChoicePass routeChoice;
    if (resting != nullptr) {
        resting->Begin();
    }
    if (colours != nullptr) {
        colours->Begin();
    }
    for (std::size_t r = 0; r < TrainList.size(); ++r) {
        TraceText = "Fahren - Liste abarbeiten";
        const int z = TrainList[r];
        TraceNummer = z;
        try {
            bool ownRoute = false;
            bool ownTimetable = false;
            if (resting != nullptr && resting->PassOver(z, ownRoute, ownTimetable)) {
                route = route || ownRoute;
                timetable = timetable || ownTimetable;
                if (SelfChecking()) {
                    CheckPassedOver(thread, z, elapsed, ownRoute, ownTimetable);
                }
                continue;
            }
            const TvarexZug& zug = std::as_const(ZugTab)[z];
            if (zug.Ort == 0 || zug.InAkt != 0) {
                if (resting != nullptr) {
                    resting->Rest(z, zug);
                }
                continue;
            }
            const bool atRest = TrainPass(thread, z, elapsed, colours).Run(route, timetable);
            if (resting != nullptr) {
                if (atRest) {
                    resting->Rest(z, zug);
                } else {
                    resting->Forget(z);
                }
            }
        } catch (...) {
            if (resting != nullptr) {
                resting->Forget(z);
            }
            TraceNummer = z;
            thread.ReportStageError();
            try {
                SwitchTrainOff(z);
            } catch (...) {
                // Outputs that cannot be reached stay as they are; the report is made.
            }
        }
    }
    ModeLabels(route, timetable);
}

void KeepShortedBlocksOff() {
    if (HardwareAktiv.load() == 0) {
        return;
    }
    TvarexHard& hard = Varex();
    const int blocks = hard.BlockAnzahl.load();
    for (int n = 1; n <= blocks && hard.BlockKZ.InRange(n); ++n) {
        if (hard.BlockKZ[n] == 1 && (hard.BlockDat[n] & 0xF8) != 0) {
            hard.SetBlockDrive(n, false, std::as_const(BlockTab)[n].ZugRi, 0);
        }
    }
}

} // namespace varex
