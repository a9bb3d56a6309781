/*
 * Brings the state of the cab's train to the panel and the desk LEDs. Speed figure, bar and
 * visibility labels go through a memory of what was last shown, and reach the panel sink only when
 * they differ from it. Colours, switch texts and LEDs are written on every call. The speed
 * functions call FollowCab before they compare anything, since the remembered values hold only for
 * the train they were shown for.
 */
#include "engine/cab_display.h"

#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "engine/cab_speed.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_labels.h"
#include "engine/segment.h"
#include "platform/convert.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace varex {

namespace {

// What the engine last showed of the cab (-1 or "\x01": not known, written next time).
struct Shown {
    int train = -1;
    int stop = -1;
    int creep = -1;
    int hp2 = -1;
    std::string tempo = "\x01";
    int bar = -1;
    int route = -1;
    int timetable = -1;
};
Shown shown;

// Forgets the cab's values when the cab shows another train.
void FollowCab() {
    const int cab = CabTrain.load();
    if (shown.train != cab) {
        // The two mode labels do not belong to a train, so their memory outlives the change.
        // Everything else becomes unknown and is sent again, even where the new train has the same
        // value.
        const int route = shown.route;
        const int timetable = shown.timetable;
        shown = Shown{};
        shown.train = cab;
        shown.route = route;
        shown.timetable = timetable;
    }
}

void ShowVisible(PanelControl control, int& last, bool visible) {
    // An unknown state of -1 equals neither 0 nor 1, so the first call after a reset is sent
    // whichever way it goes.
    if (last != static_cast<int>(visible)) {
        last = visible ? 1 : 0;
        GetPanelSink().SetVisible(control, visible);
    }
}

// n / d rounded to the nearest whole number, halves to the even one (d above 0).
std::int64_t RoundHalfEven(std::int64_t n, std::int64_t d) {
    // Division truncates towards zero, hence the correction below. 5 / 2 gives 2 and 7 / 2 gives
    // 4; -5 / 2 starts as -2 remainder -1, becomes -3 remainder 1, and the tie moves it to the
    // even -2.
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    if (r < 0) { // the floor of n / d, and a remainder 0 .. d - 1
        --q;
        r += d;
    }
    if (2 * r > d || (2 * r == d && q % 2 != 0)) {
        ++q;
    }
    return q;
}

} // namespace

void CabLed(int nummer, bool on) {
    Varex().SetLed(nummer, on ? 1 : 0);
}

void CabSwitch(PanelControl label, bool set, PanelColor on, PanelColor off, int led) {
    GetPanelSink().SetFontColor(label, set ? on : off);
    CabLed(led, set);
}

void ShowCabSwitches(const TvarexZug& zug) {
    const TvarexPult& p = Stellpult;
    PanelSink& sink = GetPanelSink();
    CabSwitch(PanelControl::lbNotH, zug.bNoth != 0, PanelColor::Red, PanelColor::Gray, p.LEHalt);
    CabSwitch(PanelControl::lbKU, zug.bKU != 0, PanelColor::Teal, PanelColor::Silver, p.LKU);
    sink.SetColor(PanelControl::lbFst, zug.bFstH != 0 ? PanelColor::Red : PanelColor::BtnFace);
    CabLed(p.LFstH, zug.bFstH != 0);
    CabSwitch(PanelControl::lbFpl, zug.bFpl != 0, PanelColor::Navy, PanelColor::Silver, p.lFpl);
    CabSwitch(PanelControl::lbRoute, zug.bRoute != 0, PanelColor::Navy, PanelColor::Silver, p.lRte);

    sink.SetText(PanelControl::lTempoA, IntToStr(zug.A));
    sink.SetText(PanelControl::lTempoB, IntToStr(zug.B));
    sink.SetText(PanelControl::lTempoC, IntToStr(zug.C));
    // Max and Min are on the scale of Vist and lose their last digit as the speed figure does (87
    // shows as 8), while the other values are shown as stored.
    sink.SetText(PanelControl::lTempoO, IntToStr(zug.Max / 10));
    sink.SetText(PanelControl::lTempoU, IntToStr(zug.Min / 10));
    sink.SetText(PanelControl::lTempoS, IntToStr(zug.Sch));
    sink.SetText(PanelControl::lTempoH2, IntToStr(zug.Hp2));
}

