#include "engine/cab_show.h"

#include "data/block_tab.h"
#include "data/config.h"
#include "data/stellpult.h"
#include "data/zug_tab.h"
#include "engine/route_labels.h"
#include "support/engine_test.h"
#include "support/scoped_env.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace varex {
namespace {

namespace fs = std::filesystem;

// Train 12 (Min 200, Max 1200, Vsoll 700, Vist 450) standing in block 30; the desk's cab LEDs
// at 1 .. 9.
class CabShowTest : public test::EngineTest {
protected:
    CabShowTest() : zug(layout.Train(12)) {
        hard.Led1Anzahl = 100;
        TvarexPult& p = Stellpult;
        p.LRv = 1;
        p.LRr = 2;
        p.LRangier = 3;
        p.LInAct = 4;
        p.LEHalt = 5;
        p.LKU = 6;
        p.LFstH = 7;
        p.lFpl = 8;
        p.lRte = 9;
        layout.Block(30).Zug = 12;
        zug.Ort = 30;
        zug.Vsoll = 700;
        zug.Vist = 450;
        zug.RiSoll = 1;
        zug.HaltV = 17;
        zug.BremsR = -1;
    }
    // A program folder of its own (in a folder "bin", beside the installation's "share"), with
    // or without the photo of train 12, and a user's configuration folder of its own.
    void ProgramFolder(bool withPhoto) {
        temp.emplace("cab");
        folder = temp->Dir();
        fs::create_directories(folder / "bin" / "Fotos");
        if (withPhoto) {
            std::ofstream(folder / "bin" / "Fotos" / "Z12.jpg") << "jpeg";
        }
        ProgrammPfad = (folder / "bin").string() + "/";
        xdg.emplace("XDG_CONFIG_HOME", (folder / "config").c_str());
    }

    TvarexZug& zug;
    test::ScopedValue<std::string> savedPath{ProgrammPfad};
    std::optional<test::TempFolder> temp;
    std::optional<test::ScopedEnv> xdg;
    fs::path folder;
};

TEST_F(CabShowTest, FillsTheCabAndTheDeskLeds) {
    CabTrain = 3; // another train was shown
    SetCabLabel(FstFolgeLabel(4), "77");
    SetCabLabel(PanelControl::ZugF1, "5");
    zug.bKU = 1;
    zug.bFpl = 1;
    ShowTrainInCab(30);
    EXPECT_EQ(CabTrain.load(), 12);
    EXPECT_EQ(sink.Text(PanelControl::ZugNr), "12");
    EXPECT_EQ(sink.Text(PanelControl::ZugName), "Zug 12");
    // only the start block, in red
    EXPECT_EQ(CabLabel(FstFolgeLabel(0)), "30");
    EXPECT_EQ(sink.State("FstFolgeLabels[0] color"), "red");
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(CabLabel(FstFolgeLabel(i)), "");
        EXPECT_EQ(sink.State("FstFolgeLabels[" + std::to_string(i) + "] color"), "white");
    }
    EXPECT_EQ(CabLabel(PanelControl::ZugF1), ""); // the route choice sees the label empty
    EXPECT_EQ(sink.Text(PanelControl::zugHpV), "17");
    EXPECT_EQ(sink.Text(PanelControl::zugBpR), "-1");
    EXPECT_EQ(sink.Text(PanelControl::zugBR), "0");
    EXPECT_EQ(sink.State("ZugTempoSoll position"), "50");
    EXPECT_EQ(sink.State("ZugTempoIst position"), "25");
    EXPECT_EQ(zug.Vsoll, 700);
    EXPECT_EQ(sink.Text(PanelControl::lTempoO), "120");
    EXPECT_EQ(sink.Text(PanelControl::lTempoU), "20");
    EXPECT_EQ(sink.Text(PanelControl::lTempoA), "10");
    EXPECT_EQ(sink.State("btnVw visible"), "1");
    EXPECT_EQ(sink.State("btnRw visible"), "0");
    EXPECT_EQ(sink.State("btnRangier down"), "0");
    EXPECT_EQ(sink.State("ZugNr color"), "white");
    EXPECT_EQ(sink.State("lbKU font"), "teal");
    EXPECT_EQ(sink.State("lbFpl font"), "navy");
    EXPECT_EQ(sink.State("lbRoute font"), "silver");
    EXPECT_EQ(sink.State("lbFst color"), "btnface");
    const int lit[10] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0}; // LEDs 1 .. 9
    for (int led = 1; led <= 9; ++led) {
        EXPECT_EQ(hard.Led1Dat[led], lit[led]) << "LED " << led;
    }
    EXPECT_EQ(TraceText, "Sub - Regler Activ - Ende");
}

TEST_F(CabShowTest, ParkedTrainAndEmptyBlock) {
    BlockTab[30].Zug = 0;
    BlockTab[30].ZugParken = 7;
    layout.Train(7).RiSoll = 2;
    ShowTrainInCab(30);
    EXPECT_EQ(CabTrain.load(), 7);
    EXPECT_EQ(sink.State("ZugNr color"), "red");
    EXPECT_EQ(hard.Led1Dat[4], 1); // LInAct
    EXPECT_EQ(hard.Led1Dat[2], 1); // backward
    EXPECT_EQ(hard.Led1Dat[1], 0);

    sink.Clear();
    ShowTrainInCab(31); // no train, none parked
    EXPECT_EQ(CabTrain.load(), 7);
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_THROW(ShowTrainInCab(601), RangeError);
}

TEST_F(CabShowTest, PhotoOnlyWithTheOption) {
    ProgramFolder(true);
    ShowTrainInCab(30);
    EXPECT_EQ(sink.State("iFoto photo"), ""); // the option is off: the box keeps its picture
    EXPECT_FALSE(sink.Has("iFoto photo="));

    FotosEin = 1;
    ShowTrainInCab(30);
    EXPECT_EQ(sink.State("iFoto photo"), (folder / "bin" / "Fotos" / "Z12.jpg").string());

    fs::remove(folder / "bin" / "Fotos" / "Z12.jpg");
    ShowTrainInCab(30);
    EXPECT_TRUE(sink.Has("iFoto photo=")); // a missing file empties the box
    EXPECT_EQ(sink.State("iFoto photo"), "");
    FotosEin = 0;
}

// An installed program has no photos beside it: they come from the share folder of the
// installation, or from the user's folder, which goes first.
TEST_F(CabShowTest, PhotoOfAnInstalledProgram) {
    ProgramFolder(false);
    FotosEin = 1;
    const fs::path share = folder / "share" / "varex-rudova" / "Fotos";
    const fs::path user = folder / "config" / "Tolvane0" / "Fotos";
    fs::create_directories(share);
    fs::create_directories(user);
    std::ofstream(share / "Z12.jpg") << "jpeg";
    EXPECT_EQ(TrainPhotoPath(12), (share / "Z12.jpg").string());
    ShowTrainInCab(30);
    EXPECT_EQ(sink.State("iFoto photo"), (share / "Z12.jpg").string());
    std::ofstream(user / "Z12.jpg") << "jpeg";
    EXPECT_EQ(TrainPhotoPath(12), (user / "Z12.jpg").string());
    // None anywhere: the program folder's name, which the callers find missing.
    EXPECT_EQ(TrainPhotoPath(13), ProgrammPfad + "Fotos/Z13.jpg");
    FotosEin = 0;
}

} // namespace
} // namespace varex
