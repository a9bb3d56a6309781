// The journal's lines: the bytes as written (the check values computed apart, by SHA-256 over the
// value before, a line end and the line), fields that need escaping read back as they were, and
// damage found with its place: a line edited, a line removed, a line cut off as a crash leaves
// it, a line that is no entry, a header missing, at every line of a short journal; a last line
// that lacks only its line end read whole; the next number after the highest any line bears;
// damage that an entry "Protokollbruch" notes counts as told; the link between the journals of
// a layout saved under a new name, as bytes, and the story read across them.
#include "data/protokoll_datei.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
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

// Every line of a short journal, the header and the first entry after it among them, damaged
// in each way: the damage is found at that line.
TEST(ProtokollDatei, DamageAtEveryLineIsFoundThere) {
    struct Kind {
        const char* what;
        std::function<void(std::vector<std::string>&, std::size_t)> plant;
        bool lastLineToo; // a line removed at the end leaves no trace in the chain
    };
    const std::vector<Kind> kinds = {
        {"a character of the text changed",
         [](auto& l, std::size_t i) { l[i][l[i].find(" | ") - 1] ^= 1; }, true},
        {"its check value changed",
         [](auto& l, std::size_t i) {
             l[i][l[i].size() - 2] = l[i][l[i].size() - 2] == 'a' ? 'b' : 'a';
         },
         true},
        {"removed", [](auto& l, std::size_t i) { l.erase(l.begin() + static_cast<long>(i)); },
         false},
        {"swapped with the line after it",
         [](auto& l, std::size_t i) { std::swap(l[i], l[i + 1]); }, false},
    };
    const std::size_t n = Lines(Journal(4)).size();
    for (const Kind& k : kinds) {
        for (std::size_t i = 0; i < (k.lastLineToo ? n : n - 1); ++i) {
            SCOPED_TRACE(std::string(k.what) + ", line " + std::to_string(i + 1));
            std::vector<std::string> lines = Lines(Journal(4));
            k.plant(lines, i);
            const ProtokollLeser l = LiesProtokoll(Joined(lines));
            ASSERT_FALSE(l.Schaeden().empty());
            EXPECT_EQ(l.Schaeden().front().zeile, static_cast<long>(i + 1))
                << l.Schaeden().front().text;
        }
    }
}

// A last line that lacks only its line end (an editor that drops the final one) is whole: no
// damage, and the next append writes the line end first. Cut anywhere before that, it is.
TEST(ProtokollDatei, ALastLineWithoutItsLineEndIsWhole) {
    const std::string whole = Journal(3);
    const ProtokollLeser ohne = LiesProtokoll(whole.substr(0, whole.size() - 1));
    EXPECT_TRUE(ohne.Schaeden().empty()) << ohne.Schaeden().front().text;
    EXPECT_EQ(ohne.Eintraege().size(), 3u);
    EXPECT_EQ(ohne.LetzteNr(), 3);
    EXPECT_TRUE(ohne.ZeilenendeFehlt());
    EXPECT_EQ(ohne.Bytes(), static_cast<std::int64_t>(whole.size()) - 1);
    EXPECT_EQ(ohne.LetzterPruefwert(), LiesProtokoll(whole).LetzterPruefwert());
    // Read on with the line end and a new line, as the writer appends them.
    ProtokollLeser weiter = ohne;
    std::string prev = ohne.LetzterPruefwert();
    const std::string neu = ProtokollZeile(Eintrag(4, "ausgeführt", "WU,10W4"), prev, &prev);
    weiter.Weiter("\n" + neu);
    EXPECT_TRUE(weiter.Schaeden().empty());
    EXPECT_EQ(weiter.LetzteNr(), 4);
    EXPECT_TRUE(LiesProtokoll(whole + neu).Schaeden().empty());
    for (const std::size_t cut : {2u, 17u, 40u}) {
        const ProtokollLeser l = LiesProtokoll(whole.substr(0, whole.size() - cut));
        ASSERT_EQ(l.Schaeden().size(), 1u) << cut;
        EXPECT_EQ(l.Schaeden()[0].zeile, 4) << cut;
        EXPECT_NE(l.Schaeden()[0].text.find("unvollständig"), std::string::npos) << cut;
        EXPECT_EQ(l.Eintraege().size(), 2u) << cut;
    }
}

