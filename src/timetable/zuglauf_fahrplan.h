#pragma once
// The train-run table seen as a timetable, without a window: the rows of the station view
// ("Fahrplan"), the runs the timetable start lists, the start itself (trains renumbered and
// switched to timetable driving) and the model clock it sets from the graphical timetable's
// first hour.
//
// Cell texts are UTF-8.
#include "data/bildfpl_tab.h"
#include "data/zuglaeufe_tab.h"
#include "platform/datetime.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// Columns of the station view's grids grdFpl and grdBhf.
enum TBhfSpalte { bsCode = 0, bsBahnhof, bsAbfahrt, bsAn, bsZiel, bsGleis, bsNummer, bsKz, bsName };
inline constexpr int kBhfSpalten = 9;
using TBhfZeile = std::array<std::string, kBhfSpalten>;

// Runs numbered from this one up are the automatic route table's and stay out of the view.
inline constexpr int kErsterAutoLauf = 90000;

// Every departure and arrival of the first count runs numbered below 90000, in run and step
// order. In each run: a "Bhf" step marks a stop; the next "Fst" gives its departure row ("Code"
// of the step just before the "Fst", the stop's name and track, the "Fst" step's time, the
// run's destination), the next "ZN" or "End" its arrival row (the stop's code, name, time and
// track, "A", the run's origin); "RfA" and "RfE" are passed over. A stop mark does not carry
// from one run into the next.
std::vector<TBhfZeile> FahrplanZeilen(const GrowTable<TvarexZNummer>& laeufe, int count);
// The rows whose "Code" is code, in their order.
std::vector<TBhfZeile> BahnhofZeilen(const std::vector<TBhfZeile>& zeilen, std::string_view code);

// A row of the timetable start's list: a run marked "F".
struct TFplZugZeile {
    std::string Block; // of the first step
    std::string Typ;   // the run's category
    std::string Name;
    std::string Zeit; // of the second step
    friend bool operator==(const TFplZugZeile&, const TFplZugZeile&) = default;
};
// The runs marked "F" among the first count; a cell whose step the run lacks stays empty.
std::vector<TFplZugZeile> FplZugZeilen(const GrowTable<TvarexZNummer>& laeufe, int count);

// A train the timetable start has given a run.
struct TFplStartZug {
    int Zug = 0;
    int Block = 0;
    std::string Nummer; // the number text (Windows-1252 digits)
    friend bool operator==(const TFplStartZug&, const TFplStartZug&) = default;
};
// The number text of a run: its number padded with zeros to 5 digits (longer ones unpadded).
std::string FahrplanNummer(int num);
// For every run marked "F" among the first count whose first step's block holds a train: the
// train's number text (NrFpl) and the block's (ZugNr) become the run's number text, and the
// train drives by the timetable (bFpl 1, bRoute 0, Pos 0). A run without steps, a block outside
// the block table or a train outside the train table is left alone. Under the layout lock.
// Result: the trains so started, in run order.
std::vector<TFplStartZug> FahrplanZuegeStarten(const GrowTable<TvarexZNummer>& laeufe, int count);

// The first hour of the graphical timetable: "Code" of row table entry 1 as a whole number, 6
// when it is none. False when the table has no entry 1 (count below 2).
bool FahrplanStartStunde(const GrowTable<TvarexBildfplZeile>& zeilen, int count, int& stunde);
// The model clock for a first hour: three minutes before it (hour - 1, 57 minutes), without a
// date; 06:00:00 for an hour outside 1..24.
TDateTime FahrplanStartzeit(int stunde);

} // namespace varex
