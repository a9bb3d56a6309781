// Every one of the program's fifteen windows, shown on a small and on wide screens with a
// window system's frame round it, lies inside the screen's available area, title bar included;
// every window the operator opens keeps clear of the main window's command strip (the command
// and reply lines, "Stop", "Varex ein/aus", the cab), its menu bar and its train list wherever
// the screen leaves room for that, and the editor never covers "Stop", "Varex ein/aus" or the
// cab. A window the operator moved comes back where he put it.
#include "app/program_windows.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "gui/screen_place.h"
#include "panel/tolvane.h"
#include "platform/portio.h"
#include "support/app/sample_program.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace varex {
namespace {

class WindowsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / "varex_windows_on_screen";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgrammPfadVorgabe = dir_.string() + "/";
        SetVarex(&program_.hard);
    }
    void TearDown() override {
        Close();
        SetScreenAreaSource({});
        SetFrameMarginsSource({});
        ProgrammPfadVorgabe.clear();
        SetVarex(nullptr);
        std::filesystem::remove_all(dir_);
    }
    void Start(const QRect& screen) {
        SetScreenAreaSource([screen](const QWidget&) { return screen; });
        SetFrameMarginsSource([](const QWidget&) { return kFrame; });
        windows_ = CreateProgramWindows();
        main_ = qobject_cast<TfTolvane*>(&windows_->Main());
        ASSERT_NE(main_, nullptr);
        main_->show();
        QCoreApplication::processEvents();
    }
    void Close() {
        windows_.reset();
        main_ = nullptr;
    }
    static QRect Global(const QWidget* w) { return {w->mapToGlobal(QPoint(0, 0)), w->size()}; }
    QRect Strip() const { return Global(main_->pAll); }
    QRect TrainList() const { return Global(main_->Panel3); }
    QRect MenuBar() const { return Global(main_->menuBar()); }
    // Whether a window of the given frame size fits somewhere on the screen clear of all the
    // areas (tried at every place along their edges and the screen's).
    static bool RoomBeside(const QSize& size, const QRect& screen,
                           const std::vector<QRect>& areas) {
        std::vector<int> xs{screen.left(), screen.right() + 1 - size.width()};
        std::vector<int> ys{screen.top(), screen.bottom() + 1 - size.height()};
        for (const QRect& a : areas) {
            xs.insert(xs.end(), {a.left() - size.width(), a.right() + 1});
            ys.insert(ys.end(), {a.top() - size.height(), a.bottom() + 1});
        }
        for (int x : xs) {
            for (int y : ys) {
                const QRect r(QPoint(x, y), size);
                if (screen.contains(r) &&
                    std::none_of(areas.begin(), areas.end(),
                                 [&r](const QRect& a) { return r.intersects(a); })) {
                    return true;
                }
            }
        }
        return false;
    }
    // The screen as the user sees it with the main window and one more window, for a look at
    // it: written when VAREX_RENDER_DIR names a folder.
    void Render(const QRect& screen, QWidget* w) const {
        const char* out = std::getenv("VAREX_RENDER_DIR");
        if (out == nullptr) {
            return;
        }
        QImage image(screen.size(), QImage::Format_RGB32);
        image.fill(QColor(0, 96, 128));
        QPainter p(&image);
        for (QWidget* shown : {static_cast<QWidget*>(main_), w}) {
            const QRect frame = FrameRect(*shown).translated(-screen.topLeft());
            p.fillRect(frame, QColor(200, 200, 200));
            p.fillRect(frame.adjusted(0, 0, 0, kFrame.top() - frame.height()), QColor(40, 60, 140));
            p.drawPixmap(shown->geometry().translated(-screen.topLeft()).topLeft(), shown->grab());
            p.setPen(QPen(Qt::red, 2));
            p.drawRect(frame.adjusted(0, 0, -1, -1));
        }
        p.end();
        const std::string name = std::to_string(screen.width()) + "x" +
                                 std::to_string(screen.height()) + "_" +
                                 w->objectName().toStdString() + ".png";
        image.save(QString::fromStdString((std::filesystem::path(out) / name).string()));
    }

    // A window system's frame: a title bar of 28 pixels, borders of 4.
    static constexpr QMargins kFrame{4, 28, 4, 4};
    std::filesystem::path dir_;
    test::SimulatedProgram program_;
    std::unique_ptr<ProgramWindows> windows_;
    TfTolvane* main_ = nullptr;
};

