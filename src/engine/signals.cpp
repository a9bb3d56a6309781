/*
 * Sets a signal's aspect by looking the sub-code up in a table of rows and applying the row to the
 * signal's record, LEDs and coil. The main aspects 0 to 2 are then carried over to the distant
 * signal on the same mast and to a linked one. The coil pulse is only started here: its start time
 * and flags are left in the thread's state. All the LED and coil numbers come from the signal's
 * own record, so one table serves all signals.
 */
#include "engine/signals.h"

#include "data/config.h"
#include "data/signal_tab.h"
#include "data/varexhard.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/thread_state.h"
#include "platform/errors.h"
#include "platform/win1252.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <array>

namespace varex {

namespace {

using Field = std::int16_t TvarexSignal::*;

// One aspect step: its aspect field and value (none: nullptr), the LEDs it switches off and on
// (unused places nullptr), its coil and the text of its announcement.
using LedList = std::array<Field, 8>;
struct AspectRow {
    Field aspect;
    int value;
    LedList off;
    LedList on;
    Field coil;
    const char* text;
};

using S = TvarexSignal;

// The sub-code is the index, so the order of the rows must stay. Hp1 and Hp2 both store 1 in Wert
// and differ in LEDs and coil; Sh1 stores 3.
const AspectRow kRows[13] = {
    {&S::Wert,
     0,
     {&S::LHp1, &S::PHp1, &S::LHp2, &S::PHp2, &S::LSh1, &S::PSh1},
     {&S::LHp0, &S::PHp0, &S::LSh0, &S::PSh0},
     &S::FHp0,
     " Hp0 geschaltet"},
    {&S::Wert,
     1,
     {&S::LHp0, &S::PHp0, &S::LHp2, &S::PHp2, &S::LSh0, &S::PSh0, &S::LSh1, &S::PSh1},
     {&S::LHp1, &S::PHp1},
     &S::FHp1,
     " Hp1 geschaltet"},
    // "Hp2" lights PHp2 on the desk, or PHp1 when the desk has none (below).
    {&S::Wert,
     1,
     {&S::LHp0, &S::PHp0, &S::PHp1, &S::LSh0, &S::PSh0, &S::LSh1, &S::PSh1},
     {&S::LHp1, &S::LHp2},
     &S::FHp2,
     " Hp2 geschaltet"},
    {&S::Wert,
     0,
     {&S::LHp1, &S::PHp1, &S::LHp2, &S::PHp2, &S::LSh1, &S::PSh1},
     {&S::LHp0, &S::PHp0, &S::LSh0, &S::PSh0},
     &S::FSh0,
     " Sh0 geschaltet"},
    {&S::Wert,
     3,
     {&S::LHp1, &S::PHp1, &S::LHp2, &S::PHp2, &S::LSh0, &S::PSh0},
     {&S::LHp0, &S::PHp0, &S::LSh1, &S::PSh1},
     &S::FSh1,
     " Sh1 geschaltet"},
    {nullptr, 0, {}, {}, &S::FVr0, " Vr0 geschaltet"},
    {nullptr, 0, {}, {}, &S::FVr1, " Vr1 geschaltet"},
    {nullptr, 0, {}, {}, &S::FVr2, " Vr2 geschaltet"},
    {nullptr, 0, {}, {}, &S::FSh0, " Sh0 geschaltet"},
    {nullptr, 0, {}, {}, &S::FSh1, " Sh1 geschaltet"},
    {&S::WertV,
     0,
     {&S::PVr1, &S::LVrRU, &S::LVrRO},
     {&S::PVr0, &S::LVrLO, &S::LVrLU},
     &S::FVr0,
     " Vr0 geschaltet"},
    {&S::WertV,
     1,
     {&S::PVr0, &S::LVrLO, &S::LVrLU},
     {&S::PVr1, &S::LVrRU, &S::LVrRO},
     &S::FVr1,
     " Vr1 geschaltet"},
    {&S::WertV,
     2,
     {&S::PVr0, &S::LVrRO, &S::LVrLU},
     {&S::PVr1, &S::LVrLO, &S::LVrRU},
     &S::FVr2,
     " Vr2 geschaltet"},
};

// Places a list leaves out are null member pointers, which must be skipped because reading a
// record through one is undefined.
void Leds(const TvarexSignal& s, const LedList& leds, std::uint8_t value) {
    for (Field led : leds) {
        if (led != nullptr) {
            SetLed(s.*led, value);
        }
    }
}

// Coil numbers in the record count from 1, those of the hardware call from 0: coil 5 starts pulse
// 4. With 0 or less there is no coil, and the thread's pulse state stays untouched.
void PulsePart(TThreadState& thread, const TvarexSignal& s, const AspectRow& row) {
    const int coil = s.*row.coil;
    if (coil <= 0) {
        return;
    }
    thread.Hard.StartSignalPulse(coil - 1);
    thread.PulseStart = ReadTimeStamp();
    thread.PulseIsSignal = 1;
    thread.PulseOn = 1;
    ImpulsAktuell = ImpulsStandard.load();
    if (EditorVisible.load()) {
        GetPanelSink().SetStatusPanel(0, "Formsignal " + Win1252ToUtf8(s.Bereich.view()) +
                                             Win1252ToUtf8(s.Bez.view()) + row.text);
    }
}

// The distant signal on the same mast, for the main aspects 0 to 2.
void OwnDistantPart(TvarexSignal& s, int bild) {
    // Aspect 0 sets the LEDs even when VsHp is 0, and then all of them go dark; WertV is not
    // written. Aspects 1 and 2 change nothing without VsHp.
    if (bild == 0) {
        Leds(s, {&S::PVr0, &S::LVrLO, &S::LVrLU}, s.VsHp != 0 ? 1 : 0);
        Leds(s, {&S::PVr1, &S::LVrRU, &S::LVrRO}, 0);
        return;
    }
    if (s.VsHp == 0) {
        return;
    }
    if (bild == 1) {
        s.WertV = 1;
        Leds(s, {&S::PVr0, &S::LVrLO, &S::LVrLU}, 0);
        Leds(s, {&S::PVr1, &S::LVrRO, &S::LVrRU}, 1);
    } else {
        s.WertV = 2;
        Leds(s, {&S::PVr0, &S::LVrRO, &S::LVrLU}, 0);
        Leds(s, {&S::PVr1, &S::LVrLO, &S::LVrRU}, 1);
    }
}

// A linked distant signal shows the main aspect's distant value; its LEDs are left to the
// route setting.
void LinkedDistantPart(const TvarexSignal& s, int bild) {
    // Index 0 is a valid link, so only a negative value means none.
    if (s.VLink < 0) {
        return;
    }
    TvarexSignal& linked = SignalTab[s.VLink];
    TSignal& symbol = SymSignale.At(s.VLink);
    linked.WertV = static_cast<std::int16_t>(bild);
    symbol.WertV = bild;
    symbol.Refresh();
}

} // namespace

void SetSignalAspect(TThreadState& thread, int Bild, int Signal) {
    if (Bild < 0 || Bild > 12) {
        throw RangeError();
    }
    TvarexSignal& s = SignalTab[Signal];
    const AspectRow& row = kRows[Bild];
    // Rows 5 to 9 have no aspect field, and writing through the null pointer would be undefined.
    if (row.aspect != nullptr) {
        s.*row.aspect = static_cast<std::int16_t>(row.value);
    }
    Leds(s, row.off, 0);
    Leds(s, row.on, 1);
    // This must follow the row's off list, which has just switched PHp1 off: with PHp2 = 0 and
    // PHp1 = 14, LED 14 goes off and is lit again here.
    if (Bild == 2) {
        SetLed(s.PHp2 > 0 ? s.PHp2 : s.PHp1, 1);
    }
    if (Bild == 0) {
        OwnDistantPart(s, Bild);
    }
    PulsePart(thread, s, row);
    if (Bild == 1 || Bild == 2) {
        OwnDistantPart(s, Bild);
    }
    // The linked signal gets the sub-code itself, so Hp2 hands on 2 although Wert holds 1.
    // Sub-codes 3 and 4 leave both distant signals as they were.
    if (Bild <= 2) {
        LinkedDistantPart(s, Bild);
    }
    // Runs last, when Wert and WertV have their final values; sub-codes 5 to 9 have changed
    // neither.
    if (Bild < 5 || Bild > 9) {
        ArToSignal(Signal);
    }
}

} // namespace varex
