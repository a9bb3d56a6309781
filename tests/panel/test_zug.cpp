// The train-placing dialog "Zug einsetzten" through its widgets: the check texts of a train and
// of a block, placing a train (train list, cab, records, number text) and removing it, and the
// blocks outside the block table that can take no train.
#include "cab_window_test.h"
#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/zug_tab.h"
#include "panel/zug.h"
#include "platform/win1252.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

class PlacingDialog : public test::CabWindowTest {
protected:
    PlacingDialog() {
        dialog = std::make_unique<TfZug>(w.get());
        dialog->Prepare();
    }
    ~PlacingDialog() override { dialog.reset(); }

    // Train z, created (a name of more than 2 characters) and on no block.
    TvarexZug& Waiting(int z) {
        TvarexZug& zug = layout.Train(z);
        zug.Min = 50;
        zug.Max = 250;
        zug.Vsoll = zug.Vist = 80;
        zug.InAkt = 1;
        return zug;
    }
    void Type(TNumEdit* field, const std::string& text) { field->SetText(text); }
    std::string CheckText() const { return dialog->Check->text().toStdString(); }

    std::unique_ptr<TfZug> dialog;
};

TEST_F(PlacingDialog, TrainChecks) {
    layout.Train(4).Name = "AB"; // two characters: not created
    Type(dialog->LokNr, "4");
    EXPECT_EQ(CheckText(), "Zug ist nicht angelegt");
    EXPECT_FALSE(dialog->btnSet->isEnabled());
    EXPECT_FALSE(dialog->btnDel->isEnabled());
    EXPECT_FALSE(dialog->Block->isEnabled());

    TvarexZug& waiting = Waiting(5);
    waiting.NrFpl = "8";
    Type(dialog->LokNr, "5");
    EXPECT_EQ(CheckText(), "Zug ok");
    EXPECT_EQ(dialog->LokName->text(), "Zug 5");
    EXPECT_EQ(dialog->ZugNr->text(), ""); // one character is no number text
    EXPECT_TRUE(dialog->Block->isEnabled());
    EXPECT_EQ(dialog->Block->Text(), "0");
    EXPECT_FALSE(dialog->btnSet->isEnabled());
    EXPECT_FALSE(dialog->btnDel->isEnabled());

    TvarexZug& placed = Placed(6, 12);
    placed.NrFpl = "4711";
    placed.Vist = 90; // moving, its block occupied: cannot be removed
    Type(dialog->LokNr, "6");
    EXPECT_EQ(CheckText(), "Zug hat Block");
    EXPECT_EQ(dialog->ZugNr->text(), "4711");
    EXPECT_EQ(dialog->Block->Text(), "12");
    EXPECT_FALSE(dialog->Block->isEnabled());
    EXPECT_FALSE(dialog->btnSet->isEnabled());
    EXPECT_FALSE(dialog->btnDel->isEnabled());
    placed.Vist = placed.Min;
    Type(dialog->LokNr, "0");
    Type(dialog->LokNr, "6");
    EXPECT_TRUE(dialog->btnDel->isEnabled());

    // Other input changes nothing.
    Type(dialog->LokNr, "401");
    EXPECT_EQ(CheckText(), "Zug hat Block");
}

