/*
 * Paints one symbol off screen and lets a test examine the result pixel by pixel. RenderSymbol
 * makes the image, and the counting functions read it through PixelAt, so colours are compared as
 * TColor and coordinates outside the image never match a real pixel by accident.
 */
#include "support/qt/render_symbol.h"

#include "gui/qt_canvas.h"
#include "platform/layout_lock.h"
#include "support/qt/qt_app.h"

#include <QPainter>

namespace varex::test {

QImage RenderSymbol(TGraphicControl& symbol, TColor background, int width, int height) {
    EnsureQApplication();
    const int w = width >= 0 ? width : symbol.Width();
    const int h = height >= 0 ? height : symbol.Height();
    // A size of 0 becomes 1, since a QPainter cannot paint on a null image.
    QImage image(w > 0 ? w : 1, h > 0 ? h : 1, QImage::Format_RGB32);
    image.fill(ToQColor(background));
    {
        QPainter painter(&image);
        // The clip follows the symbol's own size, so a larger requested image keeps its background
        // outside it.
        painter.setClipRect(QRect(0, 0, symbol.Width(), symbol.Height()));
        // The layout lock is held until the painting is over and the canvas is gone.
        LayoutGuard guard(LayoutLock());
        QtCanvas canvas(painter, symbol.CanvasState());
        symbol.Paint(canvas);
    }
    return image;
}

TColor PixelAt(const QImage& image, int x, int y) {
    if (!image.valid(x, y)) {
        return -1;
    }
    return FromQColor(image.pixelColor(x, y));
}

int CountColour(const QImage& image, const TRect& area, TColor colour) {
    int n = 0;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            if (PixelAt(image, x, y) == colour) {
                ++n;
            }
        }
    }
    return n;
}

int LastInkedColumn(const QImage& image, TColor background) {
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (PixelAt(image, x, y) != background) {
                return x;
            }
        }
    }
    return -1;
}

} // namespace varex::test
