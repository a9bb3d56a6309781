#pragma once
// The element text lists ("Liste erstellen" of the tools menu) and the train data export
// ("Varex-Daten exportieren"): tab-separated text files in the folder the tools menu gives (the
// layout's folder while a layout is loaded), lines ending in CR LF, texts as the records hold
// them (Windows-1252 bytes).
//
// The builders read the tables under the layout lock and return the whole file content, so a
// list whose editor grid holds a row that names no element raises its error (EConvertError,
// RangeError) before any file is touched. No Qt here: the tests check the bytes directly.
#include "data/name_tables.h"

#include <string>
#include <vector>

namespace varex {

// The lists by the editor page they belong to.
enum class ElementListKind {
    Bloecke,
    Gleise,
    Weichen,
    Melder, // "Melder.txt" and "Trenn.txt"
    Signale,
    Strassen,
    BahnUG, // not built: "Noch nicht implementiert ..."
    Zuege,
    Sonstige, // not built
    Strecken, // not built
    Tasten,
    Pult // not built
};

// One file of a list: its name (without folder) and its bytes.
struct TListFile {
    std::string Name;
    std::string Bytes;
};

// The contents of the lists. The track, signal and route lists follow the rows of the editor
// grid given (their order as shown; the element's index in column 1).
std::string ListeBloecke();
std::string ListeGleise(const TNameGrid& xGleis);
std::string ListeWeichen();
std::string ListeMelder();
std::string ListeTrenn();
std::string ListeSignale(const TNameGrid& xSignal);
std::string ListeStrassen(const TNameGrid& xStrasse);
std::string ListeZuege();
std::string ListeTasten();

// The files of one list, built from the tables and the editor's name grids; empty for the
// lists that are not built.
std::vector<TListFile> ListeDateien(ElementListKind kind);

// Writes the list's files into the folder (its path ending in a separator; empty: the current
// folder), each replaced whole, and returns the message to show: "Liste wurde als Datei "
// with the folder and the (first) file's name and " ausgegeben", or "Noch nicht implementiert
// ..." for the lists that are not built. A file that cannot be written raises FileError; the
// files are all built before the first is written.
std::string ListeErstellen(ElementListKind kind, const std::string& folder = "");

// The train data export: one line per train 1..400 whose name has more than two characters,
// twelve fields (number, a, b, c, s, Hp2, Hp3, Min, Max, name, train-number text, saved
// train-number text); no header.
std::string VarexDaten();
inline constexpr const char* kVarexDatenDatei = "Varexdaten.txt";
// Writes "Varexdaten.txt" into the folder (as ListeErstellen; replaced whole, no backup) and
// returns the message to show: "Varex-Daten wurden als Datei " with its path and " ausgegeben".
// FileError when it cannot be written.
std::string VarexDatenExportieren(const std::string& folder = "");

} // namespace varex
