// The view panel: creation order, hit-testing, menus, repaint after Refresh(), and painting
// that keeps out of the control thread's way.
#include "data/config.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/vaction.h"
#include "gui/qt_canvas.h"
#include "gui/qt_menu.h"
#include "gui/view_panel.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "support/dense_layout.h"
#include "support/emulated_board.h"
#include "support/fixture_layout.h"
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "support/recording_layout_windows.h"
#include "support/recording_sink.h"
#include "symbols/create.h"
#include "symbols/framework.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <thread>
#include <vector>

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

// The regions of a view's paints.
class PaintRegions : public QObject {
public:
    std::vector<QRegion> regions;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST(ViewPanelRefreshTest, ManyMarkedSymbolsRepaintTheWholeViewAtOnce) {
    test::EnsureQApplication();
    SetDefaultColours();
    TViewPanel view;
    view.resize(400, 300);
    std::array<ColourBox, 100> boxes;
    for (int i = 0; i < 100; ++i) {
        boxes[i].SetBounds(i % 10 * 40, i / 10 * 30, 20, 20);
        boxes[i].SetParent(&view);
    }
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes[99].paints > 0; }));
    ProcessSymbolRefreshes();
    QCoreApplication::processEvents();
    PaintRegions paints;
    view.installEventFilter(&paints);
    auto repaint = [&] {
        paints.regions.clear();
        for (auto& b : boxes) {
            b.paints = 0;
        }
        ProcessSymbolRefreshes();
        return QTest::qWaitFor([&] { return !paints.regions.empty(); });
    };
    // A few marks: their rectangles only (old and new place, at most eight for this view).
    for (int i : {0, 11, 22, 33}) {
        boxes[i].Refresh();
    }
    ASSERT_TRUE(repaint());
    EXPECT_EQ(paints.regions.front(), QRegion(0, 0, 20, 20) + QRegion(40, 30, 20, 20) +
                                          QRegion(80, 60, 20, 20) + QRegion(120, 90, 20, 20));
    EXPECT_EQ(boxes[11].paints, 1);
    EXPECT_EQ(boxes[12].paints, 0);

    // More: the whole view, once.
    for (int i = 0; i < 100; i += 20) {
        boxes[i].Refresh();
    }
    ASSERT_TRUE(repaint());
    QCoreApplication::processEvents();
    ASSERT_EQ(paints.regions.size(), 1u);
    EXPECT_EQ(paints.regions.front(), QRegion(view.rect()));
    EXPECT_EQ(boxes[12].paints, 1);
    for (auto& b : boxes) {
        b.SetParent(nullptr);
    }
}

// A rebuild (the symbols of a load) removes and adds symbols in bulk: the view is painted as a
// whole once, each symbol that stays or comes once, the others not at all, and the view keeps
// its symbols in creation order. Afterwards a refresh repaints its rectangle again.
TEST(ViewPanelRefreshTest, ARebuildRepaintsTheWholeViewOnce) {
    test::EnsureQApplication();
    SetDefaultColours();
    TViewPanel view;
    view.resize(400, 300);
    std::array<ColourBox, 24> boxes;
    auto place = [&](int i) { boxes[i].SetBounds(i % 10 * 40, i / 10 * 30, 20, 20); };
    for (int i = 0; i < 20; ++i) {
        place(i);
        boxes[i].SetParent(&view);
    }
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes[19].paints > 0; }));
    ProcessSymbolRefreshes();
    QCoreApplication::processEvents();
    PaintRegions paints;
    view.installEventFilter(&paints);
    for (auto& b : boxes) {
        b.paints = 0;
    }

    view.BeginRebuild();
    view.BeginRebuild(); // nested: only the outer end repaints
    for (int i = 0; i < 20; i += 2) {
        boxes[i].SetParent(nullptr);
    }
    for (int i = 20; i < 24; ++i) {
        place(i);
        boxes[i].SetParent(&view);
    }
    boxes[1].SetBounds(300, 250, 20, 20); // one that stays moves
    boxes[20].SetParent(nullptr);         // one that comes goes again
    view.EndRebuild();
    ProcessSymbolRefreshes();
    QCoreApplication::processEvents();
    EXPECT_TRUE(paints.regions.empty());
    view.EndRebuild();

    std::vector<TGraphicControl*> expected;
    for (int i = 1; i < 20; i += 2) {
        expected.push_back(&boxes[i]);
    }
    expected.insert(expected.end(), {&boxes[21], &boxes[22], &boxes[23]});
    EXPECT_EQ(view.Controls(), expected);
    ProcessSymbolRefreshes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.regions.empty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(paints.regions.size(), 1u);
    EXPECT_EQ(paints.regions.front(), QRegion(view.rect()));
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(boxes[i].paints, i % 2 == 1 || i > 20 ? 1 : 0) << i;
    }

    paints.regions.clear();
    boxes[23].Refresh();
    ProcessSymbolRefreshes();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.regions.empty(); }));
    EXPECT_EQ(paints.regions.front(), QRegion(120, 60, 20, 20));
    for (auto& b : boxes) {
        b.SetParent(nullptr);
    }
}

