#pragma once
// Helpers for symbol tests: the captions and size of a popup menu, an item by its path, and one
// paint of a symbol on a recording canvas.
#include "platform/graphic_control.h"

#include <string>
#include <vector>

namespace varex::test {

// The captions of the item's direct children, in display order.
std::vector<std::string> Captions(const TMenuItem& item);
// The number of items below the item, at every depth.
int CountItems(const TMenuItem& item);
// The item below root named by its captions from the top, "ZN/EIN"; nullptr when there is none.
TMenuItem* ItemAt(const TMenuItem& root, const std::string& path);
// What one paint of the symbol draws, on a recording canvas using the symbol's canvas state
// (text width charWidth pixels per byte).
std::vector<std::string> Paint(TGraphicControl& symbol, int charWidth = 7);

} // namespace varex::test