void ResetCabDisplay() {
    // Unlike a change of train, this forgets the mode labels too, so the next calls send
    // everything again.
    shown = Shown{};
}

namespace {

// The speed figure of train z: Vist div 10.
void ShowFigure(int z) {
    const std::string tempo = IntToStr(ZugTab[z].Vist / 10);
    if (shown.tempo != tempo) {
        shown.tempo = tempo;
        GetPanelSink().SetText(PanelControl::lbTempo, tempo);
    }
}

void ShowBar(int position) {
    if (shown.bar != position) {
        shown.bar = position;
        GetPanelSink().SetPosition(PanelControl::ZugTempoIst, position);
    }
}

} // namespace

void ShowCabSpeed(int z, int position) {
    // The memory follows CabTrain and not z, so z has to be the train the cab shows for the
    // comparisons to mean anything.
    FollowCab();
    ShowFigure(z);
    ShowBar(position);
}

void CabSpeedDisplay(int z, bool stop, bool creep) {
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    FollowCab();
    TraceText = "Fahren - if Stop/Schleich";
    ShowVisible(PanelControl::lbStop, shown.stop, stop);
    ShowVisible(PanelControl::lbSchleich, shown.creep, creep);
    ShowVisible(PanelControl::lbHp2, shown.hp2, zug.bHp2 != 0);
    ShowFigure(z);
    TraceText = "Fahren - Anzeige anpassen";
    ShowBar(SpeedPercent(z, zug.Vist));
    TraceText = "Fahren - Led aktualisieren";
    SpeedLeds(z);
}

int SpeedLedCount(int z, int value) {
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    const std::int32_t range = static_cast<std::int32_t>(zug.Max) - zug.Min;
    // Without a positive range there is nothing to divide by, so the row is either full or dark.
    if (range <= 0) {
        return value > zug.Min ? 15 : 0;
    }
    // 15 (value - Min) / range + 1/10 on the exact fraction: (150 (value - Min) + range) /
    // (10 range).
    const std::int64_t n = RoundHalfEven(150 * (static_cast<std::int64_t>(value) - zug.Min) + range,
                                         10 * static_cast<std::int64_t>(range));
    // With Min 50 and Max 350, a value of 200 gives 22800 / 3000 = 7.6, so 8 LEDs. Values above
    // Max are capped at 15, but one below Min can come out negative (0 gives -2), which callers
    // must allow for.
    return static_cast<int>(std::min<std::int64_t>(n, 15));
}

void SpeedLeds(int z) {
    const auto& L = Stellpult.L;
    if (L[1] <= 0) {
        return;
    }
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    if (zug.Vist <= zug.Min) {
        CabLed(L[0], true);
        for (int i = 1; i <= 15; ++i) {
            CabLed(L[i], false);
        }
        // At standstill a single LED marks the target speed Vsoll, beside L[0]. A count of 1 or
        // less shows no mark.
        const int n = SpeedLedCount(z, zug.Vsoll);
        if (n > 1) {
            CabLed(L[n], true);
        }
        return;
    }
    CabLed(L[0], false);
    const int n = std::max(SpeedLedCount(z, zug.Vist), 0);
    // This loop starts at LED n itself, so the one that switches on has to come second: with n =
    // 8, LEDs 8 to 15 go off, then 1 to 8 go on. With n = 15 nothing is switched off.
    for (int i = std::max(n, 1); i <= 15 && n < 15; ++i) {
        CabLed(L[i], false);
    }
    for (int i = 1; i <= n; ++i) {
        CabLed(L[i], true);
    }
}

