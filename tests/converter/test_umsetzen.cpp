#include "altdatei.h"
#include "converter/umsetzen.h"
#include "converter/varexallg0.h"
#include "platform/filereplace.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace varex;
using namespace varex::test;
namespace fs = std::filesystem;

namespace {

std::string Umsetzen(const std::string& alt) {
    const Pruefung0 p = PruefeDatei0(alt);
    EXPECT_TRUE(p.ok()) << p.meldung;
    return UmsetzenInhalt(alt, p);
}

// Offsets of the sections in the current file after the trains.
constexpr std::size_t NeuZuegeStart = 23 + 80400 + 4096 + 25088 + 1664;
constexpr std::size_t NeuZuegeEnde = NeuZuegeStart + 400 * 212;

struct Zaehlung {
    std::uint32_t seed;
    int signale, strassen, sonstige, bahnue, gleise, tasten, sonder;
};

class ZufallsdateiTest : public ::testing::TestWithParam<Zaehlung> {};

} // namespace

// Every byte of every record random (length bytes above the capacity, garbage in string tails
// and pad bytes): the result must equal the file built from the record layouts.
TEST_P(ZufallsdateiTest, GanzeDateiWieNachDenSatzbildern) {
    const Zaehlung z = GetParam();
    const AltDatei d = Zufallsdatei(z.seed, z.signale, z.strassen, z.sonstige, z.bahnue, z.gleise,
                                    z.tasten, z.sonder);
    const std::string alt = d.Bytes();
    const std::string neu = Umsetzen(alt);
    EXPECT_EQ(neu.size(), alt.size() + 3206); // 400 trains x 8 bytes and 6 bytes of desk
    const std::string erwartet = ErwarteteDatei(d);
    ASSERT_EQ(neu.size(), erwartet.size());
    for (std::size_t i = 0; i < neu.size(); ++i) {
        ASSERT_EQ(neu[i], erwartet[i]) << "first difference at byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Zaehlungen, ZufallsdateiTest,
                         ::testing::Values(Zaehlung{1, 3, 2, 2, 1, 2, 5, 3},
                                           Zaehlung{2, 0, 0, 0, 0, 0, 0, 0},
                                           Zaehlung{3, 7, 0, 1, 0, 4, 1, 0},
                                           Zaehlung{4, 0, 9, 0, 3, 0, 2, 1}));

TEST(Umsetzen, ZugFeldFuerFeld) {
    AltDatei d;
    std::string& z = d.zuege[6]; // train 7
    z.assign(204, '\x5A');       // garbage everywhere, also in the pad byte and string tails
    Put16(z, 0, 7);
    PutStr(z, 2, 16, "Lok 218");
    Put8(z, 19, 9); // damaged length byte above the capacity of 6
    z.replace(20, 6, "RE4711");
    const std::int16_t werte[8] = {11, 6, 2, 31, 61, 71, 150, 1100}; // A .. Max
    for (int i = 0; i < 8; ++i) {
        Put16(z, 26 + 2 * i, werte[i]);
    }
    for (int i = 0; i < 15; ++i) {
        Put8(z, 42 + i, static_cast<std::uint8_t>(i + 1)); // InAkt .. Res64
    }
    Put16(z, 58, 123);      // Ort
    Put16(z, 92, 45);       // Len
    Put16(z, 106, -1);      // Str[1]
    Put16(z, 114, 17);      // Str[5]
    Put16(z, 116, 33);      // Block[1]
    Put16(z, 194, -7);      // Korr[20]
    Put32(z, 196, -250000); // VRk
    Put32(z, 200, 3600123); // Betr

    const std::string neu = Umsetzen(d.Bytes());
    const std::string_view r = std::string_view(neu).substr(NeuZuegeStart + 6 * 212, 212);
    EXPECT_EQ(Get16(r, 0), 7);
    EXPECT_EQ(r.substr(2, 17), std::string("\x07Lok 218\0\0\0\0\0\0\0\0\0", 17));
    EXPECT_EQ(r.substr(19, 7), "\x06RE4711");
    EXPECT_EQ(r.substr(26, 7), "\x06RE4711"); // NrFplAlt equals NrFpl
    EXPECT_EQ(r[33], '\0');
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Get16(r, 34 + 2 * i), werte[i]) << i;
    }
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(r[50 + i], static_cast<char>(i + 1)) << i;
    }
    EXPECT_EQ(r[65], '\0');
    EXPECT_EQ(Get16(r, 66), 123);
    EXPECT_EQ(Get16(r, 100), 45);
    EXPECT_EQ(Get16(r, 114), -1);
    EXPECT_EQ(Get16(r, 122), 17);
    EXPECT_EQ(Get16(r, 124), 33);
    EXPECT_EQ(Get16(r, 202), -7);
    EXPECT_EQ(Get32(r, 204), -250000);
    EXPECT_EQ(Get32(r, 208), 3600123);
    // an all-zero train stays all zero, with its empty names
    EXPECT_EQ(neu.substr(NeuZuegeStart, 212), std::string(212, '\0'));
}

