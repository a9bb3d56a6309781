// Every one of the program's fifteen windows, shown on a small and on a wide screen with a
// window system's frame round it, lies inside the screen's available area, title bar included;
// every window the operator opens keeps clear of the main window's command strip (the command
// line, "Stop", "Varex ein/aus", the cab) and of its train list wherever the screen leaves room
// for that, and the editor never covers "Stop", "Varex ein/aus" or the cab.
#include "app/program_windows.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "gui/screen_place.h"
#include "panel/tolvane.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPushButton>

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
    for (const QRect screen : {QRect(0, 0, 1024, 768), QRect(0, 0, 1600, 1000)}) {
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
            if (notOver.count(name) == 0) {
                if (RoomBeside(frame.size(), screen, {strip})) {
                    EXPECT_FALSE(frame.intersects(strip)) << "covers the command strip";
                } else {
                    ADD_FAILURE() << "no room beside the command strip";
                }
                if (RoomBeside(frame.size(), screen, {strip, trainList})) {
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
                EXPECT_GE(w->height(), 560) << "lower, but still an editor";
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

} // namespace
} // namespace varex
