#pragma once
// Defaults, new elements and run-state resets of the layout records, and the designations by
// which the operator names elements.
//
// - ClearLayoutData puts every fixed table and both single records into the state of an empty
//   layout. It leaves the growable tables and every count alone.
// - Init*New fill a zero-filled element appended to a growable table with the values that the
//   editor's "Neu" gives it (the page then stores its own fields over them).
// Every value comes from the records' field tables (record_fields.cpp).

#include <cstdint>
#include <string>
#include <string_view>

namespace varex {
struct TvarexBahnUG;
struct TvarexGleis;
struct TvarexSignal;
struct TvarexSonst;
struct TvarexStrasse;

// Every fixed table and both single records to their defaults, in this order: blocks,
// detectors, turnouts, trains, lines, the desk, the storage-list placement, separation
// points, switches 1..2512 (switch 0 is left alone).
void ClearLayoutData();

// "Alles schliessen" for the tables: every growable table (train runs and timetable rows
// included) emptied with its count 0, the fixed tables and both single records back to the
// state at start (every byte 0, then ClearLayoutData), the element name tables emptied and
// SBZaehler 0. The counts of the symbols (AnzHGleise, AnzWeichen, AnzStrecken) belong to the
// symbol arrays and are left alone.
void CloseLayoutData();

// The fixed values of a new element of a growable table; the record is expected zero-filled.
// position is the element's index in its table.
void InitSignalNew(TvarexSignal& s, std::int16_t position);
void InitStrasseNew(TvarexStrasse& s, std::int16_t position);
void InitSonstNew(TvarexSonst& s, std::int16_t position);
void InitBahnUGNew(TvarexBahnUG& u, std::int16_t position);
void InitGleisNew(TvarexGleis& g, std::int16_t position);

// Fixed-table slots in use, as the tables' rows say (data/layout_tables.h); RangeError outside
// the table.
bool BlockInUse(int num);    // Index not 0
bool WeicheInUse(int num);   // Index not 0
bool StreckeInUse(int num);  // Index not 0
bool ZugDefined(int num);    // Name not empty
bool SchalterDefined(int n); // InUse 1
// Storage-yard (paternoster) blocks: 456..600.
bool IsPaternosterBlock(int num);
// An area that the command processor accepts: a number from 10 to 99.
bool IsValidBereich(const std::string& bereich);

// The turnout a route's turnout setting names: none (0 returned, ok set) for a setting of
// fewer than two characters; else the whole number of the text without its position letter
// (and without a trailing digit 1 to 9). ok is false when that text is not a whole number.
int TurnoutOfSetting(std::string_view setting, bool& ok);

// The key of a push-button pair: both button numbers with four digits, the first first
// (buttons 12 and 345 give "00120345"). RangeError for a number outside 0..9999.
std::string TasterPaarKey(int first, int second);

} // namespace varex
