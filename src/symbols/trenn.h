#pragma once
// The separation-point symbol (detail view only, no menu): a square with a bow-tie mark whose
// colour shows the point's state (0 or any other value green, 1 yellow, 2 red), centred on the
// record's position.
#include "platform/graphic_control.h"

namespace varex {

class TTrenn : public TGraphicControl {
public:
    TTrenn();
    ~TTrenn() override;
    void Paint(TCanvas& canvas) override;

    // Set at creation as in the record's defaults; nothing else reads or writes them.
    int PosX = 10;
    int PosY = 10;
    int Typ = 0;
    // The state shown: 0, 1 or 2.
    int Status = 0;
};

// Places separation point n (1 to 30) of TrennTab: bounds 14 by 14 centred on the record's
// position, state copied, refreshed. A number outside 1 to 30 is a range error; a point that
// has no symbol (beyond AnzTrenn) is skipped.
void ArToTrenn(int n);
// Sets the shown state of point n and refreshes it, as route setting, release and cancel do;
// a point without a symbol is skipped, a number outside 1 to 30 is a range error.
void SetTrennSymbolStatus(int n, int status);

} // namespace varex
