// The main window's train list and cab through their widgets: a row click fills the cab, the
// slider shows the engine's value without its change handler and writes the target speed when
// the operator moves it, the mouse wheel, direction and shunting buttons, the list's rows when
// a train leaves service and comes back, the desk keys' handlers run from the control thread,
// the popup menu and the menu items.
#include "cab_window_test.h"
#include "controls/slider.h"
#include "data/zug_tab.h"
#include "engine/cab_switches.h"
#include "engine/drive.h"
#include "engine/panel_sink.h"
#include "engine/vaction.h"
#include "engine/window_view.h"
#include "panel/panel_sink_qt.h"
#include "panel/panelstate.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <thread>

namespace varex {
namespace {

using Cab = test::CabWindowTest;

QColor FontOf(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}

void ClickRow(QTableWidget* grid, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

TEST_F(Cab, EmptyListClickChangesNothing) {
    w->grdZugClick();
    EXPECT_EQ(CabTrain.load(), 0);
    EXPECT_EQ(w->ZugNr->text(), "");
    EXPECT_EQ(w->grdZug->rowCount(), 2);
}

TEST_F(Cab, RowClickFillsTheCab) {
    Placed(3, 4);
    TvarexZug& zug = Placed(12, 5);
    zug.Name = Utf8ToWin1252("Güterzug");
    zug.NrFpl = "4711";
    zug.Block[2] = -1;
    zug.Str[1] = 0;
    zug.Str[2] = 6;
    zug.HaltV = 0;
    zug.HaltR = 31;
    zug.Vsoll = 150;
    zug.Vist = 90;
    zug.bKU = 1;
    zug.A = 4;
    ASSERT_EQ(Rows(), "003,004|012,005");

    ClickRow(w->grdZug, 2);
    EXPECT_EQ(CabTrain.load(), 12);
    EXPECT_EQ(w->ZugNr->text(), "012");
    EXPECT_EQ(w->ZugName->text(), "Güterzug");
    EXPECT_EQ(w->ZugFpl->text(), "4711");
    EXPECT_EQ(w->FstFolgeLabels[0]->text(), "5");
    EXPECT_EQ(w->FstFolgeLabels[1]->text(), "X");
    EXPECT_EQ(w->FstFolgeLabels[2]->text(), "");
    EXPECT_EQ(w->ZugF1->text(), "0");
    EXPECT_EQ(w->ZugF2->text(), "6");
    EXPECT_EQ(w->zugHpV->text(), "0");
    EXPECT_EQ(w->zugHpR->text(), "31");
    EXPECT_EQ(w->ZugTempoSoll->Value(), 50);
    EXPECT_EQ(w->ZugTempoIst->value(), 20);
    EXPECT_EQ(FontOf(w->lbKU), QColor(0, 128, 128));
    EXPECT_EQ(FontOf(w->lbZugNr), QColor(0, 0, 255));
    EXPECT_EQ(w->lTempoA->text(), "4");
    EXPECT_EQ(w->lTempoO->text(), "25");
    EXPECT_FALSE(w->btnVw->isHidden());
    EXPECT_TRUE(w->btnRw->isHidden());
    EXPECT_TRUE(Lit(11));
    EXPECT_TRUE(Lit(16));

    // The header row is no train.
    ClickRow(w->grdZug, 0);
    EXPECT_EQ(CabTrain.load(), 12);
    EXPECT_EQ(w->grdZug->currentRow(), 2);
}

TEST_F(Cab, SliderShowsTheEnginesValueAndTakesTheOperatorsMove) {
    TvarexZug& zug = Placed(7, 5);
    zug.Vsoll = 153;
    w->grdZugClick();
    EXPECT_EQ(w->ZugTempoSoll->Value(), 51);
    EXPECT_EQ(zug.Vsoll, 152); // the change handler put it on the grid

    // What the engine shows runs no change handler.
    zug.Vsoll = 99;
    w->Sink().SetPosition(PanelControl::ZugTempoSoll, 40);
    EXPECT_EQ(w->ZugTempoSoll->Value(), 40);
    EXPECT_EQ(zug.Vsoll, 99);

    // The operator's move does.
    w->ZugTempoSoll->SetValue(70);
    EXPECT_EQ(zug.Vsoll, 50 + 200 * 70 / 100);
    EXPECT_EQ(CabSliderValue.load(), 70);

    // The wheel over the list: down 2, up 2.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->grdZug->viewport(), &down);
    EXPECT_TRUE(down.isAccepted());
    EXPECT_EQ(w->ZugTempoSoll->Value(), 68);
    EXPECT_EQ(zug.Vsoll, 50 + 200 * 68 / 100);
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.get(), &up);
    EXPECT_EQ(w->ZugTempoSoll->Value(), 70);

    // An inactive train keeps its target.
    zug.InAkt = 1;
    w->ZugTempoSoll->SetValue(10);
    EXPECT_EQ(zug.Vsoll, 50 + 200 * 70 / 100);
}

TEST_F(Cab, ATrainWithoutRangeShowsZero) {
    TvarexZug& zug = Placed(7, 5);
    zug.Max = zug.Min = 50;
    zug.Vist = 80;
    w->ZugTempoSoll->SetValue(30);
    w->grdZugClick();
    EXPECT_EQ(w->ZugTempoSoll->Value(), 0);
    EXPECT_EQ(w->ZugTempoIst->value(), 0);
}

TEST_F(Cab, DirectionAndShuntingButtons) {
    TvarexZug& zug = Placed(7, 5);
    w->btnRangier->click(); // no train in the cab: stays up
    EXPECT_FALSE(w->btnRangier->isChecked());
    w->grdZugClick();

    w->btnVw->click();
    EXPECT_EQ(zug.RiSoll, 2);
    EXPECT_EQ(zug.RiIst, 2);
    EXPECT_TRUE(w->btnVw->isHidden());
    EXPECT_FALSE(w->btnRw->isHidden());
    w->btnRw->click();
    EXPECT_EQ(zug.RiSoll, 1);
    EXPECT_FALSE(w->btnVw->isHidden());

    zug.Vist = 120;
    w->btnRangier->click();
    EXPECT_EQ(zug.bRng, 1);
    EXPECT_TRUE(w->btnRangier->isChecked());
    EXPECT_EQ(zug.Vsoll, 50 + 200 * 35 / 100); // the present speed, on the slider's grid
    w->btnRangier->click();
    EXPECT_EQ(zug.bRng, 0);
    EXPECT_FALSE(w->btnRangier->isChecked());
}

TEST_F(Cab, RowsWhenATrainLeavesServiceAndComesBack) {
    Placed(7, 5);
    w->grdZugClick();
    w->lbZugNrClick();
    EXPECT_EQ(ZugTab[7].InAkt, 1);
    EXPECT_EQ(w->grdZug->rowCount(), 2);
    EXPECT_EQ(Rows(), ",");
    EXPECT_TRUE(TrainList.empty());
    EXPECT_EQ(FontOf(w->lbZugNr), QColor(255, 0, 0));

    w->lbZugNrClick();
    EXPECT_EQ(ZugTab[7].InAkt, 0);
    EXPECT_EQ(w->grdZug->rowCount(), 2);
    EXPECT_EQ(Rows(), "007,005");
    EXPECT_EQ(TrainList, std::vector<int>{7});

    // With two trains, the one leaving goes and comes back in number order.
    Placed(3, 4);
    ASSERT_EQ(Rows(), "003,004|007,005");
    w->lbZugNrClick();
    EXPECT_EQ(w->grdZug->rowCount(), 2);
    EXPECT_EQ(Rows(), "003,004");
    w->lbZugNrClick();
    EXPECT_EQ(w->grdZug->rowCount(), 3);
    EXPECT_EQ(Rows(), "003,004|007,005");
    EXPECT_EQ(w->grdZug->currentRow(), 2);
    EXPECT_EQ(w->ZugNr->text(), "007");
}

// The drive marks (column 2) as the drive stage writes them and the list's rows carry them: the
// engine's copy (what the flight recorder notes and a replay shows) agrees with the rows after a
// stage, after a train is put in before another (the rows sorted, each keeping its mark), and
// after a train leaves service and comes back (its new row empty until the stage writes it).
TEST_F(Cab, TheDriveMarksOfTheEnginesCopyAreThoseOfTheRows) {
    hard.BlockAnzahl = 20;
    trdAction thread(hard);
    DriveStart(thread);
    TrainMarks[3] = TrainMarks[7] = '\0';
    TvarexZug& seven = Placed(7, 5);
    seven.Vsoll = seven.Vist = 150;
    auto list = [this] {
        std::string text;
        for (int r = 1; r < w->grdZug->rowCount(); ++r) {
            auto cell = [&](int c) {
                const QTableWidgetItem* item = w->grdZug->item(r, c);
                return item != nullptr ? item->text().toStdString() : std::string();
            };
            if (!cell(0).empty()) {
                AddTrainRow(text, cell(0), cell(1), cell(2));
            }
        }
        return text;
    };
    auto engine = [] {
        LayoutGuard guard(LayoutLock());
        return EngineView()[static_cast<int>(ViewPart::Zugliste)];
    };
    auto stage = [&thread] {
        LayoutGuard guard(LayoutLock());
        DriveStage(thread, 20);
    };
    stage();
    EXPECT_EQ(list(), "007|005|x\n");
    EXPECT_EQ(engine(), list());
    Placed(3, 4);
    EXPECT_EQ(list(), "003|004|\n007|005|x\n") << "the mark kept with its row";
    EXPECT_EQ(engine(), list());
    stage();
    EXPECT_EQ(engine(), list());
    ASSERT_EQ(w->TrainListRow(7), 2);
    seven.Vsoll = seven.Vist = 50; // stopped at once: the row keeps its mark
    w->SelectTrainRow(7);
    w->grdZugClick();
    w->lbZugNrClick(); // out of service
    EXPECT_EQ(ZugTab[7].InAkt, 1);
    EXPECT_EQ(list(), "003|004|\n");
    EXPECT_EQ(engine(), list());
    w->lbZugNrClick(); // back
    EXPECT_EQ(list(), "003|004|\n007|005|\n");
    EXPECT_EQ(engine(), list());
    seven.Vsoll = seven.Vist = 150;
    stage();
    EXPECT_EQ(list(), "003|004|\n007|005|x\n");
    EXPECT_EQ(engine(), list());
}

TEST_F(Cab, DeskKeysRunTheEnginesPartOnTheControlThread) {
    TvarexZug& zug = Placed(7, 5);
    w->grdZugClick();
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        GetPanelSink().RunHandler(PanelHandler::btnVwClickBackward);
        GetPanelSink().RunHandler(PanelHandler::lbZugNrClick);
    });
    control.join();
    // The tables changed on the control thread; the window follows on the GUI thread.
    EXPECT_EQ(zug.RiSoll, 2);
    EXPECT_EQ(zug.InAkt, 1);
    EXPECT_EQ(Rows(), "007,005");
    EXPECT_FALSE(w->btnVw->isHidden());
    QCoreApplication::processEvents();
    EXPECT_EQ(Rows(), ",");
    EXPECT_TRUE(w->btnVw->isHidden());
    EXPECT_FALSE(w->btnRw->isHidden());
    EXPECT_EQ(FontOf(w->lbZugNr), QColor(255, 0, 0));
}

