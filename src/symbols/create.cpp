#include "symbols/create.h"

#include "data/layoutdefaults.h"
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

namespace varex {

namespace {

constexpr int kLupeLast = 8;
constexpr int kBeruLast = 5;

TControlHost* Lupe(SymbolWindows& w, long long i) {
    if (i < 0 || i > kLupeLast) {
        throw RangeError();
    }
    return w.LupenFlaeche(static_cast<int>(i));
}

TControlHost* Beru(SymbolWindows& w, long long i) {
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

// A symbol that takes no operator action: no click handler, no popup menu.
void RemoveActions(TGraphicControl& symbol) {
    symbol.OnClick = {};
    symbol.PopupMenu = nullptr;
}

} // namespace

void CreateHGleise(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxBloecke; ++n) {
        if (BlockTab[n].Index != 0) {
            AnzHGleise = Increment(AnzHGleise);
        }
    }
    if (AnzHGleise < 1) {
        return;
    }
    SymHGleise.SetLength(AnzHGleise);
    SymHGleiseB.SetLength(AnzHGleise);
    for (int n = 1; n <= MaxBloecke; ++n) {
        TvarexBlock& r = BlockTab[n];
        if (r.Index == 0) {
            continue;
        }
        const int k = r.Index - 1;
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        THauptgleis& d = SymHGleise.Emplace(k);
        d.SetParent(lupe);
        d.Index = n;
        THauptgleisB& o = SymHGleiseB.Emplace(k);
        o.SetParent(beru);
        if (!keepRunState) {
            ResetBlockRunState(r);
        }
        ArToBlock(n);
        d.Show();
        o.Show();
        w.AddListItem(EditorList::liBlock, ThreeDigits(n));
    }
    w.ShowListRow(EditorList::liBlock, 0);
    if (w.ListCount(EditorList::liBlock) > 0) {
        w.SetButtonEnabled(EditorButton::btnBlockEdit, true);
    }
}

void CreateWeichen(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxWeichen; ++n) {
        if (WeichenTab[n].Index != 0) {
            AnzWeichen = Increment(AnzWeichen);
        }
    }
    if (AnzWeichen < 1) {
        return;
    }
    SymWeichen.SetLength(AnzWeichen);
    SymWeichenB.SetLength(AnzWeichen);
    for (int n = 1; n <= MaxWeichen; ++n) {
        TvarexWeiche& r = WeichenTab[n];
        if (r.Index == 0) {
            continue;
        }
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
        if (!keepRunState) {
            ResetWeicheRunState(r);
        }
        r.Liegt = 0;
        ArToWeiche(n);
        d.Show();
        o.Show();
        w.AddListItem(EditorList::liWeiche, ThreeDigits(n));
    }
    w.ShowListRow(EditorList::liWeiche, 0);
    if (w.ListCount(EditorList::liWeiche) > 0) {
        w.SetButtonEnabled(EditorButton::btnWeicheEdit, true);
    }
    w.ClearEditChanged();
}

void CreateStrecken(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxStrecken; ++n) {
        if (StreckenTab[n].Index != 0) {
            AnzStrecken = Increment(AnzStrecken);
        }
    }
    if (AnzStrecken < 1) {
        return;
    }
    SymStrecken.SetLength(AnzStrecken);
    SymStreckenB.SetLength(AnzStrecken);
    for (int n = 1; n <= MaxStrecken; ++n) {
        TvarexStrecke& r = StreckenTab[n];
        if (r.Index == 0) {
            continue;
        }
        const int k = r.Index - 1;
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        TStrecke& d = SymStrecken.Emplace(k);
        d.SetParent(lupe);
        TStreckeB& o = SymStreckenB.Emplace(k);
        o.SetParent(beru);
        if (!keepRunState) {
            ResetStreckeRunState(r);
        }
        ArToStrecke(n);
        d.Show();
        o.Show();
        w.AddListItem(EditorList::liStrecke, Win1252ToUtf8(r.Bez.view()));
    }
    if (w.ListCount(EditorList::liStrecke) > 0) {
        w.ShowListRow(EditorList::liStrecke, 0);
        w.SetButtonEnabled(EditorButton::btnStreckeEdit, true);
    }
}

