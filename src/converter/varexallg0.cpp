/*
 * Walks a previous-version file once from front to back, guided by the section table, and notes
 * where each section's records start and how many there are. No record's content is looked at. The
 * position moves on only after the bytes up to it are known to exist, and the first mismatch ends
 * the walk with a German message.
 */
#include "converter/varexallg0.h"

#include <cstring>
#include <limits>

namespace varex {

namespace {

// Goes through uint8_t so that a byte of 0x80 or more is not sign-extended; the bytes 2C 01 00 00
// give 300. The caller makes sure that four bytes are left.
std::int32_t LeseInt32(std::string_view datei, std::size_t pos) {
    std::uint32_t wert = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        wert |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(datei[pos + i])) << (8 * i);
    }
    return static_cast<std::int32_t>(wert);
}

Pruefung0 Beschaedigt(std::string text) {
    Pruefung0 p;
    p.ergebnis = Pruefung0::Ergebnis::Beschaedigt;
    p.meldung = "Datei beschädigt: " + std::move(text) + " Die Datei wurde nicht umgesetzt.";
    return p;
}

} // namespace

Pruefung0 PruefeDatei0(std::string_view datei) {
    Pruefung0 p;
    // The header: length byte 22 and exactly the 22 characters of the previous version. A file
    // too short for it reads as an empty header.
    if (datei.size() < KopfGroesse ||
        static_cast<std::uint8_t>(datei[0]) != BetriebsVersion0.size() ||
        datei.substr(1, BetriebsVersion0.size()) != BetriebsVersion0) {
        p.ergebnis = Pruefung0::Ergebnis::FalscheVersion;
        p.meldung = "Falsche Dateiversion";
        return p;
    }
    p.lage[0] = {0, 1};
    std::size_t pos = KopfGroesse;
    for (std::size_t i = 1; i < AnzahlAbschnitte; ++i) {
        const AbschnittInfo& a = Abschnitte[i];
        std::int32_t anzahl = a.anzahlFest;
        if (a.gezaehlt()) {
            // pos never passes the end of the file, so this unsigned subtraction cannot wrap.
            if (datei.size() - pos < 4) {
                return Beschaedigt(std::string("Sie endet vor der Anzahl im Abschnitt ") + a.name +
                                   ".");
            }
            anzahl = LeseInt32(datei, pos);
            pos += 4;
            // Also bounds the product below: at most 32767 * 350 = 11468450 bytes for the largest
            // counted record.
            if (anzahl < 0 || anzahl > std::numeric_limits<std::int16_t>::max()) {
                return Beschaedigt(std::string("Die Anzahl im Abschnitt ") + a.name + " (" +
                                   std::to_string(anzahl) + ") liegt nicht in 0..32767.");
            }
        }
        const std::size_t bytes = static_cast<std::size_t>(anzahl) * a.groesse0;
        if (datei.size() - pos < bytes) {
            return Beschaedigt(std::string("Sie endet im Abschnitt ") + a.name + ".");
        }
        p.lage[i] = {pos, anzahl};
        pos += bytes;
    }
    if (pos != datei.size()) {
        return Beschaedigt("Sie ist " + std::to_string(datei.size() - pos) +
                           " Bytes länger, als ihre Datensätze verlangen.");
    }
    return p;
}

} // namespace varex
