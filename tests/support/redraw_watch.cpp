/*
 * Keeps, for each watched symbol, the text of its last redraw beside the routine that places it
 * from its record. The constructor collects these entries, installs the wake hook and then runs
 * the routines, so that the refreshes they cause fill in the first pictures through Repaint. From
 * then on a refresh updates the stored text, and Stale compares it first with the symbol's present
 * drawing and then with the one made after placing it again. The entries are the shared state, and
 * the layout lock is held wherever they are walked.
 */
#include "support/redraw_watch.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "platform/layout_lock.h"
#include "support/recording_canvas.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

namespace varex::test {

// The text is one line for bounds and visibility, such as "bounds 10,20,110,40 hidden", then one
// line per drawing operation. FirstDifference relies on this line structure. A hidden symbol is
// painted too, so its operations still count in a comparison.
std::string RedrawWatch::Picture(TGraphicControl& symbol) {
    TCanvasState state; // a fresh pen, brush and font: pictures compare by what they draw
    RecordingCanvas canvas(state);
    symbol.Paint(canvas);
    const TRect r = symbol.BoundsRect();
    std::string text = "bounds " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                       std::to_string(r.Right) + "," + std::to_string(r.Bottom) +
                       (symbol.Visible() ? "" : " hidden");
    for (const std::string& op : canvas.ops) {
        text += "\n" + op;
    }
    return text;
}

std::vector<std::string> RedrawWatch::Pictures(const std::vector<TGraphicControl*>& symbols) {
    std::vector<std::string> pictures;
    for (TGraphicControl* symbol : symbols) {
        pictures.push_back(Picture(*symbol));
    }
    return pictures;
}

std::vector<std::size_t> RedrawWatch::Unchanged(const std::vector<TGraphicControl*>& symbols,
                                                const std::vector<std::string>& before) {
    const std::vector<std::string> now = Pictures(symbols);
    std::vector<std::size_t> unchanged;
    // Pairs the pictures by position, so before must come from the same symbols in the same order;
    // positions that only one side has are left out.
    for (std::size_t i = 0; i < now.size() && i < before.size(); ++i) {
        if (now[i] == before[i]) {
            unchanged.push_back(i);
        }
    }
    return unchanged;
}

RedrawWatch::RedrawWatch() {
    LayoutGuard guard(LayoutLock());
    auto add = [this](std::string name, TGraphicControl* symbol, std::function<void()> fromRecord) {
        // An empty symbol slot gets no entry, so the loops over entries_ can dereference symbol
        // without a check.
        if (symbol != nullptr) {
            entries_.push_back({std::move(name), symbol, std::move(fromRecord), {}});
        }
    };
    // Kinds whose symbols sit at the slot Index - 1 of a fixed table.
    auto byIndex = [&add](const char* kind, int index, auto& detail, auto& overview,
                          void (*placement)(int), int n) {
        // Index counts from 1, and 0 or less means no symbol. Block record 7 with Index 3 uses
        // slot 2 but is named "block 7 detail" and placed with ArToBlock(7): the routine takes the
        // record number, not the slot.
        if (index <= 0 || index > detail.Length()) {
            return;
        }
        const std::string name = std::string(kind) + " " + std::to_string(n);
        add(name + " detail", detail[index - 1], [placement, n] { placement(n); });
        if (index <= overview.Length()) {
            add(name + " overview", overview[index - 1], [placement, n] { placement(n); });
        }
    };
    for (int n = TBlockTab::low; n <= TBlockTab::high; ++n) {
        byIndex("block", BlockTab[n].Index, SymHGleise, SymHGleiseB, ArToBlock, n);
    }
    for (int n = TWeichenTab::low; n <= TWeichenTab::high; ++n) {
        byIndex("turnout", WeichenTab[n].Index, SymWeichen, SymWeichenB, ArToWeiche, n);
    }
    for (int n = TStreckenTab::low; n <= TStreckenTab::high; ++n) {
        byIndex("line", StreckenTab[n].Index, SymStrecken, SymStreckenB, ArToStrecke, n);
    }
    // Kinds whose symbols sit at the record's index.
    auto atIndex = [&add](const char* kind, int count, auto& detail, auto& overview,
                          void (*placement)(int)) {
        for (int i = 0; i < count && i < detail.Length() && i < overview.Length(); ++i) {
            // Here the record number is the slot itself, and a record is entered only when both
            // tables hold a symbol for it.
            if (detail[i] == nullptr || overview[i] == nullptr) {
                continue;
            }
            const std::string name = std::string(kind) + " " + std::to_string(i);
            add(name + " detail", detail[i], [placement, i] { placement(i); });
            add(name + " overview", overview[i], [placement, i] { placement(i); });
        }
    };
    atIndex("signal", SignalTab.Length(), SymSignale, SymSignaleB, ArToSignal);
    atIndex("track", GleisTab.Length(), SymGleise, SymGleiseB, ArToGleis);
    atIndex("crossing", BahnUGTab.Length(), SymBahnUG, SymBahnUGB, ArToBahnUG);
    atIndex("other element", SonstTab.Length(), SymSonstige, SymSonstigeB, ArToSonst);
    for (int n = TTrennTab::low; n <= TTrennTab::high; ++n) {
        add("separation point " + std::to_string(n), SymTrenn[n], [n] { ArToTrenn(n); });
    }

    // Discards marks left from before the watch; otherwise the first Repaint would also picture
    // symbols whose placement has not run yet.
    for (Entry& e : entries_) {
        e.symbol->TakeRefreshMark();
    }
    SetRefreshWakeHook([this] {
        TakeRefreshWake();
        Repaint();
    });
    // Must follow the hook's installation, because shown is filled only by Repaint. A symbol that
    // its routine does not refresh keeps an empty shown, which Stale reports, as a picture is
    // never empty.
    for (Entry& e : entries_) {
        e.fromRecord();
    }
}

RedrawWatch::~RedrawWatch() {
    // The hook captures this, so it has to go before the entries are destroyed.
    SetRefreshWakeHook({});
}

void RedrawWatch::Repaint() {
    // When the hook fires inside a placement routine run by the constructor or Stale, the lock is
    // already held there, so it must allow the same thread to enter again.
    LayoutGuard guard(LayoutLock());
    for (Entry& e : entries_) {
        // An unmarked symbol keeps its old picture even if its fields have changed; that gap is
        // what the first pass of Stale finds.
        if (e.symbol->TakeRefreshMark()) {
            e.shown = Picture(*e.symbol);
        }
    }
}

namespace {

// The first line where two pictures differ, both sides.
std::string FirstDifference(const std::string& shown, const std::string& now) {
    // a and b are the starts of the current lines, npos once a text has run out. With "x\ny"
    // against "x", the first round matches, then a is 2 and b is npos, and the result sets "y"
    // against "(nothing)".
    std::size_t a = 0;
    std::size_t b = 0;
    while (true) {
        const std::size_t ea = shown.find('\n', a);
        const std::size_t eb = now.find('\n', b);
        const std::string la = a == std::string::npos ? "(nothing)" : shown.substr(a, ea - a);
        const std::string lb = b == std::string::npos ? "(nothing)" : now.substr(b, eb - b);
        // The second condition ends the loop for equal texts, which would otherwise compare
        // "(nothing)" with itself forever.
        if (la != lb || (ea == std::string::npos && eb == std::string::npos)) {
            return "shows \"" + la + "\" where it should show \"" + lb + "\"";
        }
        // npos is passed on as it is, since npos + 1 wraps to 0 and would start again at the first
        // line.
        a = ea == std::string::npos ? ea : ea + 1;
        b = eb == std::string::npos ? eb : eb + 1;
    }
}

} // namespace

std::vector<std::string> RedrawWatch::Stale() {
    LayoutGuard guard(LayoutLock());
    std::vector<std::string> stale;
    for (Entry& e : entries_) {
        // This pass must come before any placement routine runs, as those overwrite the very
        // fields it checks.
        const std::string now = Picture(*e.symbol);
        if (now != e.shown) {
            stale.push_back(e.name + ": changed after its last redraw, " +
                            FirstDifference(e.shown, now));
        }
    }
    // The routines below replace e.shown through the hook, so the old pictures are copied first
    // for the second comparison.
    std::vector<std::string> shown;
    for (const Entry& e : entries_) {
        shown.push_back(e.shown);
    }
    for (Entry& e : entries_) {
        e.fromRecord();
    }
    // Catches a record changed without a redraw: the first pass saw nothing, but placing the
    // symbol again gives another picture. A symbol that fails both passes adds two lines.
    // Afterwards shown holds the new pictures, so the next call starts from them.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].shown != shown[i]) {
            stale.push_back(entries_[i].name + ": not redrawn after its record changed, " +
                            FirstDifference(shown[i], entries_[i].shown));
        }
    }
    return stale;
}

} // namespace varex::test
