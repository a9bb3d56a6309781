// The journal's lines: the bytes as written (the check values computed apart, by SHA-256 over the
// value before, a line end and the line), fields that need escaping read back as they were, and
// damage found with its place: a line edited, a line removed, a line cut off as a crash leaves
// it, a line that is no entry, a header missing; damage that an entry "Protokollbruch" notes
// counts as told.
#include "data/protokoll_datei.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

ProtokollEintrag Eintrag(long nr, std::string art, std::string befehl = "", std::string zw = "") {
    ProtokollEintrag e;
    e.nr = nr;
    e.zeit = "05.01.2026 10:00:" + std::string(nr < 10 ? "0" : "") + std::to_string(nr);
    e.art = std::move(art);
    e.quelle = "Tastatur";
    e.befehl = std::move(befehl);
    e.antwort = e.befehl;
    e.zw = std::move(zw);
    return e;
}

// A journal of n entries, as the writer makes it.
std::string Journal(int n) {
    std::string prev;
    std::string out = ProtokollKopf("Beispiel.dat", &prev);
    for (int i = 1; i <= n; ++i) {
        out += ProtokollZeile(Eintrag(i, "ausgeführt", "WU,10W" + std::to_string(i)), prev, &prev);
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start + 1));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l;
    }
    return out;
}

TEST(ProtokollDatei, LinesAsWrittenWithTheirChainedCheckValues) {
    std::string prev;
    std::string text = ProtokollKopf("Beispiel.dat", &prev);
    ProtokollEintrag gezaehlt = Eintrag(1, kArtGeprueft, "FHA,20N1", "0041>0042");
    gezaehlt.zeit = "05.01.2026 10:00:00";
    gezaehlt.freigabe = kMitZaehlung;
    gezaehlt.antwort = "FHA,20N1 KF mit Zählung";
    text += ProtokollZeile(gezaehlt, prev, &prev);
    ProtokollEintrag stoerung;
    stoerung.nr = 2;
    stoerung.zeit = "05.01.2026 10:00:07";
    stoerung.art = kArtStoerung;
    stoerung.quelle = "Programm";
    stoerung.antwort = "Pfad a|b\\c\nzwei";
    text += ProtokollZeile(stoerung, prev, &prev);
    EXPECT_EQ(
        text,
        "Varex-Rudova Betriebsprotokoll | Version 1 | Anlage Beispiel.dat | #83ce343f40ff39f4\n"
        "000001 | 05.01.2026 10:00:00 | geprüft | mit Zählung | Tastatur | FHA,20N1 | "
        "FHA,20N1 KF mit Zählung | 0041>0042 | #59c9a2863f7a8787\n"
        "000002 | 05.01.2026 10:00:07 | Störung |  | Programm |  | Pfad a\\|b\\\\c\\nzwei |  "
        "| #6646baca89d763b1\n");

    const ProtokollLeser l = LiesProtokoll(text);
    EXPECT_TRUE(l.Schaeden().empty());
    EXPECT_EQ(l.Anlage(), "Beispiel.dat");
    ASSERT_EQ(l.Eintraege().size(), 2u);
    EXPECT_EQ(l.Eintraege()[0].ZwVor(), 41);
    EXPECT_EQ(l.Eintraege()[0].ZwNach(), 42);
    EXPECT_EQ(l.Eintraege()[1].antwort, "Pfad a|b\\c\nzwei");
    EXPECT_EQ(l.Zw(), 42);
    EXPECT_EQ(l.LetzteNr(), 2);
    EXPECT_EQ(l.Bytes(), static_cast<std::int64_t>(text.size()));
}

TEST(ProtokollDatei, EveryFieldReadsBackAsItWasWritten) {
    const std::vector<std::string> texts = {"",
                                            " ",
                                            "a | b",
                                            "a |",
                                            "| a",
                                            "\\|",
                                            "ends with ",
                                            " starts",
                                            "x\ty\rz",
                                            "\\x41",
                                            "#Nr 12",
                                            " | #0123456789abcdef",
                                            "ÄÖÜß „Zitat“"};
    std::string prev;
    std::string text = ProtokollKopf("A.dat", &prev);
    long nr = 0;
    for (const std::string& t : texts) {
        ProtokollEintrag e = Eintrag(++nr, t, t, t);
        e.freigabe = t;
        e.quelle = t;
        e.antwort = t;
        text += ProtokollZeile(e, prev, &prev);
    }
    const ProtokollLeser l = LiesProtokoll(text);
    EXPECT_TRUE(l.Schaeden().empty()) << l.Schaeden().front().text;
    ASSERT_EQ(l.Eintraege().size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ProtokollEintrag& e = l.Eintraege()[i];
        for (const std::string* f :
             {&e.art, &e.freigabe, &e.quelle, &e.befehl, &e.antwort, &e.zw}) {
            EXPECT_EQ(*f, texts[i]) << i;
        }
    }
}

struct Damage {
    const char* what;
    std::function<void(std::vector<std::string>&)> plant;
    long line;
    const char* says;
};

