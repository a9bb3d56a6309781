#include "engine/cab_speed.h"

#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "platform/checked.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace varex {

namespace {

// The range of a train, in 32 bits.
std::int32_t RangeOf(const TvarexZug& zug) {
    return static_cast<std::int32_t>(zug.Max) - zug.Min;
}

// Traces an operation: its name on entry, the name and " - Ende" on a normal exit (an error
// leaves the entry text for the report).
class TraceScope {
public:
    explicit TraceScope(const char* name) : name_(name), pending_(std::uncaught_exceptions()) {
        TraceText.Set(name_);
    }
    ~TraceScope() {
        if (std::uncaught_exceptions() == pending_) {
            TraceText.Set(std::string(name_) + " - Ende");
        }
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const char* name_;
    int pending_;
};

// A step divisor of the speed operations (never 0).
void RequireDivisor(int D) {
    if (D <= 0) {
        throw RangeError();
    }
}

} // namespace

int SpeedPercent(int z, int v) {
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    const std::int32_t range = RangeOf(zug);
    if (range <= 0) {
        return v > zug.Min ? 100 : 0;
    }
    const std::int64_t percent = (static_cast<std::int64_t>(v) - zug.Min) * 100 / range;
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

std::int16_t SpeedOfStep(int z, int k) {
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    if (k < 0 || k > 15) {
        throw RangeError();
    }
    if (k == 0) {
        return zug.Min;
    }
    const std::int32_t v = zug.Min + k * RangeOf(zug) / 15;
    return Narrow<std::int16_t>(std::min<std::int32_t>(v, zug.Max));
}

void SetCabSlider(int value) {
    value = std::clamp(value, 0, 100);
    if (CabSliderValue.exchange(value) == value) {
        return;
    }
    GetPanelSink().SetPosition(PanelControl::ZugTempoSoll, value);
    const int z = CabTrain.load();
    if (z <= 0) {
        return;
    }
    if (std::as_const(ZugTab)[z].InAkt != 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    TraceScope trace("Sub - ZugTempoSollChange (Tolvane)");
    std::int32_t v = zug.Min + RangeOf(zug) * value / 100;
    if (v < zug.Min + 9) {
        v = zug.Min;
    }
    zug.Vsoll = Narrow<std::int16_t>(v);
}

void ShowCabSlider(int z) {
    if (z <= 0 || z != CabTrain.load()) {
        return;
    }
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    if (RangeOf(zug) > 0) {
        SetCabSlider(SpeedPercent(z, zug.Vsoll));
    }
}

void TempoPlus(int D) {
    RequireDivisor(D);
    const int z = CabTrain.load();
    if (z == 0) {
        return;
    }
    TraceScope trace("Sub - TempoPlus");
    TvarexZug& zug = ZugTab[z];
    const std::int32_t v = std::min<std::int32_t>(zug.Vsoll + RangeOf(zug) / D, zug.Max);
    zug.Vsoll = Narrow<std::int16_t>(v);
    ShowCabSlider(z);
}

void TempoMinus(int D) {
    RequireDivisor(D);
    const int z = CabTrain.load();
    if (z == 0) {
        return;
    }
    TraceScope trace("Sub - TempoMinus");
    TvarexZug& zug = ZugTab[z];
    const std::int32_t v = std::max<std::int32_t>(zug.Vsoll - RangeOf(zug) / D, zug.Min);
    zug.Vsoll = Narrow<std::int16_t>(v);
    ShowCabSlider(z);
}

void TempoVT(int k) {
    const int z = CabTrain.load();
    if (z == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    zug.Vsoll = SpeedOfStep(z, k);
    TraceScope trace("Sub - TempoVT");
    ShowCabSlider(z);
}

void ApplyGeneralStop() {
    TvarexHard& hard = Varex();
    PanelSink& sink = GetPanelSink();
    if (GeneralStop.load()) {
        hard.ClearBlocks();
        sink.SetFontColor(PanelControl::btnNotHalt, PanelColor::Red);
        hard.SetLed(Stellpult.LGHalt, 1);
    } else {
        sink.SetFontColor(PanelControl::btnNotHalt, PanelColor::Green);
        hard.SetLed(Stellpult.LGHalt, 0);
    }
}

void GeneralStopKey() {
    ApplyGeneralStop();
    TvarexHard& hard = Varex();
    PanelSink& sink = GetPanelSink();
    if (GeneralStop.load()) {
        GeneralStop = false;
        sink.SetDown(PanelControl::btnNotHalt, false);
        sink.SetFontColor(PanelControl::btnNotHalt, PanelColor::Green);
        hard.SetLed(Stellpult.LGHalt, 0);
    } else {
        GeneralStop = true;
        sink.SetDown(PanelControl::btnNotHalt, true);
        hard.ClearBlocks();
        sink.SetFontColor(PanelControl::btnNotHalt, PanelColor::Red);
        hard.SetLed(Stellpult.LGHalt, 1);
    }
}

} // namespace varex
