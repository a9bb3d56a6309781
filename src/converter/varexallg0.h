#pragma once
// The layout data file of the previous version ("Ver. 1.2 vom 20.06.15 "): its sections, the
// records that are the same in both versions, and the whole-file check that the converter runs
// before it touches anything.
//
// The previous file has the same sections and records as the current one except for the train
// record (204 bytes: no NrFplAlt, every field after NrFpl 8 bytes earlier) and the control-desk
// record (222 bytes: no lRte, Fpl, lFpl, the fields after Rte 6 bytes earlier). The other
// records are those of the current layout; the asserts below pin that they still have the
// previous version's sizes and string positions.
#include "data/varexallg.h"
#include "platform/checked.h"
#include "platform/pstring.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace varex {

// The version header of the previous file: length byte 22 and these 22 characters.
inline constexpr std::string_view BetriebsVersion0 = "Ver. 1.2 vom 20.06.15 ";
inline constexpr std::size_t KopfGroesse = 23;

// The train and control-desk records of the previous version are the current ones without the
// fields their field tables mark as added (data/record_fields.cpp pins their sizes and moved
// offsets); the converter moves the fields by those tables.

// The records that did not change between the versions.
using TvarexBlock0 = TvarexBlock;
using TvarexMelder0 = TvarexMelder;
using TvarexWeiche0 = TvarexWeiche;
using TvarexStrecke0 = TvarexStrecke;
using TvarexSignal0 = TvarexSignal;
using TvarexStrasse0 = TvarexStrasse;
using TvarexSonst0 = TvarexSonst;
using TvarexBahnUG0 = TvarexBahnUG;
using TvarexGleis0 = TvarexGleis;
using TvarexTrenn0 = TvarexTrenn;
using TvarexTastenBefehl0 = TvarexTastenBefehl;
using TvarexSondertaste0 = TvarexSondertaste;
using TvarexZugSpeicher0 = TvarexZugSpeicher;
using TvarexSchalter0 = TvarexSchalter;
static_assert(sizeof(TvarexBlock0) == 134 && offsetof(TvarexBlock0, Bereich) == 102 &&
              offsetof(TvarexBlock0, Gleis) == 106 && offsetof(TvarexBlock0, ZugNr) == 113 &&
              offsetof(TvarexBlock0, Pad133) == 133);
static_assert(sizeof(TvarexMelder0) == 8 && offsetof(TvarexMelder0, Pad7) == 7);
static_assert(sizeof(TvarexWeiche0) == 98 && offsetof(TvarexWeiche0, Bereich) == 86 &&
              offsetof(TvarexWeiche0, Weiche) == 90 && offsetof(TvarexWeiche0, Pad97) == 97);
static_assert(sizeof(TvarexStrecke0) == 104 && offsetof(TvarexStrecke0, Pad25) == 25 &&
              offsetof(TvarexStrecke0, Bereich) == 90 && offsetof(TvarexStrecke0, Bez) == 94 &&
              offsetof(TvarexStrecke0, Pad103) == 103);
static_assert(sizeof(TvarexSignal0) == 140 && offsetof(TvarexSignal0, Bereich) == 124 &&
              offsetof(TvarexSignal0, Bez) == 128);
static_assert(sizeof(TvarexStrasse0) == 350 && offsetof(TvarexStrasse0, Kennung) == 0 &&
              offsetof(TvarexStrasse0, Pad19) == 19 && offsetof(TvarexStrasse0, Elemente) == 68 &&
              offsetof(TvarexStrasse0, Weiche) == 188 && offsetof(TvarexStrasse0, Pad349) == 349);
static_assert(sizeof(TvarexFstElement) == 6 && offsetof(TvarexFstElement, Typ) == 2);
static_assert(sizeof(TvarexSonst0) == 80 && offsetof(TvarexSonst0, Bereich) == 24 &&
              offsetof(TvarexSonst0, KeyText) == 28 && offsetof(TvarexSonst0, Text1) == 45 &&
              offsetof(TvarexSonst0, Text2) == 62 && offsetof(TvarexSonst0, Pad79) == 79);
static_assert(sizeof(TvarexBahnUG0) == 122 && offsetof(TvarexBahnUG0, Bereich) == 106 &&
              offsetof(TvarexBahnUG0, Bez) == 110 && offsetof(TvarexBahnUG0, km) == 114 &&
              offsetof(TvarexBahnUG0, Pad121) == 121);
static_assert(sizeof(TvarexGleis0) == 46 && offsetof(TvarexGleis0, Bereich) == 36 &&
              offsetof(TvarexGleis0, Bez) == 40 && offsetof(TvarexGleis0, Pad45) == 45);