// The next entry's number follows the highest any line bears, a damaged or cut one too.
TEST(ProtokollDatei, TheHighestNumberAnyLineBears) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> plant;
        long letzte;
        long hoechste;
    };
    const std::vector<Case> cases = {
        {"whole", [](auto&) {}, 4, 4},
        {"the last line cut after its number",
         [](auto& l) { l.back().resize(l.back().find(" | ") + 9); }, 3, 4},
        {"the last line cut in its number", [](auto& l) { l.back().resize(4); }, 3, 3},
        {"a line in the middle edited to a higher number",
         [](auto& l) { l[2].replace(0, 6, "000090"); }, 4, 90},
        {"a line that is no entry", [](auto& l) { l[2] = "000077 ist kein Eintrag\n"; }, 4, 4},
        {"an unreadable line with a number", [](auto& l) { l[2] = "000077 | Hallo \\q | #0123\n"; },
         4, 77},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = Lines(Journal(4));
        c.plant(lines);
        const ProtokollLeser l = LiesProtokoll(Joined(lines));
        EXPECT_EQ(l.LetzteNr(), c.letzte) << c.what;
        EXPECT_EQ(l.HoechsteNr(), c.hoechste) << c.what;
    }
}

// The later of two counter values, in the order "ZW" counts them (9999 on to 0000).
TEST(ProtokollDatei, TheLaterCounter) {
    const struct {
        int a, b, later;
    } cases[] = {
        {8, 9, 9},    {9, 8, 9},    {42, 42, 42}, {0, 4999, 4999}, {0, 5000, 0}, {0, 5001, 0},
        {9998, 1, 1}, {1, 9998, 1}, {9999, 0, 0}, {5000, 0, 5000}, {3, 9000, 3}, {7000, 9999, 9999},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZwSpaeter(c.a, c.b), c.later) << c.a << " " << c.b;
    }
}

ProtokollEintrag Fortsetzung(long nr, const std::string& befehl, const std::string& antwort,
                             const std::string& zw = "") {
    ProtokollEintrag e = Eintrag(nr, kArtFortsetzung, befehl, zw);
    e.quelle = "Programm";
    e.antwort = antwort;
    return e;
}

// The new journal's entry that names the old one, its last entry and that entry's check value:
// its bytes, and how it reads back (a journal's entry of older days names the path alone).
TEST(ProtokollDatei, TheLinkToTheOlderJournalAsBytes) {
    std::string prev;
    std::string text = ProtokollKopf("Neu.dat", &prev);
    text += ProtokollZeile(
        Fortsetzung(1, VorgaengerBefehl(123, "5c0f1e2d3a4b6978"),
                    std::string(kFortgesetztAus) + "/home/bahn/daten/Beispiel.protokoll“", "0042"),
        prev, &prev);
    EXPECT_EQ(text,
              "Varex-Rudova Betriebsprotokoll | Version 1 | Anlage Neu.dat | #5a16b770efa449be\n"
              "000001 | 05.01.2026 10:00:01 | Fortsetzung |  | Programm | Nr. 000123 "
              "#5c0f1e2d3a4b6978 | fortgesetzt aus „/home/bahn/daten/Beispiel.protokoll“ | "
              "0042 | #0692fa0b091ee2ae\n");
    const ProtokollLeser l = LiesProtokoll(text);
    EXPECT_TRUE(l.Schaeden().empty());
    ASSERT_EQ(l.Eintraege().size(), 1u);
    const std::optional<ProtokollVorgaenger> v = VorgaengerVon(l.Eintraege()[0]);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->pfad, "/home/bahn/daten/Beispiel.protokoll");
    EXPECT_EQ(v->nr, 123);
    EXPECT_EQ(v->pruefwert, "5c0f1e2d3a4b6978");
    EXPECT_EQ(l.Zw(), 42);

    const std::optional<ProtokollVorgaenger> alt =
        VorgaengerVon(Fortsetzung(1, "", std::string(kFortgesetztAus) + "/daten/Alt.protokoll“"));
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->pfad, "/daten/Alt.protokoll");
    EXPECT_EQ(alt->nr, 0);
    // The old journal's last entry names the new one: no link back.
    EXPECT_FALSE(VorgaengerVon(
        Fortsetzung(9, "Anlage Neu.dat", std::string(kFortgesetztIn) + "/daten/Neu.protokoll“")));
    EXPECT_FALSE(VorgaengerVon(Eintrag(1, "ausgeführt", "WU,10W1")));
}

// Journals as files for the story: each a header and its entries, chained.
class Akten {
public:
    // Appends entries to the journal at path (made with its header for `anlage`).
    void Schreiben(const std::string& path, const std::string& anlage,
                   const std::vector<ProtokollEintrag>& eintraege) {
        std::string& text = files_[path];
        std::string prev = text.empty() ? std::string() : LiesProtokoll(text).LetzterPruefwert();
        if (text.empty()) {
            text = ProtokollKopf(anlage, &prev);
        }
        long nr = LiesProtokoll(text).LetzteNr();
        for (ProtokollEintrag e : eintraege) {
            e.nr = ++nr;
            text += ProtokollZeile(e, prev, &prev);
        }
    }
    // The link to path's last entry, as the new journal holds it.
    ProtokollEintrag Aus(const std::string& path) const {
        const ProtokollLeser l = LiesProtokoll(files_.at(path));
        return Fortsetzung(0, VorgaengerBefehl(l.LetzteNr(), l.LetzterPruefwert()),
                           std::string(kFortgesetztAus) + path + "“");
    }
    static ProtokollEintrag In(const std::string& path) {
        return Fortsetzung(0, "Anlage x", std::string(kFortgesetztIn) + path + "“");
    }
    ProtokollGeschichte Story(const std::string& path) {
        return Geschichte(path, LiesProtokoll(files_[path]).Eintraege(),
                          [this](const std::string& p, std::string& out) {
                              const auto f = files_.find(p);
                              if (f == files_.end()) {
                                  return false;
                              }
                              out = f->second;
                              return true;
                          });
    }
    std::map<std::string, std::string> files_;
};