TEST(ProtokollDatei, DamageIsFoundWithItsPlace) {
    const std::vector<Damage> cases = {
        {"a line edited", [](auto& l) { l[3].replace(l[3].find("WU,10W3"), 7, "WU,10W9"); }, 4,
         "Zeile verändert"},
        {"its check value edited",
         [](auto& l) { l[3][l[3].size() - 2] = l[3][l[3].size() - 2] == '0' ? '1' : '0'; }, 4,
         "Zeile verändert"},
        {"a line removed", [](auto& l) { l.erase(l.begin() + 3); }, 4,
         "davor fehlen die Einträge Nr. 000003"},
        {"three lines removed", [](auto& l) { l.erase(l.begin() + 2, l.begin() + 5); }, 3,
         "davor fehlen die Einträge Nr. 000002 bis 000004"},
        {"the last line cut in half", [](auto& l) { l.back().resize(l.back().size() / 2); }, 7,
         "unvollständig"},
        {"a line that is no entry", [](auto& l) { l[2] = "Hallo Welt\n"; }, 3, "unlesbar"},
        {"binary bytes", [](auto& l) { l[5] = std::string("\0\x01\xff\xfe|#\n", 7); }, 6,
         "unlesbar"},
        {"the header removed", [](auto& l) { l.erase(l.begin()); }, 1, "keine Kopfzeile"},
        {"the header edited", [](auto& l) { l[0].replace(l[0].find("Beispiel"), 8, "Anderes1"); },
         1, "Kopfzeile verändert"},
        {"lines swapped", [](auto& l) { std::swap(l[2], l[3]); }, 3, ""},
    };
    for (const Damage& c : cases) {
        std::vector<std::string> lines = Lines(Journal(6));
        c.plant(lines);
        const ProtokollLeser l = LiesProtokoll(Joined(lines));
        ASSERT_FALSE(l.Schaeden().empty()) << c.what;
        EXPECT_EQ(l.Schaeden().front().zeile, c.line) << c.what;
        EXPECT_NE(l.Schaeden().front().text.find(c.says), std::string::npos)
            << c.what << ": " << l.Schaeden().front().text;
        EXPECT_EQ(l.NeueSchaeden().size(), l.Schaeden().size()) << c.what;
        // After an edited line the chain goes on from it: one place is told, not every line
        // after it.
        if (std::string(c.what) == "a line edited") {
            EXPECT_EQ(l.Schaeden().size(), 1u);
        }
    }
}

TEST(ProtokollDatei, ABreakEntryNotesTheDamageAsTold) {
    std::vector<std::string> lines = Lines(Journal(4));
    lines[2].replace(lines[2].find("WU,10W2"), 7, "WU,10W7");
    std::string text = Joined(lines);
    ProtokollLeser first = LiesProtokoll(text);
    ASSERT_EQ(first.NeueSchaeden().size(), 1u);
    EXPECT_EQ(first.NeueSchaeden()[0].zeile, 3);
    // The entry noting it continues the chain from the last line.
    ProtokollEintrag bruch = Eintrag(first.LetzteNr() + 1, kArtBruch, "Zeile 3");
    std::string prev = first.LetzterPruefwert();
    text += ProtokollZeile(bruch, prev, &prev);
    const ProtokollLeser again = LiesProtokoll(text);
    EXPECT_EQ(again.Schaeden().size(), 1u);
    EXPECT_TRUE(again.NeueSchaeden().empty());
    // A break entry that is itself edited notes nothing.
    std::vector<std::string> forged = Lines(text);
    forged.back().replace(forged.back().find("Zeile 3"), 7, "Zeile 2");
    EXPECT_FALSE(LiesProtokoll(Joined(forged)).NeueSchaeden().empty());
}

TEST(ProtokollDatei, ReadInPiecesAsWhole) {
    const std::string text = Journal(20);
    for (const std::size_t piece : {1u, 7u, 64u, 1000u}) {
        ProtokollLeser l;
        for (std::size_t at = 0; at < text.size(); at += piece) {
            l.Weiter(std::string_view(text).substr(at, piece));
            EXPECT_EQ(l.Gelesen(), static_cast<std::int64_t>(std::min(text.size(), at + piece)));
        }
        EXPECT_TRUE(l.Schaeden().empty()) << piece;
        EXPECT_EQ(l.Eintraege().size(), 20u) << piece;
        EXPECT_FALSE(l.Abgeschnitten());
    }
}

TEST(ProtokollDatei, CsvForASpreadsheetInWindows1252) {
    ProtokollEintrag e = Eintrag(7, kArtGeprueft, "FHA,20N1", "0001>0002");
    e.freigabe = kMitZaehlung;
    e.antwort = "Zug \"3\" steht; Ärger\nzwei";
    const std::string csv = ProtokollCsv({&e}, {"Achszähler gestört"});
    EXPECT_EQ(csv, "\"Nr.\";\"Zeit\";\"Art\";\"Freigabe\";\"Quelle\";\"Befehl\";\"Antwort\";\"ZW\";"
                   "\"Grund\"\r\n"
                   "\"000007\";\"05.01.2026 10:00:07\";\"gepr\xFC"
                   "ft\";\"mit Z\xE4hlung\";\"Tastatur\";\"FHA,20N1\";\"Zug \"\"3\"\" steht; "
                   "\xC4rger zwei\";\"0001>0002\";\"Achsz\xE4hler gest\xF6rt\"\r\n");
}

} // namespace
} // namespace varex