TEST_F(PlacingDialog, BlockChecksByStatAndZug) {
    Waiting(5);
    Type(dialog->LokNr, "5");
    struct Case {
        int block, stat, zug;
        const char* check;
        bool placeable;
    };
    const std::vector<Case> cases = {
        {12, 1, 0, "Block verfügbar", true},        {12, 0, 0, "Block ist frei", false},
        {12, 3, 0, "Block nicht verfügbar", false}, {12, 1, 9, "Block besetzt", false},
        {455, 1, 0, "Block verfügbar", true},       {456, 0, 0, "Paternostergleis ok", true},
        {470, 0, 9, "Block besetzt", false},        {600, 0, 0, "Zugspeicher E/A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        BlockTab[c.block].Stat = static_cast<std::int16_t>(c.stat);
        BlockTab[c.block].Zug = static_cast<std::int16_t>(c.zug);
        Type(dialog->Block, "0");
        Type(dialog->Block, std::to_string(c.block));
        EXPECT_EQ(CheckText(), c.check);
        EXPECT_EQ(dialog->btnSet->isEnabled(), c.placeable);
    }

    // Outside the block table no train can be placed, whatever was offered before.
    Type(dialog->Block, "600");
    ASSERT_TRUE(dialog->btnSet->isEnabled());
    Type(dialog->Block, "601");
    EXPECT_FALSE(dialog->btnSet->isEnabled());
    Type(dialog->Block, "600");
    // Switching to another train resets its block to 0: nothing to place.
    Waiting(8);
    Type(dialog->LokNr, "8");
    EXPECT_EQ(dialog->Block->Text(), "0");
    EXPECT_FALSE(dialog->btnSet->isEnabled());
}

TEST_F(PlacingDialog, PlacingIntoTheEmptyList) {
    TvarexZug& zug = Waiting(5);
    zug.HaltBV = zug.HaltBR = 99;
    zug.BremsR = 98;
    TvarexBlock& b = layout.Block(12);
    b.Stat = 1;
    b.HPv = 0;
    b.HPr = 21;
    b.BPr = 22;
    b.Gleis = "G12";
    Type(dialog->LokNr, "5");
    dialog->ZugNr->setText("ICE 1234");
    Type(dialog->Block, "12");
    ASSERT_TRUE(dialog->btnSet->isEnabled());
    dialog->btnSet->click();

    EXPECT_EQ(w->grdZug->rowCount(), 2);
    EXPECT_EQ(Rows(), "005,012");
    EXPECT_EQ(TrainList, std::vector<int>{5});
    EXPECT_EQ(zug.Ort, 12);
    EXPECT_EQ(zug.Num, 5);
    EXPECT_EQ(zug.Block[1], 12);
    EXPECT_EQ(zug.Vsoll, 50);
    EXPECT_EQ(zug.Vist, 50);
    EXPECT_EQ(zug.RiSoll, 1);
    EXPECT_EQ(zug.RiIst, 1);
    EXPECT_EQ(zug.InAkt, 0);
    // Forward: no stop-point detector, the block is the stop block.
    EXPECT_EQ(zug.HaltV, 0);
    EXPECT_EQ(zug.HaltBV, 12);
    // Backward: stop and brake point from the block.
    EXPECT_EQ(zug.HaltR, 21);
    EXPECT_EQ(zug.BremsR, 22);
    EXPECT_EQ(zug.HaltBR, 99);
    EXPECT_EQ(zug.NrFpl.str(), "ICE 12");
    EXPECT_EQ(b.ZugNr.str(), "ICE 12");
    EXPECT_EQ(b.Stat, 1);
    EXPECT_EQ(b.Zug, 5);
    EXPECT_EQ(b.ZugVor, 5);
    EXPECT_EQ(b.ZugRi, 1);
    EXPECT_EQ(CabTrain.load(), 5);
    EXPECT_EQ(w->ZugNr->text(), "005");
    EXPECT_EQ(w->FstFolgeLabels[0]->text(), "12");
    EXPECT_EQ(w->zugHpR->text(), "21");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // A short number text: none, the block shows its track.
    TvarexZug& second = Waiting(3);
    TvarexBlock& b2 = layout.Block(13);
    b2.Stat = 1;
    b2.Gleis = "G13";
    dialog->Prepare();
    Type(dialog->LokNr, "3");
    dialog->ZugNr->setText("12");
    Type(dialog->Block, "13");
    dialog->btnSet->click();
    EXPECT_EQ(second.NrFpl.str(), "");
    EXPECT_EQ(b2.ZugNr.str(), "G13");
    EXPECT_EQ(Rows(), "003,013|005,012");
    EXPECT_EQ(w->grdZug->currentRow(), 1);
}

TEST_F(PlacingDialog, RemovingTheLastTrainLeavesOneEmptyRow) {
    TvarexZug& zug = Placed(6, 12);
    BlockTab[12].Gleis = "G12";
    zug.Str[1] = 3;
    zug.Block[2] = 13;
    Type(dialog->LokNr, "6");
    ASSERT_TRUE(dialog->btnDel->isEnabled());
    dialog->btnDel->click();
    EXPECT_EQ(w->grdZug->rowCount(), 2);
    EXPECT_EQ(Rows(), ",");
    EXPECT_EQ(zug.Ort, 0);
    EXPECT_EQ(zug.InAkt, 1);
    EXPECT_EQ(zug.bHalt, 1);
    EXPECT_EQ(zug.Str[1], -1);
    EXPECT_EQ(zug.Block[1], 0);
    EXPECT_EQ(zug.Block[2], 0);
    const TvarexBlock& b = BlockTab[12];
    EXPECT_EQ(b.Stat, 0);
    EXPECT_EQ(b.Zug, 0);
    EXPECT_EQ(b.ZugNr.str(), "G12");
}

TEST_F(PlacingDialog, RefusalsOfUnreadableFieldsAndMovingTrains) {
    TvarexZug& zug = Placed(6, 12);
    zug.Vist = 90;
    // Placing with a block outside the block table changes nothing.
    Waiting(5);
    Type(dialog->LokNr, "5");
    Type(dialog->Block, "601");
    dialog->btnSetClick();
    EXPECT_EQ(dialog->ErrMes->text(), "Lok oder Block nicht vorhanden!");
    EXPECT_EQ(ZugTab[5].Ort, 0);
    EXPECT_EQ(Rows(), "006,012");

    // Removing a moving train: refused, the dialog closes.
    Type(dialog->LokNr, "6");
    dialog->btnDelClick();
    EXPECT_EQ(prompter.messages.back(), "Zug fährt und kann nicht entfernt werden");
    EXPECT_EQ(zug.Ort, 12);
    EXPECT_EQ(Rows(), "006,012");

    Type(dialog->LokNr, "x");
    dialog->btnDelClick();
    EXPECT_EQ(prompter.messages.back(), "Lok oder Block nicht vorhanden!");
}

TEST_F(PlacingDialog, TheCabsButtonPreparesTheDialog) {
    Waiting(5);
    Type(dialog->LokNr, "5");
    Type(dialog->Block, "600");
    dialog->ZugNr->setText("abc");
    dialog->Prepare();
    EXPECT_EQ(dialog->LokNr->Text(), "0");
    EXPECT_EQ(dialog->Block->Text(), "0");
    EXPECT_FALSE(dialog->Block->isEnabled());
    EXPECT_EQ(dialog->ZugNr->text(), "");
    EXPECT_FALSE(dialog->btnSet->isEnabled());
    EXPECT_FALSE(dialog->btnDel->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), "Zug einsetzten");
}

} // namespace
} // namespace varex
