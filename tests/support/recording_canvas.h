#pragma once
// A canvas that records what is drawn, for tests where the sequence of operations is the
// point. Each operation is one line of text with the pen, brush and font state it used:
//   "Rectangle(0,0,18,18) pen=000000/1 brush=000000"
//   "Line(2,3-14,9) pen=0000FF/2"
//   "Polygon(2,2 2,15 14,9) pen=00FFFF/1 brush=00FFFF"
//   "FillRect(0,0,10,10) brush=808080"
//   "TextOut(0,5,\"30\") font=FFFFFF brush=000000"
// Colours are written as TColor in hex (0xBBGGRR). Text width is 7 pixels per byte, text
// height 13, unless a test sets other figures.
#include "platform/canvas.h"

#include <string>
#include <vector>

namespace varex::test {

class RecordingCanvas : public TCanvas {
public:
    RecordingCanvas() = default;
    explicit RecordingCanvas(TCanvasState& state) : TCanvas(state) {}

    std::vector<std::string> ops;
    int charWidth = 7;
    int textHeight = 13;

    void ClearOps() { ops.clear(); }

protected:
    void DoLine(TPoint from, TPoint to) override;
    void DoRectangle(const TRect& r) override;
    void DoEllipse(const TRect& r) override;
    void DoPolygon(const std::vector<TPoint>& points) override;
    void DoFillRect(const TRect& r) override;
    void DoTextOut(int x, int y, const std::string& text, int width) override;
    int DoTextWidth(const std::string& text) override;
    int DoTextHeight(const std::string& text) override;

private:
    std::string PenText() const;
    std::string BrushText() const;
};

std::string ColourHex(TColor c);

} // namespace varex::test