void CreateSignale(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymSignale.SetLength(AnzSignale);
    w.SetGridRowCount(EditorGrid::xSignal, AnzSignale);
    SBZaehler = 0;
    if (AnzSignale <= 0) {
        return;
    }
    for (int i = 0; i < AnzSignale; ++i) {
        TvarexSignal& r = SignalTab[i];
        TControlHost* lupe = Lupe(w, r.Lupe);
        TSignal& d = SymSignale.Emplace(i);
        d.SetParent(lupe);
        r.Index = static_cast<std::int16_t>(i);
        d.Index = i;
        if (!keepRunState) {
            if (r.Auto > 0) {
                SBZaehler = Increment(SBZaehler);
            }
            ResetSignalRunState(r);
        }
        r.Marke = 0;
        if (r.Typ == 9) {
            RemoveActions(d);
        }
        d.Show();
        std::string bez(r.Bereich.view());
        bez += r.Bez.view();
        w.SetGridCell(EditorGrid::xSignal, 0, i, Joined(bez, 9));
        w.SetGridCell(EditorGrid::xSignal, 1, i, ThreeDigits(r.Index));
    }
    w.SortGrid(EditorGrid::xSignal);
    w.GridClick(EditorGrid::xSignal);
    w.SetButtonEnabled(EditorButton::btnSignalEdit, true);
}

void CreateSignaleBeru(SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymSignaleB.SetLength(AnzSignale);
    for (int i = 0; i < AnzSignale; ++i) {
        const TvarexSignal& r = SignalTab[i];
        TControlHost* beru = Beru(w, r.Beru);
        TSignalB& o = SymSignaleB.Emplace(i);
        o.SetParent(beru);
        ArToSignal(i);
    }
}

void CreateStrassen(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    if (AnzStrassen <= 0) {
        return;
    }
    w.SetGridRowCount(EditorGrid::xStrasse, AnzStrassen);
    for (int i = 0; i < AnzStrassen; ++i) {
        TvarexStrasse& r = StrassenTab[i];
        w.SetGridCell(EditorGrid::xStrasse, 0, i, Win1252ToUtf8(r.Kennung.view()));
        w.SetGridCell(EditorGrid::xStrasse, 1, i, ThreeDigits(r.Num));
        if (!keepRunState) {
            ResetStrasseRunState(r);
        }
    }
    w.SortGrid(EditorGrid::xStrasse);
    w.SetButtonEnabled(EditorButton::btnStrEdit, true);
}

void CreateSonstiges(SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymSonstige.SetLength(AnzSonstige);
    SymSonstigeB.SetLength(AnzSonstige);
    w.SetGridRowCount(EditorGrid::xSonst, AnzSonstige);
    if (AnzSonstige <= 0) {
        return;
    }
    for (int i = 0; i < AnzSonstige; ++i) {
        TvarexSonst& r = SonstTab[i];
        r.Index = static_cast<std::int16_t>(i);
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
        w.SetGridCell(EditorGrid::xSonst, 0, i, Joined(key, 19) + IntToStr(r.Typ));
        w.SetGridCell(EditorGrid::xSonst, 1, i, ThreeDigits(r.Index));
    }
    w.SortGrid(EditorGrid::xSonst);
    w.SetButtonEnabled(EditorButton::btnSonstEdit, true);
}

void CreateBahnUG(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymBahnUG.SetLength(AnzBahnUG);
    SymBahnUGB.SetLength(AnzBahnUG);
    for (int n = 0; n < AnzBahnUG; ++n) {
        TvarexBahnUG& r = BahnUGTab[n];
        r.Index = static_cast<std::int16_t>(n);
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        TBahnUG& d = SymBahnUG.Emplace(n);
        d.SetParent(lupe);
        d.Index = n;
        TBahnUGB& o = SymBahnUGB.Emplace(n);
        o.SetParent(beru);
        if (!keepRunState) {
            ResetBahnUGRunState(r);
        }
        ArToBahnUG(n);
        std::string bez(r.Bereich.view());
        bez += "U";
        bez += r.Bez.view();
        w.AddListItem(EditorList::liBahnUG, Joined(bez, 7));
    }
    if (w.ListCount(EditorList::liBahnUG) > 0) {
        w.ShowListRow(EditorList::liBahnUG, 0);
        w.SetButtonEnabled(EditorButton::btnBahnUGedit, true);
    }
}

void CreateNGleis(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    SymGleise.SetLength(AnzGleise);
    SymGleiseB.SetLength(AnzGleise);
    w.SetGridRowCount(EditorGrid::xGleis, AnzGleise);
    for (int n = 0; n < AnzGleise; ++n) {
        TvarexGleis& r = GleisTab[n];
        r.Index = static_cast<std::int16_t>(n);
        TControlHost* lupe = Lupe(w, r.Lupe);
        TControlHost* beru = Beru(w, r.Beru);
        TGleis& d = SymGleise.Emplace(n);
        d.SetParent(lupe);
        d.Index = n;
        TGleisB& o = SymGleiseB.Emplace(n);
        o.SetParent(beru);
        if (!keepRunState) {
            ResetGleisRunState(r);
        }
        ArToGleis(n);
        std::string bez(r.Bereich.view());
        bez += "G";
        bez += r.Bez.view();
        w.SetGridCell(EditorGrid::xGleis, 0, n, Joined(bez, 7));
        w.SetGridCell(EditorGrid::xGleis, 1, n, ThreeDigits(r.Index));
    }
    if (AnzGleise > 0) {
        w.SetButtonEnabled(EditorButton::btnGleisEdit, true);
    }
}