TEST_F(WindowsOnScreen, EveryWindowInsideTheScreenAndClearOfTheCommandStripAndTheTrainList) {
    // The windows the operator does not open over the main window: the main window itself and
    // the second monitor's.
    const std::set<std::string> notOver{"fTolvane", "fMonitor2"};
    // (1920 x 1080: a 4K screen at scale 2.)
    for (const QRect screen :
         {QRect(0, 0, 1024, 768), QRect(0, 0, 1600, 1000), QRect(0, 0, 1920, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        Start(screen);
        const std::vector<QWidget*> windows = windows_->All();
        ASSERT_EQ(windows.size(), 15u);
        EXPECT_TRUE(screen.contains(FrameRect(*main_)));
        if (screen.width() >= 1600) {
            EXPECT_GE(main_->width(), 1024) << "room for the designed size: kept";
            EXPECT_GE(main_->height(), 711);
        }
        const QRect strip = Strip();
        ASSERT_FALSE(strip.isEmpty());
        const QRect trainList = TrainList();
        ASSERT_FALSE(trainList.isEmpty());
        const QRect menuBar = MenuBar();
        ASSERT_FALSE(menuBar.isEmpty());
        for (QWidget* w : windows) {
            const std::string name = w->objectName().toStdString();
            SCOPED_TRACE(name);
            if (w != main_) {
                w->show();
                QCoreApplication::processEvents();
            }
            const QRect frame = FrameRect(*w);
            EXPECT_TRUE(screen.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            // (The graphical timetable's editor lies inside its window, which places it.)
            if (notOver.count(name) == 0 && w->isWindow()) {
                if (RoomBeside(frame.size(), screen, {strip})) {
                    EXPECT_FALSE(frame.intersects(strip)) << "covers the command strip";
                } else {
                    ADD_FAILURE() << "no room beside the command strip";
                }
                if (RoomBeside(frame.size(), screen, {strip, menuBar})) {
                    EXPECT_FALSE(frame.intersects(menuBar)) << "covers the menu bar";
                } else {
                    ADD_FAILURE() << "no room beside the menu bar";
                }
                if (RoomBeside(frame.size(), screen, {strip, menuBar, trainList})) {
                    EXPECT_FALSE(frame.intersects(trainList)) << "covers the train list";
                } else {
                    ADD_FAILURE() << "no room beside the train list";
                }
            }
            if (name == "fVedit") {
                // What the drive without hardware needs beside the editor's hardware page.
                for (const QWidget* control : {static_cast<const QWidget*>(main_->btnNotHalt),
                                               static_cast<const QWidget*>(main_->btnHardwareOn),
                                               static_cast<const QWidget*>(main_->btnHardwareOff),
                                               static_cast<const QWidget*>(main_->Panel2)}) {
                    EXPECT_FALSE(frame.intersects(Global(control)))
                        << "covers " << control->objectName().toStdString();
                }
                EXPECT_GE(w->height(), 540) << "lower, but still an editor";
            }
            Render(screen, w);
            if (w != main_) {
                w->hide();
            }
        }
        // The train-run editor, which opened over the command strip, has room above it on
        // both screens.
        QWidget* zugLauf = windows[7];
        zugLauf->show();
        EXPECT_FALSE(FrameRect(*zugLauf).intersects(strip));
        zugLauf->hide();
        Close();
    }
}

TEST_F(WindowsOnScreen, AWindowTheOperatorMovedStaysWhereHePutIt) {
    const QRect screen(0, 0, 1024, 768);
    Start(screen);
    QWidget* zugLauf = windows_->All()[7];
    zugLauf->show();
    QCoreApplication::processEvents();
    const QRect placed = FrameRect(*zugLauf);
    ASSERT_FALSE(placed.intersects(MenuBar()));
    // The operator drags it over the menu bar and makes it narrower; closes it and opens it again.
    const QPoint dragged(40, 30);
    zugLauf->move(dragged);
    zugLauf->resize(zugLauf->width() - 50, zugLauf->height());
    QCoreApplication::processEvents();
    const QRect put = FrameRect(*zugLauf);
    zugLauf->hide();
    zugLauf->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(FrameRect(*zugLauf), put) << "where he put it";
    // Once more: it stays.
    zugLauf->hide();
    zugLauf->show();
    EXPECT_EQ(FrameRect(*zugLauf), put);
    // The program places it itself while it is hidden: the rule places it again.
    zugLauf->hide();
    zugLauf->move(2, 40);
    zugLauf->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(FrameRect(*zugLauf).intersects(MenuBar()));
    EXPECT_FALSE(FrameRect(*zugLauf).intersects(Strip()));
    zugLauf->hide();
    // Dragged partly off the screen: back inside it, as every window.
    zugLauf->show();
    zugLauf->move(-200, 300);
    QCoreApplication::processEvents();
    zugLauf->hide();
    zugLauf->show();
    EXPECT_TRUE(screen.contains(FrameRect(*zugLauf)));
}

// At 1024 x 768 the main window is narrower than the sample's detail view: the view scrolls
// to the signals that the window's edge and the train list hide, and they are clicked there.
TEST(SmallScreen, TheViewScrollsToWhatTheWindowHides) {
    struct Case {
        QRect screen;
        bool scrolls;
    };
    for (const Case& c :
         {Case{QRect(0, 0, 1024, 768), true}, Case{QRect(0, 0, 1920, 1080), false}}) {
        SCOPED_TRACE(c.screen.width());
        SetScreenAreaSource([c](const QWidget&) { return c.screen; });
        SetFrameMarginsSource([](const QWidget&) { return QMargins(4, 28, 4, 4); });
        test::SampleProgram p("smallscreen");
        p.Start();
        ASSERT_NO_FATAL_FAILURE(p.LoadAll());
        p.Pass(100);
        TfTolvane& main = p.Main();
        EXPECT_TRUE(c.screen.contains(FrameRect(main)));
        QScrollArea& scroll = *main.viewScroll;
        const auto shown = [&scroll] {
            return QRect(
                QPoint(scroll.horizontalScrollBar()->value(), scroll.verticalScrollBar()->value()),
                scroll.viewport()->size());
        };
        // Every symbol of the view can be scrolled to.
        TViewPanel& view = *main.LupenFlaechen[1];
        for (const TGraphicControl* symbol : view.Controls()) {
            const QRect r(symbol->Left(), symbol->Top(), symbol->Width(), symbol->Height());
            EXPECT_TRUE(QRect(QPoint(0, 0), main.viewArea->size()).contains(r))
                << symbol->Left() << "," << symbol->Top();
        }
        EXPECT_EQ(scroll.horizontalScrollBar()->maximum() > 0, c.scrolls);
        for (const char* name : {"N1", "N2"}) {
            SCOPED_TRACE(name);
            TSignal* signal = nullptr;
            for (int i = 0; i < SymSignale.Length(); ++i) {
                TSignal& s = SymSignale.At(i);
                if (s.Bereich == "20" && s.Bezeichnung == name) {
                    signal = &s;
                }
            }
            ASSERT_NE(signal, nullptr);
            const QRect r(signal->Left(), signal->Top(), signal->Width(), signal->Height());
            scroll.horizontalScrollBar()->setValue(0);
            EXPECT_EQ(shown().contains(r), !c.scrolls) << "hidden at first";
            scroll.ensureVisible(r.center().x(), r.center().y(), r.width(), r.height());
            EXPECT_TRUE(shown().contains(r)) << "scrolled to";
            // A click on it where it now shows: the route entry takes it.
            main.btnCancelClick();
            const QPoint at = r.center() - shown().topLeft();
            ASSERT_EQ(scroll.viewport()->childAt(at), &view) << "the view shows there";
            QTest::mouseClick(&view, Qt::LeftButton, {}, view.mapFrom(scroll.viewport(), at));
            EXPECT_EQ(test::SampleProgram::Text(main.lbEin).rfind(std::string("20") + name, 0), 0u)
                << test::SampleProgram::Text(main.lbEin);
        }
        main.btnCancelClick();
        p.Stop();
        SetScreenAreaSource({});
        SetFrameMarginsSource({});
    }
}

} // namespace
} // namespace varex
