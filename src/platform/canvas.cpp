/*
 * Turns the public drawing calls into the virtual device operations, after ordering corners and
 * dropping shapes with nothing to draw. The pen position lives in state_, so it carries over
 * between calls and, with a borrowed state, between canvases.
 */
#include "platform/canvas.h"

#include <algorithm>

namespace varex {

// The references can bind here because ownState_ and state_ are declared, and so initialised,
// before them.
TCanvas::TCanvas()
    : state_(ownState_), Pen(ownState_.Pen), Brush(ownState_.Brush), Font(ownState_.Font) {}

// The borrowed state must outlive the canvas.
TCanvas::TCanvas(TCanvasState& state)
    : state_(state), Pen(state.Pen), Brush(state.Brush), Font(state.Font) {}

TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y) {
    state_.PenPos = TPoint{x, y};
}

void TCanvas::LineTo(int x, int y) {
    const TPoint from = state_.PenPos;
    const TPoint to{x, y};
    if (!(from == to)) {
        DoLine(from, to);
    }
    state_.PenPos = to;
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) {
        return;
    }
    // A single point only moves the pen. Each LineTo starts on the point its predecessor left out,
    // so only the last point stays undrawn.
    MoveTo(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        LineTo(points[i].x, points[i].y);
    }
}

namespace {
TRect Normalised(int x1, int y1, int x2, int y2) {
    // Corners (4, 3) and (0, 0) become Left 0, Top 0, Right 4, Bottom 3.
    return TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}
bool Empty(const TRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}
} // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const TRect r = Normalised(x1, y1, x2, y2);
    if (!Empty(r)) {
        DoRectangle(r);
    }
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const TRect r = Normalised(x1, y1, x2, y2);
    if (!Empty(r)) {
        DoEllipse(r);
    }
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.size() >= 2) {
        DoPolygon(points);
    }
}

void TCanvas::FillRect(const TRect& r) {
    // FillRect takes the rectangle as given: an inverted one fills nothing.
    if (!Empty(r)) {
        DoFillRect(r);
    }
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    const int width = TextWidth(text);
    if (!text.empty()) {
        DoTextOut(x, y, text, width);
    }
    // An empty text has width 0, so the pen still moves, to (x, y).
    state_.PenPos = TPoint{x + width, y};
}

int TCanvas::TextWidth(const std::string& text) {
    return text.empty() ? 0 : DoTextWidth(text);
}

int TCanvas::TextHeight(const std::string& text) {
    return DoTextHeight(text);
}

} // namespace varex
