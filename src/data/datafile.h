#pragma once
// The layout data file ("*.dat"): the version header, then every layout table in a fixed
// order, each record as its byte image (pad bytes included, little-endian, no trailer).
//
//  section  content
//   1       header: length byte 22 and "Ver. 1.2 vom 14.09.15 " (23 bytes)
//   2..6    BlockTab, MelderTab, WeichenTab, StreckenTab, ZugTab (whole fixed tables)
//   7..11   SignalTab, StrassenTab, SonstTab, BahnUGTab, GleisTab (int32 count, records)
//   12      TrennTab
//   13, 14  TastenBefehlTab, SondertastenTab (int32 count, records, row 0 included)
//   15..17  Stellpult, ZugSpeicherPos, SchalterTab
//
// The reader checks the whole file (header, every count, the length, every slot and view
// number that the symbol creation uses) before it changes any table: a load is all or
// nothing, and a refused file leaves the tables as they were. The writer builds the whole image
// under the layout lock and replaces the file through a checked temporary file, keeping the
// previous file as backup (its name with ".BAK", in the current folder).
#include "data/layoutwindows.h"
#include "platform/errors.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace varex {

inline constexpr std::size_t kHeaderBytes = 23;
// Sections 1 to 17, numbered as above (index 0 unused).
inline constexpr int kDataFileSections = 17;
// The size of a file whose growable sections are all empty (their four count bytes only).
inline constexpr std::size_t kEmptyLayoutFileBytes = 231945;

// A file that is not a layout data file of this version, or is damaged.
class DataFileError : public VarexError {
public:
    using VarexError::VarexError;
};

// Where the sections of a checked file lie.
struct LayoutFileSections {
    std::array<std::size_t, kDataFileSections + 1> offset{}; // first byte of each section
    std::array<std::int32_t, kDataFileSections + 1> count{}; // stored count, growable ones
    std::size_t size = 0;                                    // total length
    // Blocks, turnouts or lines that share a symbol slot (the same Index), as the German
    // message that tells the user once; empty when none do. Such a file loads all the same.
    std::string sharedSlots;
};

// Checks a whole file image before anything is loaded from it: that it is not empty
// ("Datendatei: Die Datei ist leer und wird nicht geladen."), the header ("Datendatei: Falsche
// Dateiversion"), every count within 0..32767, the length equal to what the counts
// need, and every number of the file's records that the symbol creation uses: the Index of
// every block, turnout and line in use within 1..the number in use, the detail view (Lupe,
// 0..8) and area overview (Beru, 0..5) of every element with symbols, the detail view of every
// separation point in use. DataFileError naming the section, or the element and field,
// otherwise. (A growable section with count 0 leaves the table as it is; its records are not
// the file's and are not checked.)
LayoutFileSections CheckLayoutFile(std::string_view bytes);

// Checks what a load keeping the run-time fields takes from a checked image beyond that: the
// place of every train within 0..600 and no two trains in one block (the rules of the
// operating-state file, so that the state saved beside the layout reads again). DataFileError
// naming the train and field, or the block, otherwise.
void CheckKeptRunState(std::string_view bytes, const LayoutFileSections& sections);

// The file image of the current tables, as they are (run-time fields included).
std::string BuildLayoutFile();
// Its length, and the image appended to out (the flight recorder's pictures, into a string whose
// room it keeps).
std::size_t LayoutFileSize();
void AppendLayoutFile(std::string& out);
// The bytes BuildLayoutFile would give, part by part in their order, without building them
// (layout lock held). part(bytes, watched): watched, a part whose every change goes through its
// table's own writes, which the write tap sees (the header, the counted, noted and growable
// tables); not, a single record written in place (the panel, the train store's position).
void ForEachLayoutFilePart(const std::function<void(std::string_view, bool)>& part);

// Fills the tables from a checked image and has the windows show them; no resets.
// A growable section with count 0 leaves its table and count as they were. AnzTrenn is
// counted afresh.
void ApplyLayoutFile(std::string_view bytes, const LayoutFileSections& sections,
                     LayoutWindows& windows);

// Loads a layout: reads and checks the file (keepRunState: also CheckKeptRunState), fills the
// tables, applies the load resets (keepRunState false: run-time fields reset as a load without
// the operating state), has the symbols, the storage list and the switch list created, enables
// the save commands and sets the caption and DatenDatei. A file that cannot be read, has another
// version or is damaged is refused with a message; the tables stay as they were, the load commands
// usable again, and the result is false.
bool LoadData(const std::string& path, bool keepRunState, LayoutWindows& windows);
bool LoadData(const std::string& path, bool keepRunState);

// Makes the file the current layout: the main window's caption "Varex-Rudova - " and its name,
// and DatenDatei (the file of "Laden &direkt" and "&Sichern direkt", kept in the ini file); the
// layout held for this program (data/layout_hold.h; another program that has it open is told).
void SetCurrentLayoutFile(const std::string& path, LayoutWindows& windows);

// Saves the layout: builds the image of the tables as they stand (the push-button command
// table included, which the editor's grid only shows) under the layout lock and replaces the
// file, moving the previous file to its backup. Every failure raises FileError
// ("Sicherungsdatei kann nicht angelegt werden." when the backup cannot be made); then the
// previous file is left intact.
void SaveData(const std::string& path);

} // namespace varex
