#pragma once
// The train-run editor's computations, without a window: the cells of a run and of its steps
// as the grids show them, the take-over of the cells into a run (every number checked before
// anything is built), the route code of an "Fst" step, the time offset of a copied run, and
// the edits of the run table (append, insert, delete, copy, sort). The edits work on a table
// that the caller then swaps in whole (ChangeZugLaeufe).
//
// Cell texts are UTF-8; the records hold Windows-1252.
#include "data/zuglaeufe_tab.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// Columns of the run grid NgrdZNum.
enum TLaufSpalte { lsNum = 0, lsKz, lsVon, lsNach, lsName, lsSt };
inline constexpr int kLaufSpalten = 6;
// Columns of the step grid NgrdZLauf.
enum TSchrittSpalte {
    ssTyp = 0,
    ssBezeichnung,
    ssCode,
    ssGleis,
    ssBlock,
    ssRi,
    ssTempo,
    ssZeit,
    ssHalt,
    ssFpl
};
inline constexpr int kSchrittSpalten = 10;

using TLaufZellen = std::array<std::string, kLaufSpalten>;
using TSchrittZellen = std::array<std::string, kSchrittSpalten>;

// A numeric step field as its cell shows it: the decimal text when above 0, else empty.
std::string ZahlZelle(int value);
// The run grid's cells of a run: Num in decimal, the texts.
TLaufZellen LaufZellen(const TvarexZNummer& lauf);
// The step grid's cells of a step: Code, Block, Tempo and Halt only when above 0.
TSchrittZellen SchrittZellen(const TvarexZLauf& schritt);

// The run as the cells give it ("Übernehmen"), built on alt (the run as the grids were filled
// from it; null: a new run). herkunft gives for each step row the index of the step of alt the
// row was filled from; a row past its end, or with -1 or an index alt does not have, is a row
// added since. A cell that still shows what it showed of its stored field keeps that field
// exactly as stored: a number of 0 or below, shown as an empty cell, stays what it was, and a
// text keeps its bytes. A changed cell is read: texts cut to their fields, numbers as whole
// numbers (0 when empty or no number). One step per step row; the step at row r keeps the
// countdown HaltRest of alt's step r, a step past alt's end starts at 0. A number beyond its
// field's range raises RangeError naming the cell ("Schritt 3, Spalte "Tempo": '40000' liegt
// außerhalb von -32768 bis 32767. Es wurde nichts übernommen."); nothing is built then.
TvarexZNummer LaufAusZellen(const TLaufZellen& lauf, const std::vector<TSchrittZellen>& schritte,
                            const TvarexZNummer* alt, const std::vector<int>& herkunft);

// The route code of an "Fst" step: the index (Num) of the first route of StrassenTab whose name
// (Kennung) is the text; -1 when no route has that name. Under the layout lock.
int FstCode(std::string_view bezeichnung);

// The answer to "Soll ein Zeitversatz erfolgen? (Min)" as minutes: a whole number below 1440.
// EConvertError with the German message otherwise.
int Zeitversatz(std::string_view antwort);
// A time of day ("hh:mm" or "hh:mm:ss") plus minutes, as "hh:mm:ss"; past midnight it starts
// again at 00. EConvertError ("'x' ist keine gültige Zeit") when the text is no time.
std::string ZeitPlusMinuten(std::string_view zeit, int minuten);

// A run with number 0, empty texts and one empty step.
TvarexZNummer LeererLauf();
// The copy of a run ("Kopieren/Neu"): number, category and name of the source, empty "von",
// "nach" and "St", every step with its fields and the countdown 0.
TvarexZNummer LaufKopie(const TvarexZNummer& quelle);

// Edits of the run table. An index outside the table raises RangeError before anything
// changes.
void LaufAnhaengen(GrowTable<TvarexZNummer>& laeufe, const TvarexZNummer& lauf);
// Puts the run at index i, the runs from i on moving one place back.
void LaufEinfuegen(GrowTable<TvarexZNummer>& laeufe, int i, const TvarexZNummer& lauf);
// Takes the run at index i out, the later runs moving one place forward; the table shrinks.
void LaufLoeschen(GrowTable<TvarexZNummer>& laeufe, int i);

// The order of the runs by number, ascending; runs of the same number keep their order.
// Entry k is the index of the run that goes to place k.
std::vector<int> LaufOrdnung(const GrowTable<TvarexZNummer>& laeufe);
// The table in that order: every run whole, with its steps and their countdowns.
void LaeufeOrdnen(GrowTable<TvarexZNummer>& laeufe, const std::vector<int>& ordnung);

} // namespace varex
