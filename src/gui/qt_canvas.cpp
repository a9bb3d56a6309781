#include "gui/qt_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace varex {

QColor ToQColor(TColor c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

QFont ToQFont(const TFont& font) {
    QFont f(QString::fromStdString(font.Name));
    f.setPixelSize(std::max(1, font.PixelHeight()));
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    f.setStrikeOut((font.Style & fsStrikeOut) != 0);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QtCanvas::QtCanvas(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
}

QtCanvas::QtCanvas(QPainter& painter, TCanvasState& state) : TCanvas(state), painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
}

void QtCanvas::Fill(const TRect& r, TColor c) {
    painter_.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(c));
}

void QtCanvas::PreparePen() {
    const int width = std::max(1, Pen.Width);
    QPen pen(ToQColor(Pen.Color));
    if (width == 1) {
        pen.setWidth(1);
        pen.setCosmetic(true);
    } else {
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter_.setPen(pen);
}

// Lines are rasterised here (Bresenham), so that the end point is left out exactly and wide
// lines cover the same pixels on every platform: a pen of width w puts a w by w square on
// every point of the line, end point included (round ends).
void QtCanvas::DoLine(TPoint from, TPoint to) {
    const int width = std::max(1, Pen.Width);
    const QColor colour = ToQColor(Pen.Color);
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    const int off = width / 2;
    if (width == 1 && (dx == 0 || dy == 0)) {
        // Straight lines as one span, end point left out.
        if (dy == 0) {
            const int left = sx > 0 ? from.x : to.x + 1;
            painter_.fillRect(QRect(left, from.y, dx, 1), colour);
        } else {
            const int top = sy > 0 ? from.y : to.y + 1;
            painter_.fillRect(QRect(from.x, top, 1, dy), colour);
        }
        return;
    }
    int x = from.x;
    int y = from.y;
    int err = dx - dy;
    const int steps = std::max(dx, dy) + (width > 1 ? 1 : 0);
    for (int i = 0; i < steps; ++i) {
        painter_.fillRect(QRect(x - off, y - off, width, width), colour);
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

void QtCanvas::DoRectangle(const TRect& r) {
    const int width = std::max(1, Pen.Width);
    if (width == 1) {
        Fill(r, Brush.Color);
        Fill(TRect{r.Left, r.Top, r.Right, r.Top + 1}, Pen.Color);
        Fill(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, Pen.Color);
        Fill(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, Pen.Color);
        Fill(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, Pen.Color);
        return;
    }
    Fill(r, Brush.Color);
    const TPoint saved = PenPos();
    Polyline({{r.Left, r.Top},
              {r.Right - 1, r.Top},
              {r.Right - 1, r.Bottom - 1},
              {r.Left, r.Bottom - 1},
              {r.Left, r.Top}});
    MoveTo(saved.x, saved.y);
}

void QtCanvas::DoEllipse(const TRect& r) {
    PreparePen();
    painter_.setBrush(ToQColor(Brush.Color));
    painter_.drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void QtCanvas::DoPolygon(const std::vector<TPoint>& points) {
    QPolygon polygon;
    for (const TPoint& p : points) {
        polygon << QPoint(p.x, p.y);
    }
    PreparePen();
    painter_.setBrush(ToQColor(Brush.Color));
    painter_.drawPolygon(polygon, Qt::OddEvenFill);
}

void QtCanvas::DoFillRect(const TRect& r) {
    Fill(r, Brush.Color);
}

void QtCanvas::DoTextOut(int x, int y, const std::string& text) {
    const QFont font = ToQFont(Font);
    const QFontMetrics metrics(font, painter_.device());
    const QString s = QString::fromStdString(text);
    painter_.fillRect(QRect(x, y, metrics.horizontalAdvance(s), metrics.height()),
                      ToQColor(Brush.Color));
    painter_.setFont(font);
    painter_.setPen(ToQColor(Font.Color));
    painter_.drawText(QPoint(x, y + metrics.ascent()), s);
}

int QtCanvas::DoTextWidth(const std::string& text) {
    const QFontMetrics metrics(ToQFont(Font), painter_.device());
    return metrics.horizontalAdvance(QString::fromStdString(text));
}

int QtCanvas::DoTextHeight(const std::string& text) {
    (void)text;
    const QFontMetrics metrics(ToQFont(Font), painter_.device());
    return metrics.height();
}

} // namespace varex
