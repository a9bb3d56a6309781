#include "symbols/create.h"
#include "data/program_events.h"

#include "data/layoutdefaults.h"
#include "data/name_tables.h"
#include "data/varexallg.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace varex {

namespace {

TControlHost* Lupe(LayoutWindows& w, long long i) {
    if (i < 0 || i > kLupeLast) {
        throw RangeError();
    }
    return w.LupenFlaeche(static_cast<int>(i));
}

TControlHost* Beru(LayoutWindows& w, long long i) {
    if (i < 0 || i > kBeruLast) {
        throw RangeError();
    }
    return w.BeruFlaeche(static_cast<int>(i));
}

std::string ThreeDigits(long long n) {
    return IntToStrZero(n, 3);
}

// Record texts joined and cut to at most max characters (Windows-1252 bytes), as UTF-8.
std::string Joined(std::string_view bytes, std::size_t max) {
    return Win1252ToUtf8(bytes.substr(0, std::min(bytes.size(), max)));
}

std::int16_t Increment(std::int16_t count) {
    return Narrow<std::int16_t>(static_cast<long long>(count) + 1);
}

// The views of a creation, rebuilt in bulk: each repaints as a whole once at the end (also
// when a record out of range ends the creation), not once per symbol.
class ViewsRebuild {
public:
    explicit ViewsRebuild(LayoutWindows& w) {
        for (int i = 0; i <= kLupeLast; ++i) {
            Add(w.LupenFlaeche(i));
        }
        for (int i = 0; i <= kBeruLast; ++i) {
            Add(w.BeruFlaeche(i));
        }
    }
    ~ViewsRebuild() {
        for (TControlHost* view : views_) {
            view->EndRebuild();
        }
    }
    ViewsRebuild(const ViewsRebuild&) = delete;
    ViewsRebuild& operator=(const ViewsRebuild&) = delete;

private:
    void Add(TControlHost* view) {
        if (view != nullptr && std::find(views_.begin(), views_.end(), view) == views_.end()) {
            view->BeginRebuild();
            views_.push_back(view);
        }
    }
    std::vector<TControlHost*> views_;
};

// A symbol that takes no operator action: no click handler, no popup menu.
void RemoveActions(TGraphicControl& symbol) {
    symbol.OnClick = {};
    symbol.PopupMenu = nullptr;
}

} // namespace

void CreateHGleise(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxBloecke; ++n) {
        if (BlockInUse(n)) {
            AnzHGleise = Increment(AnzHGleise);
        }
    }
    if (AnzHGleise < 1) {
        return;
    }
    SymHGleise.SetLength(AnzHGleise);
    SymHGleiseB.SetLength(AnzHGleise);
    for (int n = 1; n <= MaxBloecke; ++n) {
        if (!BlockInUse(n)) {
            continue;
        }
        const TvarexBlock& r = std::as_const(BlockTab)[n];
        const int k = r.Index - 1;
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        THauptgleis& d = SymHGleise.Emplace(k);
        d.SetParent(lupe);
        d.Index = n;
        THauptgleisB& o = SymHGleiseB.Emplace(k);
        o.SetParent(beru);
        ArToBlock(n);
        d.Show();
        o.Show();
        NameList(EditorList::liBlock).Add(ThreeDigits(n));
    }
}

void CreateWeichen(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxWeichen; ++n) {
        if (WeicheInUse(n)) {
            AnzWeichen = Increment(AnzWeichen);
        }
    }
    if (AnzWeichen < 1) {
        return;
    }
    SymWeichen.SetLength(AnzWeichen);
    SymWeichenB.SetLength(AnzWeichen);
    for (int n = 1; n <= MaxWeichen; ++n) {
        if (!WeicheInUse(n)) {
            continue;
        }
        const TvarexWeiche& r = std::as_const(WeichenTab)[n];
        const int k = r.Index - 1;
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        TWeiche& d = SymWeichen.Emplace(k);
        d.SetParent(lupe);
        d.Index = n;
        d.Bezeichnung = IntToStr(n);
        TWeicheB& o = SymWeichenB.Emplace(k);
        o.SetParent(beru);
        o.Index = n;
        o.Bezeichnung = IntToStr(n);
        ArToWeiche(n);
        d.Show();
        o.Show();
        NameList(EditorList::liWeiche).Add(ThreeDigits(n));
    }
}

