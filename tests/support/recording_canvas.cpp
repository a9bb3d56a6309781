/*
 * Turns the drawing calls that reach the canvas into lines of text in ops, so a test can compare a
 * drawing as a list of strings. Each line takes its pen, brush or font state at the moment of the
 * call, so a later change of colour leaves earlier lines as they were. Measuring text adds no line
 * and answers from the two public figures.
 */
#include "support/recording_canvas.h"

#include <cstdio>

namespace varex::test {

// The mask keeps the low 24 bits, so a value with its top byte set still gives six digits:
// 0xFF0000FF becomes "0000FF".
std::string ColourHex(TColor c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c) & 0xFFFFFFu);
    return buf;
}

std::string RecordingCanvas::PenText() const {
    return " pen=" + ColourHex(Pen.Color) + "/" + std::to_string(Pen.Width);
}

std::string RecordingCanvas::BrushText() const {
    return " brush=" + ColourHex(Brush.Color);
}

namespace {
std::string RectText(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}
} // namespace

void RecordingCanvas::DoLine(TPoint from, TPoint to) {
    ops.push_back("Line(" + std::to_string(from.x) + "," + std::to_string(from.y) + "-" +
                  std::to_string(to.x) + "," + std::to_string(to.y) + ")" + PenText());
}

void RecordingCanvas::DoRectangle(const TRect& r) {
    ops.push_back("Rectangle(" + RectText(r) + ")" + PenText() + BrushText());
}

void RecordingCanvas::DoEllipse(const TRect& r) {
    ops.push_back("Ellipse(" + RectText(r) + ")" + PenText() + BrushText());
}

void RecordingCanvas::DoPolygon(const std::vector<TPoint>& points) {
    std::string s = "Polygon(";
    for (std::size_t i = 0; i < points.size(); ++i) {
        s += (i == 0 ? "" : " ") + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    }
    ops.push_back(s + ")" + PenText() + BrushText());
}

void RecordingCanvas::DoFillRect(const TRect& r) {
    ops.push_back("FillRect(" + RectText(r) + ")" + BrushText());
}

void RecordingCanvas::DoTextOut(int x, int y, const std::string& text, int) {
    ops.push_back("TextOut(" + std::to_string(x) + "," + std::to_string(y) + ",\"" + text +
                  "\") font=" + ColourHex(Font.Color) + BrushText());
}

int RecordingCanvas::DoTextWidth(const std::string& text) {
    // Counts bytes, not characters: a two-byte UTF-8 letter is 14 wide at the default of 7.
    return charWidth * static_cast<int>(text.size());
}

int RecordingCanvas::DoTextHeight(const std::string&) {
    return textHeight;
}

} // namespace varex::test
