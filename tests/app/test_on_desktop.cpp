// The whole program on a real desktop, as the operator sees it: run by CTest's desktop_x11
// (Xvfb with the window manager openbox, two screens) and desktop_wayland (weston, two
// outputs) through tests/desktop/run_on_desktop.sh; skipped off screen.
//
// Under X11 the window manager decides what lies on top: a click on a window that stays on top
// while a question waits, and the screen as it then shows, tell whether the question stays
// readable. Under Wayland the program runs natively: its windows and questions show, the
// second monitor's view goes full screen on the second output, and what Wayland does not allow
// (placing a window, raising or activating it) falls back without a word.
#include "data/block_tab.h"
#include "gui/in_front.h"
#include "gui/qt_prompter.h"
#include "gui/screen_place.h"
#include "panel/monitor2.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/prompter.h"
#include "support/app/chosen_windows.h"
#include "support/app/sample_program.h"
#include "timetable/autoroute.h"
#include "timetable/bildfpl.h"
#include "timetable/zuglauf.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QRegion>
#include <QScreen>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

std::string Desktop() {
    const char* desktop = std::getenv("VAREX_DESKTOP");
    return desktop != nullptr ? desktop : "";
}

bool OnX11() {
    return Desktop() == "x11" && QGuiApplication::platformName() == "xcb";
}

bool OnWayland() {
    return Desktop() == "wayland" && QGuiApplication::platformName() == "wayland";
}

// The messages Qt's platform writes (warnings of what the window system refused).
std::vector<std::string>& PlatformMessages() {
    static std::vector<std::string> messages;
    return messages;
}

void RecordPlatformMessages(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    const QString category = context.category != nullptr ? context.category : "";
    if (type != QtDebugMsg && type != QtInfoMsg && category.startsWith("qt.qpa")) {
        PlatformMessages().push_back((category + ": " + text).toStdString());
    }
}

QRect Global(const QWidget* w) {
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Waits (on real time: the window system answers in its own time, slowly on a busy machine)
// until cond holds.
bool WaitFor(const std::function<bool()>& cond) {
    return QTest::qWaitFor(cond, 20000);
}

// The share of the window's pixels (outside `except`, in screen coordinates) that the screen
// shows as the window draws them: near 1 when nothing covers it.
double ShownShare(QWidget& window, const QRect& except = {}) {
    const QImage own = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QScreen* screen = window.screen();
    const QRect at = Global(&window);
    const QImage shown = screen
                             ->grabWindow(0, at.x() - screen->geometry().x(),
                                          at.y() - screen->geometry().y(), at.width(), at.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.size() != own.size()) {
        return 0;
    }
    long same = 0;
    long counted = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            if (!except.contains(at.topLeft() + QPoint(x, y))) {
                counted += 1;
                same += own.pixel(x, y) == shown.pixel(x, y) ? 1 : 0;
            }
        }
    }
    return counted > 0 ? static_cast<double>(same) / counted : 1;
}

// The share of the screen within the windows (outside `except`, in screen coordinates) that
// shows one of them as it draws itself: near 1 when nothing else covers them, in whatever order
// they lie among themselves.
double ShownShare(const std::vector<QWidget*>& windows, const QRect& except) {
    QScreen* screen = windows.front()->screen();
    const QImage shown = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<std::pair<QRect, QImage>> own;
    QRegion region;
    for (QWidget* w : windows) {
        const QRect at = Global(w).translated(-screen->geometry().topLeft());
        own.emplace_back(at, w->grab().toImage().convertToFormat(QImage::Format_RGB32));
        region += at;
    }
    region -= except.translated(-screen->geometry().topLeft());
    long counted = 0;
    long same = 0;
    for (const QRect& r : region) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (!shown.rect().contains(x, y)) {
                    continue;
                }
                counted += 1;
                for (const auto& [at, image] : own) {
                    if (at.contains(x, y) && image.size() == at.size() &&
                        image.pixel(x - at.left(), y - at.top()) == shown.pixel(x, y)) {
                        same += 1;
                        break;
                    }
                }
            }
        }
    }
    return counted > 0 ? static_cast<double>(same) / counted : 1;
}

// A left click of the pointer at a point of the screen, as the operator makes it (xdotool
// through the X server, so that the window manager sees it).
bool ClickOnScreen(const QPoint& at) {
    return QProcess::execute("xdotool", {"mousemove", QString::number(at.x()),
                                         QString::number(at.y()), "click", "1"}) == 0;
}

class OnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnX11() && !OnWayland()) {
            GTEST_SKIP() << "needs a desktop: run by tests/desktop/run_on_desktop.sh";
        }
        PlatformMessages().clear();
        previous_ = qInstallMessageHandler(RecordPlatformMessages);
    }
    void TearDown() override {
        if (OnX11() || OnWayland()) {
            qInstallMessageHandler(previous_);
            EXPECT_EQ(PlatformMessages(), std::vector<std::string>{})
                << "what the window system does not allow falls back without a word";
        }
    }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(OnDesktop, TheWindowsShowAndAQuestionStaysAboveTheWindowsThatStayOnTop) {
    if (OnX11() && QStandardPaths::findExecutable("xdotool").isEmpty()) {
        GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    }
    test::SampleProgram p("desktop");
    p.Start();
    ASSERT_NO_FATAL_FAILURE(p.LoadAll());
    TfTolvane& main = p.Main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The whole main window on the screen, its frame included: placed inside the available
    // area under X11; under Wayland, where the desktop places it and keeps its panel, maximised
    // where it is larger than the screen.
    QScreen* screen = main.screen();
    if (OnX11()) {
        EXPECT_TRUE(
            WaitFor([&] { return screen->availableGeometry().contains(main.frameGeometry()); }));
    } else {
        const QSize designed =
            QSize(1024, 711 + main.menuBar()->sizeHint().height()).grownBy(FrameMargins(main));
        if (designed.width() > screen->geometry().width() ||
            designed.height() > screen->geometry().height()) {
            EXPECT_TRUE(WaitFor([&] { return main.isMaximized(); })) << "larger than the screen";
        }
        EXPECT_TRUE(WaitFor([&] {
            return screen->geometry().size().boundedTo(main.frameGeometry().size()) ==
                   main.frameGeometry().size();
        }));
    }
    main.mnuZugLauf->trigger();
    main.mnuBildFpl->trigger();
    main.mnuAutoRte->trigger();
    const std::vector<QWidget*> onTop{fZugLauf, fBildfpl, fAutoRoute};
    for (QWidget* w : onTop) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        if (OnX11()) {
            // Placed by the window manager's own frame: clear of the main window's menu bar,
            // command strip and train list.
            ASSERT_TRUE(WaitFor([w] { return !FrameMargins(*w).isNull(); }))
                << "no frame: " << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
                << w->geometry().x() << "," << w->geometry().y() << " "
                << w->windowHandle()->frameMargins().top();
            const QRect frame = w->frameGeometry();
            for (const QWidget* area : {static_cast<const QWidget*>(main.menuBar()),
                                        static_cast<const QWidget*>(main.pAll),
                                        static_cast<const QWidget*>(main.Panel3)}) {
                EXPECT_FALSE(frame.intersects(Global(area)))
                    << "covers " << area->objectName().toStdString();
            }
        }
    }

    // A question asked from the main window; the operator clicks every window that stays on
    // top.
    QtPrompter boxes(&main);
    SetPrompter(&boxes);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        EXPECT_EQ(box->parentWidget(), &main);
        if (OnX11()) {
            EXPECT_TRUE(WaitFor([box] { return ShownShare(*box) > 0.95; })) << "shown whole";
            // The windows that stay on top stay in front of the main window, which owns the
            // question.
            EXPECT_TRUE(WaitFor([&] { return ShownShare(onTop, box->frameGeometry()) > 0.95; }))
                << "in front of the main window: " << ShownShare(onTop, box->frameGeometry());
            for (QWidget* w : onTop) {
                SCOPED_TRACE(w->objectName().toStdString());
                // On its title bar, and in its middle where the question leaves it uncovered.
                const QRect frame = w->frameGeometry();
                ASSERT_TRUE(ClickOnScreen(frame.topLeft() + QPoint(frame.width() / 2, 8)));
                QTest::qWait(200);
                EXPECT_GT(ShownShare(*box), 0.95) << "nothing covers the question";
                ASSERT_TRUE(ClickOnScreen(frame.topLeft() + QPoint(10, frame.height() / 2)));
                QTest::qWait(200);
                EXPECT_GT(ShownShare(*box), 0.95) << "nothing covers the question";
            }
        }
        EXPECT_EQ(QApplication::activeModalWidget(), box) << "it still waits";
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            if (b->text().remove('&') == "Nein") {
                b->click();
            }
        }
    });
    p.prompter.messages.clear();
    main.mnuAllClose->trigger();
    SetPrompter(&p.prompter);
    EXPECT_TRUE(asked);
    EXPECT_GT(AnzHGleise, 0) << "\"Nein\" keeps the layout";
    for (QWidget* w : onTop) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE((w->windowHandle()->flags() & Qt::WindowStaysOnTopHint) != 0) << "on top again";
    }
}