void DeskSignalDisplay(int z) {
    const TvarexPult& p = Stellpult;
    if (p.SigAnz == 0) {
        return;
    }
    const TvarexZug& zug = std::as_const(ZugTab)[z];
    const TvarexBlock& ort = std::as_const(BlockTab)[zug.Ort];
    const int signal = zug.RiIst == 1 ? ort.SigV : ort.SigR;
    // Red1, Red2, Green, Yellow, White, Vyo, Vyu, Vgo, Vgu
    bool lit[9] = {};
    // A negative number means no signal in this direction; all nine lamps then stay false and are
    // still written below, which clears the previous picture. A Wert without a branch here ends
    // the same way.
    if (signal >= 0) {
        const TvarexSignal& s = std::as_const(SignalTab)[signal];
        const bool hp2 = zug.bHp2 != 0;
        if (s.Wert == 0) {
            lit[0] = lit[1] = true;
        } else if (s.Wert == 1 && zug.bRng != 0) {
            lit[0] = lit[4] = true;
        } else if (s.Wert == 1) {
            lit[2] = true;
            // Yellow joins Green when bHp2 is set. WertV then picks the lower group: 0 lights Vyo
            // and Vyu, 1 lights Vgo and Vgu, any other value Vyo and Vgu.
            lit[3] = hp2;
            if (s.WertV == 0) {
                lit[5] = lit[6] = true;
            } else if (s.WertV == 1) {
                lit[7] = lit[8] = true;
            } else {
                lit[5] = lit[8] = true;
            }
        } else if (s.Wert == 3) {
            lit[0] = s.Typ < 4;
            lit[4] = true;
        }
    }
    // The order must match the indexes used for lit above.
    const int leds[9] = {p.Red1, p.Red2, p.Green, p.Yellow, p.White, p.Vyo, p.Vyu, p.Vgo, p.Vgu};
    for (int i = 0; i < 9; ++i) {
        CabLed(leds[i], lit[i]);
    }
}

void SecondDisplay(int z, int keypadPos) {
    // The train number is split into three digits with leading zeros, so 7 shows as 0 0 7. A
    // keypadPos other than 0 leaves the digits untouched.
    if (keypadPos == 0 && Stellpult.S[1][1] > 0) {
        ShowSegmentSymbol(1, z > 99 ? z / 100 : 0);
        ShowSegmentSymbol(2, z > 9 ? (z % 100) / 10 : 0);
        ShowSegmentSymbol(3, z % 10);
    }
    PanelSink& sink = GetPanelSink();
    for (int i = 0; i <= 6; ++i) {
        // The block number is read back from the label's own caption, so the colours follow
        // whatever text the labels hold at this moment.
        const std::string caption = CabLabel(FstFolgeLabel(i));
        if (caption.empty()) {
            sink.SetColor(FstFolgeLabel(i), PanelColor::White);
            continue;
        }
        // "X" (a direction change), and anything that names no block, keeps its colour.
        const int b = StrToIntDef(caption, -1);
        if (!BlockTab.InRange(b)) {
            continue;
        }
        const int t = std::as_const(BlockTab)[b].Zug;
        if (t == 0) {
            sink.SetColor(FstFolgeLabel(i), PanelColor::White);
            continue;
        }
        if (!ZugTab.InRange(t)) {
            continue;
        }
        TraceText = "Fahren - ZugTempoIst-Abfrage";
        const TvarexZug& zug = std::as_const(ZugTab)[t];
        sink.SetColor(FstFolgeLabel(i), zug.Vist > zug.Min ? PanelColor::Lime : PanelColor::Red);
        TraceText = "Fahren - ZugTempoIst-Abfrage-Ende";
    }
}

void ModeLabels(bool route, bool timetable) {
    // FollowCab is not needed here, because these two states are carried over when the train
    // changes.
    ShowVisible(PanelControl::lbRteEin, shown.route, route);
    ShowVisible(PanelControl::lbFplEin, shown.timetable, timetable);
}

} // namespace varex
