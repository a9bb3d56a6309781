#pragma once
// The plain-track symbols: TGleis on a detail view (a straight piece, a piece with an end stop,
// an offset between two levels, a bend into or out of the vertical) with the track commands
// in its menu, and TGleisB on an area overview. Both are coloured by the state of the block or
// detector the track follows. ArToGleis copies a track record of GleisTab into both symbols of
// its slot (the table index) and places them.
//
// The designation in commands and captions is Bereich, "G", Bezeichnung (30G2).
#include "platform/graphic_control.h"

#include <string>
#include <vector>

namespace varex {

class TGleis : public TGraphicControl {
public:
    TGleis();
    ~TGleis() override;
    void Paint(TCanvas& canvas) override;

    // Menu order: info item, "-", "FAE", "FHAE", "AZG"; PopupMenu points at it.
    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr; // caption: the designation, set at every paint
    TMenuItem* miLine = nullptr;
    TMenuItem* miFHAE = nullptr;
    TMenuItem* miFAE = nullptr;
    TMenuItem* miAZG = nullptr;

    int Index = 0;  // table index of the track
    int Typ = 0;    // drawn kind 0..8
    int Status = 0; // state bits (colour rule)
    int PosX = 0;
    int PosY1 = 0; // level of the first end
    int PosY2 = 0; // level of the second end
    int Len = 0;   // length of the first part
    int Len1 = 0;  // total length
    std::string Bereich = "10";
    std::string Bezeichnung = "1";

    // Area, "G", name.
    std::string Designation() const;

private:
    void CommandClick(const char* word);
    void InfoClick();
};

class TGleisB : public TGraphicControl {
public:
    TGleisB();
    ~TGleisB() override;
    void Paint(TCanvas& canvas) override;

    int Typ = 0;
    int Status = 0;
    int PosX = 0;
    int PosY1 = 0;
    int PosY2 = 0;
    int Len = 0;
    int Len1 = 0;
    std::string Bereich = "10";
    std::string Bezeichnung = "1";
};

// The drawn picture of a track kind, in the symbol's own pixels: filled rectangles (top-left
// corner, bottom-right corner excluded) and filled polygons, and where the designation goes.
struct GleisPicture {
    enum class Ink { State, Text };
    struct Shape {
        bool polygon = false;
        std::vector<TPoint> pts; // a rectangle: two corners
    };
    Ink ink = Ink::State;
    std::vector<Shape> shapes;
    bool designated = false; // kinds 1, 3, 5 and 7 write " name " at `label`
    TPoint label;
};

// The picture of the detail symbol (l = Len, l1 = Len1, y1 = PosY1, y2 = PosY2).
GleisPicture GleisDetail(int typ, int l, int l1, int y1, int y2);
// The picture of the overview symbol.
GleisPicture GleisOverview(int typ, int l, int l1, int y1, int y2);

// Copies track n (table index) of GleisTab into the symbols of slot n of SymGleise and
// SymGleiseB, places them by kind and refreshes both. An index outside the table or the
// arrays, or an empty slot, is a RangeError before anything is written.
void ArToGleis(int n);

} // namespace varex