std::vector<std::string> Told(const ProtokollGeschichte& g) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.eintraege.size(); ++i) {
        const ProtokollEintrag& e = g.eintraege[i];
        out.push_back(std::to_string(g.datei[i]) + ":" +
                      (e.art == kArtFortsetzung ? e.antwort.substr(12, 3) : e.befehl));
    }
    return out;
}

TEST(ProtokollDatei, TheStoryReadsAcrossTheJournalsOfALayout) {
    const std::string a = "/d/A.protokoll";
    const std::string b = "/d/B.protokoll";
    const std::string c = "/d/C.protokoll";
    {
        // Saved under a new name twice: A, then B, then C.
        Akten f;
        f.Schreiben(a, "A.dat",
                    {Eintrag(0, "ausgeführt", "a1"), Eintrag(0, "ausgeführt", "a2"), Akten::In(b)});
        f.Schreiben(b, "B.dat", {f.Aus(a), Eintrag(0, "ausgeführt", "b1"), Akten::In(c)});
        f.Schreiben(c, "C.dat", {f.Aus(b), Eintrag(0, "ausgeführt", "c1")});
        const ProtokollGeschichte g = f.Story(c);
        EXPECT_EQ(Told(g), (std::vector<std::string>{"2:a1", "2:a2", "2:in ", "1:aus", "1:b1",
                                                     "1:in ", "0:aus", "0:c1"}));
        EXPECT_EQ(g.dateien, (std::vector<std::string>{c, b, a}));
        EXPECT_TRUE(g.hinweise.empty());
        // A older journal that went on after it was continued: its later entries are not the
        // layout's.
        f.Schreiben(b, "B.dat", {Eintrag(0, "ausgeführt", "b-spaeter")});
        EXPECT_EQ(Told(f.Story(c)).size(), 8u);
    }
    {
        // Saved under a new name and back: A, B, A again; each entry once, in its order.
        Akten f;
        f.Schreiben(a, "A.dat", {Eintrag(0, "ausgeführt", "a1"), Akten::In(b)});
        f.Schreiben(b, "B.dat", {f.Aus(a), Eintrag(0, "ausgeführt", "b1"), Akten::In(a)});
        f.Schreiben(a, "A.dat", {f.Aus(b), Eintrag(0, "ausgeführt", "a2")});
        EXPECT_EQ(Told(f.Story(a)), (std::vector<std::string>{"0:a1", "0:in ", "1:aus", "1:b1",
                                                              "1:in ", "0:aus", "0:a2"}));
    }
    {
        // The older journal moved to the new one's folder: found there by its name. One that is
        // another file under the name named (its entry has another check value); one gone.
        Akten f;
        f.Schreiben("/d/neu/A.protokoll", "A.dat", {Eintrag(0, "ausgeführt", "a1")});
        ProtokollEintrag vonA = f.Aus("/d/neu/A.protokoll");
        vonA.antwort = std::string(kFortgesetztAus) + "/alt/A.protokoll“";
        f.Schreiben(b, "B.dat", {Eintrag(0, "ausgeführt", "b1")});
        const ProtokollEintrag vonB = f.Aus(b);
        f.files_.erase(b);
        f.Schreiben(b, "B.dat", {Eintrag(0, "ausgeführt", "anders")});
        f.Schreiben("/d/neu/C.protokoll", "C.dat",
                    {vonA, Eintrag(0, "ausgeführt", "c1"), vonB,
                     Fortsetzung(0, "", std::string(kFortgesetztAus) + "/weg/X.protokoll“")});
        const ProtokollGeschichte g = f.Story("/d/neu/C.protokoll");
        EXPECT_EQ(Told(g), (std::vector<std::string>{"1:a1", "0:aus", "0:c1", "2:anders", "0:aus",
                                                     "0:aus"}));
        EXPECT_EQ(g.dateien[1], "/d/neu/A.protokoll");
        ASSERT_EQ(g.hinweise.size(), 2u);
        EXPECT_EQ(g.hinweise[0], "Vorgänger „B.protokoll“ passt nicht: Eintrag Nr. 000001 hat "
                                 "einen anderen Prüfwert, als „C.protokoll“ nennt");
        EXPECT_EQ(g.hinweise[1], "Vorgänger „/weg/X.protokoll“ (aus „C.protokoll“) nicht gefunden");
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
