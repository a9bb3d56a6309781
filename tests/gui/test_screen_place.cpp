// Every window on the screen: the placement rule on rectangles, and its application to a window
// as it is shown.
#include "gui/screen_place.h"

#include "support/qt/qt_app.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
QT_END_NAMESPACE

namespace varex {
namespace {

const QRect kSmall(0, 0, 1024, 768);
const QRect kWide(0, 0, 1600, 1000);

TEST(ScreenPlace, KeptOnScreenMovesInAndShrinksOnlyWhatTheScreenCannotHold) {
    struct Case {
        const char* name;
        QRect window;
        QRect screen;
        QRect expected;
    };
    const Case cases[] = {
        // The editor's designed place on a wide screen: its right edge was 124 pixels off.
        {"editor at 934", {934, 200, 790, 640}, kWide, {810, 200, 790, 640}},
        {"inside stays", {100, 100, 300, 200}, kWide, {100, 100, 300, 200}},
        {"off the bottom", {5, 700, 584, 404}, kSmall, {5, 364, 584, 404}},
        {"off left and top", {-40, -10, 300, 200}, kSmall, {0, 0, 300, 200}},
        {"wider than the screen", {0, 0, 1026, 731}, kSmall, {0, 0, 1024, 731}},
        {"larger every way", {300, 300, 2000, 1200}, kSmall, {0, 0, 1024, 768}},
        // A screen with a task bar: the available area does not start at 0.
        {"available area", {0, 0, 300, 200}, {0, 40, 1024, 728}, {0, 40, 300, 200}},
        {"second screen", {1700, 900, 400, 300}, {1600, 0, 1280, 1024}, {1700, 724, 400, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = KeptOnScreen(c.window, c.screen);
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(c.screen.contains(r));
    }
}

TEST(ScreenPlace, PlacedOnScreenKeepsClearOfTheStripWhereTheScreenLeavesRoom) {
    // The main window's command strip at the bottom of a 1024 x 735 main window.
    const QRect strip(0, 605, 1024, 130);
    struct Case {
        const char* name;
        QRect window;
        QRect screen;
        QRect avoid;
        QRect expected;
    };
    const Case cases[] = {
        {"Zuglauf moves up", {5, 330, 584, 404}, kSmall, strip, {5, 201, 584, 404}},
        {"clear already", {5, 100, 584, 404}, kSmall, strip, {5, 100, 584, 404}},
        {"nothing to avoid", {5, 330, 584, 404}, kSmall, QRect(), {5, 330, 584, 404}},
        // Right of the strip is nearer than above it.
        {"to the right", {900, 500, 300, 400}, kWide, strip, {1024, 500, 300, 400}},
        // Below the main window on a tall screen.
        {"below", {0, 700, 600, 200}, kWide, strip, {0, 735, 600, 200}},
        // Too tall for any place clear of the strip and not to be made lower: only kept on
        // the screen.
        {"no room", {0, 0, 900, 700}, kSmall, strip, {0, 0, 900, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = PlacedOnScreen(c.window, c.screen, c.avoid, c.window.height());
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(c.screen.contains(r));
    }
}

TEST(ScreenPlace, AWindowThatMayBeLowerIsMadeLowerToKeepClearOfTheStrip) {
    // The editor (790 x 640 with a frame of 30 pixels) over a main window whose strip begins
    // 605 pixels down.
    const QRect strip(0, 605, 1024, 163);
    struct Case {
        const char* name;
        QRect window;
        QRect screen;
        QRect avoid;
        int least;
        QRect expected;
    };
    const Case cases[] = {
        {"above the strip", {234, 200, 790, 670}, kSmall, strip, 300, {234, 0, 790, 605}},
        {"more room below",
         {0, 100, 500, 600},
         kSmall,
         QRect(0, 100, 1024, 130),
         300,
         {0, 230, 500, 538}},
        {"not that low", {234, 200, 790, 670}, kSmall, strip, 620, {234, 98, 790, 670}},
        {"nothing to avoid", {234, 0, 790, 670}, kSmall, QRect(), 300, {234, 0, 790, 670}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = PlacedOnScreen(c.window, c.screen, c.avoid, c.least);
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(c.screen.contains(r));
    }
}

// The command strip and, above it at the right, the train list of a main window: a window keeps
// clear of both where the screen leaves room, of the strip alone where it leaves room for that
// only (the strip comes first).
TEST(ScreenPlace, PlacedOnScreenKeepsClearOfEveryAreaWhereThereIsRoom) {
    // The main window of 1016 x 736 at 4, 28 on the small screen, of 1024 x 711 at 4, 28 on the
    // wide one.
    const std::vector<QRect> small = {QRect(4, 631, 1016, 130), QRect(923, 52, 97, 579)};
    const std::vector<QRect> wide = {QRect(4, 606, 1024, 130), QRect(931, 52, 97, 554)};
    struct Case {
        const char* name;
        QRect window;
        QRect screen;
        std::vector<QRect> avoid;
        int least;
        QRect expected;
    };
    const Case cases[] = {
        {"off the train list to the left",
         {700, 100, 300, 200},
         kSmall,
         small,
         200,
         {623, 100, 300, 200}},
        {"right of the main window", {900, 100, 500, 300}, kWide, wide, 300, {1028, 100, 500, 300}},
        {"above the strip, left of the list",
         {100, 400, 790, 640},
         kSmall,
         small,
         500,
         {100, 0, 790, 631}},
        // Too wide to pass the train list: the strip alone.
        {"wider than the room beside the list",
         {20, 300, 1000, 400},
         kSmall,
         small,
         400,
         {20, 231, 1000, 400}},
        {"no room at all", {0, 0, 1024, 768}, kSmall, small, 768, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect r = PlacedOnScreen(c.window, c.screen, c.avoid, c.least);
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(c.screen.contains(r));
    }
}

class ScreenPlaceWindow : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureQApplication(); }
    void TearDown() override {
        SetScreenAreaSource({});
        SetFrameMarginsSource({});
    }
    static void Screen(const QRect& area) {
        SetScreenAreaSource([area](const QWidget&) { return area; });
    }
};

TEST_F(ScreenPlaceWindow, TheRealScreensUnlessASourceIsSet) {
    QWidget w;
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(ScreenArea(w), QGuiApplication::primaryScreen()->availableGeometry());
    Screen(kSmall);
    EXPECT_EQ(ScreenArea(w), kSmall);
}

TEST_F(ScreenPlaceWindow, AWindowIsPlacedEachTimeItIsShown) {
    Screen(kSmall);
    QWidget w;
    w.setGeometry(934, 200, 790, 640);
    QWidget fixed;
    fixed.setFixedSize(1100, 300);
    fixed.move(50, 50);
    QRect strip(0, 700, 1024, 68);
    KeepOnScreen({&w, &fixed}, {&w}, [&strip] { return std::vector<QRect>{strip}; });

    w.show();
    EXPECT_TRUE(kSmall.contains(w.frameGeometry()));
    EXPECT_EQ(w.size(), QSize(790, 640)) << "the designed size fits: kept";
    EXPECT_EQ(w.frameGeometry().right(), kSmall.right()) << "moved in the least";
    EXPECT_LT(w.frameGeometry().bottom(), strip.top()) << "above the strip";

    // Moved off the screen again, it comes back at the next showing; a screen lower than the
    // window makes it lower.
    w.hide();
    w.move(2000, 2000);
    const QRect lower(0, 0, 800, 600);
    Screen(lower);
    strip = QRect();
    w.show();
    EXPECT_TRUE(lower.contains(w.frameGeometry()));
    EXPECT_EQ(w.frameGeometry().height(), 600);
    EXPECT_EQ(w.width(), 790);

    // A window that cannot shrink keeps its size at the screen's edge.
    const int top = fixed.geometry().top();
    fixed.show();
    EXPECT_EQ(fixed.frameGeometry().left(), 0);
    EXPECT_EQ(fixed.geometry().top(), top);
    EXPECT_EQ(fixed.size(), QSize(1100, 300));

    // A maximised window is left to the window system.
    QWidget big;
    big.move(2000, 2000);
    big.setWindowState(Qt::WindowMaximized);
    PlaceOnScreen(big);
    EXPECT_EQ(big.pos(), QPoint(2000, 2000));
}

TEST_F(ScreenPlaceWindow, PlacedByItsFrameWithTheTitleBarOnTheScreen) {
    // A window system's frame: a title bar of 28 pixels and borders of 4.
    const QMargins frame(4, 28, 4, 4);
    SetFrameMarginsSource([frame](const QWidget&) { return frame; });
    Screen(kWide);
    QWidget w;
    // placed at 0, 0 by its client area: its title bar would lie above the screen
    w.setGeometry(0, 0, 1040, 772);
    KeepOnScreen({&w}, {}, {});
    w.show();
    EXPECT_EQ(FrameRect(w), QRect(0, 0, 1048, 804));
    EXPECT_EQ(w.geometry(), QRect(4, 28, 1040, 772));

    // On the small screen the frame, title bar and lower border included, fits it.
    w.hide();
    Screen(kSmall);
    w.show();
    EXPECT_EQ(FrameRect(w), kSmall);
    EXPECT_EQ(w.geometry(), QRect(4, 28, 1016, 736));
}

} // namespace
} // namespace varex
