#include "converter/umsetzen.h"

#include "data/datafile.h"
#include "platform/errors.h"
#include "platform/filereplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace varex {

namespace {

static_assert(InfoZu(Abschnitt::Bloecke).groesse == sizeof(TvarexBlock));
static_assert(InfoZu(Abschnitt::Melder).groesse == sizeof(TvarexMelder));
static_assert(InfoZu(Abschnitt::Weichen).groesse == sizeof(TvarexWeiche));
static_assert(InfoZu(Abschnitt::Strecken).groesse == sizeof(TvarexStrecke));
static_assert(InfoZu(Abschnitt::Zuege).groesse0 == sizeof(TvarexZug0));
static_assert(InfoZu(Abschnitt::Zuege).groesse == sizeof(TvarexZug));
static_assert(InfoZu(Abschnitt::Signale).groesse == sizeof(TvarexSignal));
static_assert(InfoZu(Abschnitt::Strassen).groesse == sizeof(TvarexStrasse));
static_assert(InfoZu(Abschnitt::Sonstige).groesse == sizeof(TvarexSonst));
static_assert(InfoZu(Abschnitt::BahnUeber).groesse == sizeof(TvarexBahnUG));
static_assert(InfoZu(Abschnitt::Gleise).groesse == sizeof(TvarexGleis));
static_assert(InfoZu(Abschnitt::Trennstellen).groesse == sizeof(TvarexTrenn));
static_assert(InfoZu(Abschnitt::Tastenbefehle).groesse == sizeof(TvarexTastenBefehl));
static_assert(InfoZu(Abschnitt::Sondertasten).groesse == sizeof(TvarexSondertaste));
static_assert(InfoZu(Abschnitt::Stellpult).groesse0 == sizeof(TvarexPult0));
static_assert(InfoZu(Abschnitt::Stellpult).groesse == sizeof(TvarexPult));
static_assert(InfoZu(Abschnitt::ZugSpeicherPos).groesse == sizeof(TvarexZugSpeicher));
static_assert(InfoZu(Abschnitt::Schalter).groesse == sizeof(TvarexSchalter));

// The switch whose on-state every converted file holds as 1, as the control program sets it
// after each load.
constexpr int SchalterImmerEin = 1000;

template <typename T> T Lies(const char* quelle) {
    static_assert(std::is_trivially_copyable_v<T>);
    T rec;
    std::memcpy(&rec, quelle, sizeof rec);
    return rec;
}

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

// A string field carried over: its length byte cut to the capacity, that many characters, and
// the rest of the field 0.
template <std::size_t N> void Bereinigen(PString<N>& s) {
    const std::size_t n = std::min<std::size_t>(s.len, N);
    s.len = static_cast<std::uint8_t>(n);
    std::memset(s.chars + n, 0, N - n);
}
template <std::size_t N> void Kopieren(PString<N>& ziel, const PString<N>& quelle) {
    ziel = quelle;
    Bereinigen(ziel);
}

// The records that are the same in both versions: every field at its offset, strings cleaned,
// pad bytes 0.
void Umsetzen(TvarexBlock& r) {
    Bereinigen(r.Bereich);
    Bereinigen(r.Gleis);
    Bereinigen(r.ZugNr);
    r.Pad133 = 0;
}
void Umsetzen(TvarexMelder& r) {
    r.Pad7 = 0;
}
void Umsetzen(TvarexWeiche& r) {
    Bereinigen(r.Bereich);
    Bereinigen(r.Weiche);
    r.Pad97 = 0;
}
void Umsetzen(TvarexStrecke& r) {
    r.Pad25 = 0;
    Bereinigen(r.Bereich);
    Bereinigen(r.Bez);
    r.Pad103 = 0;
}
void Umsetzen(TvarexSignal& r) {
    Bereinigen(r.Bereich);
    Bereinigen(r.Bez);
}
void Umsetzen(TvarexStrasse& r) {
    Bereinigen(r.Kennung);
    r.Pad19 = 0;
    for (TvarexFstElement& e : r.Elemente) {
        Bereinigen(e.Typ);
    }
    for (PString<5>& w : r.Weiche) {
        Bereinigen(w);
    }
    r.Pad349 = 0;
}
void Umsetzen(TvarexSonst& r) {
    Bereinigen(r.Bereich);
    Bereinigen(r.KeyText);
    Bereinigen(r.Text1);
    Bereinigen(r.Text2);
    r.Pad79 = 0;
}
void Umsetzen(TvarexBahnUG& r) {
    Bereinigen(r.Bereich);
    Bereinigen(r.Bez);
    Bereinigen(r.km);
    r.Pad121 = 0;
}
void Umsetzen(TvarexGleis& r) {
    Bereinigen(r.Bereich);
    Bereinigen(r.Bez);
    r.Pad45 = 0;
}
void Umsetzen(TvarexTrenn&) {}
void Umsetzen(TvarexTastenBefehl& r) {
    Bereinigen(r.Taste);
    Bereinigen(r.Befehl);
}
void Umsetzen(TvarexSondertaste& r) {
    Bereinigen(r.Bez);
    r.Pad11 = 0;
}
void Umsetzen(TvarexZugSpeicher&) {}
void Umsetzen(TvarexSchalter& r) {
    r.Pad13 = 0;
}

// The train record: NrFplAlt is new and takes NrFpl; the fields after it move 8 bytes on.
TvarexZug ZugUmsetzen(const TvarexZug0& a) {
    TvarexZug z{};
    z.Num = a.Num;
    Kopieren(z.Name, a.Name);
    Kopieren(z.NrFpl, a.NrFpl);
    Kopieren(z.NrFplAlt, a.NrFpl);
    z.A = a.A;
    z.B = a.B;
    z.C = a.C;
    z.Sch = a.Sch;
    z.Hp2 = a.Hp2;
    z.Hp3 = a.Hp3;
    z.Min = a.Min;
    z.Max = a.Max;
    z.InAkt = a.InAkt;
    z.bHalt = a.bHalt;
    z.bStop = a.bStop;
    z.bBrems = a.bBrems;
    z.bRng = a.bRng;
    z.bKU = a.bKU;
    z.bHp2 = a.bHp2;
    z.bHp3 = a.bHp3;
    z.bRiWe = a.bRiWe;
    z.bNoth = a.bNoth;
    z.bFpl = a.bFpl;
    z.bRoute = a.bRoute;
    z.bFstH = a.bFstH;
    z.Res63 = a.Res63;
    z.Res64 = a.Res64;
    z.Ort = a.Ort;
    z.Vsoll = a.Vsoll;
    z.VSollK = a.VSollK;
    z.Vist = a.Vist;
    z.VsollR = a.VsollR;
    z.RiSoll = a.RiSoll;
    z.RiIst = a.RiIst;
    z.BremsV = a.BremsV;
    z.HaltV = a.HaltV;
    z.BremsR = a.BremsR;
    z.HaltR = a.HaltR;
    z.HaltBV = a.HaltBV;
    z.HaltBR = a.HaltBR;
    z.TimerR = a.TimerR;
    z.TimerV = a.TimerV;
    z.Pos = a.Pos;
    z.LaufFst = a.LaufFst;
    z.Len = a.Len;
    z.SB1sig = a.SB1sig;
    z.SB1str = a.SB1str;
    z.SB2sig = a.SB2sig;
    z.SB2str = a.SB2str;
    z.Res110 = a.Res110;
    z.Res112 = a.Res112;
    z.Str = a.Str;
    z.Block = a.Block;
    z.Korr = a.Korr;
    z.VRk = a.VRk;
    z.Betr = a.Betr;
    return z;
}

// The control-desk record: lRte, Fpl and lFpl are new and 0; the fields after Rte move 6 bytes
// on.
TvarexPult PultUmsetzen(const TvarexPult0& a) {
    TvarexPult p{};
    p.DrehA = a.DrehA;
    p.DrehB = a.DrehB;
    p.DrehTast = a.DrehTast;
    p.Vplus = a.Vplus;
    p.Vminus = a.Vminus;
    p.Rv = a.Rv;
    p.Rr = a.Rr;
    p.V = a.V;
    p.L = a.L;
    p.ZB = a.ZB;
    p.S = a.S;
    p.GHalt = a.GHalt;
    p.LGHalt = a.LGHalt;
    p.EHalt = a.EHalt;
    p.LEHalt = a.LEHalt;
    p.Rangier = a.Rangier;
    p.LRangier = a.LRangier;
    p.LRv = a.LRv;
    p.LRr = a.LRr;
    p.Va = a.Va;
    p.Vb = a.Vb;
    p.Vc = a.Vc;
    p.Vs = a.Vs;
    p.Vmax = a.Vmax;
    p.Vmin = a.Vmin;
    p.Vhp2 = a.Vhp2;
    p.Vhp3 = a.Vhp3;
    p.Bfrei = a.Bfrei;
    p.KU = a.KU;
    p.LKU = a.LKU;
    p.Green = a.Green;
    p.Red1 = a.Red1;
    p.Red2 = a.Red2;
    p.White = a.White;
    p.Yellow = a.Yellow;
    p.Vyo = a.Vyo;
    p.Vgo = a.Vgo;
    p.Vyu = a.Vyu;
    p.Vgu = a.Vgu;
    p.Ein = a.Ein;
    p.Aus = a.Aus;
    p.Rte = a.Rte;
    p.lRte = 0;
    p.Fpl = 0;
    p.lFpl = 0;
    p.FstH = a.FstH;
    p.LFstH = a.LFstH;
    p.InAct = a.InAct;
    p.LInAct = a.LInAct;
    p.SigAnz = a.SigAnz;
    return p;
}

// Records of one unchanged section, each carried over by its Umsetzen.
template <typename T>
void GleicheSaetze(std::string& ziel, const char* quelle, std::int32_t anzahl) {
    for (std::int32_t i = 0; i < anzahl; ++i) {
        T rec = Lies<T>(quelle + static_cast<std::size_t>(i) * sizeof(T));
        Umsetzen(rec);
        Anhaengen(ziel, rec);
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
            GleicheSaetze<TvarexBlock0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Melder:
            GleicheSaetze<TvarexMelder0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Weichen:
            GleicheSaetze<TvarexWeiche0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Strecken:
            GleicheSaetze<TvarexStrecke0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Zuege:
            for (std::int32_t n = 0; n < lage.anzahl; ++n) {
                Anhaengen(ziel, ZugUmsetzen(Lies<TvarexZug0>(q + n * sizeof(TvarexZug0))));
            }
            break;
        case Abschnitt::Signale:
            GleicheSaetze<TvarexSignal0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Strassen:
            GleicheSaetze<TvarexStrasse0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Sonstige:
            GleicheSaetze<TvarexSonst0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::BahnUeber:
            GleicheSaetze<TvarexBahnUG0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Gleise:
            GleicheSaetze<TvarexGleis0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Trennstellen:
            GleicheSaetze<TvarexTrenn0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Tastenbefehle:
            // Row 0 is the title row, which the control program skips when it loads.
            if (lage.anzahl > 0) {
                Anhaengen(ziel, TvarexTastenBefehl{});
                GleicheSaetze<TvarexTastenBefehl0>(ziel, q + sizeof(TvarexTastenBefehl0),
                                                   lage.anzahl - 1);
            }
            break;
        case Abschnitt::Sondertasten:
            GleicheSaetze<TvarexSondertaste0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Stellpult:
            Anhaengen(ziel, PultUmsetzen(Lies<TvarexPult0>(q)));
            break;
        case Abschnitt::ZugSpeicherPos:
            GleicheSaetze<TvarexZugSpeicher0>(ziel, q, lage.anzahl);
            break;
        case Abschnitt::Schalter:
            for (std::int32_t n = 0; n < lage.anzahl; ++n) {
                auto s = Lies<TvarexSchalter0>(q + n * sizeof(TvarexSchalter0));
                Umsetzen(s);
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
bool BackupAnlegen(const std::string& path, const std::string& backup) {
    if (::link(path.c_str(), backup.c_str()) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // A file-size limit makes the copy fail instead of ending the program.
    IgnoreFileSizeLimitSignal();
    std::string inhalt;
    try {
        inhalt = ReadWholeFile(path);
    } catch (const FileError&) {
        return false;
    }
    const int fd = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t fertig = 0;
    bool ok = true;
    while (ok && fertig < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.data() + fertig, inhalt.size() - fertig);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        fertig += ok ? static_cast<std::size_t>(n) : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(backup.c_str());
    }
    return ok;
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
    if (!BackupAnlegen(path, backup)) {
        return {Art::KeinBackup, MeldungKeinBackup};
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