// Symbols leaving one by one: the others keep their order, their place in the hit test and
// their paint, whether the places left are closed up yet or not; a symbol that comes goes on
// top.
TEST(ViewPanelRefreshTest, SymbolsLeavingOneByOneLeaveTheOthersInOrder) {
    test::EnsureQApplication();
    SetDefaultColours();
    TViewPanel view;
    view.resize(400, 100);
    std::array<ColourBox, 11> boxes;
    for (int i = 0; i < 10; ++i) {
        boxes[i].SetBounds(i * 40, 10, 20, 20);
        boxes[i].SetParent(&view);
    }
    auto expect = [&](std::initializer_list<int> present) {
        std::vector<TGraphicControl*> expected;
        for (int i : present) {
            expected.push_back(&boxes[i]);
        }
        EXPECT_EQ(view.Controls(), expected);
        const QImage image = view.grab().toImage();
        for (int i = 0; i < 10; ++i) {
            const bool in = std::find(present.begin(), present.end(), i) != present.end();
            EXPECT_EQ(view.ControlAt(i * 40 + 5, 15), in ? &boxes[i] : nullptr) << i;
            EXPECT_EQ(FromQColor(image.pixelColor(i * 40 + 5, 15)), in ? clRed : clBlack) << i;
        }
    };
    for (int i : {1, 4, 7}) { // fewer than half: the places stay open
        boxes[i].SetParent(nullptr);
    }
    expect({0, 2, 3, 5, 6, 8, 9});
    for (int i : {0, 2, 9}) { // more than half: closed up
        boxes[i].SetParent(nullptr);
    }
    expect({3, 5, 6, 8});
    boxes[10].SetBounds(1 * 40, 10, 20, 20);
    boxes[10].SetParent(&view);
    boxes[4].SetParent(&view);
    std::vector<TGraphicControl*> expected{&boxes[3], &boxes[5],  &boxes[6],
                                           &boxes[8], &boxes[10], &boxes[4]};
    EXPECT_EQ(view.Controls(), expected);
    for (auto& b : boxes) {
        b.SetParent(nullptr);
    }
    EXPECT_TRUE(view.Controls().empty());
}

// The symbols of a load are created on the shown views with one whole repaint each.
TEST(ViewPanelRefreshTest, ALoadsSymbolsRepaintEachViewOnce) {
    test::EnsureQApplication();
    SetDefaultColours();
    test::FixtureLayout();
    class PanelWindows : public test::RecordingLayoutWindows {
    public:
        std::array<TViewPanel, 9> lupe;
        std::array<TViewPanel, 6> beru;
        TControlHost* LupenFlaeche(int i) override { return &lupe.at(std::size_t(i)); }
        TControlHost* BeruFlaeche(int i) override { return &beru.at(std::size_t(i)); }
    } w;
    std::vector<TViewPanel*> shown;
    for (auto& v : w.lupe) {
        shown.push_back(&v);
    }
    for (auto& v : w.beru) {
        shown.push_back(&v);
    }
    std::vector<std::unique_ptr<PaintRegions>> paints;
    for (TViewPanel* v : shown) {
        v->resize(400, 300);
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    }
    QCoreApplication::processEvents();
    for (TViewPanel* v : shown) {
        paints.push_back(std::make_unique<PaintRegions>());
        v->installEventFilter(paints.back().get());
    }
    {
        LayoutGuard guard(LayoutLock());
        CreateAllSymbols(w);
    }
    ProcessSymbolRefreshes();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!shown[i]->Controls().empty() && paints[i]->regions.empty()) {
                return false;
            }
        }
        return true;
    }));
    QCoreApplication::processEvents();
    std::size_t symbols = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        symbols += shown[i]->Controls().size();
        ASSERT_EQ(paints[i]->regions.size(), 1u) << i;
        EXPECT_EQ(paints[i]->regions.front(), QRegion(shown[i]->rect())) << i;
    }
    EXPECT_GT(symbols, 10u);
    test::EmptyLayout();
    for (TViewPanel* v : shown) {
        EXPECT_TRUE(v->Controls().empty());
    }
}

// Processor time of this thread.
std::chrono::nanoseconds ThreadCpu() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

