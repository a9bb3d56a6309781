// The train-run editor's computations without a window: the cells, the checked take-over, the
// route code, the time offset and the edits of the run table.
#include "data/zuglaeufe_tab.h"
#include "platform/errors.h"
#include "support/fixture_layout.h"
#include "timetable/zuglauf_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace varex;

namespace {

// Builds a run whose steps can be told apart afterwards: step s gets Code s + 1 and HaltRest 100 +
// s, so Lauf(1, "alt", 2) has codes 1 and 2 and countdowns 100 and 101. The remaining fields start
// zeroed or empty.
TvarexZNummer Lauf(std::int32_t num, const char* name, int steps) {
    TvarexZNummer z{};
    z.Num = num;
    z.Name = name;
    for (int s = 0; s < steps; ++s) {
        TvarexZLauf& l = z.ZLauf.Append();
        l.Typ = "Bhf";
        l.Code = static_cast<std::int16_t>(s + 1);
        // The countdown starts at 100 so that a kept one can't be mistaken for the 0 of a new or
        // copied step.
        l.HaltRest = static_cast<std::int16_t>(100 + s);
    }
    // The count is a field of its own beside the table's length, so both have to be set to the
    // same number.
    z.ZLaufAnzahl = static_cast<std::int16_t>(steps);
    return z;
}

// Reduces a table to its names in table order. The edit tests give every run a different name, so
// one comparison shows the order as well as a lost or doubled run.
std::vector<std::string> Namen(const GrowTable<TvarexZNummer>& t) {
    std::vector<std::string> out;
    for (const TvarexZNummer& z : t) {
        out.push_back(z.Name.str());
    }
    return out;
}

// A filled row in column order. The four numbers 5, 17, 9 and 2 differ, so a value read into the
// wrong field is noticed. The station name is split into two literals because a hex escape takes
// in all hex digits that follow, and "d", "b" and "a" are such digits.
const TSchrittZellen kSchritt = {"Bhf",
                                 "S\xC3\xBC"
                                 "dbahnhof",
                                 "5",
                                 "3a",
                                 "17",
                                 "R",
                                 "9",
                                 "06:40",
                                 "2",
                                 "901"};

} // namespace

TEST(ZuglaufPlan, CellsShowNumbersAboveZeroAndTextsAsUtf8) {
    TvarexZLauf s{};
    s.Typ = "Fst";
    s.Bezeichnung = "S\xFC"
                    "d"; // Windows-1252
    // The 0 and the -3 below both show as empty cells, while Tempo 12 and Halt 1 appear as digits.
    // The stored value therefore can't be recovered from an empty cell alone.
    s.Code = 0;
    s.Block = -3;
    s.Tempo = 12;
    s.Halt = 1;
    s.Zeit = "07:35";
    const TSchrittZellen c = SchrittZellen(s);
    EXPECT_EQ(c, (TSchrittZellen{"Fst",
                                 "S\xC3\xBC"
                                 "d",
                                 "", "", "", "", "12", "07:35", "1", ""}));
    TvarexZNummer z{};
    z.Num = 0;
    z.Kz = "ICE";
    z.St = "F";
    // The run's number follows another rule than the step numbers: 0 and negative values are shown
    // as they are.
    EXPECT_EQ(LaufZellen(z), (TLaufZellen{"0", "ICE", "", "", "", "F"}));
    z.Num = -7;
    EXPECT_EQ(LaufZellen(z)[lsNum], "-7");
}

