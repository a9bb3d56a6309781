#pragma once
// TCanvas on a QPainter: aliased drawing with the class library's pixel rules (see
// platform/canvas.h). The painter's origin and clip are the caller's: the view panel
// translates to the symbol's corner and clips to its bounds.
#include "platform/canvas.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace varex {

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
// The Qt font for a canvas font (pixel size from the point size at 96 pixels per inch).
QFont ToQFont(const TFont& font);

class QtCanvas : public TCanvas {
public:
    // A canvas with its own state.
    explicit QtCanvas(QPainter& painter);
    // A canvas borrowing a control's state for one paint.
    QtCanvas(QPainter& painter, TCanvasState& state);

protected:
    void DoLine(TPoint from, TPoint to) override;
    void DoRectangle(const TRect& r) override;
    void DoEllipse(const TRect& r) override;
    void DoPolygon(const std::vector<TPoint>& points) override;
    void DoFillRect(const TRect& r) override;
    void DoTextOut(int x, int y, const std::string& text) override;
    int DoTextWidth(const std::string& text) override;
    int DoTextHeight(const std::string& text) override;

private:
    void Fill(const TRect& r, TColor c);
    void PreparePen();
    QPainter& painter_;
};

} // namespace varex