TEST(Umsetzen, PultFeldFuerFeld) {
    AltDatei d;
    for (int i = 0; i < 106; ++i) {
        Put16(d.pult, 2 * i, static_cast<std::int16_t>(1000 + i)); // DrehA .. Rte
    }
    Put16(d.pult, 212, 2001); // FstH
    Put16(d.pult, 214, 2002); // LFstH
    Put16(d.pult, 216, 2003); // InAct
    Put16(d.pult, 218, 2004); // LInAct
    Put8(d.pult, 220, 1);     // SigAnz
    Put8(d.pult, 221, 0xCC);  // pad
    const std::string neu = Umsetzen(d.Bytes());
    // the desk lies before the storage placement (16) and the switches (2513 x 14)
    const std::string_view p = std::string_view(neu).substr(neu.size() - 35182 - 16 - 228, 228);
    for (int i = 0; i < 106; ++i) {
        EXPECT_EQ(Get16(p, 2 * i), 1000 + i) << i;
    }
    EXPECT_EQ(Get16(p, 210), 1105); // Rte
    EXPECT_EQ(Get16(p, 212), 0);    // lRte
    EXPECT_EQ(Get16(p, 214), 0);    // Fpl
    EXPECT_EQ(Get16(p, 216), 0);    // lFpl
    EXPECT_EQ(Get16(p, 218), 2001);
    EXPECT_EQ(Get16(p, 220), 2002);
    EXPECT_EQ(Get16(p, 222), 2003);
    EXPECT_EQ(Get16(p, 224), 2004);
    EXPECT_EQ(p[226], 1);
    EXPECT_EQ(p[227], '\0');
}

TEST(Umsetzen, TastenbefehleZeileNullLeer) {
    AltDatei d;
    d.tasten.assign(5, std::string(37, '\0'));
    PutStr(d.tasten[0], 0, 10, "Schlüssel");
    PutStr(d.tasten[0], 11, 25, "Wert");
    for (int i = 1; i < 5; ++i) {
        PutStr(d.tasten[i], 0, 10, "0012004" + std::to_string(i));
        PutStr(d.tasten[i], 11, 25, "F,30A1-30F" + std::to_string(i));
    }
    const std::string neu = Umsetzen(d.Bytes());
    // push-button rows follow the separation points, which follow five empty counted sections
    const std::size_t start = NeuZuegeEnde + 5 * 4 + 420;
    EXPECT_EQ(Get32(neu, start), 5);
    EXPECT_EQ(neu.substr(start + 4, 37), std::string(37, '\0'));
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(neu.substr(start + 4 + 37 * i, 37), d.tasten[i]) << i;
    }
    EXPECT_EQ(Get32(neu, start + 4 + 5 * 37), 0); // no special buttons
}