static_assert(sizeof(TvarexTrenn0) == 14);
static_assert(sizeof(TvarexTastenBefehl0) == 37 && offsetof(TvarexTastenBefehl0, Befehl) == 11);
static_assert(sizeof(TvarexSondertaste0) == 14 && offsetof(TvarexSondertaste0, Pad11) == 11);
static_assert(sizeof(TvarexZugSpeicher0) == 16);
static_assert(sizeof(TvarexSchalter0) == 14 && offsetof(TvarexSchalter0, Pad13) == 13);

// The sections of both files in file order. A section with a count (Gezaehlt) is a signed 32-bit
// record count followed by that many records; the others hold a fixed number of records.
enum class Abschnitt {
    Kopf,
    Bloecke,
    Melder,
    Weichen,
    Strecken,
    Zuege,
    Signale,
    Strassen,
    Sonstige,
    BahnUeber,
    Gleise,
    Trennstellen,
    Tastenbefehle,
    Sondertasten,
    Stellpult,
    ZugSpeicherPos,
    Schalter,
};

struct AbschnittInfo {
    Abschnitt art;
    const char* name;        // German, for messages
    std::size_t groesse0;    // record size in the previous file
    std::size_t groesse;     // record size in the current file
    std::int32_t anzahlFest; // fixed number of records; 0 for a counted section
    bool gezaehlt() const { return anzahlFest == 0; }
};

inline constexpr AbschnittInfo Abschnitte[] = {
    {Abschnitt::Kopf, "Kopf", 23, 23, 1},
    {Abschnitt::Bloecke, "Blöcke", 134, 134, 600},
    {Abschnitt::Melder, "Melder", 8, 8, 512},
    {Abschnitt::Weichen, "Weichen", 98, 98, 256},
    {Abschnitt::Strecken, "Strecken", 104, 104, 16},
    {Abschnitt::Zuege, "Züge", 204, 212, 400},
    {Abschnitt::Signale, "Signale", 140, 140, 0},
    {Abschnitt::Strassen, "Fahrstraßen", 350, 350, 0},
    {Abschnitt::Sonstige, "Sonstige Elemente", 80, 80, 0},
    {Abschnitt::BahnUeber, "Bahnübergänge", 122, 122, 0},
    {Abschnitt::Gleise, "Gleise", 46, 46, 0},
    {Abschnitt::Trennstellen, "Trennstellen", 14, 14, 30},
    {Abschnitt::Tastenbefehle, "Tastenbefehle", 37, 37, 0},
    {Abschnitt::Sondertasten, "Sondertasten", 14, 14, 0},
    {Abschnitt::Stellpult, "Stellpult", 222, 228, 1},
    {Abschnitt::ZugSpeicherPos, "Zugspeicher-Position", 16, 16, 1},
    {Abschnitt::Schalter, "Schalter", 14, 14, 2513},
};
inline constexpr std::size_t AnzahlAbschnitte = sizeof(Abschnitte) / sizeof(Abschnitte[0]);

// The table lists the sections in the order of Abschnitt, so that it can be indexed by it.
constexpr bool AbschnitteInReihe() {
    for (std::size_t i = 0; i < AnzahlAbschnitte; ++i) {
        if (static_cast<std::size_t>(Abschnitte[i].art) != i) {
            return false;
        }
    }
    return true;
}
static_assert(AbschnitteInReihe());
// Only the train and desk records changed their size.
constexpr bool NurZugUndPultGeaendert() {
    for (const AbschnittInfo& a : Abschnitte) {
        const bool geaendert = a.art == Abschnitt::Zuege || a.art == Abschnitt::Stellpult;
        if ((a.groesse0 != a.groesse) != geaendert) {
            return false;
        }
    }
    return true;
}
static_assert(NurZugUndPultGeaendert());
constexpr const AbschnittInfo& InfoZu(Abschnitt a) {
    return Abschnitte[static_cast<std::size_t>(a)];
}

// Where one section lies in a previous-version file that passed the check.
struct AbschnittLage {
    std::size_t start = 0;   // first record (after the count of a counted section)
    std::int32_t anzahl = 0; // number of records
};

// The result of the whole-file check.
struct Pruefung0 {
    enum class Ergebnis { Ok, FalscheVersion, Beschaedigt };
    Ergebnis ergebnis = Ergebnis::Ok;
    std::string meldung; // German text for the user; empty when Ok
    AbschnittLage lage[AnzahlAbschnitte];
    bool ok() const { return ergebnis == Ergebnis::Ok; }
};

// Checks a whole previous-version file before anything is read from it: the header (exactly
// the previous version's text), every count within 0..32767, and a length that is exactly what
// the counts need.
Pruefung0 PruefeDatei0(std::string_view datei);

} // namespace varex
