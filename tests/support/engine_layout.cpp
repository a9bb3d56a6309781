/*
 * Fills the program's global layout tables and symbol arrays with single elements for the engine
 * tests. EngineLayout holds no data of its own, so two objects alive at once would share, and
 * empty, the same layout. Elements with a fixed number get their symbols on first use and keep
 * them on later calls, while signals, tracks, crossings and routes are appended as new records.
 * The matching Anz counter is brought up to date along with them.
 */
#include "support/engine_layout.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/layoutdefaults.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "platform/checked.h"
#include "support/fixture_layout.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

namespace varex::test {

namespace {

// The index handed to init is the new length minus one: in an empty table the first record gets
// index 0 and count becomes 1.
template <typename T>
T& AppendRecord(GrowTable<T>& table, std::int16_t& count, void (*init)(T&, std::int16_t)) {
    T& r = table.Append();
    init(r, Narrow<std::int16_t>(table.Length() - 1));
    count = Narrow<std::int16_t>(table.Length());
    return r;
}

// Puts the next symbol pair of a kind with 1-based slots into place; returns the slot.
template <typename D, typename B> int NextSlot(SymbolArray<D>& detail, SymbolArray<B>& overview) {
    // With two symbols in place the slot is 3 and the new pair goes to position 2. Slots start at
    // 1 because 0 in a record's Index means that it has no symbols yet.
    const int slot = detail.Length() + 1;
    detail.SetLength(slot);
    overview.SetLength(slot);
    detail.Emplace(slot - 1);
    overview.Emplace(slot - 1);
    return slot;
}

// For kinds whose symbols sit at the record's own index; both arrays must reach length i + 1
// before position i can be filled.
template <typename D, typename B> void IndexedSymbols(SymbolArray<D>& d, SymbolArray<B>& b, int i) {
    d.SetLength(i + 1);
    b.SetLength(i + 1);
    d.Emplace(i);
    b.Emplace(i);
}

} // namespace

EngineLayout::EngineLayout() {
    EmptyLayout();
}

EngineLayout::~EngineLayout() {
    EmptyLayout();
}

void EngineLayout::Reset() {
    EmptyLayout();
}

TvarexBlock& EngineLayout::Block(int n) {
    TvarexBlock& b = BlockTab[n];
    // A second call for the same block skips this and makes no second symbol pair; the texts below
    // are written again either way.
    if (b.Index == 0) {
        b.Index = Narrow<std::int16_t>(NextSlot(SymHGleise, SymHGleiseB));
        SymHGleise.At(b.Index - 1).Index = n;
        AnzHGleise = Narrow<std::int16_t>(SymHGleise.Length());
    }
    b.Bereich = "30";
    b.Gleis = std::to_string(n);
    b.ZugNr = std::to_string(n);
    return b;
}

TvarexWeiche& EngineLayout::Turnout(int n) {
    TvarexWeiche& w = WeichenTab[n];
    if (w.Index == 0) {
        w.Index = Narrow<std::int16_t>(NextSlot(SymWeichen, SymWeichenB));
        SymWeichen.At(w.Index - 1).Index = n;
        SymWeichenB.At(w.Index - 1).Index = n;
        AnzWeichen = Narrow<std::int16_t>(SymWeichen.Length());
    }
    // Set on every call, so asking again for a turnout that a route holds clears the hold.
    w.Fst = -1;
    w.Bereich = "20";
    w.Weiche = std::to_string(n);
    return w;
}

TvarexZug& EngineLayout::Train(int n) {
    TvarexZug& z = ZugTab[n];
    z.Name = "Zug " + std::to_string(n);
    // Route indices start at 0, so an unused entry has to be -1.
    for (auto& s : z.Str) {
        s = -1;
    }
    return z;
}

int EngineLayout::Signal() {
    TvarexSignal& s = AppendRecord(SignalTab, AnzSignale, InitSignalNew);
    const int i = SignalTab.Length() - 1;
    s.Bereich = "10";
    s.Bez = "S" + std::to_string(i);
    IndexedSymbols(SymSignale, SymSignaleB, i);
    SymSignale.At(i).Index = i;
    return i;
}

int EngineLayout::Track() {
    AppendRecord(GleisTab, AnzGleise, InitGleisNew);
    const int i = GleisTab.Length() - 1;
    IndexedSymbols(SymGleise, SymGleiseB, i);
    SymGleise.At(i).Index = i;
    return i;
}

int EngineLayout::Crossing() {
    TvarexBahnUG& u = AppendRecord(BahnUGTab, AnzBahnUG, InitBahnUGNew);
    const int i = BahnUGTab.Length() - 1;
    u.Bereich = "40";
    u.Bez = std::to_string(i);
    IndexedSymbols(SymBahnUG, SymBahnUGB, i);
    SymBahnUG.At(i).Index = i;
    return i;
}

int EngineLayout::Route() {
    TvarexStrasse& r = AppendRecord(StrassenTab, AnzStrassen, InitStrasseNew);
    // Signals and tracks are numbered from 0, so a zero here would name a real element.
    for (auto& e : r.Elemente) {
        e.Num = -1;
    }
    r.AnBU = -1;
    r.VrStart = -1;
    r.VrZw = -1;
    r.VrZiel = -1;
    return StrassenTab.Length() - 1;
}

TvarexStrecke& EngineLayout::Line(int n) {
    TvarexStrecke& l = StreckenTab[n];
    if (l.Index == 0) {
        l.Index = Narrow<std::int16_t>(NextSlot(SymStrecken, SymStreckenB));
        AnzStrecken = Narrow<std::int16_t>(SymStrecken.Length());
    }
    l.Bereich = "50";
    l.Bez = "L" + std::to_string(n);
    return l;
}

TvarexTrenn& EngineLayout::SeparationPoint(int n) {
    TvarexTrenn& t = TrennTab[n];
    // SymTrenn is indexed by n itself, without a slot number in the record.
    if (SymTrenn[n] == nullptr) {
        SymTrenn.Emplace(n);
    }
    // The count is the highest number used so far: points 5 and then 2 leave it at 5.
    if (AnzTrenn < n) {
        AnzTrenn = Narrow<std::int16_t>(n);
    }
    return t;
}

void SetElement(TvarexStrasse& route, int k, int num, const char* typ) {
    TvarexFstElement& e = route.Elemente[k];
    e.Num = Narrow<std::int16_t>(num);
    e.Typ = typ;
    e.Bes = 0;
}

// Taking the mark clears it, so a call before the tested step discards older requests.
bool Repainted(TGraphicControl& symbol) {
    return symbol.TakeRefreshMark();
}

} // namespace varex::test
