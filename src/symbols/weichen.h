#pragma once
// The turnout symbols: TWeiche, the filled track picture on a detail view with the operator's
// turnout menu, and TWeicheB, the line picture on an area overview. ArToWeiche copies a
// turnout record of WeichenTab into both symbols of its slot and places them.
//
// The pictures of the kinds are in weichen_shapes.h/.cpp; the designation in commands and
// captions is Bereich, "W", Bezeichnung (30W5).
#include "platform/graphic_control.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <cstdint>
#include <string>

namespace varex {

// What both turnout symbols take of a turnout record.
struct TWeicheData {
    int Index = 1; // turnout number 1..256 (not the symbol slot)
    int PosX = 50;
    int PosY = 50;
    int LenM = 20;
    int LenG = 60;
    int LenA = 60;
    int PosH = 1;
    int Typ = 0;            // drawn kind 0..14; other values draw as kind 0
    std::uint8_t Links = 0; // commanded position: 1 left, 0 right
    std::string Bereich = "30";
    std::string Bezeichnung = "1";
    int Status = 0;
};

class TWeiche : public TGraphicControl, public TWeicheData {
public:
    TWeiche();
    ~TWeiche() override;

    // The turnout menu; PopupMenu points at it.
    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr; // caption: the designation, set at every paint
    TMenuItem* miWU = nullptr;
    TMenuItem* miFPU = nullptr; // "FPÜ" with "GHU", "THU", "FHU", all disabled
    TMenuItem* miAZG = nullptr;
    TMenuItem* miAndere = nullptr; // "WUS", "WUE", "WHU", "AWU" (disabled), "FAE", "FHAE"

    std::uint8_t Liegt = 0;      // the commanded position is reached
    std::uint8_t Verriegelt = 0; // locked by a route
    std::uint8_t bSpM = 0;       // locked by the operator
    std::uint8_t bShM = 0;       // serves as flank protection

    // Area, "W", name.
    std::string Designation() const;

    void Paint(TCanvas& canvas) override;

private:
    void InfoClick();
    void CommandClick(const char* word, SetPromptMode prompt);
};

class TWeicheB : public TGraphicControl, public TWeicheData {
public:
    TWeicheB();
    ~TWeicheB() override;

    // One item, the designation; no action.
    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr;

    void Paint(TCanvas& canvas) override;
};

// Copies turnout n (1..256) of WeichenTab into the symbols of slot Index - 1 of SymWeichen and
// SymWeichenB, sets their bounds from the kind and redraws them. A number outside 1..256, a
// turnout without symbols (Index 0) or a slot beyond the arrays is a RangeError before
// anything is written.
void ArToWeiche(int n);

} // namespace varex
