#include "support/symbol_menu.h"

#include "support/recording_canvas.h"

namespace varex::test {

std::vector<std::string> Captions(const TMenuItem& item) {
    std::vector<std::string> out;
    for (int i = 0; i < item.Count(); ++i) {
        out.push_back(item[i].Caption);
    }
    return out;
}

int CountItems(const TMenuItem& item) {
    int n = 0;
    for (int i = 0; i < item.Count(); ++i) {
        n += 1 + CountItems(item[i]);
    }
    return n;
}

std::vector<std::string> Paint(TGraphicControl& symbol, int charWidth) {
    RecordingCanvas canvas(symbol.CanvasState());
    canvas.charWidth = charWidth;
    symbol.Paint(canvas);
    return canvas.ops;
}

} // namespace varex::test
