#pragma once
// Watches the redraws of every symbol of the layout, for tests of what the panel shows after
// the engine changed the records: the GUI is taken to repaint a symbol at once whenever it is
// refreshed, and the picture it would paint then (its drawing on a recording canvas, with its
// bounds and visibility) is kept as what the panel shows.
//
// Stale() then names every symbol that does not show its element as the records now hold it:
// one whose fields changed after its last redraw, and one whose picture differs from the
// picture its placement routine (ArToBlock, ArToSignal, ...) makes of its record now (a record
// changed without a redraw, or redrawn before its last change). Stale() brings every symbol to
// its record on the way.
//
// Create the watch after the layout is built: it brings every symbol to its record first and
// takes that as shown. It installs the refresh wake hook (and takes every refresh mark) for
// its life; symbols created after it are not watched.
#include "platform/graphic_control.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varex::test {

class RedrawWatch {
public:
    RedrawWatch();
    ~RedrawWatch();
    RedrawWatch(const RedrawWatch&) = delete;
    RedrawWatch& operator=(const RedrawWatch&) = delete;

    // One line per symbol that shows a stale state ("block 3 detail: ..."); empty when the
    // panel shows every element as its record holds it.
    std::vector<std::string> Stale();

    // The picture of a symbol as the GUI would paint it now.
    static std::string Picture(TGraphicControl& symbol);
    // The pictures of symbols now, and the positions of those whose picture is still the one
    // taken before: to show that an operation changed what a test expects it to change.
    static std::vector<std::string> Pictures(const std::vector<TGraphicControl*>& symbols);
    static std::vector<std::size_t> Unchanged(const std::vector<TGraphicControl*>& symbols,
                                              const std::vector<std::string>& before);

private:
    struct Entry {
        std::string name;
        TGraphicControl* symbol = nullptr;
        std::function<void()> fromRecord; // its element's placement routine
        std::string shown;                // the picture of its last redraw
    };
    void Repaint();

    std::vector<Entry> entries_;
};

} // namespace varex::test
