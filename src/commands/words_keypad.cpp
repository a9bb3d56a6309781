/*
 * Carries out the desk's words on one TBefehl, whose text is the input and whose CmdOk is the
 * answer; an early return that leaves CmdOk unset is the refusal. Trains named by number or
 * through a block meet in ZugZeigen, while a storage-yard number is turned into a route name and
 * handed to FstStellen. The presets share one path: a small handler picks a row of kVorgaben,
 * VorgabeWert reads and limits the number, and VorgabeSetzen stores it in the cab's train.
 */
#include "commands/words_keypad.h"

#include "commands/command_panel.h"
#include "commands/words_route_data.h"
#include "commands/words_routes.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/layout_tables.h"
#include "data/schalter_tab.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/cab_switches.h"
#include "engine/engine_state.h"
#include "platform/convert.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace varex {

namespace {

// The trains the desk selects.
constexpr int kLetzterDeskZug = 399;

// clang-format off
constexpr std::array<TVorgabe, 8> kVorgaben{{
    {"#A",  3, 2, 15,  1, 1, 30,  TVorgabeArt::Feld, &TvarexZug::A,   true,  PanelControl::lTempoA},
    {"#B",  3, 2, 15,  1, 1, 30,  TVorgabeArt::Feld, &TvarexZug::B,   true,  PanelControl::lTempoB},
    {"#C",  3, 2, 5,   1, 0, 20,  TVorgabeArt::Feld, &TvarexZug::C,   true,  PanelControl::lTempoC},
    {"#S",  3, 2, 40,  10, 10, 90, TVorgabeArt::Feld, &TvarexZug::Sch, true,  PanelControl::lTempoS},
    {"#H2", 4, 2, 70,  10, 10, 90, TVorgabeArt::Feld, &TvarexZug::Hp2, true,  PanelControl::lTempoH2},
    {"#H3", 4, 2, 80,  10, 10, 90, TVorgabeArt::Feld, &TvarexZug::Hp3, false, PanelControl::lTempoH2},
    {"#U",  3, 2, 15,  1, 1, 50,  TVorgabeArt::Min,  &TvarexZug::Min, true,  PanelControl::lTempoU},
    {"#O",  3, 0, 100, 30, 30, 120, TVorgabeArt::Max, &TvarexZug::Max, true,  PanelControl::lTempoO},
}};
// clang-format on

// Selects the train's row and shows it in the cab and on the desk.
bool ZugZeigen(int t) {
    // Tested before the list row moves, so a refusal leaves the selection alone. Train 0, a block
    // without a train, ends here too.
    if (t < 1 || t > kLetzterDeskZug || !CabLedsValid()) {
        return false;
    }
    GetCommandPanel().SelectListRow(t);
    ReglerShow(t);
    return true;
}

bool InInt16(int wert) {
    return wert >= INT16_MIN && wert <= INT16_MAX;
}

// Works on local copies of both limits and writes back just the field the row names; the opposite
// limit is compared but not moved.
void VorgabeSetzen(TBefehl& befehl, const TVorgabe& v) {
    const int z = CabZug();
    if (z == 0) {
        return;
    }
    TvarexZug& zug = ZugTab[z];
    const int wert = VorgabeWert(v, befehl.Text);
    int neu = wert;
    int min = zug.Min;
    int max = zug.Max;
    switch (v.Art) {
    case TVorgabeArt::Feld:
        break;
    case TVorgabeArt::Min:
        min = wert * 10;
        // With Max 200, "#U25" asks for 250, which is not below Max, so Min becomes 170.
        if (min >= max) {
            min = max - 30;
        }
        neu = min;
        break;
    case TVorgabeArt::Max:
        max = wert * 10;
        // With Min 300, "#O20" is first raised to 30, giving 300; that is not above Min, so Max
        // becomes 330.
        if (min >= max) {
            max = min + 30;
        }
        neu = max;
        break;
    }
    // The 30 added to or taken from the other limit can leave the 16-bit range of the field, and
    // the cast below would then change the value.
    if (!InInt16(neu)) {
        return;
    }
    zug.*v.Feld = static_cast<std::int16_t>(neu);
    // The "#H3" row has MitLabel false: its value is stored, but the label named in the row keeps
    // its text.
    if (v.MitLabel) {
        // Min and Max are shown in tens, as the cab shows them.
        const int zeigen = v.Art == TVorgabeArt::Feld ? neu : neu / 10;
        GetPanelSink().SetText(v.Label, IntToStr(zeigen));
    }
    befehl.CmdOk = true;
}

} // namespace

void AusfuehrenFBlock(TBefehl& befehl) {
    const std::optional<int> n = NummerAus(Bezeichnung(befehl.Text, "#F"), 1, MaxBloecke);
    if (!n) {
        return;
    }
    const TvarexBlock& b = std::as_const(BlockTab)[*n];
    // The order decides when several are entered: a standing train hides an announced one, and
    // that hides a parked one.
    int t = b.Zug;
    if (t == 0) {
        t = b.ZugVor;
    }
    if (t == 0) {
        t = b.ZugParken;
    }
    befehl.CmdOk = ZugZeigen(t);
}

// The block number is padded to three digits and stands before the point when leaving the block,
// after it when entering.
std::string PaternosterStrasse(int n) {
    const std::string t = IntToStrZero(n, 3);
    const std::string& a = PaterBereich;
    if (std::as_const(BlockTab)[n].Stat != 0) {
        return a + t + "." + a + PaterASig;
    }
    return a + PaterESig + "." + a + t;
}

