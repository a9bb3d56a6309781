#pragma once
// Level-crossing symbols: TBahnUG, a horizontal track interrupted by the road with its barrier
// or light signs, protection picture, automatic lock and permanent closing, on a detail view;
// TBahnUGB, a smaller road with the kilometre text, on an area overview. ArToBahnUG copies a
// crossing record of BahnUGTab into both symbols of its slot and places them.
//
// The detail symbol has two menus and no context menu: a mouse press on the road where it
// crosses the track opens the barrier menu, one on the designation above the road the side
// menu; each opens where the mouse is. Commands carry the designation Bereich, "U",
// Bezeichnung (10U1A).
#include "platform/graphic_control.h"
#include "symbols/framework.h"

#include <cstdint>
#include <string>

namespace varex {

class TBahnUG : public TGraphicControl {
public:
    TBahnUG();
    ~TBahnUG() override;

    // Barrier menu: info item, "-", "UE", "UAS", "UAE", "UHF" (no action), "UA", "UHA" (no
    // action), "AZG".
    TPopupMenu BarrierMenu;
    TMenuItem* miInfo = nullptr; // caption "xx" until the first paint, then the designation
    TMenuItem* miLine = nullptr;
    TMenuItem* miUE = nullptr;
    TMenuItem* miUAS = nullptr;
    TMenuItem* miUAE = nullptr;
    TMenuItem* miUHF = nullptr;
    TMenuItem* miUA = nullptr;
    TMenuItem* miUHA = nullptr;
    TMenuItem* miAZG = nullptr;
    // Side menu: info item (no action), "-", "UDE", "UDA".
    TPopupMenu SideMenu;
    TMenuItem* miSideInfo = nullptr; // "xx" until the first paint, then area "U" short name
    TMenuItem* miSideLine = nullptr;
    TMenuItem* miUDE = nullptr;
    TMenuItem* miUDA = nullptr;

    int Index = 0; // table index of the crossing
    int PosX = 50;
    int PosY = 50;
    int Len = 0;    // symbol width
    int LenM = 0;   // x of the road's left edge
    int Status = 0; // colour bits 1, 2, 4
    // Protection picture: 0 open, 1 warning (2 its blink phase), 3 lowering, 4 closed, 5 rising
    // or held closed by the group (6 its blink phase), 7 open on a crossing of Typ bit 0.
    int Sicher = 0;
    int Typ = 0;
    std::string Bereich = "10";
    std::string Bezeichnung = "1A";
    std::string km;
    std::uint8_t Dauer = 0; // permanently closed
    std::uint8_t Auto = 0;  // automatic lock

    // Area, "U", name (10U1A).
    std::string Designation() const;
    // The picture drawn for Sicher (see BahnUGPicture).
    int Picture() const;

    // The menu a press at (x, y) of the symbol opens: the barrier menu, the side menu, or null.
    TPopupMenu* MenuAt(int x, int y) const;
    // The mouse-down handler: opens that menu at the mouse's screen position.
    void MouseDown(int x, int y);

    void Paint(TCanvas& canvas) override;

private:
    void InfoClick();
    void CommandClick(const char* word);
};

class TBahnUGB : public TGraphicControl {
public:
    TBahnUGB();
    ~TBahnUGB() override;

    int PosX = 50;
    int PosY = 50;
    int Len = 0;
    int LenM = 0;
    int Status = 0;
    int Sicher = 0;
    int Typ = 0;
    std::string Bereich = "10";
    std::string Bezeichnung = "1A";
    std::string km;
    std::uint8_t Dauer = 0;
    std::uint8_t Auto = 0;

    void Paint(TCanvas& canvas) override;
};

// The protection picture of the detail symbol: on a crossing whose Typ has bit 0 set, 0 and 7
// show as 7 (open, track across the road) and every other value as 4 (closed); otherwise the
// value itself.
int BahnUGPicture(int typ, int sicher);
// The name without its last character ("1A" -> "1"), as written above the road.
std::string BahnUGShortName(const std::string& name);

// Copies crossing n (0-based index of BahnUGTab) into the symbols of slot n of SymBahnUG and
// SymBahnUGB, places them (64 pixels high; the detail symbol's top at PosY - 42, the overview
// symbol's at PosYB - 35) and redraws them. The detail symbol takes the protection picture as
// drawn (BahnUGPicture). An index outside the table or the arrays, or a missing symbol, is a
// RangeError before anything is written.
void ArToBahnUG(int n);

} // namespace varex
