// The view panel: creation order, hit-testing, menus and repaint after Refresh().
#include "gui/qt_canvas.h"
#include "gui/qt_menu.h"
#include "gui/view_panel.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "symbols/framework.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace varex {
namespace {

using test::DrawingControl;
using test::PixelAt;

// A control filling itself with a colour that another thread may change.
class ColourBox : public DrawingControl {
public:
    std::atomic<TColor> colour{clRed};
    ColourBox() {
        draw = [this](TCanvas& c) {
            c.Brush.Color = colour.load();
            c.FillRect(Rect(0, 0, Width(), Height()));
        };
    }
};

class ViewPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        SetDefaultColours();
        view = std::make_unique<TViewPanel>();
        view->resize(100, 60);
        a.SetBounds(10, 10, 30, 20);
        a.colour = clRed;
        b.SetBounds(30, 15, 30, 20);
        b.colour = clBlue;
        a.SetParent(view.get());
        b.SetParent(view.get());
    }
    void TearDown() override {
        a.SetParent(nullptr);
        b.SetParent(nullptr);
        view.reset();
        SetPopupHook(nullptr);
        InstallQtPopupHook();
    }
    TColor Grabbed(int x, int y) { return FromQColor(view->grab().toImage().pixelColor(x, y)); }

    ColourBox a;
    ColourBox b;
    std::unique_ptr<TViewPanel> view;
};

TEST_F(ViewPanelTest, PaintsInCreationOrderOverTheBackground) {
    FarbeHintergrund = clNavy;
    EXPECT_EQ(Grabbed(35, 20), clBlue); // overlap: the later symbol lies on top
    EXPECT_EQ(Grabbed(15, 15), clRed);
    EXPECT_EQ(Grabbed(5, 5), clNavy);
    EXPECT_EQ(Grabbed(40, 12), clNavy); // outside both
    // Moving a to another view and back puts it on top.
    TViewPanel other;
    a.SetParent(&other);
    a.SetParent(view.get());
    EXPECT_EQ(Grabbed(35, 20), clRed);
}

TEST_F(ViewPanelTest, SymbolsAreClippedToTheirBounds) {
    a.draw = [](TCanvas& c) {
        c.Brush.Color = clLime;
        c.FillRect(Rect(-20, -20, 200, 200));
    };
    b.Hide();
    EXPECT_EQ(Grabbed(10, 10), clLime);
    EXPECT_EQ(Grabbed(39, 29), clLime);
    EXPECT_EQ(Grabbed(40, 20), clBlack);
    EXPECT_EQ(Grabbed(9, 10), clBlack);
}

TEST_F(ViewPanelTest, AFailingPaintLeavesTheOtherSymbolsDrawn) {
    a.draw = [](TCanvas&) { throw RangeError(); };
    EXPECT_EQ(Grabbed(35, 20), clBlue);
    EXPECT_EQ(Grabbed(15, 15), clBlack);
}

TEST_F(ViewPanelTest, HitTestFindsTheTopmostVisibleSymbol) {
    EXPECT_EQ(view->ControlAt(35, 20), &b);
    EXPECT_EQ(view->ControlAt(15, 20), &a);
    EXPECT_EQ(view->ControlAt(40, 12), nullptr);
    EXPECT_EQ(view->ControlAt(39, 29), &b);
    EXPECT_EQ(view->ControlAt(40, 30), &b);
    EXPECT_EQ(view->ControlAt(60, 20), nullptr); // right edge lies outside
    b.Hide();
    EXPECT_EQ(view->ControlAt(35, 20), &a);
}

TEST_F(ViewPanelTest, LeftClickGoesToTheTopmostSymbolWithItsOwnCoordinates) {
    int clicksA = 0;
    int clicksB = 0;
    std::pair<int, int> down{-1, -1};
    a.OnClick = [&] { ++clicksA; };
    b.OnClick = [&] { ++clicksB; };
    b.OnMouseDown = [&](TMouseButton button, int x, int y) {
        EXPECT_EQ(button, TMouseButton::mbLeft);
        down = {x, y};
    };
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(35, 20));
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(down, (std::pair{5, 5}));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 12));
    EXPECT_EQ(clicksA, 1);
}

