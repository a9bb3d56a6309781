#pragma once
// The symbol creation after loading: for every element in use the detail symbol on its detail
// view and (except separation points) the overview symbol on its area overview, stored in the
// kind's symbol array, filled through the kind's placement routine and shown; the run-time
// fields reset unless the operating state is kept; the editor's element lists and grids
// filled. The same routines rebuild one kind after the editor has deleted one of its elements
// (the caller frees that kind's symbols, sets its counted count to 0 and empties its list
// first, since the routines only add).
//
// The views and the editor's lists are reached through SymbolWindows, which the editor window
// implements (its lists and grids, the main window's views); tests use a recording stand-in.
// The lists and grids are also the panel's lookup tables from a typed designation to an
// element, so their texts, order and the index in column 1 are part of the contract.
//
// Every routine takes the layout lock. Every table, array and view index is range-checked: a
// record whose slot or view number lies outside its range raises RangeError, which ends the
// routine; the symbols built before it stay.
#include "data/layoutwindows.h"
#include "platform/graphic_control.h"

#include <string>

namespace varex {

// The editor's element lists (one column).
enum class EditorList { liBlock, liWeiche, liStrecke, liBahnUG, liZug, liSchalter };
// The editor's element grids: two columns (designation, index with three digits), no fixed row.
enum class EditorGrid { xSignal, xStrasse, xSonst, xGleis };
// The pages' "Übernehmen" buttons.
enum class EditorButton {
    btnBlockEdit,
    btnWeicheEdit,
    btnStreckeEdit,
    btnSignalEdit,
    btnStrEdit,
    btnSonstEdit,
    btnBahnUGedit,
    btnGleisEdit,
    btnSchEdit
};

class SymbolWindows {
public:
    virtual ~SymbolWindows() = default;

    // The views: detail views 0..8 (LupenFlaechen) and area overviews 0..5 (BeruFlaechen). The
    // routines check the number before they ask.
    virtual TControlHost* LupenFlaeche(int i) = 0;
    virtual TControlHost* BeruFlaeche(int i) = 0;

    virtual void ClearList(EditorList list) = 0;
    virtual void AddListItem(EditorList list, const std::string& text) = 0;
    virtual int ListCount(EditorList list) const = 0;
    // Selects the row and runs the list's click handler (liBlockClick, liWeicheClick, ...),
    // which shows that element on its page.
    virtual void ShowListRow(EditorList list, int row) = 0;

    virtual void SetGridRowCount(EditorGrid grid, int rows) = 0;
    virtual void SetGridCell(EditorGrid grid, int column, int row, const std::string& text) = 0;
    // Sorts the grid by column 1 with GridSortOptions.
    virtual void SortGrid(EditorGrid grid) = 0;
    // The grid's click handler (xSignalClick): shows the selected row's element.
    virtual void GridClick(EditorGrid grid) = 0;

    virtual void SetButtonEnabled(EditorButton button, bool enabled) = 0;
    // Clears the editor's change flag EditGeaendert.
    virtual void ClearEditChanged() = 0;
};

// Blocks 1..600 in use: counted into AnzHGleise (added to it), symbols at Index - 1, liBlock.
void CreateHGleise(bool keepRunState, SymbolWindows& w);
// Turnouts 1..256 in use: counted into AnzWeichen, symbols at Index - 1, liWeiche.
void CreateWeichen(bool keepRunState, SymbolWindows& w);
// Lines 1..16 in use: counted into AnzStrecken, symbols at Index - 1, liStrecke.
void CreateStrecken(bool keepRunState, SymbolWindows& w);
// Detail signal symbols (filled later by CreateSignaleBeru), grid xSignal, SBZaehler.
void CreateSignale(bool keepRunState, SymbolWindows& w);
// Overview signal symbols; fills both symbols of every signal (ArToSignal).
void CreateSignaleBeru(SymbolWindows& w);
// No symbols: grid xStrasse.
void CreateStrassen(bool keepRunState, SymbolWindows& w);
// Other elements: symbols, grid xSonst.
void CreateSonstiges(SymbolWindows& w);
// Level crossings: symbols, list liBahnUG (position = table index).
void CreateBahnUG(bool keepRunState, SymbolWindows& w);
// Plain tracks: symbols, grid xGleis (not sorted).
void CreateNGleis(bool keepRunState, SymbolWindows& w);
// No symbols: list liZug; train run-time fields.
void CreateZug(bool keepRunState, SymbolWindows& w);
// Separation points 1 up to the first free slot.
void CreateTrenn(bool keepRunState, SymbolWindows& w);
// No symbols: list liSchalter; switch 0 off and switch 1000 on.
void CreateSchalter(SymbolWindows& w);

// The creation of a load, in the loader's order: tracks, turnouts, signals, blocks, lines,
// overview signals, level crossings, other elements, routes, trains, separation points. It
// starts from empty symbol arrays, counted counts 0 and empty lists (freeing symbols a former
// load left), so a second load does not add to the first.
void CreateAllSymbols(bool keepRunState, SymbolWindows& w);

// "Alles schliessen" for the symbols: frees every symbol (each leaves its view), the arrays get
// length 0, and the counted counts AnzHGleise, AnzWeichen and AnzStrecken become 0.
void CloseAllSymbols();

// The layout file's windows with the symbol creation hooked in: CreateSymbols runs
// CreateAllSymbols and CreateSwitchList runs CreateSchalter on the symbol windows; every other
// call goes on to the inner windows.
class SymbolCreatingWindows : public LayoutWindows {
public:
    SymbolCreatingWindows(LayoutWindows& inner, SymbolWindows& symbols)
        : inner_(inner), symbols_(symbols) {}

    void SetLoadCommandsEnabled(bool enabled) override;
    void SetSaveCommandsEnabled(bool enabled) override;
    void ClearTrennList() override;
    void AddTrennEntry(const std::string& slot) override;
    void AddTasterRow(const std::string& key, const std::string& command) override;
    int TasterRowCount() const override;
    std::string TasterKey(int row) const override;
    std::string TasterCommand(int row) const override;
    void SetSoTastRowCount(int rows) override;
    void SetSoTastRow(int row, const std::string& name, const std::string& number) override;
    void CreateSymbols(bool keepRunState) override;
    void CreateTrainStorageList() override;
    void CreateSwitchList() override;
    void SetSbIndicator(bool active) override;
    void ClearEditChanged() override;
    void SetMainCaption(const std::string& caption) override;

private:
    LayoutWindows& inner_;
    SymbolWindows& symbols_;
};

} // namespace varex
