// The main window's views: the nine detail-view and six overview panels, symbols on them, the
// grid overlays, and the command line that the symbols' menu items write into.
#include "data/config.h"
#include "data/layoutdefaults.h"
#include "data/strecken_tab.h"
#include "data/varexhard.h"
#include "engine/engine_state.h"
#include "gui/qt_canvas.h"
#include "gui/qt_menu.h"
#include "gui/view_panel.h"
#include "gui/window_links.h"
#include "panel/tolvane.h"
#include "platform/errors.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/qt/render_symbol.h"
#include "support/recording_layout_windows.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "symbols/create.h"
#include "symbols/framework.h"
#include "symbols/raster.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace varex {
namespace {

// Builds a main window on simulated hardware and checks its view panels from the outside: by
// grabbed pixels, by hit tests and by simulated right clicks. Symbols are parented to a panel,
// which then paints them, finds them by position and opens their popup; the popup hook lets a test
// catch that menu or choose an item from it. A chosen command item ends up in the command line and
// its buttons. Colours, popup hook, symbol arrays and panel state are global, so TearDown restores
// them, and it closes the symbols while the window still exists.
class MainWindowViews : public ::testing::Test {
protected:
    void SetUp() override {
        SetVarex(&program_.hard);
        SetDefaultColours();
        window_ = std::make_unique<TfTolvane>();
    }
    void TearDown() override {
        // A test's hook may capture that test's locals by reference, so it must not outlive the
        // test; the regular Qt popup hook is then installed again.
        SetPopupHook(nullptr);
        InstallQtPopupHook();
        CloseAllSymbols();
        window_.reset();
        SetVarex(nullptr);
        SetDefaultColours();
        ResetSymbolPanelState();
    }
    TfTolvane& W() { return *window_; }
    static QImage Grab(QWidget* w) { return w->grab().toImage(); }
    // Opens the popup of whatever lies at (x, y) of the view as a right click does.
    static void RightClick(TViewPanel* view, int x, int y) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(x, y),
                                view->mapToGlobal(QPoint(x, y)));
        // sendEvent delivers the event before it returns, so a test can check the popup's effect
        // on the next line.
        QCoreApplication::sendEvent(view, &event);
    }
    std::vector<TViewPanel*> AllViews() {
        std::vector<TViewPanel*> views;
        // Detail views come first, then overviews. Null entries are kept, so a caller can check
        // for them.
        for (int i = 0; i <= 8; ++i) {
            views.push_back(W().LupenFlaechen[i]);
        }
        for (int i = 0; i <= 5; ++i) {
            views.push_back(W().BeruFlaechen[i]);
        }
        return views;
    }

    test::SimulatedProgram program_;
    std::unique_ptr<TfTolvane> window_;
};

TEST_F(MainWindowViews, FifteenViewPanelsEachFillingTheViewArea) {
    W().show();
    const std::vector<TViewPanel*> views = AllViews();
    ASSERT_EQ(views.size(), 15u);
    for (TViewPanel* v : views) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->parentWidget(), W().viewArea);
        // At the start only detail view 1 is visible; the other fourteen panels are hidden.
        EXPECT_EQ(v->isVisible(), v == W().LupenFlaechen[1]) << v->objectName().toStdString();
        EXPECT_TRUE(v->Controls().empty());
    }
    // The view area is what the train list column and the bottom panel leave.
    EXPECT_EQ(W().viewArea->size(), QSize(1024 - 97, 711 - 130 - 3));
    // Whichever view is shown fills the whole area.
    for (TViewPanel* v : views) {
        for (TViewPanel* other : views) {
            other->setVisible(other == v);
        }
        // activate() applies the layout at once. Without it the panel just shown could still have
        // its old geometry, as no event loop runs here.
        W().viewArea->layout()->activate();
        EXPECT_EQ(v->geometry(), W().viewArea->rect()) << v->objectName().toStdString();
    }
}

