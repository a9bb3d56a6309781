#include "symbols/raster.h"

namespace varex {

namespace {

constexpr int kWidth = 1800;
constexpr int kHeight = 900;

// Horizontal lines at y = spacing * i for i = 1 to rows, vertical at x = spacing * i for
// i = 1 to columns, over the whole grid.
void Lines(TCanvas& canvas, int spacing, int rows, int columns) {
    for (int i = 1; i <= rows; ++i) {
        canvas.MoveTo(0, spacing * i);
        canvas.LineTo(kWidth, spacing * i);
    }
    for (int i = 1; i <= columns; ++i) {
        canvas.MoveTo(spacing * i, 0);
        canvas.LineTo(spacing * i, kHeight);
    }
}

void FineGrid(TCanvas& canvas) {
    canvas.Brush.Color = clBlack;
    canvas.Pen.Color = kRasterFine;
    Lines(canvas, 10, 89, 179);
}

void DetailGrid(TCanvas& canvas) {
    FineGrid(canvas);
    canvas.Pen.Color = kRasterCoarse;
    Lines(canvas, 40, 22, 44);
}

void OverviewGrid(TCanvas& canvas) {
    FineGrid(canvas);
    canvas.Pen.Color = kRasterCoarse;
    Lines(canvas, 30, 23, 44);
}

// The grids never change: the GUI's canvas draws them from a kept picture.
const TFixedPicture kDetailGrid{kWidth, kHeight, &DetailGrid};
const TFixedPicture kOverviewGrid{kWidth, kHeight, &OverviewGrid};

} // namespace

TRaster::TRaster() {
    SetBounds(0, 0, kWidth, kHeight);
}

TRaster::~TRaster() = default;

void TRaster::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    canvas.DrawFixedPicture(kDetailGrid);
}

TRasterB::TRasterB() {
    SetBounds(0, 0, kWidth, kHeight);
    PopupMenu = nullptr;
}

TRasterB::~TRasterB() = default;

void TRasterB::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    canvas.DrawFixedPicture(kOverviewGrid);
}

} // namespace varex