void CreateStrecken(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxStrecken; ++n) {
        if (StreckeInUse(n)) {
            AnzStrecken = Increment(AnzStrecken);
        }
    }
    if (AnzStrecken < 1) {
        return;
    }
    SymStrecken.SetLength(AnzStrecken);
    SymStreckenB.SetLength(AnzStrecken);
    for (int n = 1; n <= MaxStrecken; ++n) {
        if (!StreckeInUse(n)) {
            continue;
        }
        const TvarexStrecke& r = std::as_const(StreckenTab)[n];
        const int k = r.Index - 1;
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        TStrecke& d = SymStrecken.Emplace(k);
        d.SetParent(lupe);
        TStreckeB& o = SymStreckenB.Emplace(k);
        o.SetParent(beru);
        ArToStrecke(n);
        d.Show();
        o.Show();
        NameList(EditorList::liStrecke).Add(Win1252ToUtf8(r.Bez.view()));
    }
}

void CreateSignale(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymSignale.SetLength(AnzSignale);
    TNameGrid& grid = NameGrid(EditorGrid::xSignal);
    grid.SetCount(AnzSignale);
    if (AnzSignale <= 0) {
        return;
    }
    for (int i = 0; i < AnzSignale; ++i) {
        const TvarexSignal& r = std::as_const(SignalTab)[i];
        TControlHost* lupe = Lupe(w, r.Lupe);
        TSignal& d = SymSignale.Emplace(i);
        d.SetParent(lupe);
        d.Index = i;
        if (r.Typ == 9) {
            RemoveActions(d);
        }
        d.Show();
        std::string bez(r.Bereich.view());
        bez += r.Bez.view();
        grid.Set(i, Joined(bez, 9), ThreeDigits(r.Index));
    }
    grid.SortByIndex();
}

void CreateSignaleBeru(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymSignaleB.SetLength(AnzSignale);
    for (int i = 0; i < AnzSignale; ++i) {
        const TvarexSignal& r = std::as_const(SignalTab)[i];
        TControlHost* beru = Beru(w, r.Beru);
        TSignalB& o = SymSignaleB.Emplace(i);
        o.SetParent(beru);
        ArToSignal(i);
    }
}

void CreateStrassen() {
    LayoutGuard guard(LayoutLock());
    if (AnzStrassen <= 0) {
        return;
    }
    TNameGrid& grid = NameGrid(EditorGrid::xStrasse);
    grid.SetCount(AnzStrassen);
    for (int i = 0; i < AnzStrassen; ++i) {
        const TvarexStrasse& r = std::as_const(StrassenTab)[i];
        grid.Set(i, Win1252ToUtf8(r.Kennung.view()), ThreeDigits(r.Num));
    }
    grid.SortByIndex();
}

void CreateSonstiges(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymSonstige.SetLength(AnzSonstige);
    SymSonstigeB.SetLength(AnzSonstige);
    TNameGrid& grid = NameGrid(EditorGrid::xSonst);
    grid.SetCount(AnzSonstige);
    if (AnzSonstige <= 0) {
        return;
    }
    for (int i = 0; i < AnzSonstige; ++i) {
        const TvarexSonst& r = std::as_const(SonstTab)[i];
        const std::string bereich = Win1252ToUtf8(r.Bereich.view());
        const std::string keyText = Win1252ToUtf8(r.KeyText.view());
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        TSonst& d = SymSonstige.Emplace(i);
        d.SetParent(lupe);
        d.Typ = r.Typ;
        d.Bereich = bereich;
        d.KeyText = keyText;
        if (r.Typ != 0 && r.Typ != 6) {
            RemoveActions(d);
        }
        TSonstB& o = SymSonstigeB.Emplace(i);
        o.SetParent(beru);
        o.Typ = r.Typ;
        o.Bereich = bereich;
        o.KeyText = keyText;
        if (r.Typ != 0) {
            RemoveActions(o);
        }
        ArToSonst(i);
        d.Show();
        o.Show();
        std::string key(r.Bereich.view());
        key += r.KeyText.view();
        grid.Set(i, Joined(key, 19) + IntToStr(r.Typ), ThreeDigits(r.Index));
    }
    grid.SortByIndex();
}

