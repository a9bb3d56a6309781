// The replay window ("Tolvane0 --wiedergabe FILE") on a short recording of the sample, made with
// a command line typed and carried out: cycle by cycle with the recorded time and cycle shown,
// the operator's command line appearing on the main window's command line as he typed it, and
// played as fast as it goes to the recording's end, where it says the replay was equal. Where
// the window compares what it shows with the recording's view checks (a planted difference of
// each part is named); the replay takes no port and its journal window names the layout. Where
// VAREX_PICTURES_DIR is set on a desktop (scripts/window_pictures.sh), a picture of the window
// in front of the main window.
#include "app/program_windows.h"
#include "commands/flight_link.h"
#include "data/config.h"
#include "data/zug_tab.h"
#include "engine/engine_state.h"
#include "gui/in_front.h"
#include "panel/tolvane.h"
#include "panel/wiedergabe.h"
#include "platform/convert.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/portio.h"
#include "support/app/sample_program.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace varex {
namespace {

class Wiedergabe : public ::testing::Test {
protected:
    void SetUp() override {
        program_.recording = true;
        program_.Start();
        program_.LoadAll();
        ASSERT_TRUE(program_.OperationOnAndRunning());
        ASSERT_TRUE(program_.Pass(300));
        TfTolvane& main = program_.Main();
        // Typed key by key, with time between the keys.
        for (const char key : std::string("WHU,10W1")) {
            QTest::keyClicks(&main, QString(QChar(key)));
            ASSERT_TRUE(program_.Pass(60));
        }
        main.btnVerarb->click();
        ASSERT_TRUE(program_.Pass(600));
        reply_ = main.lbVQ->text().toStdString();
        file_ = (program_.Folder() / "kurz.vaz").string();
        SaveAndReplay(file_);
    }
    // "Aufzeichnung sichern ..." into file, operation off, and the file replayed in a program
    // started afresh, its window placed as the program places it.
    void SaveAndReplay(const std::string& file) {
        TfTolvane& main = program_.Main();
        program_.prompter.files.push_back(file);
        main.mnuAufzeichnung->trigger();
        main.btnHardwareOff->click();
        ASSERT_TRUE(program_.PumpUntil([&main] { return !main.BetriebAktiv(); }));
        program_.Stop();
        program_.recording = false;
        program_.Start();
        player_ = std::make_unique<TfWiedergabe>(
            program_.Main(), std::make_unique<TFlightReplay>(ReadWholeFile(file)));
        program_.Windows().KeepClearOfMain(*player_);
    }
    // The train numbers the main window's list shows, in its order.
    std::vector<std::string> ListedTrains() const {
        std::vector<std::string> trains;
        const QTableWidget* list = program_.Main().grdZug;
        for (int r = 1; r < list->rowCount() && list->item(r, 0) != nullptr &&
                        !list->item(r, 0)->text().isEmpty();
             ++r) {
            trains.push_back(list->item(r, 0)->text().toStdString());
        }
        return trains;
    }
    void TearDown() override {
        player_.reset();
        program_.Stop();
    }

    std::string Time() const { return player_->lbTime->text().toStdString(); }