TEST(Umsetzen, LeereAbschnitteBehaltenAnzahlNull) {
    AltDatei d;
    d.strassen.assign(1, std::string(350, '\0'));
    PutStr(d.strassen[0], 0, 18, "30A1-30F2");
    const std::string neu = Umsetzen(d.Bytes());
    EXPECT_EQ(Get32(neu, NeuZuegeEnde), 0);     // signals: count 0, no records
    EXPECT_EQ(Get32(neu, NeuZuegeEnde + 4), 1); // one route follows at once
    EXPECT_EQ(neu.substr(NeuZuegeEnde + 8, 10), "\x09"
                                                "30A1-30F2");
    EXPECT_EQ(Get32(neu, NeuZuegeEnde + 8 + 350), 0); // other elements
}

TEST(Umsetzen, Schalter1000ImmerEin) {
    for (std::uint8_t alt : {0, 1, 7}) {
        AltDatei d;
        Put8(d.schalter[1000], 12, alt);
        Put8(d.schalter[999], 12, 1);
        Put8(d.schalter[0], 12, 1);
        const std::string neu = Umsetzen(d.Bytes());
        const std::size_t start = neu.size() - 2513 * 14;
        EXPECT_EQ(neu[start + 1000 * 14 + 12], 1) << int(alt);
        EXPECT_EQ(neu[start + 999 * 14 + 12], 1);
        EXPECT_EQ(neu[start + 0 * 14 + 12], 1); // switch 0 as it was
        EXPECT_EQ(neu[start + 1001 * 14 + 12], 0);
    }
}

// --- the whole-file check ---

namespace {

struct Schaden {
    const char* name;
    std::string (*machen)(std::string);
    Pruefung0::Ergebnis ergebnis;
    std::string meldung; // the message
};

constexpr std::size_t AltZuegeEnde = 23 + 80400 + 4096 + 25088 + 1664 + 400 * 204;

std::string Kleine() {
    return StimmigeZufallsdatei(9, 2, 1, 1, 1, 1, 3, 2).Bytes();
}

const Schaden schaeden[] = {
    {"leer", [](std::string) { return std::string(); }, Pruefung0::Ergebnis::FalscheVersion,
     "Falsche Dateiversion"},
    {"nur ein Teil des Kopfs", [](std::string b) { return b.substr(0, 10); },
     Pruefung0::Ergebnis::FalscheVersion, "Falsche Dateiversion"},
    {"aktuelle Version", [](std::string b) { return b.replace(1, 22, "Ver. 1.2 vom 14.09.15 "); },
     Pruefung0::Ergebnis::FalscheVersion, "Falsche Dateiversion"},
    {"Laengenbyte falsch",
     [](std::string b) {
         b[0] = 21;
         return b;
     },
     Pruefung0::Ergebnis::FalscheVersion, "Falsche Dateiversion"},
    {"nur der Kopf", [](std::string b) { return b.substr(0, 23); },
     Pruefung0::Ergebnis::Beschaedigt,
     "Datei beschädigt: Sie endet im Abschnitt Blöcke. Die Datei wurde nicht umgesetzt."},
    {"ein Byte zu kurz", [](std::string b) { return b.substr(0, b.size() - 1); },
     Pruefung0::Ergebnis::Beschaedigt,
     "Datei beschädigt: Sie endet im Abschnitt Schalter. Die Datei wurde nicht umgesetzt."},
    {"ein Byte zu lang", [](std::string b) { return b + 'x'; }, Pruefung0::Ergebnis::Beschaedigt,
     "Datei beschädigt: Sie ist 1 Bytes länger, als ihre Datensätze verlangen. Die Datei wurde "
     "nicht umgesetzt."},
    {"Anzahl negativ",
     [](std::string b) {
         Put32(b, AltZuegeEnde, -1);
         return b;
     },
     Pruefung0::Ergebnis::Beschaedigt,
     "Datei beschädigt: Die Anzahl im Abschnitt Signale (-1) liegt nicht in 0..32767. Die Datei "
     "wurde nicht umgesetzt."},
    {"Anzahl ueber 32767",
     [](std::string b) {
         Put32(b, AltZuegeEnde, 32768);
         return b;
     },
     Pruefung0::Ergebnis::Beschaedigt,
     "Datei beschädigt: Die Anzahl im Abschnitt Signale (32768) liegt nicht in 0..32767. Die "
     "Datei wurde nicht umgesetzt."},
    {"Anzahl groesser als die Saetze",
     [](std::string b) {
         Put32(b, AltZuegeEnde, 3);
         return b;
     },
     // the routes' count is then read from the bytes of the second signal
     Pruefung0::Ergebnis::Beschaedigt,
     "Datei beschädigt: Die Anzahl im Abschnitt Fahrstraßen (" +
         std::to_string(Get32(Kleine(), AltZuegeEnde + 4 + 3 * 140)) +
         ") liegt nicht in 0..32767. Die Datei wurde nicht umgesetzt."},
    {"endet vor einer Anzahl", [](std::string b) { return b.substr(0, AltZuegeEnde + 2); },
     Pruefung0::Ergebnis::Beschaedigt,
     "Datei beschädigt: Sie endet vor der Anzahl im Abschnitt Signale. Die Datei wurde nicht "
     "umgesetzt."},
};

} // namespace