TEST(ViewPanelLockTest, APaintHoldsTheLayoutLockOnlyInShortSlices) {
    test::EnsureQApplication();
    TViewPanel view;
    view.resize(200, 200);
    // The hold of the layout lock in which each symbol was recorded: the number of holds
    // finished before it.
    std::vector<int> holdOf;
    std::vector<std::unique_ptr<DrawingControl>> slow;
    for (int i = 0; i < 120; ++i) {
        auto c = std::make_unique<DrawingControl>();
        c->SetBounds(i % 10 * 20, i / 10 * 15, 20, 15);
        // 100 us of processor time per symbol, so at least as much real time.
        c->draw = [&holdOf](TCanvas& canvas) {
            holdOf.push_back(PaintLockHoldsSinceReset().count);
            const auto end = ThreadCpu() + std::chrono::microseconds(100);
            while (ThreadCpu() < end) {
            }
            canvas.Brush.Color = clRed;
            canvas.FillRect(Rect(0, 0, 20, 15));
        };
        c->SetParent(&view);
        slow.push_back(std::move(c));
    }
    ResetPaintLockHolds();
    const QImage image = view.grab().toImage();
    const PaintLockHolds holds = PaintLockHoldsSinceReset();
    EXPECT_EQ(PixelAt(image, 199, 179), clRed);
    // A slice ends with the first symbol finished after kPaintLockSlice of real time, so with
    // the third of these at the latest, however fast or loaded the machine: every symbol
    // recorded once, in 40 holds at least, never more than three in one.
    ASSERT_EQ(holdOf.size(), slow.size());
    std::map<int, int> symbolsPerHold;
    for (int h : holdOf) {
        symbolsPerHold[h] += 1;
    }
    EXPECT_EQ(static_cast<int>(symbolsPerHold.size()), holds.count);
    EXPECT_GE(holds.count, 40);
    for (const auto& [hold, symbols] : symbolsPerHold) {
        EXPECT_LE(symbols, 3) << "hold " << hold;
    }
    for (auto& c : slow) {
        c->SetParent(nullptr);
    }
}

// The symbol windows with real view panels.
class PanelSymbolWindows : public test::RecordingLayoutWindows {
public:
    PanelSymbolWindows() {
        for (auto& v : panels) {
            v = std::make_unique<TViewPanel>();
            v->resize(test::kDenseViewWidth, test::kDenseViewHeight);
        }
    }
    TControlHost* LupenFlaeche(int i) override { return panels.at(std::size_t(i)).get(); }
    TControlHost* BeruFlaeche(int i) override { return panels.at(std::size_t(9 + i)).get(); }
    std::array<std::unique_ptr<TViewPanel>, 15> panels;
};

// The densest layout on detail view 1, repainted in full while the control thread runs its
// cycle in simulation and takes the layout lock in every cycle: the paint takes the lock in
// short slices, never for the whole view, so the control thread gets it between two of them.
// The thread runs on the program's clock, as it contends for the lock in the program; nothing
// checked here depends on how fast it or the paint runs.
TEST(ViewPanelLockTest, AFullRepaintOfTheLargestViewHoldsTheLockInShortSlices) {
    test::EnsureQApplication();
    SetDefaultColours();
    test::DenseLayout();
    PanelSymbolWindows windows;
    CreateAllSymbols(windows);
    TViewPanel& lupe = *windows.panels[1];
    ASSERT_GT(lupe.Controls().size(), 2900u);
    (void)lupe.grab(); // the first paint of a program also resolves its fonts

    MelderIntervall = 20;
    FahrIntervall = 20;
    TastenIntervall = 100;
    DrehreglerIntervall = 50;
    HardwareAktiv = 0;
    GeneralStop = false;
    OperationSwitch = true;
    test::EmulatedHardware emulated;
    test::RecordingSink sink;
    test::ScopedSink scopedSink{sink};
    std::atomic<int> scans{0};
    auto engine = std::make_unique<trdAction>(emulated.hard);
    engine->Probe = [&](const std::string& event) {
        if (event == "/Block") {
            scans += 1;
        }
    };
    engine->Start({});
    // The control thread is in its cycle (a bound only against a hang).
    ASSERT_TRUE(QTest::qWaitFor([&] { return scans.load() >= 2; }, 120000));

    ResetPaintLockHolds();
    for (int i = 0; i < 3; ++i) {
        (void)lupe.grab();
    }
    const PaintLockHolds holds = PaintLockHoldsSinceReset();
    OperationSwitch = false;
    engine->Join();

    // Sliced, and hardly a slice over 1 ms of processor time (a loaded virtual machine may
    // count a stolen millisecond to any of them).
    EXPECT_GT(holds.count, 3 * 3);
    EXPECT_LE(holds.longCount, holds.count / 10);

    CloseCommandLists();
    GeneralStop = true;
    HardwareAktiv = 1;
    test::EmptyLayout();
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
