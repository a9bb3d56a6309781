#pragma once
// The block symbols: THauptgleis, the bar of a block on its detail view (state colour, train
// number, entry end piece, stop lamps and the arrows of the automatic exit routes) with the
// block commands in its menu, and THauptgleisB, the thin line of the block on its area
// overview. ArToBlock copies a block record of BlockTab into both symbols of its slot and
// places them.
//
// The designation in commands and captions is Bereich, "B", Bezeichnung (30B1).
#include "platform/graphic_control.h"

#include <cstdint>
#include <functional>
#include <string>

namespace varex {

class THauptgleis : public TGraphicControl {
public:
    THauptgleis();
    ~THauptgleis() override;
    void Paint(TCanvas& canvas) override;

    // The block menu; PopupMenu points at it.
    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr;   // caption: the designation, set at every paint
    TMenuItem* miLine = nullptr;   // "-"
    TMenuItem* miFPU = nullptr;    // "FPÜ" with "GHU", "FHU", both disabled
    TMenuItem* miGHU = nullptr;    //
    TMenuItem* miFHU = nullptr;    //
    TMenuItem* miZN = nullptr;     // "ZN" with "ZN", "EIN", "LÖE"
    TMenuItem* miZNZN = nullptr;   //
    TMenuItem* miZNEin = nullptr;  // train number entry
    TMenuItem* miZNLoe = nullptr;  //
    TMenuItem* miAZG = nullptr;    // "AZG"
    TMenuItem* miAndere = nullptr; // "Andere" with "FAE", "FHAE", "DHA"
    TMenuItem* miFAE = nullptr;    //
    TMenuItem* miFHAE = nullptr;   //
    TMenuItem* miDHA = nullptr;    //

    std::string Bereich = "30";
    std::string Bezeichnung = "1"; // the block's track name
    std::string ZugNrText = "1";   // train number shown on the bar
    int Index = 0;                 // block number 1..600
    int Typ = 0;                   // 0 bar, 1 solid, 2 dashed, 3 vertical; others as 0
    int Status = 0;                // state bits (colour rule)
    int ZugNrFarbe = 0;            // train number colour: 1 red, 2 yellow, else text colour
    std::uint8_t VsM = 0;          // entry end piece in the state colour
    std::uint8_t ZFMvo = 0;        // stop lamp at the right (vertical: lower) end
    std::uint8_t ZFMru = 0;        // stop lamp at the left (vertical: upper) end
    std::uint8_t Simple = 0;       // simple bar: no end piece, no lamps
    std::uint8_t PfeilRechts = 0;  // exit arrow near the right end
    std::uint8_t PfeilLinks = 0;   // exit arrow near the left end

    // Area, "B", name.
    std::string Designation() const;

private:
    void CommandClick(const char* word);
    void InfoClick();
    void EinClick();
};

class THauptgleisB : public TGraphicControl {
public:
    THauptgleisB();
    ~THauptgleisB() override;
    void Paint(TCanvas& canvas) override;

    TPopupMenu Menu;
    TMenuItem* miInfo = nullptr;  // caption: the designation; no action
    TMenuItem* miLine = nullptr;  // "-"
    TMenuItem* miMA = nullptr;    // "MA", disabled
    TMenuItem* miZN = nullptr;    // "ZN" with "ZN", "EIN", "LÖE"
    TMenuItem* miZNZN = nullptr;  //
    TMenuItem* miZNEin = nullptr; //
    TMenuItem* miZNLoe = nullptr; //

    std::string Bereich = "30";
    std::string Bezeichnung = "1";
    std::string ZugNrText = "1";
    int Typ = 0;
    int Status = 0;
    int ZugNrFarbe = 0;

    std::string Designation() const;

private:
    void CommandClick(const char* word);
};

// The train number entry of the block menus ("EIN"): asks "Zugnummer eingeben" (the box's
// title and its question) and appends "ZN <number>,<designation> ZNS" to the command line; an
// empty or cancelled answer, and one with a comma in it (which would split the command),
// appends nothing. A number longer than the record holds is refused with kZugnummerZuLang and
// asked for again, the answer kept. "Verarbeiten" and "Abbrechen" are enabled in every case.
// The designation is read after the answer.
inline constexpr const char* kZugnummerFrage = "Zugnummer eingeben";
void AskTrainNumber(const std::function<std::string()>& designation);

// Copies block n (1..600) of BlockTab into the symbols of slot Index - 1 of SymHGleise and
// SymHGleiseB, places them and refreshes both. A number outside 1..600, a block without
// symbols (Index 0) or a slot beyond the arrays is a RangeError before anything is written.
void ArToBlock(int n);

} // namespace varex
