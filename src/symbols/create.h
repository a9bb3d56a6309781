#pragma once
// The symbol creation after loading: for every element in use the detail symbol on its detail
// view and (except separation points) the overview symbol on its area overview, stored in the
// kind's symbol array and filled through the kind's placement routine; the element name tables
// (data/name_tables.h) filled. One routine for every table, fed by the table's rows. The same
// routine rebuilds one kind after the editor has deleted one of its elements (RebuildSymbols;
// the delete applies the kind's load resets first, since the creation only adds and resets
// nothing).
//
// The views are reached through the layout file's windows (LayoutWindows); tests use a
// recording stand-in. The name tables are also the panel's lookup tables from a typed
// designation to an element, so their texts, order and the index in column 1 are part of the
// contract.
//
// Every routine takes the layout lock. Every table, array and view index is range-checked: a
// record whose slot or view number lies outside its range raises RangeError, which ends the
// routine; the symbols built before it stay.
#include "data/layout_tables.h"
#include "data/layoutwindows.h"
#include "data/name_tables.h"
#include "platform/graphic_control.h"

#include <string>

namespace varex {

// The symbols of one table and its entries in its editor name table, as the table's rows say
// (symbols/symbol_tables.h): blocks, turnouts and lines in use, counted into AnzHGleise,
// AnzWeichen, AnzStrecken (added to them), their symbols at Index - 1, their lists liBlock,
// liWeiche, liStrecke; signals (grid xSignal), other elements (xSonst), level crossings
// (liBahnUG), plain tracks (xGleis, not sorted) at their table index; routes (xStrasse) and
// trains (liZug) and switches from 1 (liSchalter) without symbols; separation points 1 up to the
// first free slot, without a name table.
void CreateSymbols(TLayoutTable table, LayoutWindows& w);

// The symbols of element i, which the editor's "Neu" has just added (its table and its symbol
// arrays one longer, its record filled), built on the views given as a load builds them (the
// table's symbol row): the signals', lines', level crossings', plain tracks' and separation
// points' "Neu". Nothing for a table without symbols.
void CreateElementSymbols(TLayoutTable table, int i, TControlHost* lupe, TControlHost* beru);

// One table's symbols built again after the editor has deleted one of its elements: its symbols
// freed, the count of its symbols 0, its name table emptied, then CreateSymbols.
void RebuildSymbols(TLayoutTable table, LayoutWindows& w);

// The creation of a load, in the loader's order: tracks, turnouts, signals, blocks, lines,
// overview signals, level crossings, other elements, routes, trains, separation points,
// switches. It starts from empty symbol arrays, counted counts 0 and empty name tables
// (freeing symbols a former load left), so a second load does not add to the first. The views
// are rebuilt in bulk (TControlHost::BeginRebuild): each repaints as a whole once.
void CreateAllSymbols(LayoutWindows& w);

// "Alles schliessen" for the symbols: frees every symbol (each leaves its view), the arrays get
// length 0, and the counted counts AnzHGleise, AnzWeichen and AnzStrecken become 0.
void CloseAllSymbols();

// "Alles schliessen" for the layout: every symbol freed (the views rebuilt in bulk), the tables
// back to the state at start (CloseLayoutData), the editor's push-button grid showing the
// emptied table (its title row alone), the special-button grid back to its title row, the editor
// shown the empty name tables, the timetable windows closed and emptied, EditGeaendert 0.
void CloseLayout(LayoutWindows& w);

} // namespace varex