TEST_F(ViewPanelTest, RightClickOpensTheMenuOfTheTopmostSymbol) {
    TPopupMenu menuA;
    TPopupMenu menuB;
    a.PopupMenu = &menuA;
    b.PopupMenu = &menuB;
    bool popupRan = false;
    menuB.OnPopup = [&] { popupRan = true; };
    TPopupMenu* shown = nullptr;
    SetPopupHook([&](TPopupMenu& m, int, int) { shown = &m; });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(35, 20),
                            view->mapToGlobal(QPoint(35, 20)));
    QCoreApplication::sendEvent(view.get(), &event);
    EXPECT_EQ(shown, &menuB);
    EXPECT_TRUE(popupRan);
    EXPECT_EQ(menuB.PopupComponent, &b);
    b.PopupMenu = nullptr; // a symbol without a menu opens nothing, not the one beneath
    shown = nullptr;
    QCoreApplication::sendEvent(view.get(), &event);
    EXPECT_EQ(shown, nullptr);
}

TEST_F(ViewPanelTest, RefreshFromAnotherThreadRepaintsOnlyTheMarkedSymbol) {
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QCoreApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.paints > 0 && b.paints > 0; }));
    const TRect farAway = Rect(70, 40, 90, 55);
    ColourBox c;
    c.SetBounds(farAway.Left, farAway.Top, farAway.Width(), farAway.Height());
    c.SetParent(view.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.paints > 0; }));
    a.paints = 0;
    b.paints = 0;
    c.paints = 0;
    std::thread control([&] {
        LayoutGuard guard(LayoutLock());
        c.colour = clGreen;
        c.Refresh();
        c.Refresh();
    });
    control.join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.paints > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(c.paints, 1);
    EXPECT_EQ(a.paints, 0);
    EXPECT_EQ(b.paints, 0);
    EXPECT_FALSE(c.RefreshMarked());
    EXPECT_EQ(Grabbed(75, 45), clGreen);
    c.SetParent(nullptr);
}

TEST_F(ViewPanelTest, MovedSymbolIsRepaintedAtItsOldAndNewPlace) {
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    b.Hide();
    a.SetBounds(60, 30, 10, 10);
    ProcessSymbolRefreshes();
    QCoreApplication::processEvents();
    EXPECT_EQ(Grabbed(15, 15), clBlack);
    EXPECT_EQ(Grabbed(65, 35), clRed);
}

TEST_F(ViewPanelTest, DestroyedViewDetachesItsSymbols) {
    view.reset();
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), nullptr);
}

TEST(QtMenuTest, QMenuFollowsTheModel) {
    test::EnsureQApplication();
    TPopupMenu model;
    int clicked = 0;
    model.Items.Add("30B1", [&] { clicked = 1; });
    model.Items.AddSeparator();
    model.Items.Add("EH").Enabled = false;
    model.Items.Add("weg").Visible = false;
    TMenuItem& sub = model.Items.Add("SB");
    sub.Add("SBE", [&] { clicked = 2; });
    QMenu menu;
    BuildQMenu(model.Items, menu);
    const auto actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "30B1");
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), "EH");
    EXPECT_FALSE(actions[2]->isEnabled());
    ASSERT_NE(actions[3]->menu(), nullptr);
    EXPECT_EQ(actions[3]->menu()->actions()[0]->text(), "SBE");
    ItemOf(actions[0])->Click();
    EXPECT_EQ(clicked, 1);
    ItemOf(actions[3]->menu()->actions()[0])->Click();
    EXPECT_EQ(clicked, 2);
    ItemOf(actions[2])->Click();
    EXPECT_EQ(clicked, 2);
}

} // namespace
} // namespace varex
