#pragma once
// The signal symbols: TSignal, the signal of a detail view (mast, head, lamps, name and the
// signal commands in its menu), and TSignalB, the small mark of a signal on an area overview.
// Both take part in the route entry by clicking: a click on the start signal writes its
// designation and "." or "-" into the command line, a click on the destination signal writes
// its designation and asks for "Verarbeiten" (route-entry state FstEingabe, FstArt and
// FstStrich of symbols/framework.h).
//
// The designation of a signal is the area followed by the name, without a kind letter (10A).
// ArToSignal copies a record of SignalTab into both symbols of its slot and places them. The
// drawing of every type is in signal_draw.cpp.
#include "platform/graphic_control.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <cstdint>
#include <string>

namespace varex {

// What both signal symbols take of a signal record, and the designation they give in commands.
class TSignalData {
public:
    int PosX = 50;
    int PosY = 50;
    int Len = 30; // TSignalB: distance of the second group mark
    int PosGl = 0;
    int Typ = 0;
    int Status = 0; // not drawn by TSignalB
    int Wert = 0;
    int Farbe = 0; // not drawn by TSignalB
    int Auto = 0;
    int Zs1M = 0;
    int Zs7M = 0;
    std::uint8_t Markiert = 0;
    std::string Bereich = "10";
    std::string Bezeichnung = "A";

    // Area followed by name.
    std::string Designation() const;

protected:
    // The command word followed by the designation into the command line, asking for
    // "Verarbeiten".
    void CommandClick(const char* word);
};

class TSignal : public TGraphicControl, public TSignalData {
public:
    TSignal();
    ~TSignal() override;

    // The signal menu (35 items); PopupMenu points at it, OnPopup shows the items that fit the
    // type and the route-entry state.
    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr; // caption: the designation, set at every paint
    TMenuItem* miLine = nullptr;
    TMenuItem* miHaGT = nullptr;
    TMenuItem* miFst = nullptr; // route kind: caption "R" or "Z" at every popup
    TMenuItem* miFPU = nullptr; // "FPÜ" with "GHU", "THU", "FHU", all disabled
    TMenuItem* miSB = nullptr;
    TMenuItem* miSBE = nullptr;
    TMenuItem* miSBA = nullptr;
    TMenuItem* miStellen = nullptr;
    TMenuItem* miEE1 = nullptr;
    TMenuItem* miEE2 = nullptr;
    TMenuItem* miAndere = nullptr; // the commands "FA" to "DHA"
    TMenuItem* miAndereFA = nullptr;
    TMenuItem* miAndereFHA = nullptr;
    TMenuItem* miAndereSS = nullptr;
    TMenuItem* miAndereSE = nullptr;
    TMenuItem* miAndereBS = nullptr;
    TMenuItem* miAndereBE = nullptr;
    TMenuItem* miAndereBHA = nullptr;
    TMenuItem* miAndereDHA = nullptr;
    TMenuItem* miFA = nullptr;  // hidden at creation; shown for types 7 to 9
    TMenuItem* miFHA = nullptr; // likewise
    TMenuItem* miFP = nullptr;
    TMenuItem* miDWeg = nullptr;
    TMenuItem* miUWeg = nullptr;
    TMenuItem* miMW = nullptr;
    TMenuItem* miOptionen = nullptr; // the second "Andere": route options while a route is entered
    TMenuItem* miOptF = nullptr;
    TMenuItem* miOptS = nullptr;
    TMenuItem* miOptFS = nullptr;
    TMenuItem* miOptOhne = nullptr;

    int Index = 0; // the signal's table index
    int WertV = 0;
    std::uint8_t Blinkphase = 0;
    std::uint8_t SpM = 0;

    void Paint(TCanvas& canvas) override;

    // The menu's on-popup handler (under the layout lock).
    void MenuPopup();
    // The left click: start or destination of a route entry.
    void RouteClick();

private:
    void InfoClick();
    // "SS"/"SE" of a main signal, "BS"/"BE" (the shunting word) from type 2 up.
    void TypeCommandClick(const char* mainWord, const char* barWord);
    void PaintMain(TCanvas& canvas);
    void PaintBar(TCanvas& canvas);
    void PaintTriangle(TCanvas& canvas);
    void PaintGroup(TCanvas& canvas);
    void PaintDistantMark(TCanvas& canvas);
};

class TSignalB : public TGraphicControl, public TSignalData {
public:
    TSignalB();
    ~TSignalB() override;

    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr; // caption: the designation, set at every paint; no action
    TMenuItem* miLine = nullptr;
    TMenuItem* miHaGT = nullptr;
    TMenuItem* miFst = nullptr; // route kind "R" / "Z"
    TMenuItem* miSB = nullptr;
    TMenuItem* miSBE = nullptr;
    TMenuItem* miSBA = nullptr;
    TMenuItem* miFA = nullptr;
    TMenuItem* miOptionen = nullptr; // "Andere": route options
    TMenuItem* miOptF = nullptr;
    TMenuItem* miOptS = nullptr;
    TMenuItem* miOptFS = nullptr;
    TMenuItem* miOptOhne = nullptr;

    void Paint(TCanvas& canvas) override;

    void MenuPopup();
    void RouteClick();
};

// Bounds of a symbol as placement computes them.
struct SignalBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const SignalBounds&, const SignalBounds&) = default;
};

// The detail symbol's bounds from the record's type, placement, position and mast length.
SignalBounds SignalDetailBounds(int typ, int posGl, int x, int y, int len);
// The overview symbol's bounds from the record's type, placement, overview position and length.
SignalBounds SignalOverviewBounds(int typ, int posGl, int xb, int yb, int lenB);

// The frame colour of a chosen signal: FarbeBlau while FstArt or FstStrich is set, else
// FarbeGruen.
TColor SignalFrameColour();

// The route-kind item ("R"/"Z") toggles FstArt, which changes the frame colour of chosen
// signals: every signal symbol is redrawn.
void RefreshAllSignals();

// The route-entry part of the panel's "Abbrechen": when a route is being entered, clears
// Markiert of the signal symbols of slots 0 .. AnzSignale - 1 (refreshing those that were
// marked) and sets FstEingabe to 0. FstArt, FstStrich and the records' marks stay.
void ResetRouteEntry();

// Copies signal n (0 .. AnzSignale - 1) of SignalTab into slot n of SymSignale and SymSignaleB,
// sets their bounds from type and placement and redraws them. An index outside the table or
// the arrays, or an empty slot, is a RangeError before anything is written.
void ArToSignal(int n);

} // namespace varex
