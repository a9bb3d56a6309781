#pragma once
// A canvas that draws nothing, for tests where only running through a paint counts (and its
// figures, under the sanitizers); texts are 7 pixels per byte wide and 13 high.
#include "platform/canvas.h"

namespace varex::test {

class NullCanvas : public TCanvas {
public:
    NullCanvas() = default;
    explicit NullCanvas(TCanvasState& state) : TCanvas(state) {}

protected:
    void DoLine(TPoint, TPoint) override {}
    void DoRectangle(const TRect&) override {}
    void DoEllipse(const TRect&) override {}
    void DoPolygon(const std::vector<TPoint>&) override {}
    void DoFillRect(const TRect&) override {}
    void DoTextOut(int, int, const std::string&, int) override {}
    int DoTextWidth(const std::string& text) override { return 7 * static_cast<int>(text.size()); }
    int DoTextHeight(const std::string&) override { return 13; }
};

} // namespace varex::test