void AusfuehrenFNummer(TBefehl& befehl) {
    const std::string& text = befehl.Text;
    // Text that is no number counts as 1 and so shows train 1. Numbers 400 to 455 fall through
    // both ranges and stay refused.
    const int n = StrToIntDef(Copy(text, 3, static_cast<long long>(text.size())), 1);
    if (n >= 1 && n <= kLetzterDeskZug) {
        befehl.CmdOk = ZugZeigen(n);
        return;
    }
    if (n >= ErsterPaternosterBlock && n < MaxBloecke) {
        // The route name must replace the keypad text first, because FstStellen gets its route
        // through the same command.
        befehl.Text = PaternosterStrasse(n);
        FstStellen(befehl);
        befehl.CmdOk = true;
    }
}

std::span<const TVorgabe> Vorgaben() {
    return kVorgaben;
}

int VorgabeWert(const TVorgabe& vorgabe, std::string_view text) {
    const long long laenge =
        vorgabe.Laenge > 0 ? vorgabe.Laenge : static_cast<long long>(text.size());
    // The default is limited like typed digits. UnterWert may differ from Unter: "#C0" is below 1
    // and gives 0, while "#S5" is raised to 10.
    int wert = StrToIntDef(Copy(text, vorgabe.Stelle, laenge), vorgabe.Vorgabe);
    if (wert < vorgabe.Unter) {
        wert = vorgabe.UnterWert;
    } else if (wert > vorgabe.Ober) {
        wert = vorgabe.Ober;
    }
    return wert;
}

// The handlers pick their row by position, so reordering kVorgaben means changing these indexes as
// well.
void AusfuehrenVorgabeA(TBefehl& befehl) {
    VorgabeSetzen(befehl, kVorgaben[0]);
}
void AusfuehrenVorgabeB(TBefehl& befehl) {
    VorgabeSetzen(befehl, kVorgaben[1]);
}
void AusfuehrenVorgabeC(TBefehl& befehl) {
    VorgabeSetzen(befehl, kVorgaben[2]);
}
void AusfuehrenVorgabeS(TBefehl& befehl) {
    VorgabeSetzen(befehl, kVorgaben[3]);
}
void AusfuehrenVorgabeH2(TBefehl& befehl) {
    VorgabeSetzen(befehl, kVorgaben[4]);
}
void AusfuehrenVorgabeH3(TBefehl& befehl) {
    VorgabeSetzen(befehl, kVorgaben[5]);
}
void AusfuehrenVorgabeU(TBefehl& befehl) {
    VorgabeSetzen(befehl, kVorgaben[6]);
}
void AusfuehrenVorgabeO(TBefehl& befehl) {
    VorgabeSetzen(befehl, kVorgaben[7]);
}

void AusfuehrenSTEIN(TBefehl& befehl) {
    const TvarexPult& p = Stellpult;
    if (!LedGueltig(p.Ein) || !LedGueltig(p.Aus)) {
        return;
    }
    SetLed(p.Aus, 0);
    SetLed(p.Ein, 1);
    STEin = 1;
    befehl.CmdOk = true;
}

void AusfuehrenSTAUS(TBefehl& befehl) {
    const TvarexPult& p = Stellpult;
    if (!LedGueltig(p.Ein) || !LedGueltig(p.Aus)) {
        return;
    }
    // Turnouts are collected and their LEDs tested in a first pass; one invalid LED refuses the
    // word while the desk is still on. Turnouts with a nonzero Stat are left out and keep their
    // LEDs lit.
    std::vector<int> frei;
    for (int n = 1; n <= MaxWeichen; ++n) {
        const TvarexWeiche& w = std::as_const(WeichenTab)[n];
        if (HasSymbol(TLayoutTable::Weichen, n) && w.Stat == 0) {
            if (!LedGueltig(w.fLedR) || !LedGueltig(w.fLedL)) {
                return;
            }
            frei.push_back(n);
        }
    }
    SetLed(p.Ein, 0);
    SetLed(p.Aus, 1);
    STEin = 0;
    for (const int n : frei) {
        SetLed(std::as_const(WeichenTab)[n].fLedR, 0);
        SetLed(std::as_const(WeichenTab)[n].fLedL, 0);
    }
    befehl.CmdOk = true;
}

void AusfuehrenSchalter(TBefehl& befehl) {
    const std::string& text = befehl.Text;
    const int punkt = Pos(".", text);
    // In "#S,12.3" the point is at position 6, so two characters from position 4 give switch 12.
    const std::optional<int> n = NummerAus(Copy(text, 4, punkt - 4), 1, MaxSchalter);
    if (!n) {
        return;
    }
    TvarexSchalter& s = SchalterTab[*n];
    if (s.InUse == 0 || !LedGueltig(s.Led)) {
        return;
    }
    // Just the last character counts: "#S,12.3" switches on, "#S,12.10" off. A valid number was
    // read above, so the text is not empty here.
    const char letztes = text.back();
    const std::uint8_t ein = letztes >= '1' && letztes <= '9' ? 1 : 0;
    s.bEin = ein;
    SetLed(s.Led, ein);
    befehl.CmdOk = true;
}

} // namespace varex
