#pragma once
// The other-element symbols: station texts, plain texts, platforms, buffer stops, arrows with
// numbers, direction arrows and uncouplers, each shown by a TSonst on its detail view and a
// TSonstB on its area overview. Station texts carry the light-signal commands "LSA" and "LSE"
// in their menu, uncouplers the item "EK-ein" that switches them on. ArToSonst copies an
// element of SonstTab into both symbols of its slot (the table index) and places them.
//
// The text kinds (station text, plain text, arrow with number) take the size of their text.
// That size is worked out when the symbol is placed (ArToSonst, FitToText), with the text
// metrics the GUI installs; Paint only draws and never changes a field or the bounds.
#include "platform/graphic_control.h"

#include <string>

namespace varex {

// Measures texts outside painting, in the same way as the views' canvases measure them. The
// GUI installs the metrics of its canvas; without one, an estimate from the font's cell height
// is used (half the cell height a character, the cell height as text height).
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int TextWidth(const TFont& font, const std::string& text) = 0;
    virtual int TextHeight(const TFont& font, const std::string& text) = 0;
};
TextMetrics& GetTextMetrics();
// Installs metrics; null goes back to the estimate.
void SetTextMetrics(TextMetrics* metrics);

// Kinds of TvarexSonst.Typ.
enum SonstKind : int {
    skBahnhofstext = 0,
    skText = 1,
    skBahnsteig = 2,
    skPrellbock = 3,
    skPfeil = 4,
    skFahrtrichtung = 5,
    skEntkuppler = 6,
};

class TSonst : public TGraphicControl {
public:
    TSonst();
    ~TSonst() override;
    void Paint(TCanvas& canvas) override;

    // Menu order: info item, "-", "LSA", "LSE", "LGA", "LGE", "EK-ein" (hidden at creation),
    // "Andere" with "SBA", "ZLA", "NE", "TE". PopupMenu points at it; before it opens, an
    // uncoupler shows "EK-ein" and hides the other items.
    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr; // caption: Text1 and KeyText, set at every paint
    TMenuItem* miLine = nullptr;
    TMenuItem* miLSA = nullptr;
    TMenuItem* miLSE = nullptr;
    TMenuItem* miLGA = nullptr; // no action
    TMenuItem* miLGE = nullptr; // no action
    TMenuItem* miEKein = nullptr;
    TMenuItem* miAndere = nullptr; // submenu without actions
    TMenuItem* miSBA = nullptr;
    TMenuItem* miZLA = nullptr;
    TMenuItem* miNE = nullptr;
    TMenuItem* miTE = nullptr;

    int PosX = 50; // uncoupler: the record's PosX - 8; only stored
    int PosY = 50;
    int Len = 50; // text style of a plain text; on state (1) of an uncoupler
    int Hoe = 30; // font size of a plain text; variant of platforms and arrows
    int Typ = 0;  // kind 0..6
    std::string Bereich = "10";
    std::string KeyText;
    std::string Text1;
    std::string Text2;

    // The text kinds take the width and height of their text (a plain text's Hoe is raised to
    // the smallest size 8 first); the other kinds keep their bounds. Called by ArToSonst, and
    // by whoever changes the texts, kind or size fields directly before a Refresh.
    void FitToText();

private:
    void OnPopup();
};

class TSonstB : public TGraphicControl {
public:
    TSonstB();
    ~TSonstB() override;
    void Paint(TCanvas& canvas) override;

    // Menu order: info item (no action), "-", "LSA", "LSE", "LGA", "LGE", "Andere" with
    // "SBA", "ZLA", "NE", "TE".
    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr;
    TMenuItem* miLine = nullptr;
    TMenuItem* miLSA = nullptr;
    TMenuItem* miLSE = nullptr;
    TMenuItem* miLGA = nullptr;
    TMenuItem* miLGE = nullptr;
    TMenuItem* miAndere = nullptr;
    TMenuItem* miSBA = nullptr;
    TMenuItem* miZLA = nullptr;
    TMenuItem* miNE = nullptr;
    TMenuItem* miTE = nullptr;

    int PosX = 50;
    int PosY = 50;
    int Len = 50;
    int Hoe = 30; // font size of a plain text (smallest 6); variant of platforms and arrows
    int Typ = 0;
    std::string Bereich = "10";
    std::string KeyText;
    std::string Text1;
    std::string Text2;

    // As TSonst::FitToText, with the overview's font sizes and, for arrows, the second text.
    void FitToText();
};

// The font of a text kind as the symbol writes it (name "Arial"): station text 14 points on
// the detail view and 10 on the overview, plain text `hoe` points (at least minSize) in the
// style given by `len` (1 bold, 2 italic, 3 bold italic, 4 underlined), arrow numbers 9.
TFont SonstStationFont(bool overview);
TFont SonstTextFont(int hoe, int len, int minSize);
TFont SonstArrowFont();

// Copies element n (table index) of SonstTab into the symbols of slot n of SymSonstige and
// SymSonstigeB, places them by kind, fits the text kinds to their text and refreshes both.
// Kind, area and key text are the symbols' own (set at creation). An index outside the table
// or the arrays, or an empty slot, is a RangeError before anything is written.
void ArToSonst(int n);

} // namespace varex