TEST(ZuglaufPlan, TakeOverReadsEveryCellAndKeepsTheCountdowns) {
    // Two stored steps meet three rows below. The origin list {0, 1} names a stored step for the
    // first two rows only, which makes the third a new step.
    const TvarexZNummer alt = Lauf(1, "alt", 2);
    const TLaufZellen lauf = {"4711", "ICEX", "Adorf", "Bedorf", "Fr\xC3\xBChzug", "F"};
    std::vector<TSchrittZellen> schritte = {kSchritt, kSchritt, kSchritt};
    schritte[1][ssCode] = "";     // empty: 0
    schritte[1][ssTempo] = "abc"; // no number: 0
    schritte[1][ssHalt] = "1,5";  // no whole number: 0
    // 28 characters, of which the field keeps the first 18: "Ein sehr langer Ba".
    schritte[2][ssBezeichnung] = "Ein sehr langer Bahnhofsname";
    const TvarexZNummer z = LaufAusZellen(lauf, schritte, &alt, {0, 1});
    EXPECT_EQ(z.Num, 4711);
    EXPECT_EQ(z.Kz.str(), "ICE"); // cut to its 3 characters
    EXPECT_EQ(z.Name.str(), "Fr\xFChzug");
    EXPECT_EQ(z.St.str(), "F");
    ASSERT_EQ(z.ZLaufAnzahl, 3);
    ASSERT_EQ(z.ZLauf.Length(), 3);
    const TvarexZLauf& s0 = z.ZLauf[0];
    EXPECT_EQ(s0.Typ.str(), "Bhf");
    EXPECT_EQ(s0.Bezeichnung.str(), "S\xFC"
                                    "dbahnhof");
    EXPECT_EQ(s0.Code, 5);
    EXPECT_EQ(s0.Gleis.str(), "3a");
    EXPECT_EQ(s0.Block, 17);
    EXPECT_EQ(s0.Ri.str(), "R");
    EXPECT_EQ(s0.Tempo, 9);
    EXPECT_EQ(s0.Zeit.str(), "06:40");
    EXPECT_EQ(s0.Halt, 2);
    EXPECT_EQ(s0.Fpl.str(), "901");
    EXPECT_EQ(z.ZLauf[1].Code, 0);
    EXPECT_EQ(z.ZLauf[1].Tempo, 0);
    EXPECT_EQ(z.ZLauf[1].Halt, 0);
    EXPECT_EQ(z.ZLauf[2].Bezeichnung.str(), "Ein sehr langer Ba");
    // Kept steps keep their countdown, the new one starts at 0.
    EXPECT_EQ(z.ZLauf[0].HaltRest, 100);
    EXPECT_EQ(z.ZLauf[1].HaltRest, 101);
    EXPECT_EQ(z.ZLauf[2].HaltRest, 0);
    // Times taken over keep hours and minutes.
    schritte[0][ssZeit] = "08:10:00";
    // "08:10:00" is the form ZeitPlusMinuten returns, so its result can be put into a cell as it
    // is. Without a stored run and with an empty origin list each row counts as new.
    EXPECT_EQ(LaufAusZellen(lauf, schritte, nullptr, {}).ZLauf[0].Zeit.str(), "08:10");
    // Fewer rows: the run shrinks with them.
    EXPECT_EQ(LaufAusZellen(lauf, {kSchritt}, &alt, {0}).ZLauf.Length(), 1);
}