TEST(PruefeDatei0, GesundeDateiMitLagen) {
    const std::string b = Kleine();
    const Pruefung0 p = PruefeDatei0(b);
    ASSERT_TRUE(p.ok()) << p.meldung;
    EXPECT_EQ(p.lage[static_cast<int>(Abschnitt::Signale)].anzahl, 2);
    EXPECT_EQ(p.lage[static_cast<int>(Abschnitt::Signale)].start, AltZuegeEnde + 4);
    EXPECT_EQ(p.lage[static_cast<int>(Abschnitt::Schalter)].start, b.size() - 2513 * 14);
}

TEST(PruefeDatei0, BeschaedigteDateienAbgewiesen) {
    for (const Schaden& s : schaeden) {
        const Pruefung0 p = PruefeDatei0(s.machen(Kleine()));
        EXPECT_EQ(p.ergebnis, s.ergebnis) << s.name;
        EXPECT_EQ(p.meldung, s.meldung) << s.name;
        EXPECT_THROW(UmsetzenInhalt(s.machen(Kleine()), p), FileError) << s.name;
    }
}

// --- the file on disk ---

namespace {

class DateiTest : public ::testing::Test {
protected:
    void SetUp() override {
        alt_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("varex_conv_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daten");
        fs::create_directories(dir_ / "arbeit");
        fs::current_path(dir_ / "arbeit"); // the current folder is not the file's folder
    }
    void TearDown() override {
        fs::current_path(alt_);
        fs::remove_all(dir_);
    }
    std::string Pfad(const std::string& name) const { return (dir_ / "daten" / name).string(); }
    static void Schreiben(const std::string& pfad, const std::string& bytes) {
        std::ofstream(pfad, std::ios::binary) << bytes;
    }
    std::vector<std::string> Dateien() const {
        std::vector<std::string> namen;
        for (const auto& e : fs::directory_iterator(dir_ / "daten")) {
            namen.push_back(e.path().filename().string());
        }
        std::sort(namen.begin(), namen.end());
        return namen;
    }
    fs::path alt_, dir_;
};

} // namespace

