// The train storage list: which trains it names, its place on a detail view (view 0: not
// shown, and then left alone by the panel), the panel keeping it up to date, and a click that
// moves a waiting train into block 600 or is refused.
#include "cab_window_test.h"
#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/name_tables.h"
#include "data/zug_tab.h"
#include "data/zugspeicher_pos.h"
#include "gui/view_panel.h"
#include "panel/zug.h"
#include "platform/errors.h"
#include "platform/win1252.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

class StorageList : public test::CabWindowTest {
protected:
    StorageList() {
        saved_ = ZugSpeicherPos;
        ZugSpeicherPos = {2, 30, 40, 300};
    }
    ~StorageList() override { ZugSpeicherPos = saved_; }

    // The names the list shows, in its order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < w->Hspeicher->count(); ++i) {
            names.push_back(w->Hspeicher->item(i)->text().toStdString());
        }
        return names;
    }
    TvarexZug& Named(int z, const std::string& name) {
        TvarexZug& zug = layout.Train(z);
        zug.Name = Utf8ToWin1252(name);
        return zug;
    }
    void Click(const std::string& name) {
        const auto items = w->Hspeicher->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        w->HspeicherOnClick(items.front());
    }

    TvarexZugSpeicher saved_{};
};

TEST_F(StorageList, ListsTheCreatedTrainsOffTheLayoutOrOutOfService) {
    Named(1, "Zebra");
    Named(2, "ab"); // not created
    Named(3, "Adler").Ort = 7;
    TvarexZug& parked = Named(4, "Öltrans");
    parked.Ort = 8;
    parked.InAkt = 1;
    Named(5, "biber");
    EditGeaendert = 1;
    w->CreateTrainStore();
    ASSERT_FALSE(w->Hspeicher.isNull());
    EXPECT_EQ(Names(), (std::vector<std::string>{"biber", "Öltrans", "Zebra"}));
    EXPECT_EQ(w->Hspeicher->parentWidget(), w->LupenFlaechen[2]);
    EXPECT_EQ(w->Hspeicher->geometry(), QRect(30, 40, 120, 300));
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_TRUE(w->ZugSpeicherShown());

    // The panel keeps it: a train out of service joins once, one placed leaves.
    w->ZugSpeicherAdd(3);
    w->ZugSpeicherAdd(3);
    w->ZugSpeicherRemove(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Adler", "biber", "Öltrans"}));

    w->FreeTrainStore();
    EXPECT_TRUE(w->Hspeicher.isNull());
}

TEST_F(StorageList, OnViewZeroItIsNotShownAndLeftAlone) {
    Named(1, "Zebra");
    ZugSpeicherPos.Lupe = 0;
    w->CreateTrainStore();
    EXPECT_EQ(w->Hspeicher->parentWidget(), w->LupenFlaechen[0]);
    EXPECT_FALSE(w->ZugSpeicherShown());
    Named(3, "Adler").Ort = 7;
    w->ZugSpeicherAdd(3);
    w->ZugSpeicherRemove(1);
    EXPECT_EQ(Names(), std::vector<std::string>{"Zebra"});

    // The editor's "Übernehmen" moves it onto view 4: placed and filled anew.
    w->MoveTrainStore(4, 5, 6, 200);
    EXPECT_EQ(ZugSpeicherPos.Lupe, 4);
    EXPECT_EQ(w->Hspeicher->parentWidget(), w->LupenFlaechen[4]);
    EXPECT_EQ(w->Hspeicher->geometry(), QRect(5, 6, 120, 200));
    // From a shown view to another one it only moves.
    w->MoveTrainStore(3, 7, 8, 150);
    EXPECT_EQ(w->Hspeicher->parentWidget(), w->LupenFlaechen[3]);
    EXPECT_EQ(w->Hspeicher->geometry(), QRect(7, 8, 120, 150));
    EXPECT_THROW(w->MoveTrainStore(9, 0, 0, 100), RangeError);
    EXPECT_EQ(ZugSpeicherPos.Lupe, 3);
}

TEST_F(StorageList, AWaitingTrainEntersBlock600) {
    TvarexZug& zug = Named(9, "  Rheingold Ex ");
    zug.Min = 50;
    zug.Max = 250;
    TvarexBlock& b = layout.Block(600);
    b.Stat = 1;
    b.Zug = 0;
    b.HPv = 31;
    b.BPv = 32;
    b.HPr = 33;
    b.BPr = 0;
    b.Invert = 1;
    w->CreateTrainStore();
    Click("  Rheingold Ex ");

    EXPECT_EQ(zug.Ort, 600);
    EXPECT_EQ(zug.Block[1], 600);
    EXPECT_EQ(zug.HaltV, 31);
    EXPECT_EQ(zug.BremsV, 32);
    EXPECT_EQ(zug.HaltBV, 0);
    EXPECT_EQ(zug.HaltR, 33);
    EXPECT_EQ(zug.BremsR, 0);
    EXPECT_EQ(zug.HaltBR, 600);
    EXPECT_EQ(zug.bHalt, 1);
    EXPECT_EQ(zug.InAkt, 1);
    EXPECT_EQ(zug.NrFpl.str(), "Rheing");
    EXPECT_EQ(zug.RiSoll, 2);
    EXPECT_EQ(zug.RiIst, 2);
    EXPECT_EQ(b.Zug, 9);
    EXPECT_EQ(b.ZugVor, 9);
    EXPECT_EQ(b.ZugRi, 2);
    EXPECT_EQ(b.ZugNr.str(), "Rheing");
    EXPECT_EQ(CabTrain.load(), 9);
    EXPECT_EQ(w->ZugNr->text(), "9");
    EXPECT_EQ(w->lbZugNr->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // Listed while out of service; a second click only shows it in the cab.
    EXPECT_EQ(w->Hspeicher->count(), 1);
    CabTrain = 0;
    b.Zug = 0;
    Click("  Rheingold Ex ");
    EXPECT_EQ(CabTrain.load(), 9);
    EXPECT_EQ(b.Zug, 0);
}

TEST_F(StorageList, Refusals) {
    Named(9, "Rheingold");
    Named(10, "Adler");
    w->CreateTrainStore();

    // Block 600 without a symbol.
    Click("Rheingold");
    EXPECT_EQ(w->lbVQ->text(), "Abgewiesen - Block 600 nicht vorhanden");
    EXPECT_EQ(w->lbVQ->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(w->btnQuit->isEnabled());
    EXPECT_EQ(player.played, std::vector<std::string>{"abgw.wav"});
    EXPECT_EQ(ZugTab[9].Ort, 0);

    // Another train in block 600.
    TvarexBlock& b = layout.Block(600);
    b.Stat = 1;
    b.Zug = 10;
    w->btnQuit->setEnabled(false);
    Click("Rheingold");
    EXPECT_EQ(w->lbVQ->text(), "Abgewiesen - Block 600 nicht verfügbar");
    EXPECT_EQ(w->lbInfo->text(), "9 Rheingold ist am Ort = 0");
    EXPECT_EQ(InfoZaehler, 3);
    EXPECT_TRUE(w->btnQuit->isEnabled());
    EXPECT_EQ(w->Hspeicher->selectedItems().size(), 0);
    EXPECT_EQ(ZugTab[9].Ort, 0);
    EXPECT_EQ(b.Zug, 10);
}

TEST_F(StorageList, PlacingAndRemovingKeepTheList) {
    Named(5, "Adler").Min = 50;
    layout.Block(12).Stat = 1;
    w->CreateTrainStore();
    ASSERT_EQ(Names(), std::vector<std::string>{"Adler"});
    TfZug dialog(w.get());
    dialog.Prepare();
    dialog.LokNr->SetText("5");
    dialog.Block->SetText("12");
    dialog.btnSet->click();
    EXPECT_TRUE(Names().empty());

    dialog.Prepare();
    dialog.LokNr->SetText("5");
    dialog.btnDel->click();
    EXPECT_EQ(Names(), std::vector<std::string>{"Adler"});

    // Out of service through the cab, and back.
    BlockTab[12].Stat = 1;
    dialog.Prepare();
    dialog.LokNr->SetText("5");
    dialog.Block->SetText("12");
    dialog.btnSet->click();
    ASSERT_TRUE(Names().empty());
    w->lbZugNrClick();
    EXPECT_EQ(Names(), std::vector<std::string>{"Adler"});
    w->lbZugNrClick();
    EXPECT_TRUE(Names().empty());
}

} // namespace
} // namespace varex