TEST_F(MainWindowViews, ViewsPaintTheBackgroundColourWithoutFrame) {
    W().show();
    TViewPanel* view = W().LupenFlaechen[1];
    const QSize size = view->size();
    // The four corners and the centre: a frame of even one pixel would show at a corner. The last
    // pixel lies at width - 1 and height - 1.
    const std::vector<QPoint> probes{{0, 0},
                                     {size.width() - 1, 0},
                                     {0, size.height() - 1},
                                     {size.width() - 1, size.height() - 1},
                                     {size.width() / 2, size.height() / 2}};
    for (TColor background : {clBlack, clNavy, RGB(12, 34, 56)}) {
        FarbeHintergrund = background; // read at every paint
        const QImage image = Grab(view);
        for (const QPoint& p : probes) {
            EXPECT_EQ(test::PixelAt(image, p.x(), p.y()), background)
                << p.x() << "," << p.y() << " on " << background;
        }
    }
    // An overview shown later paints the colour in effect then.
    FarbeHintergrund = clMaroon;
    W().LupenFlaechen[1]->hide();
    W().BeruFlaechen[3]->show();
    W().viewArea->layout()->activate();
    EXPECT_EQ(test::PixelAt(Grab(W().BeruFlaechen[3]), 5, 5), clMaroon);
}

TEST_F(MainWindowViews, ViewsByNumberAreRangeChecked) {
    // The accessor returns the base type, so the panel is cast to it before the pointers are
    // compared. Valid numbers are 0 to 8 for detail views and 0 to 5 for overviews.
    EXPECT_EQ(W().LupenFlaeche(0), static_cast<TControlHost*>(W().LupenFlaechen[0]));
    EXPECT_EQ(W().LupenFlaeche(8), static_cast<TControlHost*>(W().LupenFlaechen[8]));
    EXPECT_EQ(W().BeruFlaeche(5), static_cast<TControlHost*>(W().BeruFlaechen[5]));
    EXPECT_THROW(W().LupenFlaeche(9), RangeError);
    EXPECT_THROW(W().LupenFlaeche(-1), RangeError);
    EXPECT_THROW(W().BeruFlaeche(6), RangeError);
}

TEST_F(MainWindowViews, SymbolOnDetailViewOneIsPaintedAndHitThere) {
    W().show();
    TStrecke line;
    line.Bezeichnung = "7";
    // The bounds cover x 200 to 217 and y 100 to 115; the right and bottom edges, 218 and 116, are
    // already outside. That is why the hit test below finds the symbol at x 209 but not at 199 or
    // 218.
    line.SetBounds(200, 100, 18, 16);
    line.SetParent(W().LupenFlaeche(1));
    TViewPanel* view = W().LupenFlaechen[1];
    ASSERT_EQ(view->Controls().size(), 1u);

    const QImage image = Grab(view);
    const int inside = test::CountColour(image, TRect{200, 100, 218, 116}, FarbeGelb);
    // A loose lower limit: of the 18 * 16 = 288 pixels, more than 20 must be yellow, so the test
    // does not depend on the exact drawing.
    EXPECT_GT(inside, 20);
    // Nothing of it outside its bounds.
    const int all = test::CountColour(image, TRect{0, 0, image.width(), image.height()}, FarbeGelb);
    EXPECT_EQ(all, inside);

    EXPECT_EQ(view->ControlAt(209, 108), &line);
    EXPECT_EQ(view->ControlAt(199, 108), nullptr);
    EXPECT_EQ(view->ControlAt(218, 108), nullptr);

    TPopupMenu* opened = nullptr;
    SetPopupHook([&](TPopupMenu& menu, int, int) { opened = &menu; });
    // The empty spot is clicked first, while opened is still null; after the click on the symbol
    // this check would prove nothing.
    RightClick(view, 5, 5);
    EXPECT_EQ(opened, nullptr);
    RightClick(view, 209, 108);
    EXPECT_EQ(opened, &line.Menu);
    // The symbol is on view 1 only.
    for (TViewPanel* v : AllViews()) {
        EXPECT_EQ(v->ControlAt(209, 108) != nullptr, v == view);
    }
}

