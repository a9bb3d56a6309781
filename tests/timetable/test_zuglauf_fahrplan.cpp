// The train-run table as a timetable, without a window: the station view's rows, the start
// list, the start over a small layout and the model clock from the first hour.
#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "support/fixture_layout.h"
#include "timetable/zuglauf_fahrplan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varex;

namespace {

TvarexZLauf Step(const char* typ, std::int16_t code, const char* bez, const char* zeit,
                 const char* gleis = "", std::int16_t block = 0) {
    TvarexZLauf s{};
    s.Typ = typ;
    s.Code = code;
    s.Bezeichnung = bez;
    s.Zeit = zeit;
    s.Gleis = gleis;
    s.Block = block;
    return s;
}

TvarexZNummer& Add(GrowTable<TvarexZNummer>& t, std::int32_t num,
                   const std::vector<TvarexZLauf>& steps, const char* st = "") {
    TvarexZNummer& z = t.Append();
    z.Num = num;
    z.Kz = "RB";
    z.Von = "Adorf";
    z.Nach = "Cedorf";
    z.Name = "Heide";
    z.St = st;
    for (const TvarexZLauf& s : steps) {
        z.ZLauf.Append(s);
    }
    z.ZLaufAnzahl = static_cast<std::int16_t>(steps.size());
    return z;
}

} // namespace

TEST(ZuglaufFahrplan, StationRowsOfTheRuns) {
    GrowTable<TvarexZNummer> t;
    // Bhf, Fst, Bhf, End: one departure and one arrival.
    Add(t, 4711,
        {Step("Bhf", 5, "Adorf", "07:35", "1"), Step("Fst", 0, "5-12", "07:40"),
         Step("Bhf", 12, "Bedorf", "08:20", "3"), Step("End", 0, "", "")});
    // Numbers from 90000 are the automatic route table's.
    Add(t, 90000, {Step("Bhf", 5, "Adorf", "09:00"), Step("End", 0, "", "")});
    // A shunting move between the stop and its departure; two stops in a row; "ZN" ends.
    Add(t, 815,
        {Step("Bhf", 7, "Xdorf", "10:00"), Step("Bhf", 8, "Ydorf", "10:05", "2"),
         Step("RfA", 0, "", ""), Step("RfE", 9, "", ""), Step("Fst", 0, "", "10:10"),
         Step("Bhf", 5, "Adorf", "10:30", "2"), Step("ZN", 0, "4712", "")});
    // A run that ends on a stop: its mark does not carry into the next run.
    Add(t, 20, {Step("Bhf", 5, "Adorf", "11:00")});
    Add(t, 21, {Step("Fst", 0, "", "11:05"), Step("End", 0, "", "")});

    const std::vector<TBhfZeile> zeilen = FahrplanZeilen(t, t.Length());
    const std::vector<TBhfZeile> erwartet = {
        {"5", "Adorf", "07:40", "", "Cedorf", "1", "4711", "RB", "Heide"},
        {"12", "Bedorf", "08:20", "A", "Adorf", "3", "4711", "RB", "Heide"},
        {"9", "Ydorf", "10:10", "", "Cedorf", "2", "815", "RB", "Heide"},
        {"5", "Adorf", "10:30", "A", "Adorf", "2", "815", "RB", "Heide"},
    };
    EXPECT_EQ(zeilen, erwartet);
    // Only the counted runs.
    EXPECT_EQ(FahrplanZeilen(t, 1).size(), 2u);
    EXPECT_TRUE(FahrplanZeilen(t, 0).empty());

    const std::vector<TBhfZeile> adorf = BahnhofZeilen(zeilen, "5");
    ASSERT_EQ(adorf.size(), 2u);
    EXPECT_EQ(adorf[0][bsAbfahrt], "07:40");
    EXPECT_EQ(adorf[1][bsAbfahrt], "10:30");
    EXPECT_TRUE(BahnhofZeilen(zeilen, "99").empty());
}

TEST(ZuglaufFahrplan, StartListShowsTheTimetableRuns) {
    GrowTable<TvarexZNummer> t;
    Add(t, 1, {Step("Bhf", 0, "", "", "", 7), Step("Fst", 0, "", "06:02")}, "F");
    Add(t, 2, {Step("Bhf", 0, "", "", "", 3), Step("Fst", 0, "", "06:10")});
    Add(t, 3, {Step("Bhf", 0, "", "", "", 9)}, "F"); // no second step
    Add(t, 4, {}, "F");                              // no steps
    t[0].Kz = "ICE";
    t[0].Name = "M\xFCritz";
    EXPECT_EQ(FplZugZeilen(t, t.Length()),
              (std::vector<TFplZugZeile>{{"7", "ICE", "M\xC3\xBCritz", "06:02"},
                                         {"9", "RB", "Heide", ""},
                                         {"", "RB", "Heide", ""}}));
    EXPECT_EQ(FplZugZeilen(t, 2).size(), 1u);
}