void CreateBahnUG(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymBahnUG.SetLength(AnzBahnUG);
    SymBahnUGB.SetLength(AnzBahnUG);
    for (int n = 0; n < AnzBahnUG; ++n) {
        const TvarexBahnUG& r = std::as_const(BahnUGTab)[n];
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        TBahnUG& d = SymBahnUG.Emplace(n);
        d.SetParent(lupe);
        d.Index = n;
        TBahnUGB& o = SymBahnUGB.Emplace(n);
        o.SetParent(beru);
        ArToBahnUG(n);
        std::string bez(r.Bereich.view());
        bez += "U";
        bez += r.Bez.view();
        NameList(EditorList::liBahnUG).Add(Joined(bez, 7));
    }
}

void CreateNGleis(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymGleise.SetLength(AnzGleise);
    SymGleiseB.SetLength(AnzGleise);
    TNameGrid& grid = NameGrid(EditorGrid::xGleis);
    grid.SetCount(AnzGleise);
    for (int n = 0; n < AnzGleise; ++n) {
        const TvarexGleis& r = std::as_const(GleisTab)[n];
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        TGleis& d = SymGleise.Emplace(n);
        d.SetParent(lupe);
        d.Index = n;
        TGleisB& o = SymGleiseB.Emplace(n);
        o.SetParent(beru);
        ArToGleis(n);
        std::string bez(r.Bereich.view());
        bez += "G";
        bez += r.Bez.view();
        grid.Set(n, Joined(bez, 7), ThreeDigits(r.Index));
    }
}

void CreateZug() {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxZuege; ++n) {
        if (ZugDefined(n)) {
            const TvarexZug& z = std::as_const(ZugTab)[n];
            NameList(EditorList::liZug).Add(ThreeDigits(n) + "  " + Win1252ToUtf8(z.Name.view()));
        }
    }
}

void CreateTrenn(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int i = 1; i <= MaxTrenn; ++i) {
        TvarexTrenn& r = TrennTab[i];
        if (r.VBlock == 0) {
            break;
        }
        TControlHost* lupe = Lupe(w, r.Lupe);
        TTrenn& d = SymTrenn.Emplace(i);
        d.SetParent(lupe);
        ArToTrenn(i);
    }
}

void CreateSchalter() {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxSchalter; ++n) {
        if (SchalterDefined(n)) {
            NameList(EditorList::liSchalter).Add(IntToStrZero(n, 4));
        }
    }
}

void CreateAllSymbols(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    ViewsRebuild rebuild(w);
    CloseAllSymbols();
    for (EditorList list : {EditorList::liBlock, EditorList::liWeiche, EditorList::liStrecke,
                            EditorList::liBahnUG, EditorList::liZug, EditorList::liSchalter}) {
        NameList(list).Clear();
    }
    for (EditorGrid grid :
         {EditorGrid::xSignal, EditorGrid::xStrasse, EditorGrid::xSonst, EditorGrid::xGleis}) {
        NameGrid(grid).Clear();
    }
    CreateNGleis(w);
    CreateWeichen(w);
    CreateSignale(w);
    CreateHGleise(w);
    CreateStrecken(w);
    CreateSignaleBeru(w);
    CreateBahnUG(w);
    CreateSonstiges(w);
    CreateStrassen();
    CreateZug();
    CreateTrenn(w);
    CreateSchalter();
}

void CloseAllSymbols() {
    LayoutGuard guard(LayoutLock());
    FreeAllSymbols();
    AnzHGleise = 0;
    AnzWeichen = 0;
    AnzStrecken = 0;
}

void CloseLayout(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    {
        ViewsRebuild rebuild(w);
        CloseAllSymbols();
    }
    CloseLayoutData();
    w.TasterTableClosed();
    w.SetSoTastRowCount(1);
    w.SetSoTastRow(0, "Bez.", " Num");
    w.NameTablesChanged();
    w.LayoutClosed();
    EditGeaendert = 0;
    NoteProgramEvent(ProgramEvent::LayoutClosed);
}

} // namespace varex
