#pragma once
// Single-track line symbols: the direction indicator of a line on its detail view (TStrecke, a
// filled triangle, with the line commands in its menu) and on its area overview (TStreckeB, a
// chevron). Both point left when exactly one of bit value 1 of VoRu and Invert is set, else
// right; yellow while VoRu is 1 or less, red above. They draw without the canvas lock.
#include "platform/graphic_control.h"

#include <cstdint>
#include <string>

namespace varex {

class TStrecke : public TGraphicControl {
public:
    TStrecke();
    ~TStrecke() override;
    void Paint(TCanvas& canvas) override;

    TPopupMenu Menu;
    TMenuItem* mnuInfo = nullptr; // caption: the designation, set at every paint
    TMenuItem* mnuLine = nullptr; // "-"
    TMenuItem* mnuEA = nullptr;   // "EA"
    TMenuItem* mnuEH = nullptr;   // "EH", disabled, no action
    TMenuItem* mnuEL = nullptr;   // "EL"

    int PosX = 0;
    int PosY = 0;
    int VoRu = 0; // bit value 1: the other direction; above 1: line in use
    std::uint8_t Invert = 0;
    std::string Bereich = "30";
    std::string Bezeichnung = "1";
};

class TStreckeB : public TGraphicControl {
public:
    TStreckeB();
    ~TStreckeB() override;
    void Paint(TCanvas& canvas) override;

    int PosX = 0;
    int PosY = 0;
    int VoRu = 0;
    std::uint8_t Invert = 0;
};

// True when the indicator points left.
bool StreckePointsLeft(int voRu, std::uint8_t invert);
// FarbeGelb while voRu is 1 or less, FarbeRot above.
TColor StreckeColour(int voRu);

// Copies line n (1 to 16) of StreckenTab into its two symbols at slot Index - 1 of
// SymStrecken and SymStreckenB and refreshes both. A line number outside 1 to 16, a slot
// outside the arrays or a missing symbol is a range error, raised before anything is written.
void ArToStrecke(int n);

} // namespace varex
