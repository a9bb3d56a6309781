#pragma once
// Renders symbols through the Qt canvas into an image, for pixel checks.
#include "platform/canvas.h"
#include "platform/graphic_control.h"

#include <QImage>

namespace varex::test {

// The symbol painted at (0, 0) on an image of its size (or of the size given), filled first
// with the background colour, clipped to the symbol's width and height.
QImage RenderSymbol(TGraphicControl& symbol, TColor background = clBlack, int width = -1,
                    int height = -1);
// The colour of a pixel as TColor; -1 outside the image.
TColor PixelAt(const QImage& image, int x, int y);
// Number of pixels of this colour inside the rectangle (right and bottom excluded).
int CountColour(const QImage& image, const TRect& area, TColor colour);
// The rightmost column holding a pixel of another colour than `background`; -1 for none.
int LastInkedColumn(const QImage& image, TColor background);

} // namespace varex::test

#include <functional>

namespace varex::test {

// A control that paints through a function, for canvas and view tests.
class DrawingControl : public TGraphicControl {
public:
    std::function<void(TCanvas&)> draw;
    int paints = 0;
    void Paint(TCanvas& canvas) override {
        ++paints;
        if (draw) {
            draw(canvas);
        }
    }
};

} // namespace varex::test