TEST_F(MainWindowViews, GridOverlaysOnViewsOneToEightAndOneToFive) {
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(W().LupenRaster[i], nullptr);
    }
    W().CreateRaster();
    W().CreateRaster(); // a second call adds nothing
    // The loop starts at 0 to show that view 0 gets no overlay, although the panel exists.
    for (int i = 0; i <= 8; ++i) {
        const auto& controls = W().LupenFlaechen[i]->Controls();
        if (i == 0) {
            EXPECT_TRUE(controls.empty());
            continue;
        }
        ASSERT_NE(W().LupenRaster[i], nullptr);
        EXPECT_EQ(W().LupenRaster[i]->Parent(), W().LupenFlaechen[i]);
        ASSERT_EQ(controls.size(), 1u) << i;
        EXPECT_EQ(controls[0], W().LupenRaster[i]);
        // The overlay has a fixed size, larger than the view area of 927 by 578 pixels that the
        // window starts with.
        EXPECT_EQ(W().LupenRaster[i]->BoundsRect(), (TRect{0, 0, 1800, 900}));
    }
    for (int i = 0; i <= 5; ++i) {
        const auto& controls = W().BeruFlaechen[i]->Controls();
        if (i == 0) {
            EXPECT_TRUE(controls.empty());
            continue;
        }
        ASSERT_NE(W().BeruRaster[i], nullptr);
        EXPECT_EQ(W().BeruRaster[i]->Parent(), W().BeruFlaechen[i]);
        ASSERT_EQ(controls.size(), 1u) << i;
        EXPECT_EQ(controls[0], W().BeruRaster[i]);
    }
}

TEST_F(MainWindowViews, GridIsDrawnBeneathTheSymbols) {
    W().show();
    W().CreateRaster();
    // A background that differs from both grid colours, so that a probe between the lines can be
    // told from one on a line.
    FarbeHintergrund = clNavy;
    TStrecke line;
    line.SetBounds(200, 100, 18, 16);
    line.SetParent(W().LupenFlaeche(1));
    TViewPanel* view = W().LupenFlaechen[1];
    // The overlay came first: the symbol lies on top and wins the hit test.
    EXPECT_EQ(view->Controls().back(), &line);
    EXPECT_EQ(view->ControlAt(209, 108), &line);

    QImage image = Grab(view);
    // Each probe on a line keeps its other coordinate at 5, off the grid, so it meets one line
    // only: x = 10 is fine and x = 40 is coarse on a detail view. On the overview below, x = 40 is
    // fine and x = 30 is coarse.
    EXPECT_EQ(test::PixelAt(image, 10, 5), kRasterFine);
    EXPECT_EQ(test::PixelAt(image, 40, 5), kRasterCoarse);
    EXPECT_EQ(test::PixelAt(image, 5, 5), clNavy); // background between the lines
    EXPECT_EQ(test::PixelAt(image, 5, 30), kRasterFine);
    EXPECT_GT(test::CountColour(image, TRect{200, 100, 218, 116}, FarbeGelb), 20);

    // Overviews: coarse lines every 30 pixels.
    W().LupenFlaechen[1]->hide();
    W().BeruFlaechen[2]->show();
    W().viewArea->layout()->activate();
    image = Grab(W().BeruFlaechen[2]);
    EXPECT_EQ(test::PixelAt(image, 30, 5), kRasterCoarse);
    EXPECT_EQ(test::PixelAt(image, 40, 5), kRasterFine);
    EXPECT_EQ(test::PixelAt(image, 5, 5), clNavy);
}

TEST_F(MainWindowViews, SymbolsLeftOnTheViewsSurviveTheWindow) {
    W().CreateRaster();
    TStrecke line;
    line.SetParent(W().LupenFlaeche(3));
    // The window goes first while the symbol on the stack lives on. Its parent must be null by
    // then, or the symbol would keep a pointer to a destroyed panel. TearDown's own reset of
    // window_ then has nothing left to destroy.
    window_.reset();
    EXPECT_EQ(line.Parent(), nullptr);
}

TEST_F(MainWindowViews, CreationResetsTheSymbolsPanelState) {
    // The old window is destroyed before the values are set, so that only the creation of the new
    // one can account for the zeros below.
    window_.reset();
    KfRequired = 1;
    KfCounting = 1;
    FstEingabe = 2;
    FstArt = 1;
    FstStrich = 1;
    LSEin = 1;
    window_ = std::make_unique<TfTolvane>();
    EXPECT_EQ(KfRequired, 0);
    EXPECT_EQ(KfCounting, 0);
    EXPECT_EQ(FstEingabe, 0);
    EXPECT_EQ(FstArt, 0);
    EXPECT_EQ(FstStrich, 0);
    EXPECT_EQ(LSEin, 0);
}