TEST_F(Cab, PopupAndMenuItems) {
    TvarexZug& zug = Placed(7, 5);
    w->grdZugClick();
    w->PMenuZugPopup();
    EXPECT_EQ(w->pmTitel->text(), "Zug-Nr. 007");
    w->pmFstDelClick(); // no route
    EXPECT_EQ(player.played, std::vector<std::string>{"abgw.wav"});
    EXPECT_EQ(w->lbVQ->text(), "abgewiesen ...");

    w->SetSaveCommandsEnabled(true);
    zug.Str[1] = 3;
    w->NoteSaved();
    w->mnuZugReset->trigger();
    EXPECT_TRUE(w->DatenGeaendert()) << "the train's routes are saved";
    EXPECT_EQ(zug.Str[1], -1);
    EXPECT_EQ(zug.bNoth, 1);
    EXPECT_EQ(FontOf(w->lbNotH), QColor(255, 0, 0));

    const bool shown = !w->pRegler->isHidden();
    w->mnuRegler->trigger();
    EXPECT_EQ(w->pRegler->isHidden(), shown);
    w->mnuRegler->trigger();
    EXPECT_EQ(w->pRegler->isHidden(), !shown);

    w->CabLeeren();
    EXPECT_EQ(CabTrain.load(), 0);
    EXPECT_EQ(w->ZugNr->text(), "");
    EXPECT_EQ(w->ZugName->text(), "Bezeichnung");
    EXPECT_EQ(w->ZugFpl->text(), "Fahrpl.");
    EXPECT_EQ(w->zugHpR->text(), "HR");
    EXPECT_EQ(w->lTempoA->text(), "000");
    EXPECT_EQ(w->ZugTempoSoll->Value(), 0);
    EXPECT_EQ(FontOf(w->lbNotH), QColor(128, 128, 128));
}

TEST_F(Cab, ParkingRefusalGoesToTheInfoLine) {
    Placed(7, 5);
    w->grdZugClick();
    w->ZugNrClick();
    EXPECT_EQ(w->lbInfo->text(), "Block ist nicht für Parken eingerichtet!");
    EXPECT_EQ(player.played, std::vector<std::string>{"err2.wav"});
    EXPECT_EQ(InfoZaehler, 3);
}

} // namespace
} // namespace varex