TEST_F(DateiTest, UmgesetztUndOriginalUnterOld) {
    const AltDatei d = StimmigeZufallsdatei(5, 2, 2, 1, 1, 1, 4, 2);
    const std::string alt = d.Bytes();
    Schreiben(Pfad("Anlage.dat"), alt);
    const UmsetzErgebnis e = UmsetzeDatei(Pfad("Anlage.dat"));
    EXPECT_EQ(e.art, UmsetzErgebnis::Art::Umgesetzt);
    EXPECT_EQ(e.meldung, "Datei erfolgreich umgesetzt, die alte Datei hat nun die Endung .old");
    EXPECT_EQ(ReadWholeFile(Pfad("Anlage.dat")), ErwarteteDatei(d));
    EXPECT_EQ(ReadWholeFile(Pfad("Anlage.old")), alt);
    EXPECT_EQ(Dateien(), (std::vector<std::string>{"Anlage.dat", "Anlage.old"}));
    EXPECT_TRUE(fs::is_empty(dir_ / "arbeit"));

    // the converted file is of the current version: a second run refuses it
    const UmsetzErgebnis zweite = UmsetzeDatei(Pfad("Anlage.dat"));
    EXPECT_EQ(zweite.art, UmsetzErgebnis::Art::FalscheVersion);
    EXPECT_EQ(ReadWholeFile(Pfad("Anlage.dat")), ErwarteteDatei(d));
    EXPECT_EQ(ReadWholeFile(Pfad("Anlage.old")), alt);
}

TEST_F(DateiTest, VorhandeneOldDateiVerhindertAlles) {
    const std::string alt = Kleine();
    Schreiben(Pfad("Anlage.dat"), alt);
    Schreiben(Pfad("Anlage.old"), "frühere Sicherung");
    const UmsetzErgebnis e = UmsetzeDatei(Pfad("Anlage.dat"));
    EXPECT_EQ(e.art, UmsetzErgebnis::Art::KeinBackup);
    EXPECT_EQ(e.meldung, "Kann Backup Datei nicht erzeugen\n" + Pfad("Anlage.old") +
                             " (Datei ist schon vorhanden, Ordner " + (dir_ / "daten").string() +
                             ")");
    EXPECT_EQ(ReadWholeFile(Pfad("Anlage.dat")), alt);
    EXPECT_EQ(ReadWholeFile(Pfad("Anlage.old")), "frühere Sicherung");
    EXPECT_EQ(Dateien(), (std::vector<std::string>{"Anlage.dat", "Anlage.old"}));
}

TEST_F(DateiTest, OldOrdnerVerhindertAlles) {
    const std::string alt = Kleine();
    Schreiben(Pfad("Anlage.dat"), alt);
    fs::create_directory(Pfad("Anlage.old"));
    const UmsetzErgebnis e = UmsetzeDatei(Pfad("Anlage.dat"));
    EXPECT_EQ(e.art, UmsetzErgebnis::Art::KeinBackup);
    EXPECT_EQ(e.meldung, "Kann Backup Datei nicht erzeugen\n" + Pfad("Anlage.old") +
                             " (an ihrer Stelle steht ein Ordner, Ordner " +
                             (dir_ / "daten").string() + ")");
    EXPECT_EQ(ReadWholeFile(Pfad("Anlage.dat")), alt);
    EXPECT_TRUE(fs::is_empty(Pfad("Anlage.old")));
}

TEST_F(DateiTest, AbgewieseneDateienBleibenUnveraendert) {
    for (const Schaden& s : schaeden) {
        const std::string bytes = s.machen(Kleine());
        Schreiben(Pfad("Anlage.dat"), bytes);
        const UmsetzErgebnis e = UmsetzeDatei(Pfad("Anlage.dat"));
        EXPECT_EQ(e.art, s.ergebnis == Pruefung0::Ergebnis::FalscheVersion
                             ? UmsetzErgebnis::Art::FalscheVersion
                             : UmsetzErgebnis::Art::Beschaedigt)
            << s.name;
        EXPECT_EQ(e.meldung, s.meldung) << s.name;
        EXPECT_EQ(ReadWholeFile(Pfad("Anlage.dat")), bytes) << s.name;
        EXPECT_EQ(Dateien(), std::vector<std::string>{"Anlage.dat"}) << s.name;
    }
}