// The fixture: train 5 stands in block 7, train 6 in block 3.
TEST(ZuglaufFahrplan, StartRenumbersTheTrainsInTheFirstBlocks) {
    test::FixtureLayout();
    ZugTab[5].bRoute = 1;
    ZugTab[5].Pos = 4;
    ZugTab[6].NrFpl = "815";
    GrowTable<TvarexZNummer> t;
    Add(t, 123, {Step("Bhf", 0, "", "", "", 7), Step("Fst", 0, "", "06:00")}, "F");
    Add(t, 77, {Step("Bhf", 0, "", "", "", 3)});        // no timetable run
    Add(t, 55, {Step("Bhf", 0, "", "", "", 8)}, "F");   // no train in block 8
    Add(t, 56, {Step("Bhf", 0, "", "", "", 601)}, "F"); // no block 601
    Add(t, 57, {}, "F");                                // no steps
    BlockTab[8].Zug = 401;                              // no such train
    Add(t, 58, {Step("Bhf", 0, "", "", "", 8)}, "F");

    const std::vector<TFplStartZug> gestartet = FahrplanZuegeStarten(t, t.Length());
    EXPECT_EQ(gestartet, (std::vector<TFplStartZug>{{5, 7, "00123"}}));
    EXPECT_EQ(ZugTab[5].NrFpl.str(), "00123");
    EXPECT_EQ(ZugTab[5].bFpl, 1);
    EXPECT_EQ(ZugTab[5].bRoute, 0);
    EXPECT_EQ(ZugTab[5].Pos, 0);
    EXPECT_EQ(BlockTab[7].ZugNr.str(), "00123");
    // The others are left alone.
    EXPECT_EQ(ZugTab[6].NrFpl.str(), "815");
    EXPECT_EQ(ZugTab[6].bFpl, 0);
    EXPECT_EQ(BlockTab[3].ZugNr.str(), "815");

    // Long numbers: unpadded, at most 6 characters stored.
    GrowTable<TvarexZNummer> lang;
    Add(lang, 1234567, {Step("Bhf", 0, "", "", "", 3)}, "F");
    EXPECT_EQ(FahrplanZuegeStarten(lang, 1), (std::vector<TFplStartZug>{{6, 3, "123456"}}));
    EXPECT_EQ(ZugTab[6].NrFpl.str(), "123456");
    EXPECT_EQ(FahrplanNummer(123456), "123456");
    EXPECT_EQ(FahrplanNummer(7), "00007");
    test::EmptyLayout();
}

TEST(ZuglaufFahrplan, StartHourSetsTheModelClock) {
    struct Case {
        const char* code;
        int stunde;
        const char* uhr;
    };
    const Case cases[] = {
        {"7", 7, "06:57:00"},  {"", 6, "05:57:00"},    {"ab", 6, "05:57:00"},
        {" 8", 8, "07:57:00"}, {"1", 1, "00:57:00"},   {"24", 24, "23:57:00"},
        {"0", 0, "06:00:00"},  {"25", 25, "06:00:00"}, {"-3", -3, "06:00:00"},
    };
    for (const Case& c : cases) {
        GrowTable<TvarexBildfplZeile> z;
        z.SetLength(3);
        z[1].Code = c.code;
        int stunde = 0;
        ASSERT_TRUE(FahrplanStartStunde(z, 3, stunde)) << c.code;
        EXPECT_EQ(stunde, c.stunde) << c.code;
        EXPECT_EQ(FormatTimeHMS(FahrplanStartzeit(stunde)), c.uhr) << c.code;
        EXPECT_LT(FahrplanStartzeit(stunde), 1.0); // a time without a date
    }
    GrowTable<TvarexBildfplZeile> z;
    int stunde = 0;
    EXPECT_FALSE(FahrplanStartStunde(z, 0, stunde));
    z.SetLength(1);
    EXPECT_FALSE(FahrplanStartStunde(z, 1, stunde));
    z.SetLength(2);
    EXPECT_FALSE(FahrplanStartStunde(z, 1, stunde));
    EXPECT_TRUE(FahrplanStartStunde(z, 2, stunde));
}
