#pragma once
// The symbol creation after loading: for every element in use the detail symbol on its detail
// view and (except separation points) the overview symbol on its area overview, stored in the
// kind's symbol array, filled through the kind's placement routine and shown; the element
// name tables (data/name_tables.h) filled. The same routines rebuild one kind after the editor
// has deleted one of its elements (the caller frees that kind's symbols, sets its counted
// count to 0, empties its list and applies the kind's load resets first, since the routines
// only add and reset nothing).
//
// The views are reached through the layout file's windows (LayoutWindows); tests use a
// recording stand-in. The name tables are also the panel's lookup tables from a typed
// designation to an element, so their texts, order and the index in column 1 are part of the
// contract.
//
// Every routine takes the layout lock. Every table, array and view index is range-checked: a
// record whose slot or view number lies outside its range raises RangeError, which ends the
// routine; the symbols built before it stay.
#include "data/layoutwindows.h"
#include "data/name_tables.h"
#include "platform/graphic_control.h"

#include <string>

namespace varex {

// Blocks 1..600 in use: counted into AnzHGleise (added to it), symbols at Index - 1, liBlock.
void CreateHGleise(LayoutWindows& w);
// Turnouts 1..256 in use: counted into AnzWeichen, symbols at Index - 1, liWeiche.
void CreateWeichen(LayoutWindows& w);
// Lines 1..16 in use: counted into AnzStrecken, symbols at Index - 1, liStrecke.
void CreateStrecken(LayoutWindows& w);
// Detail signal symbols (filled later by CreateSignaleBeru), grid xSignal.
void CreateSignale(LayoutWindows& w);
// Overview signal symbols; fills both symbols of every signal (ArToSignal).
void CreateSignaleBeru(LayoutWindows& w);
// No symbols: grid xStrasse.
void CreateStrassen();
// Other elements: symbols, grid xSonst.
void CreateSonstiges(LayoutWindows& w);
// Level crossings: symbols, list liBahnUG (position = table index).
void CreateBahnUG(LayoutWindows& w);
// Plain tracks: symbols, grid xGleis (not sorted).
void CreateNGleis(LayoutWindows& w);
// No symbols: list liZug.
void CreateZug();
// Separation points 1 up to the first free slot.
void CreateTrenn(LayoutWindows& w);
// No symbols: list liSchalter.
void CreateSchalter();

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
