#pragma once
// The conversion of a previous-version layout data file into the current version, without the
// window: the window's "Daten umsetzen" and the tests call it.
#include "converter/varexallg0.h"

#include <string>
#include <string_view>

namespace varex {

inline constexpr const char* MeldungUmgesetzt =
    "Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung .old";
inline constexpr const char* MeldungFalscheVersion = "Falsche Dateiversion";
inline constexpr const char* MeldungKeinBackup = "Kann Backup Datei nicht erzeugen";
// Ends the message of a refusal that comes after the new content was built.
inline constexpr const char* MeldungNichtUmgesetzt =
    "\nDie Datei wurde nicht umgesetzt und ist unverändert.";

// The current file's bytes for a previous-version file that passed PruefeDatei0 (pruefung is
// its result). Every record is carried over field by field: strings as their length, cut to
// the capacity, and that many characters with the rest of the field 0; pad bytes 0; the train
// and desk records mapped onto the current layout; push-button row 0 all 0; switch 1000 on.
std::string UmsetzenInhalt(std::string_view datei0, const Pruefung0& pruefung);

struct UmsetzErgebnis {
    enum class Art {
        Umgesetzt,      // the file holds the current version, the original lies under ".old"
        FalscheVersion, // not a previous-version file (or unreadable); nothing changed
        Beschaedigt,    // damaged previous-version file, or one whose converted file the
                        // control program's load check refuses; nothing changed
        KeinBackup,     // the ".old" file could not be made; nothing changed
        Schreibfehler,  // the new file could not be written; nothing changed
    };
    Art art = Art::Umgesetzt;
    std::string meldung; // the German text for the user
    bool ok() const { return art == Art::Umgesetzt; }
};

// Converts the file at path in place. Order: the whole file is read and checked, the new
// content built and put through the control program's layout file check (CheckLayoutFile,
// whose message a refusal shows); then the original gets its ".old" name beside it (refused when a
// file of that name exists); then the new content replaces the file whole. On any failure both
// files are as they were before.
UmsetzErgebnis UmsetzeDatei(const std::string& path);

} // namespace varex