// Every window the operator chooses from a menu or with a button comes in front of the windows
// that stay on top (the train runs, the graphical timetable, the automatic routes), covered by
// them before, and stays in front when a question asked from it is answered. Under X11 the
// window manager stacks the windows; the screen shows what lies on top.
TEST_F(OnDesktop, AWindowChosenComesInFrontOfTheWindowsThatStayOnTop) {
    if (!OnX11()) {
        GTEST_SKIP() << "the window manager's stacking is tried under X11 (under Wayland the "
                        "compositor raises what it likes)";
    }
    test::SampleProgram p("chosen");
    p.Start();
    ASSERT_NO_FATAL_FAILURE(p.LoadAll());
    TfTolvane& main = p.Main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.mnuZugLauf->trigger();
    main.mnuBildFpl->trigger();
    main.mnuAutoRte->trigger();
    const std::vector<QWidget*> onTop{fZugLauf, fBildfpl, fAutoRoute};
    for (QWidget* w : onTop) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    QtPrompter boxes(&main);
    SetPrompter(&boxes);
    for (const test::ChosenWindow& item : test::ChosenWindows(main)) {
        SCOPED_TRACE(item.what);
        item.choose();
        QWidget* w = item.window();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ASSERT_TRUE(WaitFor([w] { return !FrameMargins(*w).isNull(); }));
        // The windows that stay on top laid over it, as the operator may have put them, and
        // chosen after it: they cover it.
        const QRect frame = w->frameGeometry();
        int step = 0;
        for (QWidget* other : onTop) {
            if (other != w) {
                other->move(frame.topLeft() + QPoint(40 + 60 * step, 40 + 40 * step));
                step += 1;
                ShowInFront(*other);
            }
        }
        EXPECT_TRUE(WaitFor([w] { return ShownShare(*w) < 0.9; })) << "covered before";

        item.choose();
        EXPECT_TRUE(WaitFor([w] { return ShownShare(*w) > 0.95; }))
            << "in front: " << ShownShare(*w);
        // A question asked from it and answered: it stays in front.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
                box->reject();
            }
        });
        boxes.ShowMessage("Meldung");
        QTest::qWait(300);
        EXPECT_TRUE(WaitFor([w] { return ShownShare(*w) > 0.95; }))
            << "in front after the question: " << ShownShare(*w);
    }
    SetPrompter(&p.prompter);
}

// The main window opens at the place and size the ini file keeps where the screen holds them,
// also smaller than it was built.
TEST_F(OnDesktop, TheMainWindowOpensAtTheIniFilesPlaceAndSize) {
    test::SampleProgram p("iniplace");
    p.Start("[Aktuell]\r\nState=0\r\nLeft=20\r\nTop=30\r\nWidth=900\r\nHeight=600\r\n");
    TfTolvane& main = p.Main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    EXPECT_TRUE(WaitFor([&] { return main.size() == QSize(900, 600); }))
        << main.width() << "x" << main.height();
    if (OnX11()) {
        EXPECT_TRUE(WaitFor([&] { return main.frameGeometry().topLeft() == QPoint(20, 30); }))
            << main.frameGeometry().x() << "," << main.frameGeometry().y();
    }
}

// "2. Monitor aktivieren": the view window is given the second screen and shown full screen
// there; "2. Monitor deaktivieren" hides it.
TEST_F(OnDesktop, TheSecondMonitorsViewFullScreenOnTheSecondScreen) {
    if (QGuiApplication::screens().size() < 2) {
        GTEST_SKIP() << "needs two screens";
    }
    test::SampleProgram p("desktop2");
    p.Start();
    ASSERT_NO_FATAL_FAILURE(p.LoadAll());
    TfTolvane& main = p.Main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(main.mnuMon2->isEnabled());
    QScreen* second = nullptr;
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != main.screen() && second == nullptr) {
            second = s;
        }
    }
    ASSERT_NE(second, nullptr);
    main.mnuMon2->trigger();
    ASSERT_NE(fMonitor2, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fMonitor2));
    EXPECT_EQ(fMonitor2->screen(), second);
    EXPECT_EQ(fMonitor2->windowHandle()->screen(), second);
    EXPECT_TRUE(fMonitor2->isFullScreen());
    EXPECT_TRUE(WaitFor([&] { return fMonitor2->size() == second->geometry().size(); }))
        << fMonitor2->width() << "x" << fMonitor2->height();
    if (OnX11()) {
        EXPECT_TRUE(WaitFor([&] { return fMonitor2->geometry() == second->geometry(); }));
    }
    EXPECT_EQ(main.screen(), QGuiApplication::primaryScreen()) << "the main window stays";
    // A view there, and back.
    main.Ansicht2Zeigen(11);
    EXPECT_EQ(main.BeruFlaechen[1]->parentWidget(), fMonitor2);
    EXPECT_TRUE(main.BeruFlaechen[1]->isVisible());
    main.mnuMon2aus->trigger();
    EXPECT_FALSE(fMonitor2->isVisible());
    EXPECT_EQ(main.BeruFlaechen[1]->parentWidget(), main.viewArea);
}

} // namespace
} // namespace varex
