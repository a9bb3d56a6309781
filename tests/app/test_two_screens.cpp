// "2. Monitor aktivieren" with two screens, off screen (CTest's app_two_screens gives the
// offscreen platform a second screen): the view window is given the screen the main window is
// not on and shown full screen there. With one screen the item stays disabled.
#include "panel/monitor2.h"
#include "panel/tolvane.h"
#include "support/app/sample_program.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(TwoScreens, TheSecondMonitorsViewGoesFullScreenOnTheOtherScreen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    test::SampleProgram p("twoscreens");
    p.Start();
    TfTolvane& main = p.Main();
    if (screens.size() < 2) {
        EXPECT_FALSE(main.mnuMon2->isEnabled());
        GTEST_SKIP()
            << "one screen: the item stays disabled (two screens: CTest's app_two_screens)";
    }
    ASSERT_TRUE(main.mnuMon2->isEnabled());
    ASSERT_NO_FATAL_FAILURE(p.LoadAll());
    struct Case {
        QScreen* main;   // the screen the main window is on
        QScreen* second; // where the view window goes
    };
    for (const Case& c : {Case{screens[0], screens[1]}, Case{screens[1], screens[0]}}) {
        SCOPED_TRACE(c.main->name().toStdString());
        main.move(c.main->availableGeometry().topLeft());
        QCoreApplication::processEvents();
        ASSERT_EQ(main.screen(), c.main);
        main.mnuMon2->trigger();
        ASSERT_NE(fMonitor2, nullptr);
        EXPECT_TRUE(fMonitor2->isVisible());
        EXPECT_EQ(fMonitor2->screen(), c.second);
        EXPECT_EQ(fMonitor2->windowHandle()->screen(), c.second);
        EXPECT_TRUE(fMonitor2->isFullScreen());
        EXPECT_TRUE(QTest::qWaitFor([&] { return fMonitor2->geometry() == c.second->geometry(); }))
            << "the whole screen";
        EXPECT_TRUE(main.mnuMon2aus->isVisible());
        main.Ansicht2Zeigen(11);
        EXPECT_EQ(main.BeruFlaechen[1]->parentWidget(), fMonitor2);
        main.mnuMon2aus->trigger();
        EXPECT_FALSE(fMonitor2->isVisible());
    }
}

} // namespace
} // namespace varex
