#pragma once
// The train-run file ("*.zlf"): the train-run table ZugLaeufe, written field by field without
// pad bytes, little-endian, without header, version mark or trailer:
//
//   offset  bytes  content
//   0       2      run count, int16
//   2       ...    the runs, one after the other
//
// A run: a header of 69 bytes followed by 50 bytes per step.
//   0 Num (int32), 4 Kz (length byte + 3), 8 Von (1 + 18), 27 Nach (1 + 18), 46 Name (1 + 18),
//   65 St (1 + 1), 67 step count (int16)
// A step (HaltRest, the interpreter's countdown, is not stored):
//   0 Typ (1 + 3), 4 Bezeichnung (1 + 18), 23 Code (int16), 25 Gleis (1 + 6), 32 Block (int16),
//   34 Ri (1 + 1), 36 Tempo (int16), 38 Zeit (1 + 5), 44 Halt (int16), 46 Fpl (1 + 3)
// Every short string is written at its full width, its bytes as the record holds them.
//
// The reader checks the whole file (counts not negative, the length exactly what the counts
// need) before it changes anything; a refused file leaves the table as it was. A load builds
// the new table apart and swaps it in whole under the layout lock, so the control thread never
// sees a half-loaded table; each step keeps the countdown HaltRest of the step that stood at
// the same run and step index before. The writer replaces the file through a checked
// temporary file and moves the previous file to its backup (its name with ".zlb", in the
// current folder).
#include "data/zuglaeufe_tab.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace varex {

inline constexpr std::size_t kZlfRunHeaderBytes = 69;
inline constexpr std::size_t kZlfStepBytes = 50;
inline constexpr const char* kZlfBackupExt = ".zlb";

// The file image of the first count runs of runs, each with its ZLaufAnzahl steps.
// RangeError when count or a step count does not fit the table.
std::string BuildZlf(const GrowTable<TvarexZNummer>& runs, int count);

// Checks a whole file image and reads it into a new table of exactly as many runs as the file
// holds (HaltRest 0). DataFileError with a German message when the image is damaged.
GrowTable<TvarexZNummer> ReadZlf(std::string_view bytes);

// Loads a train-run file: reads and checks it, swaps the new table in under the layout lock
// (keeping HaltRest by run and step index), sets AnzZugLaeufe and tells the train-run editor
// (SetZugLaufLoadedHandler). A file that cannot be read or is damaged is refused with a
// message and the table stays as it was; the result is then false.
bool LoadZlf(const std::string& path);

// Writes the first AnzZugLaeufe runs to the file, moving a previous file to its backup.
// FileError when it cannot be written ("Sicherungsdatei kann nicht angelegt werden." when the
// backup cannot be made); the previous file is then left intact. RangeError when the count
// does not fit the table; nothing is written then.
void SaveZlf(const std::string& path);

// Changes the train-run table as one step: under the layout lock, edit works on a copy of the
// table, the copy then takes the table's place whole and AnzZugLaeufe becomes its length, so
// the control thread only ever sees the table before or after the change. When edit throws,
// the table stays as it was and the error goes on to the caller.
void ChangeZugLaeufe(const std::function<void(GrowTable<TvarexZNummer>& runs)>& edit);

// What LoadZlf runs on the GUI thread after a table was loaded: the train-run editor shows the
// new table. None installed: nothing is shown.
void SetZugLaufLoadedHandler(std::function<void()> handler);

} // namespace varex
