// What the main window shows, as the flight recorder notes it once a second: the parts' texts
// from the engine's copies of the widgets, the tape's 'F' event byte for byte, and the part a
// difference is named by.
#include "engine/window_view.h"

#include "data/varexallg.h"
#include "engine/drive.h"
#include "engine/engine_state.h"
#include "platform/layout_lock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace varex {
namespace {

class WindowView : public ::testing::Test {
protected:
    void SetUp() override {
        LayoutGuard guard(LayoutLock());
        saved_ = {TrainList,      CabTrain.load(),    ShownCommandLine, ShownReply,
                  ZwStand.load(), GeneralStop.load(), ShownButtons,     TrainMarks};
    }
    void TearDown() override {
        LayoutGuard guard(LayoutLock());
        TrainList = saved_.trains;
        CabTrain = saved_.cab;
        ShownCommandLine = saved_.ein;
        ShownReply = saved_.vq;
        ZwStand = saved_.zw;
        GeneralStop = saved_.stop;
        ShownButtons = saved_.buttons;
        TrainMarks = saved_.marks;
        ZugTab[2].Ort = 0;
    }
    struct Saved {
        std::vector<int> trains;
        int cab = 0;
        std::string ein, vq;
        int zw = 0;
        bool stop = true;
        std::string buttons;
        CheckedArray<char, 1, MaxZuege> marks;
    } saved_;
};

TEST_F(WindowView, ThePartsAsTheEnginesCopiesHaveThem) {
    LayoutGuard guard(LayoutLock());
    TrainList = {2};
    ZugTab[2].Ort = 17;
    TrainMarks[2] = '\0';
    TrainMarks[3] = 'x'; // not listed
    CabTrain = 0;
    ShownCommandLine = "WHU,10W1";
    ShownReply = "";
    ZwStand = 12;
    GeneralStop = false;
    const TViewTexts t = EngineView();
    EXPECT_EQ(t[static_cast<int>(ViewPart::Zugliste)], "002|017|\n") << "no drive mark written";
    EXPECT_EQ(t[static_cast<int>(ViewPart::Fahrpult)], "") << "no train in the cab";
    EXPECT_EQ(t[static_cast<int>(ViewPart::Ein)], "WHU,10W1");
    EXPECT_EQ(t[static_cast<int>(ViewPart::VQ)], "");
    EXPECT_EQ(t[static_cast<int>(ViewPart::ZW)], "0012");
    EXPECT_EQ(t[static_cast<int>(ViewPart::Knoepfe)], "Stop gelöst");
    ShownButtons = "KF1 gesperrt, KF2 frei";
    EXPECT_EQ(EngineView()[static_cast<int>(ViewPart::Knoepfe)],
              "Stop gelöst, KF1 gesperrt, KF2 frei");
    // The drive mark as the stage wrote it in the train's row.
    for (const auto& [mark, row] : {std::pair{'x', "002|017|x\n"}, std::pair{' ', "002|017| \n"}}) {
        TrainMarks[2] = mark;
        EXPECT_EQ(EngineView()[static_cast<int>(ViewPart::Zugliste)], row);
    }
    CabTrain = 2;
    EXPECT_EQ(EngineView()[static_cast<int>(ViewPart::Fahrpult)].rfind("2|", 0), 0u);
}

// The 'F' event: its tag and each part's check value as a variable-length number; read back; a
// difference named by the first part that differs.
TEST_F(WindowView, TheTapesEventByteForByteAndThePartThatDiffers) {
    const TViewChecks checks{1, 2, 3, 4, 5, 0x80};
    EXPECT_EQ(ViewEvent(checks), std::string("F\x01\x02\x03\x04\x05\x80\x01", 8));
    TViewChecks read{};
    ASSERT_TRUE(ReadViewEvent(ViewEvent(checks), read));
    EXPECT_EQ(read, checks);
    EXPECT_FALSE(ReadViewEvent("Z\x01", read));
    EXPECT_FALSE(ReadViewEvent("F\x01", read)) << "cut off";
    const std::pair<int, const char*> parts[] = {{0, "Zugliste"}, {1, "Fahrpult"}, {2, "EIN"},
                                                 {3, "VQ"},       {4, "ZW"},       {5, "Knöpfe"}};
    for (const auto& [part, name] : parts) {
        TViewTexts texts{};
        const TViewChecks before = ViewChecks(texts);
        texts[static_cast<std::size_t>(part)] = "x";
        EXPECT_EQ(FirstViewDifference(before, ViewChecks(texts)), part);
        EXPECT_STREQ(ViewPartName(part), name);
    }
    EXPECT_EQ(FirstViewDifference(checks, checks), -1);
}

} // namespace
} // namespace varex