void CreateZug(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxZuege; ++n) {
        TvarexZug& z = ZugTab[n];
        if (!z.Name.empty()) {
            w.AddListItem(EditorList::liZug, ThreeDigits(n) + "  " + Win1252ToUtf8(z.Name.view()));
        }
        if (z.bRng != 0) {
            z.Vsoll = z.Min;
        }
        if (!keepRunState) {
            ResetZugRunState(z);
        }
    }
}

void CreateTrenn(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int i = 1; i <= MaxTrenn; ++i) {
        TvarexTrenn& r = TrennTab[i];
        if (r.VBlock == 0) {
            break;
        }
        TControlHost* lupe = Lupe(w, r.Lupe);
        TTrenn& d = SymTrenn.Emplace(i);
        d.SetParent(lupe);
        if (!keepRunState) {
            ResetTrennRunState(r);
        }
        ArToTrenn(i);
    }
}

void CreateSchalter(SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    for (int n = 1; n <= MaxSchalter; ++n) {
        if (SchalterTab[n].InUse == 1) {
            w.AddListItem(EditorList::liSchalter, IntToStrZero(n, 4));
        }
    }
    if (w.ListCount(EditorList::liSchalter) > 0) {
        w.ShowListRow(EditorList::liSchalter, 0);
        w.SetButtonEnabled(EditorButton::btnSchEdit, true);
    }
    SchalterTab[0].bEin = 0;
    SchalterTab[1000].bEin = 1;
}

void CreateAllSymbols(bool keepRunState, SymbolWindows& w) {
    LayoutGuard guard(LayoutLock());
    CloseAllSymbols();
    for (EditorList list : {EditorList::liBlock, EditorList::liWeiche, EditorList::liStrecke,
                            EditorList::liBahnUG, EditorList::liZug}) {
        w.ClearList(list);
    }
    CreateNGleis(keepRunState, w);
    CreateWeichen(keepRunState, w);
    CreateSignale(keepRunState, w);
    CreateHGleise(keepRunState, w);
    CreateStrecken(keepRunState, w);
    CreateSignaleBeru(w);
    CreateBahnUG(keepRunState, w);
    CreateSonstiges(w);
    CreateStrassen(keepRunState, w);
    CreateZug(keepRunState, w);
    CreateTrenn(keepRunState, w);
}

void CloseAllSymbols() {
    LayoutGuard guard(LayoutLock());
    FreeAllSymbols();
    AnzHGleise = 0;
    AnzWeichen = 0;
    AnzStrecken = 0;
}

// ---- SymbolCreatingWindows

void SymbolCreatingWindows::SetLoadCommandsEnabled(bool enabled) {
    inner_.SetLoadCommandsEnabled(enabled);
}
void SymbolCreatingWindows::SetSaveCommandsEnabled(bool enabled) {
    inner_.SetSaveCommandsEnabled(enabled);
}
void SymbolCreatingWindows::ClearTrennList() {
    inner_.ClearTrennList();
}
void SymbolCreatingWindows::AddTrennEntry(const std::string& slot) {
    inner_.AddTrennEntry(slot);
}
void SymbolCreatingWindows::AddTasterRow(const std::string& key, const std::string& command) {
    inner_.AddTasterRow(key, command);
}
int SymbolCreatingWindows::TasterRowCount() const {
    return inner_.TasterRowCount();
}
std::string SymbolCreatingWindows::TasterKey(int row) const {
    return inner_.TasterKey(row);
}
std::string SymbolCreatingWindows::TasterCommand(int row) const {
    return inner_.TasterCommand(row);
}
void SymbolCreatingWindows::SetSoTastRowCount(int rows) {
    inner_.SetSoTastRowCount(rows);
}
void SymbolCreatingWindows::SetSoTastRow(int row, const std::string& name,
                                         const std::string& number) {
    inner_.SetSoTastRow(row, name, number);
}
void SymbolCreatingWindows::CreateSymbols(bool keepRunState) {
    CreateAllSymbols(keepRunState, symbols_);
}
void SymbolCreatingWindows::CreateTrainStorageList() {
    inner_.CreateTrainStorageList();
}
void SymbolCreatingWindows::CreateSwitchList() {
    symbols_.ClearList(EditorList::liSchalter);
    CreateSchalter(symbols_);
}
void SymbolCreatingWindows::SetSbIndicator(bool active) {
    inner_.SetSbIndicator(active);
}
void SymbolCreatingWindows::ClearEditChanged() {
    inner_.ClearEditChanged();
}
void SymbolCreatingWindows::SetMainCaption(const std::string& caption) {
    inner_.SetMainCaption(caption);
}

} // namespace varex
