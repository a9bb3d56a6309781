#include "converter/umsetzen.h"

#include "data/datafile.h"
#include "data/field_rules.h"
#include "data/varexallg.h"
#include "platform/error_text.h"
#include "platform/errors.h"
#include "platform/filereplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varex {

namespace {

static_assert(InfoZu(Abschnitt::Bloecke).groesse == sizeof(TvarexBlock));
static_assert(InfoZu(Abschnitt::Melder).groesse == sizeof(TvarexMelder));
static_assert(InfoZu(Abschnitt::Weichen).groesse == sizeof(TvarexWeiche));
static_assert(InfoZu(Abschnitt::Strecken).groesse == sizeof(TvarexStrecke));
static_assert(InfoZu(Abschnitt::Zuege).groesse == sizeof(TvarexZug));
static_assert(InfoZu(Abschnitt::Signale).groesse == sizeof(TvarexSignal));
static_assert(InfoZu(Abschnitt::Strassen).groesse == sizeof(TvarexStrasse));
static_assert(InfoZu(Abschnitt::Sonstige).groesse == sizeof(TvarexSonst));
static_assert(InfoZu(Abschnitt::BahnUeber).groesse == sizeof(TvarexBahnUG));
static_assert(InfoZu(Abschnitt::Gleise).groesse == sizeof(TvarexGleis));
static_assert(InfoZu(Abschnitt::Trennstellen).groesse == sizeof(TvarexTrenn));
static_assert(InfoZu(Abschnitt::Tastenbefehle).groesse == sizeof(TvarexTastenBefehl));
static_assert(InfoZu(Abschnitt::Sondertasten).groesse == sizeof(TvarexSondertaste));
static_assert(InfoZu(Abschnitt::Stellpult).groesse == sizeof(TvarexPult));
static_assert(InfoZu(Abschnitt::ZugSpeicherPos).groesse == sizeof(TvarexZugSpeicher));
static_assert(InfoZu(Abschnitt::Schalter).groesse == sizeof(TvarexSchalter));

// The switch whose on-state every converted file holds as 1, as the control program sets it
// after each load.
constexpr int SchalterImmerEin = 1000;

template <typename T> void Anhaengen(std::string& ziel, const T& rec) {
    static_assert(std::is_trivially_copyable_v<T>);
    ziel.append(reinterpret_cast<const char*>(&rec), sizeof rec);
}

void AnhaengenInt32(std::string& ziel, std::int32_t wert) {
    const auto u = static_cast<std::uint32_t>(wert);
    for (int i = 0; i < 4; ++i) {
        ziel.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
}

// The records of one section, each groesse0 bytes in the previous file. Each record of the
// previous version is made one of today's by its field table (FromPrevious, data/
// record_fields.cpp): each field the previous record has moved to its place (in a record that
// is the same in both versions: every field at its offset), each field new in this version
// given its value, every text and pad byte cleaned.
template <typename T>
void Saetze(std::string& ziel, const char* quelle, std::int32_t anzahl, std::size_t groesse0) {
    for (std::int32_t i = 0; i < anzahl; ++i) {
        Anhaengen(ziel, FromPrevious<T>(quelle + static_cast<std::size_t>(i) * groesse0));
    }
}

} // namespace

std::string UmsetzenInhalt(std::string_view datei0, const Pruefung0& pruefung) {
    if (!pruefung.ok()) {
        throw FileError(pruefung.meldung);
    }
    std::size_t groesse = 0;
    for (std::size_t i = 0; i < AnzahlAbschnitte; ++i) {
        groesse += (Abschnitte[i].gezaehlt() ? 4 : 0) +
                   static_cast<std::size_t>(pruefung.lage[i].anzahl) * Abschnitte[i].groesse;
    }
    std::string ziel;
    ziel.reserve(groesse);

    ziel.push_back(static_cast<char>(BetriebsVersion.size()));
    ziel.append(BetriebsVersion);
    for (std::size_t i = 1; i < AnzahlAbschnitte; ++i) {
        const AbschnittInfo& a = Abschnitte[i];
        const AbschnittLage& lage = pruefung.lage[i];
        const char* q = datei0.data() + lage.start;
        if (a.gezaehlt()) {
            AnhaengenInt32(ziel, lage.anzahl);
        }
        switch (a.art) {
        case Abschnitt::Kopf:
            break;
        case Abschnitt::Bloecke:
            Saetze<TvarexBlock>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Melder:
            Saetze<TvarexMelder>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Weichen:
            Saetze<TvarexWeiche>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Strecken:
            Saetze<TvarexStrecke>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Zuege:
            Saetze<TvarexZug>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Signale:
            Saetze<TvarexSignal>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Strassen:
            Saetze<TvarexStrasse>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Sonstige:
            Saetze<TvarexSonst>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::BahnUeber:
            Saetze<TvarexBahnUG>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Gleise:
            Saetze<TvarexGleis>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Trennstellen:
            Saetze<TvarexTrenn>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Tastenbefehle:
            // Row 0 is the title row, which the control program skips when it loads.
            if (lage.anzahl > 0) {
                Anhaengen(ziel, TvarexTastenBefehl{});
                Saetze<TvarexTastenBefehl>(ziel, q + a.groesse0, lage.anzahl - 1, a.groesse0);
            }
            break;
        case Abschnitt::Sondertasten:
            Saetze<TvarexSondertaste>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Stellpult:
            Saetze<TvarexPult>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::ZugSpeicherPos:
            Saetze<TvarexZugSpeicher>(ziel, q, lage.anzahl, a.groesse0);
            break;
        case Abschnitt::Schalter:
            for (std::int32_t n = 0; n < lage.anzahl; ++n) {
                auto s = FromPrevious<TvarexSchalter>(q + n * a.groesse0);
                if (n == SchalterImmerEin) {
                    s.bEin = 1;
                }
                Anhaengen(ziel, s);
            }
            break;
        }
    }
    if (ziel.size() != groesse) {
        throw FileError("Interner Fehler beim Umsetzen: falsche Dateilänge");
    }
    return ziel;
}

namespace {

// Puts the original under its ".old" name beside it without taking it away from its own name
// (a second link; where the file system has none, a copy). Never replaces an existing file.
// errno of the failure, or 0.
int BackupAnlegen(const std::string& path, const std::string& backup) {
    if (::link(path.c_str(), backup.c_str()) == 0) {
        return 0;
    }
    if (errno == EEXIST) {
        struct stat st {};
        return ::stat(backup.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? EISDIR : EEXIST;
    }
    // A file-size limit makes the copy fail instead of ending the program.
    IgnoreFileSizeLimitSignal();
    std::string inhalt;
    try {
        inhalt = ReadWholeFile(path);
    } catch (const FileError&) {
        return EIO;
    }
    const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return errno;
    }
    std::size_t fertig = 0;
    int fehler = 0;
    while (fehler == 0 && fertig < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.data() + fertig, inhalt.size() - fertig);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            fehler = n < 0 ? errno : EIO;
        } else {
            fertig += static_cast<std::size_t>(n);
        }
    }
    if (fehler == 0 && ::fsync(fd) != 0) {
        fehler = errno;
    }
    if (::close(fd) != 0 && fehler == 0) {
        fehler = errno;
    }
    if (fehler != 0) {
        ::unlink(backup.c_str());
    }
    return fehler;
}

} // namespace