// A previous-version file whose structure is sound but one of whose numbers the control
// program's load check refuses: the converter refuses it with that check's message and leaves
// everything as it was (no ".old", no new file, not even a temporary one).
TEST_F(DateiTest, DieLadepruefungWeistAbUndNichtsAendertSich) {
    const struct {
        const char* name;
        void (*machen)(AltDatei&);
        std::string meldung;
    } faelle[] = {
        {"Block-Index negativ",
         [](AltDatei& d) {
             Put16(d.bloecke[0], 26, 1); // blocks 1 and 2 in use
             Put16(d.bloecke[1], 26, 2);
             Put16(d.bloecke[204], 26, -1);
         },
         "Block 205, Feld Index: -1 liegt nicht im Bereich 1 bis 3."},
        {"Weiche auf Bereichsübersicht 6",
         [](AltDatei& d) {
             Put16(d.weichen[6], 40, 1);
             Put16(d.weichen[6], 44, 6);
         },
         "Weiche 7, Feld Beru: 6 liegt nicht im Bereich 0 bis 5."},
        {"Gleis auf Lupe 9",
         [](AltDatei& d) {
             d.gleise.assign(2, std::string(46, '\0'));
             Put16(d.gleise[1], 6, 9);
         },
         "Gleis 1, Feld Lupe: 9 liegt nicht im Bereich 0 bis 8."},
        {"Trennstelle auf Lupe -1",
         [](AltDatei& d) {
             Put16(d.trenn[0], 0, 12); // VBlock: in use
             Put16(d.trenn[0], 6, -1);
         },
         "Trennstelle 1, Feld Lupe: -1 liegt nicht im Bereich 0 bis 8."},
    };
    for (const auto& f : faelle) {
        AltDatei d;
        f.machen(d);
        const std::string alt = d.Bytes();
        ASSERT_TRUE(PruefeDatei0(alt).ok()) << f.name;
        Schreiben(Pfad("Anlage.dat"), alt);
        const UmsetzErgebnis e = UmsetzeDatei(Pfad("Anlage.dat"));
        EXPECT_EQ(e.art, UmsetzErgebnis::Art::Beschaedigt) << f.name;
        EXPECT_EQ(e.meldung, "Datendatei ist beschädigt: " + f.meldung +
                                 "\nDie Datei wurde nicht umgesetzt und ist unverändert.")
            << f.name;
        EXPECT_EQ(ReadWholeFile(Pfad("Anlage.dat")), alt) << f.name;
        EXPECT_EQ(Dateien(), std::vector<std::string>{"Anlage.dat"}) << f.name;
        EXPECT_TRUE(fs::is_empty(dir_ / "arbeit")) << f.name;
    }
}

TEST_F(DateiTest, FehlendeDateiFalscheVersion) {
    const UmsetzErgebnis e = UmsetzeDatei(Pfad("gibtsnicht.dat"));
    EXPECT_EQ(e.art, UmsetzErgebnis::Art::FalscheVersion);
    EXPECT_EQ(e.meldung, "Falsche Dateiversion");
    EXPECT_TRUE(Dateien().empty());
}

TEST_F(DateiTest, SchreibfehlerLaesstDateiStehenUndNimmtOldWeg) {
    // A file-size limit below the converted file's size makes its write fail (SIGXFSZ at its
    // default does not end the program): the ".old" link made before is taken away again.
    const std::string alt = Kleine();
    Schreiben(Pfad("Anlage.dat"), alt);
    UmsetzErgebnis e;
    {
        test::FileSizeLimit grenze(4096);
        ASSERT_TRUE(grenze.Ok());
        e = UmsetzeDatei(Pfad("Anlage.dat"));
    }
    EXPECT_EQ(e.art, UmsetzErgebnis::Art::Schreibfehler);
    EXPECT_EQ(e.meldung, "Datei kann nicht geschrieben werden: " + Pfad("Anlage.dat") +
                             " (Datei zu groß, Ordner " + (dir_ / "daten").string() +
                             ")\nDie Datei wurde nicht umgesetzt und ist unverändert.");
    EXPECT_EQ(ReadWholeFile(Pfad("Anlage.dat")), alt);
    EXPECT_EQ(Dateien(), std::vector<std::string>{"Anlage.dat"});
    EXPECT_TRUE(fs::is_empty(dir_ / "arbeit"));
}
