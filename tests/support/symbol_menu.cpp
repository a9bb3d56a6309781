/*
 * Walks popup menus by index, by caption path or recursively, and paints a symbol on a recording
 * canvas, so that tests can compare menus and drawings as plain strings and numbers.
 */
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

TMenuItem* ItemAt(const TMenuItem& root, const std::string& path) {
    const TMenuItem* item = &root;
    std::string rest = path;
    while (item != nullptr) {
        const auto slash = rest.find('/');
        // "ZN/EIN" looks up "ZN", then "EIN" below it; without a slash the whole rest is the last
        // caption, and a failed lookup ends the loop with nullptr.
        item = item->Find(rest.substr(0, slash));
        if (slash == std::string::npos) {
            break;
        }
        rest = rest.substr(slash + 1);
    }
    return const_cast<TMenuItem*>(item);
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