UmsetzErgebnis UmsetzeDatei(const std::string& path) {
    using Art = UmsetzErgebnis::Art;
    std::string datei0;
    try {
        datei0 = ReadWholeFile(path);
    } catch (const FileError&) {
        // A file that cannot be read has no header of the previous version.
        return {Art::FalscheVersion, MeldungFalscheVersion};
    }
    const Pruefung0 pruefung = PruefeDatei0(datei0);
    if (pruefung.ergebnis == Pruefung0::Ergebnis::FalscheVersion) {
        return {Art::FalscheVersion, MeldungFalscheVersion};
    }
    if (!pruefung.ok()) {
        return {Art::Beschaedigt, pruefung.meldung};
    }
    const std::string neu = UmsetzenInhalt(datei0, pruefung);
    // The control program loads only what its own check takes: a converted file it would
    // refuse is not written, and the original keeps its name and its bytes.
    try {
        CheckLayoutFile(neu);
    } catch (const DataFileError& e) {
        return {Art::Beschaedigt, std::string(e.what()) + MeldungNichtUmgesetzt};
    }

    const std::string backup = ChangeFileExt(path, ".old");
    if (const int fehler = BackupAnlegen(path, backup); fehler != 0) {
        // The fixed sentence, and on its own line the backup with the cause and the folder.
        return {Art::KeinBackup, std::string(MeldungKeinBackup) + "\n" +
                                     PathAndCause(backup, fehler, FileAccess::Write)};
    }
    try {
        ReplaceFile(path, neu);
    } catch (const FileError& e) {
        // The original still has its name (the replacement failed before its last step).
        ::unlink(backup.c_str());
        return {Art::Schreibfehler, std::string(e.what()) + MeldungNichtUmgesetzt};
    }
    return {Art::Umgesetzt, MeldungUmgesetzt};
}

} // namespace varex