    test::SampleProgram program_{"wiedergabe"};
    std::string file_, reply_;
    std::unique_ptr<TfWiedergabe> player_;
};

TEST_F(Wiedergabe, CycleByCycleWithTheTimeAndTheOperatorsCommandLine) {
    TfTolvane& main = program_.Main();
    EXPECT_EQ(Time().rfind("Zeit 10:00:00", 0), 0u) << Time();
    EXPECT_NE(Time().find("Zyklus 0"), std::string::npos) << Time();
    QTest::mouseClick(player_->btnStep, Qt::LeftButton);
    EXPECT_EQ(player_->Replay().Cycles(), 1u);
    EXPECT_NE(Time().find("Zyklus 1"), std::string::npos) << Time();

    // Step by step until the typed line stands on the command line, as it stood while typed.
    std::vector<std::string> lines;
    while (player_->Replay().Running() && main.lbVQ->text().toStdString() != reply_) {
        player_->StepCycle();
        const std::string line = main.lbEin->text().toStdString();
        if (lines.empty() || lines.back() != line) {
            lines.push_back(line);
        }
    }
    ASSERT_TRUE(player_->Replay().Running()) << player_->lbState->text().toStdString();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WHU,10W1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WHU,1"), lines.end()) << "typed key by key";
    EXPECT_FALSE(reply_.empty());
    EXPECT_EQ(main.lbVQ->text().toStdString(), reply_);
    EXPECT_FALSE(main.btnHardwareOn->isEnabled()) << "the operator's own operation stays locked";
}

TEST_F(Wiedergabe, PlayedAsFastAsItGoesToTheEndEqual) {
    // The view checks are met (once a second of the recorded time) and the window shows what
    // the operator saw at each.
    int views = 0;
    auto compare = player_->Replay().OnView;
    player_->Replay().OnView = [&](const TViewChecks& recorded) {
        ++views;
        compare(recorded);
    };
    const std::uint64_t before = player_->Replay().Cycles();
    player_->cbSpeed->setCurrentIndex(player_->cbSpeed->count() - 1);
    EXPECT_EQ(player_->cbSpeed->currentText().toStdString(), "so schnell wie möglich");
    QTest::mouseClick(player_->btnPlay, Qt::LeftButton);
    EXPECT_EQ(player_->btnPlay->text().toStdString(), "Anhalten");
    QElapsedTimer limit;
    limit.start();
    while (player_->Replay().Running() && limit.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_GT(player_->Replay().Cycles(), before);
    EXPECT_NE(player_->lbState->text().toStdString().find("Ende der Aufzeichnung: gleich"),
              std::string::npos)
        << player_->lbState->text().toStdString();
    EXPECT_FALSE(player_->btnPlay->isEnabled());
    EXPECT_FALSE(player_->btnStep->isEnabled());
    EXPECT_NE(Time().find("Zyklus " + std::to_string(player_->Replay().Cycles())),
              std::string::npos)
        << Time();
    EXPECT_GE(views, 2);
    // What the operator saw last: the line carried out and its reply.
    EXPECT_EQ(program_.Main().lbVQ->text().toStdString(), reply_);
    // The headless check of the same file: equal, view checks included.
    std::ostringstream out, err;
    EXPECT_EQ(ReplayHeadless(file_, out, err), 0) << out.str() << err.str();
}

// What the replay window shows differs from what the operator saw (each row plants one such
// difference on the main window before the first view check): the replay stops there and names
// the part.
TEST_F(Wiedergabe, AWindowThatShowsOtherThanTheOperatorSawIsNamedByItsPart) {
    struct Case {
        const char* part;
        std::function<void(TfTolvane&)> plant;
    };
    const Case cases[] = {
        {"Zugliste",
         [](TfTolvane& m) {
             // A listed train's row missing.
             for (int r = 1; r < m.grdZug->rowCount(); ++r) {
                 if (m.grdZug->item(r, 0) != nullptr && !m.grdZug->item(r, 0)->text().isEmpty()) {
                     m.grdZug->removeRow(r);
                     return;
                 }
             }
             m.grdZug->setItem(1, 0, new QTableWidgetItem("002"));
         }},
        {"Zugliste",
         [](TfTolvane& m) {
             // The listed trains' drive marks other than the operator saw them.
             for (int r = 1; r < m.grdZug->rowCount(); ++r) {
                 m.grdZug->setItem(r, 2, new QTableWidgetItem("?"));
             }
         }},
        {"Fahrpult",
         [](TfTolvane& m) { m.ZugNr->setText(m.ZugNr->text().isEmpty() ? "2" : QString()); }},
        {"EIN", [](TfTolvane& m) { m.lbEin->setText(m.lbEin->text() + "WHU,10W1"); }},
        {"VQ", [](TfTolvane& m) { m.lbVQ->setText(m.lbVQ->text() + "WHU,10W1"); }},
        {"ZW", [](TfTolvane& m) { m.lbZW->setText("9999"); }},
        {"Knöpfe",
         [](TfTolvane& m) {
             const QSignalBlocker hold(m.btnNotHalt);
             m.btnNotHalt->setChecked(!m.btnNotHalt->isChecked());
         }},
        {"Knöpfe", [](TfTolvane& m) { m.btnKF2->setEnabled(!m.btnKF2->isEnabled()); }},
        {"Knöpfe", [](TfTolvane& m) { m.btnVw->setHidden(!m.btnVw->isHidden()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        player_.reset();
        player_ = std::make_unique<TfWiedergabe>(
            program_.Main(), std::make_unique<TFlightReplay>(ReadWholeFile(file_)));
        c.plant(program_.Main());
        player_->RunTo(100000);
        ASSERT_TRUE(player_->Replay().Difference().found) << player_->lbState->text().toStdString();
        const std::string text = player_->Replay().Difference().Text();
        EXPECT_NE(text.find(std::string("Ansicht im Fenster: ") + c.part + " zeigt"),
                  std::string::npos)
            << text;
        EXPECT_EQ(player_->Replay().Difference().cycle, 1u) << "at the first view check";
        EXPECT_NE(player_->lbState->text().toStdString().find(c.part), std::string::npos);
        player_.reset();
    }
}

// The buttons as the operator saw them: whatever the replaying program's own buttons stood at,
// the window shows the recorded states from the run's start to its end, and the replay ends equal.
TEST_F(Wiedergabe, TheButtonsShowWhatTheOperatorSaw) {
    player_.reset();
    TfTolvane& main = program_.Main();
    main.btnKF2->setEnabled(!main.btnKF2->isEnabled());
    main.btnVerarb->setEnabled(!main.btnVerarb->isEnabled());
    main.btnVw->setHidden(!main.btnVw->isHidden());
    const std::string own = main.ButtonStates();
    player_ =
        std::make_unique<TfWiedergabe>(main, std::make_unique<TFlightReplay>(ReadWholeFile(file_)));
    std::string recorded;
    {
        LayoutGuard guard(LayoutLock());
        recorded = ShownButtons;
    }
    ASSERT_FALSE(recorded.empty()) << "the recording's picture holds the buttons";
    EXPECT_NE(recorded, own);
    EXPECT_EQ(main.ButtonStates(), recorded) << "shown at the run's start";
    player_->RunTo(100000);
    EXPECT_FALSE(player_->Replay().Difference().found) << player_->Replay().Difference().Text();
    LayoutGuard guard(LayoutLock());
    EXPECT_EQ(main.ButtonStates(), ShownButtons) << "shown to the end";
}

// A file of several runs: each run's train list is shown from its own first picture (the second
// run here lists one train fewer), and the window shows what the operator saw to the end.
TEST_F(Wiedergabe, EachRunShowsItsOwnTrainListFromItsStart) {
    player_.reset();
    program_.Stop();
    program_.recording = true;
    program_.CopySample(); // (the journal of the run before goes)
    program_.Start();
    program_.LoadAll();
    TfTolvane& main = program_.Main();
    ASSERT_TRUE(program_.OperationOnAndRunning());
    ASSERT_TRUE(program_.Pass(1200));
    main.btnHardwareOff->click();
    ASSERT_TRUE(program_.PumpUntil([&main] { return !main.BetriebAktiv(); }));
    ASSERT_GE(main.grdZug->rowCount(), 3);
    main.grdZug->removeRow(1);
    const std::vector<std::string> second = ListedTrains();
    ASSERT_TRUE(program_.OperationOnAndRunning());
    ASSERT_TRUE(program_.Pass(1200));
    SaveAndReplay((program_.Folder() / "zwei.vaz").string());
    ASSERT_NE(player_, nullptr);
    ASSERT_GE(player_->Replay().File().runs.size(), 2u);
    std::vector<std::size_t> runs;
    auto show = player_->Replay().OnRunBegins;
    player_->Replay().OnRunBegins = [&](std::size_t run) {
        show(run);
        runs.push_back(run);
    };
    player_->RunTo(1000000);
    EXPECT_FALSE(player_->Replay().Difference().found) << player_->Replay().Difference().Text();
    EXPECT_EQ(player_->Replay().Fault(), "");
    EXPECT_EQ(runs.size() + 1, player_->Replay().File().runs.size()) << "each later run shown";
    EXPECT_EQ(ListedTrains(), second);
}

// A train that stands with its drive mark "x" (the drive stage wrote it while the train moved,
// before the recording began, and passes over a train at rest): the replay window shows the mark
// from the run's first cycle on, as the operator saw it, and the replay ends equal.
TEST_F(Wiedergabe, ADriveMarkWrittenBeforeTheRecordingIsShownFromItsFirstCycle) {
    player_.reset();
    program_.Stop();
    program_.recording = false;
    program_.CopySample();
    program_.Start();
    program_.LoadAll();
    TfTolvane& main = program_.Main();
    ASSERT_TRUE(program_.OperationOnAndRunning());
    const std::vector<std::string> listed = ListedTrains();
    ASSERT_FALSE(listed.empty());
    const int z = StrToInt(listed.front());
    auto mark = [&main, z] {
        const QTableWidgetItem* cell = main.grdZug->item(main.TrainListRow(z), 2);
        return cell != nullptr ? cell->text().toStdString() : std::string();
    };
    auto speed = [z](bool moving) {
        LayoutGuard guard(LayoutLock());
        TvarexZug& t = ZugTab[z];
        t.Vist = moving ? static_cast<std::int16_t>((t.Min + t.Max) / 2) : t.Min;
        t.Vsoll = t.Vist;
        t.bHalt = moving ? 0 : 1;
    };
    speed(true);
    ASSERT_TRUE(program_.PumpUntil([&] { return mark() == "x"; }));
    main.btnHardwareOff->click();
    ASSERT_TRUE(program_.PumpUntil([&main] { return !main.BetriebAktiv(); }));
    speed(false);
    AufzeichnungEin = true;
    ASSERT_TRUE(program_.OperationOnAndRunning());
    ASSERT_TRUE(program_.Pass(1200));
    ASSERT_EQ(mark(), "x") << "the stage passes over the standing train";
    SaveAndReplay((program_.Folder() / "stehend.vaz").string());
    ASSERT_NE(player_, nullptr);
    // (The file begins with the fixture's run, whose minutes are kept too.)
    const std::size_t last = player_->Replay().File().runs.size() - 1;
    TfTolvane& replaying = program_.Main();
    auto shown = [&replaying, z] {
        const int row = replaying.TrainListRow(z);
        const QTableWidgetItem* cell = row > 0 ? replaying.grdZug->item(row, 2) : nullptr;
        return cell != nullptr ? cell->text().toStdString() : std::string("(keine Zeile)");
    };
    bool inLast = last == 0;
    std::string atStart = inLast ? shown() : std::string();
    std::string atFirstView;
    int views = 0;
    auto show = player_->Replay().OnRunBegins;
    player_->Replay().OnRunBegins = [&](std::size_t run) {
        show(run);
        if (run == last) {
            inLast = true;
            atStart = shown();
        }
    };
    auto compare = player_->Replay().OnView;
    player_->Replay().OnView = [&](const TViewChecks& recorded) {
        compare(recorded);
        if (inLast && views++ == 0) {
            atFirstView = shown();
        }
    };
    player_->RunTo(1000000);
    EXPECT_FALSE(player_->Replay().Difference().found) << player_->Replay().Difference().Text();
    EXPECT_EQ(player_->Replay().Fault(), "");
    EXPECT_TRUE(inLast);
    EXPECT_EQ(atStart, "x") << "from the run's picture";
    EXPECT_EQ(atFirstView, "x") << "at the run's first view check";
    EXPECT_GE(views, 2);
    EXPECT_EQ(shown(), "x");
}

// The replay touches no port: its backend is the replay's (nothing asked of the system), the
// simulation is not told; the journal window names the recording's layout.
TEST_F(Wiedergabe, StartsWithoutAPortAndItsJournalWindowNamesTheLayout) {
    player_.reset();
    program_.Stop();
    ReplayPortIo none;
    SetPortIo(&none);
    program_.prompter.messages.clear();
    program_.Start();
    player_ = std::make_unique<TfWiedergabe>(program_.Main(),
                                             std::make_unique<TFlightReplay>(ReadWholeFile(file_)));
    for (const std::string& m : program_.prompter.messages) {
        EXPECT_EQ(m.find("Simulation"), std::string::npos) << m;
        EXPECT_EQ(m.find("Portzugriff"), std::string::npos) << m;
    }
    EXPECT_TRUE(program_.Hard().Backend().ForReplay());
    EXPECT_NE(program_.Hard().PortSimulation(), 0);
    program_.Main().mnuProtokoll->trigger();
    QCoreApplication::processEvents();
    auto* title = program_.Main().window()->findChild<QLabel*>("lbTitel");
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (title == nullptr) {
            title = w->findChild<QLabel*>("lbTitel");
        }
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text().toStdString(),
              "Kein Betriebsprotokoll: Wiedergabe einer Aufzeichnung der Anlage „" +
                  player_->Replay().LayoutName() + "“");
    EXPECT_FALSE(player_->Replay().LayoutName().empty());
    player_->RunTo(100000);
    EXPECT_FALSE(player_->Replay().Difference().found) << player_->Replay().Difference().Text();
    player_.reset();
    program_.Stop();
    SetPortIo(nullptr);
}

// scripts/window_pictures.sh: the replay window in front of the main window.
TEST_F(Wiedergabe, WindowPicture) {
    const char* out = std::getenv("VAREX_PICTURES_DIR");
    const QString platform = QGuiApplication::platformName();
    if (out == nullptr || platform != "xcb") {
        GTEST_SKIP() << "pictures only where VAREX_PICTURES_DIR is set, on X11";
    }
    player_->RunTo(200);
    ShowInFront(*player_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player_.get()));
    QTest::qWait(400);
    const QString folder = QString::fromLocal8Bit(out);
    QDir().mkpath(folder);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(folder).filePath("90_TfWiedergabe.png")));
    EXPECT_TRUE(player_->grab().save(QDir(folder).filePath("90_TfWiedergabe_allein.png")));
}

} // namespace
} // namespace varex