// A cell that still shows what it showed of its stored step keeps the stored value, also a
// number of 0 or below that shows as an empty cell; a changed cell is read. Rows follow the
// steps they were filled from, wherever rows were inserted or deleted.
TEST(ZuglaufPlan, TakeOverKeepsEveryCellStillShowingItsStoredValue) {
    // Step 0 holds only numbers that show as empty cells, step 1 mixes a shown 12 with a hidden
    // -3, and step 2 has one hidden number. Fields not set here stay 0, apart from the Code and
    // HaltRest that Lauf fills in.
    TvarexZNummer alt = Lauf(1, "alt", 3);
    alt.ZLauf[0].Code = -1;
    alt.ZLauf[0].Block = -7;
    alt.ZLauf[0].Tempo = 0;
    alt.ZLauf[0].Halt = -32768;
    alt.ZLauf[1].Code = 12;
    alt.ZLauf[1].Block = -3;
    alt.ZLauf[2].Code = -5;
    std::vector<TSchrittZellen> zellen;
    // The cells as they look before any edit. A row built from them is unchanged until the case
    // overwrites one of its cells.
    for (const TvarexZLauf& s : alt.ZLauf) {
        zellen.push_back(SchrittZellen(s));
    }
    struct Case {
        const char* name;
        std::vector<int> rows; // the rows: the step each shows (-1: a new, empty row)
        // Passed on as the origin of each row. It is separate from rows so that a case can give a
        // list that is too short or has indexes outside the run.
        std::vector<int> herkunft;
        int row; // a cell changed in this row (-1: none) ...
        TSchrittSpalte col;
        const char* text; // ... to this text
        // Code, Block, Tempo and Halt of each step taken over
        std::vector<std::array<int, 4>> numbers;
    };
    const std::array<int, 4> s0 = {-1, -7, 0, -32768}, s1 = {12, -3, 0, 0}, s2 = {-5, 0, 0, 0},
                             leer = {0, 0, 0, 0};
    // In "empty cell typed" the Tempo cell was empty for a stored 0, so the typed -2 is read. In
    // "shown number cleared" the cell no longer shows "12" and gives 0, while Block in the same
    // row still looks as before and keeps its -3. The origins 7 and -3 lie outside the three
    // steps, so those rows are taken as new and not refused.
    const Case cases[] = {
        {"unchanged", {0, 1, 2}, {0, 1, 2}, -1, ssCode, "", {s0, s1, s2}},
        {"a text changed", {0, 1, 2}, {0, 1, 2}, 0, ssGleis, "4", {s0, s1, s2}},
        {"empty cell typed",
         {0, 1, 2},
         {0, 1, 2},
         0,
         ssTempo,
         "-2",
         {{-1, -7, -2, -32768}, s1, s2}},
        {"shown number cleared", {0, 1, 2}, {0, 1, 2}, 1, ssCode, "", {s0, {0, -3, 0, 0}, s2}},
        {"row inserted", {0, -1, 1, 2}, {0, -1, 1, 2}, -1, ssCode, "", {s0, leer, s1, s2}},
        {"row deleted", {1, 2}, {1, 2}, -1, ssCode, "", {s1, s2}},
        {"rows past the list are new", {0, -1}, {0}, -1, ssCode, "", {s0, leer}},
        {"indexes the run does not have", {-1, -1}, {7, -3}, -1, ssCode, "", {leer, leer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TSchrittZellen> schritte;
        for (int k : c.rows) {
            // A new row is ten empty cells, which are read as zeros.
            schritte.push_back(k >= 0 ? zellen[static_cast<std::size_t>(k)] : TSchrittZellen{});
        }
        if (c.row >= 0) {
            schritte[static_cast<std::size_t>(c.row)][c.col] = c.text;
        }
        const TvarexZNummer z = LaufAusZellen(LaufZellen(alt), schritte, &alt, c.herkunft);
        ASSERT_EQ(z.ZLauf.Length(), static_cast<int>(c.numbers.size()));
        for (int r = 0; r < z.ZLauf.Length(); ++r) {
            const TvarexZLauf& s = z.ZLauf[r];
            EXPECT_EQ((std::array<int, 4>{s.Code, s.Block, s.Tempo, s.Halt}),
                      c.numbers[static_cast<std::size_t>(r)])
                << "step " << r;
        }
        EXPECT_EQ(z.Name.str(), "alt");
    }
}

TEST(ZuglaufPlan, TakeOverRefusesANumberBeyondItsFieldNamingTheCell) {
    struct Case {
        int row; // -1: the run's "Num"
        TSchrittSpalte col;
        const char* text;
        const char* message; // empty: accepted
    };
    // The message counts steps from 1, so row 1 is reported as "Schritt 2", and it quotes the text
    // as typed, including a leading blank. Both limits are themselves accepted. For row -1 the
    // column is a filler that is not used.
    const Case cases[] = {
        {1, ssTempo, "40000",
         "Schritt 2, Spalte \"Tempo\": '40000' liegt außerhalb von -32768 bis 32767. Es wurde "
         "nichts übernommen."},
        {0, ssCode, "-32769",
         "Schritt 1, Spalte \"Code\": '-32769' liegt außerhalb von -32768 bis 32767. Es wurde "
         "nichts übernommen."},
        {0, ssBlock, " 99999999999",
         "Schritt 1, Spalte \"Block\": ' 99999999999' liegt außerhalb von -32768 bis 32767. Es "
         "wurde nichts übernommen."},
        {1, ssHalt, "32768",
         "Schritt 2, Spalte \"Halt\": '32768' liegt außerhalb von -32768 bis 32767. Es wurde "
         "nichts übernommen."},
        {-1, ssTyp, "2147483648",
         "Zuglauf, Spalte \"Num\": '2147483648' liegt außerhalb von -2147483648 bis 2147483647. "
         "Es wurde nichts übernommen."},
        {1, ssTempo, "32767", ""},
        {1, ssCode, "-32768", ""},
        {-1, ssTyp, "-2147483648", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TLaufZellen lauf = {"1", "", "", "", "", ""};
        std::vector<TSchrittZellen> schritte = {kSchritt, kSchritt};
        if (c.row < 0) {
            lauf[lsNum] = c.text;
        } else {
            schritte[static_cast<std::size_t>(c.row)][c.col] = c.text;
        }
        if (*c.message == '\0') {
            EXPECT_NO_THROW(LaufAusZellen(lauf, schritte, nullptr, {}));
            continue;
        }
        // Caught by hand because the wording is compared too. An exception of another type is not
        // caught here and fails the test.
        try {
            LaufAusZellen(lauf, schritte, nullptr, {});
            ADD_FAILURE() << "accepted";
        } catch (const RangeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ZuglaufPlan, FstCodeIsTheIndexOfTheRouteNamed) {
    // FstCode looks the name up in the loaded layout, so the fixture has to be in place first.
    // Once EmptyLayout has run, the same name gives -1.
    test::FixtureLayout(); // routes "10A-10B" (Num 5) and "10B-10C" (Num 1)
    EXPECT_EQ(FstCode("10B-10C"), 1);
    EXPECT_EQ(FstCode("10A-10B"), 5);
    EXPECT_EQ(FstCode("10A-10C"), -1);
    EXPECT_EQ(FstCode(""), -1);
    test::EmptyLayout();
    EXPECT_EQ(FstCode("10B-10C"), -1);
}

TEST(ZuglaufPlan, TimeOffsetOfACopy) {
    struct Case {
        const char* zeit;
        int minuten;
        const char* ergebnis;
    };
    // The sum wraps at midnight: 23:30 plus 45 minutes is 24:15, which becomes 00:15:00. Seconds
    // in the input are kept, missing ones become 00, and a leading blank is accepted.
    const Case cases[] = {
        {"06:40", 90, "08:10:00"},   {"06:40", 0, "06:40:00"},    {"23:30", 45, "00:15:00"},
        {"23:59:30", 1, "00:00:30"}, {"00:00", 1439, "23:59:00"}, {" 7:05", 5, "07:10:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZeitPlusMinuten(c.zeit, c.minuten), c.ergebnis) << c.zeit << " + " << c.minuten;
    }
    try {
        ZeitPlusMinuten("6.40", 10);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'6.40' ist keine gültige Zeit");
    }

    EXPECT_EQ(Zeitversatz("90"), 90);
    EXPECT_EQ(Zeitversatz("0"), 0);
    EXPECT_EQ(Zeitversatz("-5"), -5);
    EXPECT_EQ(Zeitversatz("1439"), 1439);
    try {
        Zeitversatz("abc");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' ist kein gültiger ganzzahliger Wert");
    }
    // 1440 minutes are a full day. The largest offset accepted is one minute less.
    EXPECT_THROW(Zeitversatz("1440"), EConvertError);
}

// Origin, destination and St are left empty in the copy. With St empty, it does not count as a
// timetable run until the mark is set again.
TEST(ZuglaufPlan, CopyTakesNumberCategoryNameAndStepsWithoutCountdowns) {
    TvarexZNummer q = Lauf(4711, "Sprinter", 2);
    q.Kz = "ICE";
    q.Von = "Adorf";
    q.Nach = "Bedorf";
    q.St = "F";
    const TvarexZNummer k = LaufKopie(q);
    EXPECT_EQ(k.Num, 4711);
    EXPECT_EQ(k.Kz.str(), "ICE");
    EXPECT_EQ(k.Name.str(), "Sprinter");
    EXPECT_EQ(k.Von.str(), "");
    EXPECT_EQ(k.Nach.str(), "");
    EXPECT_EQ(k.St.str(), "");
    ASSERT_EQ(k.ZLauf.Length(), 2);
    EXPECT_EQ(k.ZLaufAnzahl, 2);
    EXPECT_EQ(k.ZLauf[1].Code, 2);
    EXPECT_EQ(k.ZLauf[0].HaltRest, 0);
    EXPECT_EQ(k.ZLauf[1].HaltRest, 0);

    // An empty run still has one blank step, and its count says 1 as well.
    const TvarexZNummer leer = LeererLauf();
    EXPECT_EQ(leer.Num, 0);
    EXPECT_EQ(leer.ZLaufAnzahl, 1);
    ASSERT_EQ(leer.ZLauf.Length(), 1);
    EXPECT_EQ(leer.ZLauf[0].Typ.str(), "");
}

TEST(ZuglaufPlan, InsertAndDeletePositions) {
    GrowTable<TvarexZNummer> t;
    for (const char* n : {"a", "b", "c"}) {
        LaufAnhaengen(t, Lauf(1, n, 1));
    }
    LaufEinfuegen(t, 0, Lauf(0, "x", 1));
    EXPECT_EQ(Namen(t), (std::vector<std::string>{"x", "a", "b", "c"}));
    // The new run goes in front of the one at the given index: 3 in x, a, b, c puts "y" before
    // "c".
    LaufEinfuegen(t, 3, Lauf(0, "y", 1));
    EXPECT_EQ(Namen(t), (std::vector<std::string>{"x", "a", "b", "y", "c"}));
    EXPECT_EQ(t[4].ZLauf[0].HaltRest, 100); // moved runs keep their steps
    // The table now holds five runs, 0 to 4. An index equal to the length is refused, so adding at
    // the end is left to LaufAnhaengen.
    EXPECT_THROW(LaufEinfuegen(t, 5, Lauf(0, "z", 1)), RangeError);
    EXPECT_THROW(LaufEinfuegen(t, -1, Lauf(0, "z", 1)), RangeError);

    LaufLoeschen(t, 0);
    // Counted after the first deletion: the table is then a, b, y, c, and index 3 is "c".
    LaufLoeschen(t, 3);
    EXPECT_EQ(Namen(t), (std::vector<std::string>{"a", "b", "y"}));
    EXPECT_EQ(t.Length(), 3);
    EXPECT_THROW(LaufLoeschen(t, 3), RangeError);
    EXPECT_EQ(t.Length(), 3);
}

// Runs of the same number keep their order, and every run is there once.
TEST(ZuglaufPlan, SortByNumberIsStableAndLosesNothing) {
    GrowTable<TvarexZNummer> t;
    const std::pair<int, const char*> runs[] = {{5, "5a"},  {3, "3"},  {5, "5b"},
                                                {-1, "-1"}, {5, "5c"}, {3, "3b"}};
    for (const auto& [num, name] : runs) {
        LaufAnhaengen(t, Lauf(num, name, 2));
    }
    const std::vector<int> ordnung = LaufOrdnung(t);
    // Each entry is the old index of the run that belongs at that place. The -1 was at 3, the two
    // runs numbered 3 at 1 and 5, and the three numbered 5 at 0, 2 and 4.
    EXPECT_EQ(ordnung, (std::vector<int>{3, 1, 5, 0, 2, 4}));
    LaeufeOrdnen(t, ordnung);
    EXPECT_EQ(Namen(t), (std::vector<std::string>{"-1", "3", "3b", "5a", "5b", "5c"}));
    EXPECT_EQ(t[3].ZLauf[1].HaltRest, 101); // whole runs, countdowns included

    // An order that would lose or double a run is refused; the table stays.
    EXPECT_THROW(LaeufeOrdnen(t, {0, 0, 1, 2, 3, 4}), RangeError);
    EXPECT_THROW(LaeufeOrdnen(t, {0, 1, 2}), RangeError);
    // Right length and no index twice, but 6 is past the last of the six runs and run 5 would be
    // lost.
    EXPECT_THROW(LaeufeOrdnen(t, {0, 1, 2, 3, 4, 6}), RangeError);
    EXPECT_EQ(Namen(t), (std::vector<std::string>{"-1", "3", "3b", "5a", "5b", "5c"}));

    GrowTable<TvarexZNummer> leer;
    EXPECT_TRUE(LaufOrdnung(leer).empty());
}
