// The operating-hours list: the time format, the rows, the sort by time and the photo.
#include "panel/betrstd.h"

#include "controls/finalgrid.h"
#include "data/config.h"
#include "data/zug_tab.h"
#include "engine/cab_show.h"
#include "engine/panel_sink.h"
#include "platform/convert.h"
#include "support/recording_sink.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace varex {
namespace {

TEST(OperatingTime, HoursMinutesSecondsAndBack) {
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0:00:00"},
        {59, "0:00:59"},
        {3725, "1:02:05"},
        {32400, "9:00:00"},
        {36000, "10:00:00"},
        {360061, "100:01:01"},
        {-5, "-0:00:05"},
        {INT32_MAX, "596523:14:07"},
        {INT32_MIN, "-596523:14:08"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(HoursMinutesSeconds(seconds), text);
        EXPECT_EQ(BetrStdSekunden(text), seconds) << text;
    }
    for (const char* other : {"", "1:2:3", "1:02", "a:00:00", "1:02:05x", "-", ":00:00"}) {
        EXPECT_FALSE(BetrStdSekunden(other).has_value()) << other;
    }
}

class BetrStd : public ::testing::Test {
protected:
    BetrStd() {
        Train(1, "Alpha", "00001", 3725);
        Train(2, "Beta", "z", 999999);
        Train(5, "Gamma", "", 32400);
        Train(7, "Delta", "7", 36000);
        ZugTab[8].Betr = 5; // no name: no train
    }
    ~BetrStd() override {
        for (int i : {1, 2, 5, 7, 8}) {
            ZugTab[i] = TvarexZug{};
        }
        FotosEin = 0;
    }
    static void Train(int i, const char* name, const char* nr, std::int32_t betr) {
        ZugTab[i].Name = name;
        ZugTab[i].NrFpl = nr;
        ZugTab[i].Betr = betr;
    }
    // The data rows as "Nr.,Name,Zeit", "|" between rows.
    std::string Rows() const {
        std::string s;
        for (int r = 1; r < w.Liste->RowCount(); ++r) {
            s += (r > 1 ? "|" : "") + w.Liste->Cell(0, r) + "," + w.Liste->Cell(1, r) + "," +
                 w.Liste->Cell(2, r);
        }
        return s;
    }
    TfBetrStd w;
};

TEST_F(BetrStd, OpeningListsTheNamedTrainsButZ) {
    w.show();
    EXPECT_EQ(w.Liste->Columns()[0].Title().Caption(), "Nr.");
    EXPECT_EQ(w.Liste->Columns()[1].Title().Caption(), "Name");
    EXPECT_EQ(w.Liste->Columns()[2].Title().Caption(), "Zeit");
    // Four named trains counted; train 2 ("z") leaves its row empty at the end.
    EXPECT_EQ(Rows(), "001,Alpha,1:02:05|005,Gamma,9:00:00|007,Delta,10:00:00|,,");
    // Shown again: filled anew.
    ZugTab[1].Betr = 4000;
    w.FormShow();
    EXPECT_EQ(Rows(), "001,Alpha,1:06:40|005,Gamma,9:00:00|007,Delta,10:00:00|,,");
}

TEST_F(BetrStd, UpSortsByTimeLongestFirst) {
    w.show();
    w.Liste->GotoCell(2, 3);
    QTest::mouseClick(w.btnUp, Qt::LeftButton);
    // By time, not by text ("10:00:00" before "9:00:00"); the empty row last.
    EXPECT_EQ(Rows(), "007,Delta,10:00:00|005,Gamma,9:00:00|001,Alpha,1:02:05|,,");
    EXPECT_EQ(w.Liste->Row(), 1);
    EXPECT_EQ(w.Liste->Col(), 1);
}

TEST_F(BetrStd, AnEmptyListKeepsOneEmptyRow) {
    for (int i : {1, 2, 5, 7}) {
        ZugTab[i] = TvarexZug{};
    }
    w.show();
    EXPECT_EQ(w.Liste->RowCount(), 2);
    EXPECT_EQ(Rows(), ",,");
    w.btnUpClick();
    EXPECT_EQ(Rows(), ",,");
}

TEST_F(BetrStd, ClickShowsThePhotoWithThePhotoOption) {
    test::RecordingSink sink;
    SetPanelSink(&sink);
    w.show();
    w.Liste->GotoCell(1, 2);
    w.ListeClick();
    EXPECT_TRUE(sink.Calls().empty());
    FotosEin = 1;
    w.ListeClick();
    EXPECT_EQ(sink.State("iFoto photo"), TrainPhotoPath(5));
    // The empty row shows nothing.
    sink.Clear();
    w.Liste->GotoCell(1, 4);
    w.ListeClick();
    EXPECT_TRUE(sink.Calls().empty());
    SetPanelSink(nullptr);
}

} // namespace
} // namespace varex
