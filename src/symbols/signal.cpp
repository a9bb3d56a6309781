/*
 * Builds the menus of the detail and overview signal symbols, turns their clicks into command-line
 * text and fills both symbols from one table record. A route entry runs as a small state machine
 * that all signal symbols share through FstEingabe: in state 0 a click chooses the start, in state
 * 1 the destination, and in state 2 both are written and ResetRouteEntry can lead back to 0.
 * FstArt and FstStrich, shared in the same way, decide the separator in the command text and the
 * frame colour of chosen signals. Code that changes this state holds the layout lock, and a symbol
 * shows a change only after its Refresh.
 */
#include "symbols/signal.h"

#include "data/signal_tab.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <algorithm>
#include <utility>

namespace varex {

namespace {

// The designation as the route entry writes it: the info item's caption, without the
// accelerator mark "&" that a menu may have put in front (the caption is stored back without
// it). Before the first paint the caption is still empty; then the fields give it.
std::string RouteDesignation(TMenuItem& info, const std::string& fromFields) {
    // Works on the menu item itself, not on a copy: "&10A" becomes "10A" in the menu too. One
    // leading mark is removed; an "&" further back stays.
    if (!info.Caption.empty() && info.Caption.front() == '&') {
        info.Caption.erase(0, 1);
    }
    return info.Caption.empty() ? fromFields : info.Caption;
}

// Start of a route entry (FstEingabe 0): writes the designation and the separator, marks the
// signal. The caller has decided that the signal may be a start.
void StartRoute(const std::string& designation, std::uint8_t& markiert) {
    // FstStrich must be set for this signal before the call, since it picks the separator: with
    // FstStrich and FstArt both 0, signal 10A gives "10A.", otherwise "10A-".
    GetCommandLine().Append(designation + (FstStrich != 0 || FstArt != 0 ? "-" : "."));
    markiert = 1;
    // From here the next RouteClick, on a detail or an overview symbol, takes the destination
    // branch.
    FstEingabe = 1;
    GetCommandLine().SetCancelEnabled(true);
}

// Destination of a route entry (FstEingabe 1).
void EndRoute(const std::string& designation, std::uint8_t& markiert) {
    GetCommandLine().Append(designation);
    CommandLine& line = GetCommandLine();
    line.SetVerarbEnabled(true);
    line.SetPrompt(kVerarbeitenBedienen);
    markiert = 1;
    // State 2 matches neither branch of RouteClick, so further clicks add no text until the entry
    // is reset to 0.
    FstEingabe = 2;
}

// Gives 1 for type 5 and for 7 and above. Type 6 lies between them and gives 0, so a route
// starting there gets "-" only when FstArt is set.
std::uint8_t StrichFor(int typ) {
    return typ == 5 || typ > 6 ? 1 : 0;
}

void ToggleRouteKind() {
    {
        // The inner scope releases the lock before RefreshAllSignals, which takes it itself.
        LayoutGuard guard(LayoutLock());
        FstArt = FstArt == 0 ? 1 : 0;
    }
    RefreshAllSignals();
}

// The route option "F": "F," in front of the command line, then the click on the signal.
void PrefixF() {
    // Prepending keeps the option in front whichever click it goes with: at the destination,
    // "10A." becomes "F,10A." and RouteClick then appends the second designation at the end.
    GetCommandLine().Prepend("F,");
}

// Adds the route options "Andere" (shown while a route is entered) to the menu items of a
// detail or overview signal: "F" and "ohne" click the signal, "F" with "F," in front of the
// command line; "S" and "FS" are disabled.
template <class Symbol> void AddRouteOptions(Symbol& s, TMenuItem& items) {
    // The callbacks hold a reference to the symbol, and the symbol keeps pointers into its own
    // menu. Both rely on the symbol staying at its address for as long as the menu is used.
    s.miOptionen = &items.Add("Andere");
    s.miOptF = &s.miOptionen->Add("F", [&s] {
        PrefixF();
        s.RouteClick();
    });
    s.miOptS = &s.miOptionen->Add("S");
    s.miOptS->Enabled = false;
    s.miOptFS = &s.miOptionen->Add("FS");
    s.miOptFS->Enabled = false;
    s.miOptOhne = &s.miOptionen->Add("ohne", [&s] { s.RouteClick(); });
}

} // namespace

// The same condition as the separator in StartRoute, so a blue frame goes with "-" and a green one
// with ".". Change both together.
TColor SignalFrameColour() {
    return FstArt != 0 || FstStrich != 0 ? FarbeBlau : FarbeGruen;
}

void RefreshAllSignals() {
    LayoutGuard guard(LayoutLock());
    // Each array is walked by its own length, and empty slots are skipped.
    for (int i = 0; i < SymSignale.Length(); ++i) {
        if (TSignal* s = SymSignale[i]) {
            s->Refresh();
        }
    }
    for (int i = 0; i < SymSignaleB.Length(); ++i) {
        if (TSignalB* s = SymSignaleB[i]) {
            s->Refresh();
        }
    }
}

void ResetRouteEntry() {
    LayoutGuard guard(LayoutLock());
    // Without an entry in progress nothing is touched, so marks that ArToSignal copied from the
    // records stay visible.
    if (FstEingabe <= 0) {
        return;
    }
    // The count comes from the table, not from the arrays, so each slot is tested with InRange
    // before it is read.
    for (int i = 0; i < AnzSignale; ++i) {
        if (TSignal* s = SymSignale.InRange(i) ? SymSignale[i] : nullptr;
            s != nullptr && s->Markiert != 0) {
            s->Markiert = 0;
            s->Refresh();
        }
        if (TSignalB* s = SymSignaleB.InRange(i) ? SymSignaleB[i] : nullptr;
            s != nullptr && s->Markiert != 0) {
            s->Markiert = 0;
            s->Refresh();
        }
    }
    FstEingabe = 0;
}

// ---------------------------------------------------------------------------------------
// TSignal

TSignal::TSignal() {
    // Provisional bounds, replaced when ArToSignal places the symbol.
    SetBounds(30, 42, 60, 34);
    TMenuItem& items = Menu.Items;
    // The caption stays empty until Paint sets it; RouteDesignation relies on that to fall back on
    // the fields.
    miInfo = &items.Add({}, [this] { InfoClick(); });
    miLine = &items.AddSeparator();
    miHaGT = &items.Add("HaGT", [this] { CommandClick("HAGT,"); });
    miFst = &items.Add("F", [] { ToggleRouteKind(); });
    miFPU = &items.Add("FPÜ");
    for (const char* caption : {"GHU", "THU", "FHU"}) {
        miFPU->Add(caption).Enabled = false;
    }
    miSB = &items.Add("SB");
    miSBE = &miSB->Add("SBE", [this] { CommandClick("SBE,"); });
    miSBA = &miSB->Add("SBA", [this] { CommandClick("SBA,"); });
    // Disabled until MenuPopup has looked at Auto; EE1 and EE2 below wait for Zs1M and Zs7M in the
    // same way.
    miSBE->Enabled = false;
    miSBA->Enabled = false;
    miStellen = &items.Add("Stellen");
    miEE1 = &miStellen->Add("EE1", [this] { CommandClick("EE1,"); });
    miEE2 = &miStellen->Add("EE2", [this] { CommandClick("EE2,"); });
    miEE1->Enabled = false;
    miEE2->Enabled = false;
    miAndere = &items.Add("Andere");
    miAndereFA = &miAndere->Add("FA", [this] { CommandClick("FA,"); });
    miAndereFHA = &miAndere->Add("FHA", [this] { CommandClick("FHA,"); });
    // SS and BS share one action, as do SE and BE: TypeCommandClick picks the word from Typ, so
    // the caption clicked does not decide the command.
    miAndereSS = &miAndere->Add("SS", [this] { TypeCommandClick("SS,", "BS,"); });
    miAndereSE = &miAndere->Add("SE", [this] { TypeCommandClick("SE,", "BE,"); });
    miAndereBS = &miAndere->Add("BS", [this] { TypeCommandClick("SS,", "BS,"); });
    miAndereBE = &miAndere->Add("BE", [this] { TypeCommandClick("SE,", "BE,"); });
    miAndereBHA = &miAndere->Add("BHA", [this] { CommandClick("BHA,"); });
    miAndereDHA = &miAndere->Add("DHA");
    miAndereDHA->Enabled = false;
    miFA = &items.Add("FA", [this] { CommandClick("FA,"); });
    // These two stand in the main menu for types 7 and above, where MenuPopup hides the "Andere"
    // submenu that otherwise holds them.
    miFA->Visible = false;
    miFHA = &items.Add("FHA", [this] { CommandClick("FHA,"); });
    miFHA->Visible = false;
    // Items that are shown during a route entry but stay disabled; MenuPopup changes only their
    // visibility.
    const auto addHidden = [&items](const char* caption) {
        TMenuItem& item = items.Add(caption);
        item.Enabled = false;
        item.Visible = false;
        return &item;
    };
    miFP = addHidden("FP");
    miDWeg = addHidden("D-Weg");
    miUWeg = addHidden("U-Weg");
    miMW = addHidden("MW");
    miMW->Add("M");
    AddRouteOptions(*this, items);
    Menu.OnPopup = [this] { MenuPopup(); };
    PopupMenu = &Menu;
    OnClick = [this] { RouteClick(); };
}

TSignal::~TSignal() = default;

std::string TSignalData::Designation() const {
    return Bereich + Bezeichnung;
}

void TSignal::InfoClick() {
    ShowInfoLineOf(
        [this] { return "Signal " + Bereich + Bezeichnung + "  Index " + IntToStr(Index); });
}

void TSignalData::CommandClick(const char* word) {
    // The word brings its own comma, so "HAGT," on signal 10A gives "HAGT,10A".
    AppendDesignatedCommand(word, SetPromptMode::Verarbeiten, [this] { return Designation(); });
}

void TSignal::TypeCommandClick(const char* mainWord, const char* barWord) {
    std::string text;
    {
        // Type and designation are read under one lock so that they belong to the same record; the
        // lock is released before the command line is used. Signal 10A gives "SS,10A" as type 1
        // and "BS,10A" as type 3.
        LayoutGuard guard(LayoutLock());
        text = (Typ >= 2 ? barWord : mainWord) + Designation();
    }
    AppendCommand(text, SetPromptMode::Verarbeiten);
}

void TSignal::MenuPopup() {
    // During a route entry the menu shrinks to the route items. The branch below has to set the
    // visibility of everything hidden here, or an item would stay hidden after the entry ends.
    if (FstEingabe != 0) {
        for (TMenuItem* item : {miHaGT, miFst, miFPU, miSB, miStellen, miAndere, miFA, miFHA}) {
            item->Visible = false;
        }
        for (TMenuItem* item : {miFP, miDWeg, miUWeg, miMW, miOptionen}) {
            item->Visible = true;
        }
        return;
    }
    for (TMenuItem* item : {miFP, miDWeg, miUWeg, miMW, miOptionen}) {
        item->Visible = false;
    }
    miFPU->Visible = true;
    miStellen->Visible = Typ <= 2;
    const bool bar = Typ == 2 || Typ == 3;
    // Types 2 and 3 swap the FA, FHA, DHA, SS and SE items for BHA, BS and BE.
    for (TMenuItem* item : {miFst, miAndereFA, miAndereFHA, miAndereDHA, miAndereSS, miAndereSE}) {
        item->Visible = !bar;
    }
    for (TMenuItem* item : {miAndereBHA, miAndereBS, miAndereBE}) {
        item->Visible = bar;
    }
    // Must follow the loops above, because it overrides what they set for miFst.
    if (Typ >= 7) {
        for (TMenuItem* item : {miHaGT, miFst, miSB, miAndere}) {
            item->Visible = false;
        }
        miFA->Visible = true;
        miFHA->Visible = true;
    } else {
        miHaGT->Visible = true;
        if (Typ > 3) {
            // Among types 4 to 6 only type 5 lacks the route-kind item.
            miFst->Visible = Typ != 5;
        }
        miSB->Visible = Auto > 0;
        miAndere->Visible = true;
        miFA->Visible = false;
        miFHA->Visible = false;
    }
    // One character assigned as such: GCC 12 warns falsely (-Wrestrict) on a short literal.
    miFst->Caption.assign(1, FstArt != 0 ? 'Z' : 'R');
    miSBE->Enabled = Auto != 0;
    miSBA->Enabled = Auto != 0;
    miEE1->Enabled = Zs1M != 0;
    miEE2->Enabled = Zs7M != 0;
}

void TSignal::RouteClick() {
    LayoutGuard guard(LayoutLock());
    // Taken before the state is tested, so the accelerator mark leaves the caption even when the
    // click is then refused.
    const std::string designation = RouteDesignation(*miInfo, Designation());
    if (FstEingabe == 0) {
        // Type 7 cannot start a route, and type 8 can only from PosGl 2 upwards.
        if (Typ == 7 || (Typ == 8 && PosGl < 2)) {
            return;
        }
        // Has to come before StartRoute, which reads it for the separator.
        FstStrich = StrichFor(Typ);
        if (Typ >= 1 && Typ <= 3) {
            // StrichFor gives 0 for these types as well, so their separator is always "." here.
            FstArt = 0;
        }
        StartRoute(designation, Markiert);
    } else if (FstEingabe == 1) {
        // Counterpart of the start rule: a type 8 signal with PosGl 0 or 1 can only be a
        // destination, with 2 or 3 only a start, and from 4 upwards either.
        if ((PosGl == 2 || PosGl == 3) && Typ == 8) {
            return;
        }
        EndRoute(designation, Markiert);
    }
    Refresh();
}

// ---------------------------------------------------------------------------------------
// TSignalB

TSignalB::TSignalB() {
    SetBounds(30, 42, 60, 34);
    TMenuItem& items = Menu.Items;
    miInfo = &items.Add({});
    miLine = &items.AddSeparator();
    miHaGT = &items.Add("HaGT", [this] { CommandClick("HAGT,"); });
    miFst = &items.Add("F", [] { ToggleRouteKind(); });
    miSB = &items.Add("SB");
    miSBE = &miSB->Add("SBE", [this] { CommandClick("SBE,"); });
    miSBA = &miSB->Add("SBA", [this] { CommandClick("SBA,"); });
    miSBE->Enabled = false;
    miSBA->Enabled = false;
    miFA = &items.Add("FA", [this] { CommandClick("FA,"); });
    AddRouteOptions(*this, items);
    Menu.OnPopup = [this] { MenuPopup(); };
    PopupMenu = &Menu;
    OnClick = [this] { RouteClick(); };
}

TSignalB::~TSignalB() = default;

void TSignalB::MenuPopup() {
    if (FstEingabe != 0) {
        miHaGT->Visible = false;
        miFst->Visible = false;
        miSB->Visible = false;
        miOptionen->Visible = true;
        return;
    }
    miOptionen->Visible = false;
    const bool bar = Typ == 2 || Typ == 3;
    miFst->Visible = !bar;
    // Stays visible for types 7 and above, unlike the three items hidden just below.
    miFA->Visible = !bar;
    if (Typ >= 7) {
        miHaGT->Visible = false;
        miFst->Visible = false;
        miSB->Visible = false;
    } else {
        miHaGT->Visible = true;
        if (Typ > 3) {
            miFst->Visible = Typ != 5;
        }
        miSB->Visible = Auto > 0;
    }
    // One character assigned as such: GCC 12 warns falsely (-Wrestrict) on a short literal.
    miFst->Caption.assign(1, FstArt != 0 ? 'Z' : 'R');
    miSBE->Enabled = Auto != 0;
    miSBA->Enabled = Auto != 0;
}

void TSignalB::RouteClick() {
    LayoutGuard guard(LayoutLock());
    // With LSEin at 0 Paint draws no mark for type 8, so a click on its area is ignored too.
    if (LSEin == 0 && Typ == 8) {
        return;
    }
    const std::string designation = RouteDesignation(*miInfo, Designation());
    if (FstEingabe == 0) {
        if (Typ == 7 || (Typ == 8 && PosGl < 2)) {
            return;
        }
        FstStrich = StrichFor(Typ);
        StartRoute(designation, Markiert);
    } else if (FstEingabe == 1) {
        EndRoute(designation, Markiert);
    }
    Refresh();
}

// ---------------------------------------------------------------------------------------
// Placement

SignalBounds SignalDetailBounds(int typ, int posGl, int x, int y, int len) {
    // The width grows only beyond length 30 and joins without a jump: 30 gives 65, 31 gives 66.
    // The narrow form does the same from 44.
    const int wide = len > 30 ? len + 35 : 65;
    const int narrow = len > 30 ? len + 14 : 44;
    if (typ >= 0 && typ <= 3) {
        switch (posGl) {
        case 1:
            return {x - 10, y - 26, wide, 34};
        case 2:
            return {x - 5, y, narrow, std::max(len, 44)};
        case 3:
            return {x - 38, y - 13, narrow, std::max(len, 45)};
        default:
            return {x - 30, y - 8, wide, 34};
        }
    }
    switch (typ) {
    case 7:
        // PaintTriangle and PaintGroup draw up to len + 33, so the 34 leaves room for the frame at
        // the far end.
        return {x, posGl == 1 ? y - 26 : y - 8, len + 34, 34};
    case 8:
        return {x, y - 26, len + 34, 34};
    case 9:
        // Type 9 gets a box just large enough for its mark, lying or standing. With PosGl 1 at
        // (100, 100) it is 22 by 10 with its corner at (100, 79).
        switch (posGl) {
        case 1:
            return {x, y - 21, 22, 10};
        case 2:
            return {x + 14, y - 21, 10, 22};
        case 3:
            return {x - 22, y, 10, 22};
        default:
            return {x, y + 11, 22, 10};
        }
    default:
        // Types 4 to 6 and unknown values ignore the length.
        return {x - 30, posGl == 1 ? y - 26 : y - 8, 65, 34};
    }
}

SignalBounds SignalOverviewBounds(int typ, int posGl, int xb, int yb, int lenB) {
    switch (typ) {
    case 2:
        return {posGl > 1 ? xb - 6 : xb, yb - 9, 17, 19};
    case 3:
        return {posGl > 1 ? xb - 6 : xb, yb - 9, 21, 19};
    case 7:
        return {xb, yb - 9, 17, 19};
    case 8:
        // From PosGl 2 the box spans the whole group: length 30 gives 47, enough for a far frame
        // ending at 46.
        return {xb, yb - 9, posGl >= 2 ? lenB + 17 : 17, 19};
    case 9:
        // Empty bounds, so type 9 takes up no room on the overview.
        return {0, 0, 0, 0};
    default:
        return {xb, yb - 9, 21, 19};
    }
}

namespace {

// Copies what a detail and an overview symbol both take from a signal record, with the
// position, length and bounds of that view; the caller adds the rest and refreshes.
template <class Symbol>
void CopySignal(Symbol& s, const TvarexSignal& r, const std::string& bereich,
                const std::string& name, int x, int y, int len, const SignalBounds& bounds) {
    s.PosX = x;
    s.PosY = y;
    s.Len = len;
    s.PosGl = r.PosGl;
    s.SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    s.Typ = r.Typ;
    s.Status = r.Status;
    s.Wert = r.Wert;
    s.Bereich = bereich;
    s.Bezeichnung = name;
    s.Farbe = r.Farbe;
    s.Auto = r.Auto;
    s.Zs1M = r.Zs1M;
    s.Zs7M = r.Zs7M;
    // Overwrites a mark set by a route click: after a copy the symbol shows what the record says.
    s.Markiert = r.Marke;
}

} // namespace

void ArToSignal(int n) {
    LayoutGuard guard(LayoutLock());
    const TvarexSignal& r = std::as_const(SignalTab)[n];
    // Both slots are looked up before the first write. Moving one lookup below CopySignal could
    // leave one symbol updated and the other not when the lookup fails.
    TSignal& d = SymSignale.At(n);
    TSignalB& b = SymSignaleB.At(n);
    // The table holds Windows-1252 text, the symbols UTF-8; one conversion serves both.
    const std::string bereich = Win1252ToUtf8(r.Bereich.view());
    const std::string name = Win1252ToUtf8(r.Bez.view());

    CopySignal(d, r, bereich, name, r.PosX, r.PosY, r.Len,
               SignalDetailBounds(r.Typ, r.PosGl, r.PosX, r.PosY, r.Len));
    // These three fields exist only in the detail symbol and must be set before its Refresh.
    d.WertV = r.WertV;
    d.Blinkphase = r.FuM;
    d.SpM = r.SpM;
    d.Refresh();

    CopySignal(b, r, bereich, name, r.PosXB, r.PosYB, r.LenB,
               SignalOverviewBounds(r.Typ, r.PosGl, r.PosXB, r.PosYB, r.LenB));
    b.Refresh();
}

} // namespace varex