TEST_F(MainWindowViews, CommandItemOfASymbolWritesTheCommandLine) {
    W().show();
    TStrecke line;
    line.Bezeichnung = "7";
    line.SetBounds(200, 100, 18, 16);
    line.SetParent(W().LupenFlaeche(1));
    // The popup chooses "EL".
    SetPopupHook([](TPopupMenu& menu, int, int) { menu.Items.Find("EL")->Click(); });
    // Both buttons must be disabled beforehand, otherwise finding them enabled after the click
    // would show nothing.
    ASSERT_FALSE(W().btnVerarb->isEnabled());
    ASSERT_FALSE(W().btnCancel->isEnabled());

    RightClick(W().LupenFlaechen[1], 209, 108);
    // The item's text, a comma and the symbol's Bezeichnung: "EL" and "7" give "EL,7". A second
    // choice is appended without a separator.
    EXPECT_EQ(W().lbEin->text(), "EL,7");
    EXPECT_TRUE(W().btnVerarb->isEnabled());
    EXPECT_TRUE(W().btnCancel->isEnabled());
    EXPECT_EQ(W().lbVQ->text(), "\"Verarbeiten\" BEDIENEN");
    EXPECT_EQ(KfRequired, 1);
    EXPECT_EQ(KfCounting, 1);
    EXPECT_EQ(GetCommandLine().Text(), "EL,7");

    // Chosen twice: appended twice.
    RightClick(W().LupenFlaechen[1], 209, 108);
    EXPECT_EQ(W().lbEin->text(), "EL,7EL,7");
}

TEST_F(MainWindowViews, InfoItemWritesTheInfoLine) {
    ShowInfoLine("Block 30B1 frei");
    EXPECT_EQ(W().lbInfo->text(), "Block 30B1 frei");
    EXPECT_EQ(InfoZaehler, kInfoZaehlerSymbol);
    ClearInfoLine();
    EXPECT_EQ(W().lbInfo->text(), "");
}

// The symbol creation with the main window's views (the editor's grids stay recorded).
class MainWindowSymbolWindows : public test::RecordingLayoutWindows {
public:
    // Both overrides forward to the main window through MainLink, so a window must exist while
    // symbols are created with this class.
    TControlHost* LupenFlaeche(int i) override { return MainLink->LupenFlaeche(i); }
    TControlHost* BeruFlaeche(int i) override { return MainLink->BeruFlaeche(i); }
};

TEST_F(MainWindowViews, CreatedSymbolsLandOnTheViewsTheirRecordNames) {
    // The layout tables are global: they are emptied here so that the record below is the only
    // one, and again at the end for the tests that follow.
    ClearLayoutData();
    TvarexStrecke& record = StreckenTab[2];
    record.Index = 1;
    // The two view numbers differ, so a symbol put on the wrong kind of view would be noticed.
    record.Lupe = 1;
    record.Beru = 4;
    record.PosX = 300;
    record.PosY = 200;
    record.PosXB = 60;
    record.PosYB = 40;
    record.Bez = "E1";
    MainWindowSymbolWindows windows;
    CreateSymbols(TLayoutTable::Strecken, windows);
    // Symbols are stored without gaps: the record sits at 2 in StreckenTab, but its detail symbol
    // and its overview symbol are both at position 0 of their arrays.
    ASSERT_EQ(SymStrecken.Length(), 1);
    TStrecke& detail = SymStrecken.At(0);
    TStreckeB& overview = SymStreckenB.At(0);
    EXPECT_EQ(detail.Parent(), W().LupenFlaechen[1]);
    EXPECT_EQ(overview.Parent(), W().BeruFlaechen[4]);

    W().show();
    TViewPanel* view = W().LupenFlaechen[1];
    // The bounds are taken from the symbol and not worked out from PosX and PosY, so the checks
    // below hold however the position is turned into pixels.
    const TRect bounds = detail.BoundsRect();
    EXPECT_GT(test::CountColour(Grab(view), bounds, FarbeGelb), 20);
    EXPECT_EQ(view->ControlAt(bounds.Left + 2, bounds.Top + 8), &detail);

    SetPopupHook([](TPopupMenu& menu, int, int) { menu.Items.Find("EA")->Click(); });
    RightClick(view, bounds.Left + 2, bounds.Top + 8);
    EXPECT_EQ(W().lbEin->text(), "EA,E1");
    EXPECT_TRUE(W().btnVerarb->isEnabled());

    // The references detail and overview are not used after this call; from here on only the
    // panels are asked, and both must be empty.
    CloseAllSymbols();
    EXPECT_TRUE(view->Controls().empty());
    EXPECT_TRUE(W().BeruFlaechen[4]->Controls().empty());
    ClearLayoutData();
}

} // namespace
} // namespace varex
