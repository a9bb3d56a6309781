#pragma once
// Grid overlays, one per detail view (TRaster) and area overview (TRasterB), 1800 by 900
// pixels from the view's corner, created before the symbols so that they lie beneath them.
// Fine grid every 10 pixels in RGB (32, 32, 32); coarse grid in RGB (80, 80, 80) every 40
// pixels on detail views and every 30 on overviews. Lines only: the view's background shows
// between them.
#include "platform/graphic_control.h"

namespace varex {

constexpr TColor kRasterFine = RGB(32, 32, 32);
constexpr TColor kRasterCoarse = RGB(80, 80, 80);

class TRaster : public TGraphicControl {
public:
    TRaster();
    ~TRaster() override;
    void Paint(TCanvas& canvas) override;
};

class TRasterB : public TGraphicControl {
public:
    TRasterB();
    ~TRasterB() override;
    void Paint(TCanvas& canvas) override;
};

} // namespace varex
