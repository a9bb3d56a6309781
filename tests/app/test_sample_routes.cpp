// The sample layout (samples/Beispiel.*) as a new user meets it, the whole program headless in
// simulation: loaded with "A&lles laden", operation on, each of its routes set by clicking its
// two signals (the route whose name begins with "F," with the item "Andere" › "F" of its target
// signal's menu, and its release "KF1", "KF2"). What the detail view shows is read from the
// picture the view paints: the route's blocks and the turnout branches it takes lit in the
// route colour (green for a train route, blue for a shunting route), one unbroken lit
// track from the start track to the target track, and nothing else of the tracks lit. Beside
// the layout, the timetable windows show the sample's graphical timetable, its train runs with
// the station view, the timetable start's list and the automatic route table; and the
// timetable, once started, drives the first train to the other station. The control thread
// runs on the stepped clock of the program fixture (support/app), so that the model time at
// which the test sees each state does not depend on how fast the machine is.
//
// With VAREX_SAMPLE_PICTURES naming a folder, the pictures are also written there (to look
// at them).
#include "app/program_windows.h"
#include "controls/finalgrid.h"
#include "data/autoroute_tab.h"
#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/engine_state.h"
#include "engine/timetable_step.h"
#include "engine/train_simulation.h"
#include "gui/qt_canvas.h"
#include "gui/view_panel.h"
#include "panel/tolvane.h"
#include "platform/layout_lock.h"
#include "support/app/sample_program.h"
#include "support/recording_canvas.h"
#include "support/sample_layout.h"
#include "support/scripted_prompter.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"
#include "timetable/autoroute.h"
#include "timetable/bildfpl.h"
#include "timetable/bildfpl_plan.h"
#include "timetable/bildfpledit.h"
#include "timetable/fplzuege.h"
#include "timetable/zuglauf.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace varex {
namespace {

using namespace test::sample;

// The lit track of a picture: the pixels in the route colour, in pieces of track that touch
// (two symbols side by side leave a gap of a pixel, which counts as touching). A block's bar
// is one piece even where the number written over it parts it.
class LitTrack {
public:
    LitTrack(const QImage& image, QColor lit, const std::vector<QRect>& bars)
        : image_(image.convertToFormat(QImage::Format_RGB32)), lit_(lit.rgb()),
          piece_(static_cast<std::size_t>(image_.width() * image_.height()), -1) {
        int pieces = 0;
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                if (Lit({x, y}) && piece_[Index({x, y})] < 0) {
                    Flood({x, y}, pieces++);
                }
            }
        }
        joined_.resize(static_cast<std::size_t>(pieces));
        std::iota(joined_.begin(), joined_.end(), 0);
        for (const QRect& bar : bars) {
            int first = -1;
            for (const QPoint& p : PixelsIn(bar)) {
                const int piece = Piece(p);
                if (first < 0) {
                    first = piece;
                } else {
                    joined_[static_cast<std::size_t>(Root(piece))] = Root(first);
                }
            }
        }
    }

    bool Lit(QPoint p) const { return image_.rect().contains(p) && image_.pixel(p) == lit_; }
    // The piece of a lit pixel (bars joined), -1 for a pixel not lit.
    int Piece(QPoint p) const {
        const int raw = piece_[Index(p)];
        return raw < 0 ? -1 : Root(raw);
    }
    // The lit pixels inside r.
    std::vector<QPoint> PixelsIn(const QRect& r) const {
        std::vector<QPoint> pixels;
        const QRect inside = r.intersected(image_.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (Lit({x, y})) {
                    pixels.push_back({x, y});
                }
            }
        }
        return pixels;
    }
    // Whether a pixel of the piece lies within two pixels of r.
    bool Touches(int piece, const QRect& r) const {
        for (const QPoint& p : PixelsIn(r.adjusted(-kNear, -kNear, kNear, kNear))) {
            if (Piece(p) == piece) {
                return true;
            }
        }
        return false;
    }

private:
    static constexpr int kNear = 2;

    std::size_t Index(QPoint p) const {
        return static_cast<std::size_t>(p.y() * image_.width() + p.x());
    }
    int Root(int piece) const {
        while (joined_[static_cast<std::size_t>(piece)] != piece) {
            piece = joined_[static_cast<std::size_t>(piece)];
        }
        return piece;
    }
    void Flood(QPoint start, int piece) {
        std::vector<QPoint> todo{start};
        piece_[Index(start)] = piece;
        while (!todo.empty()) {
            const QPoint p = todo.back();
            todo.pop_back();
            for (int dy = -kNear; dy <= kNear; ++dy) {
                for (int dx = -kNear; dx <= kNear; ++dx) {
                    const QPoint q(p.x() + dx, p.y() + dy);
                    if (Lit(q) && piece_[Index(q)] < 0) {
                        piece_[Index(q)] = piece;
                        todo.push_back(q);
                    }
                }
            }
        }
    }

    QImage image_;
    QRgb lit_;
    std::vector<int> piece_;
    std::vector<int> joined_;
};

// Where the symbols draw their track on the detail view: a block's bar with its end piece, a
// light signal's mast (a piece of the track, the head below it), a turnout's box.
QRect Bar(int block) {
    const THauptgleis& s = SymHGleise.At(BlockTab[block].Index - 1);
    return {s.Left(), s.Top() + 2, s.Width(), 6};
}
QRect Mast(int signal) {
    const TSignal& s = SymSignale.At(signal);
    return {s.Left() + 30, s.Top() + 6, s.Len, 4};
}
QRect Box(const TGraphicControl& s) {
    return {s.Left(), s.Top(), s.Width(), s.Height()};
}

// Where the symbols of a view write their texts, in view coordinates, measured in the fonts
// the view draws them in. Texts of blanks alone are left out.
class TextBoxes : public test::RecordingCanvas {
public:
    TextBoxes(TGraphicControl& symbol)
        : RecordingCanvas(symbol.CanvasState()), at_(symbol.Left(), symbol.Top()) {}
    std::vector<std::pair<QRect, std::string>> boxes;

protected:
    void DoTextOut(int x, int y, const std::string& text, int width) override {
        if (text.find_first_not_of(' ') != std::string::npos) {
            boxes.push_back({{at_.x() + x, at_.y() + y, width, QtFontFor(Font).Height()}, text});
        }
    }
    int DoTextWidth(const std::string& text) override { return QtFontFor(Font).TextWidth(text); }
    int DoTextHeight(const std::string&) override { return QtFontFor(Font).Height(); }

private:
    QPoint at_;
};

// The blocks a route lights: its elements and its target (the start keeps its own colour).
std::set<int> RouteBlocks(const TvarexStrasse& r) {
    std::set<int> blocks{r.Nach};
    for (const TvarexFstElement& e : r.Elemente) {
        if (e.Num >= 0 && e.Typ == "B") {
            blocks.insert(e.Num);
        }
    }
    return blocks;
}

class SampleRoutes : public ::testing::Test {
protected:
    // The program's start with the sample's cards (README "Try it"), and "A&lles laden" of
    // the sample.
    void StartAndLoad() {
        program_.Start();
        main_ = &program_.Main();
        program_.SampleCards();
        prompter_.messages.clear(); // "Kein Porttreiber installiert, ..."
        program_.LoadAll();
    }
    void Stop() {
        program_.Stop();
        main_ = nullptr;
    }

    // Pictures for a look by eye, written to the folder that VAREX_SAMPLE_PICTURES names.
    static void Keep(const QImage& image, const std::string& name) {
        if (const char* to = std::getenv("VAREX_SAMPLE_PICTURES"); to != nullptr) {
            image.save(QString::fromStdString(std::string(to) + "/" + name + ".png"));
        }
    }

    // No port access: the program runs in simulation.
    test::SampleProgram program_{"sample_routes"};
    test::ScriptedPrompter& prompter_ = program_.prompter;
    TfTolvane* main_ = nullptr;
};

TEST_F(SampleRoutes, EveryRouteLightsTheTracksItRunsOver) {
    StartAndLoad();
    TViewPanel* view = main_->LupenFlaechen[1];

    const int routes = AnzStrassen;
    ASSERT_EQ(routes, 4);
    for (int r = 0; r < routes; ++r) {
        if (r > 0) {
            Stop();
            StartAndLoad();
            view = main_->LupenFlaechen[1];
        }
        const TvarexStrasse& route = StrassenTab[r];
        const std::string name(route.Kennung.view());
        SCOPED_TRACE(name);

        // Set as a user sets it: operation on, the start signal, the target signal,
        // "Verarbeiten" (and the release); done once the turnouts lie and the start signal
        // shows proceed (a shunting route: its shunting aspect).
        ASSERT_NO_FATAL_FAILURE(program_.OperationOn());
        program_.Click(SymSignale.At(route.StartS));
        const bool mitF = name.rfind("F,", 0) == 0;
        if (mitF) {
            TSignal& ziel = SymSignale.At(route.ZielS);
            {
                LayoutGuard guard(LayoutLock());
                ziel.Menu.OnPopup();
            }
            ASSERT_TRUE(ziel.miOptionen->Visible);
            ziel.miOptF->Click();
        } else {
            program_.Click(SymSignale.At(route.ZielS));
        }
        ASSERT_EQ(main_->lbEin->text().toStdString(), name);
        main_->btnVerarb->click();
        if (mitF) {
            ASSERT_TRUE(main_->btnKF1->isEnabled()) << main_->lbVQ->text().toStdString();
            main_->btnKF1->click();
            main_->btnKF2->click();
        }
        const int fahrt = route.RS == 0 ? 1 : 3; // Hp1, or Sh1
        ASSERT_TRUE(program_.PumpUntil([&route, fahrt, r] {
            if (route.Aktiv == 0 || SignalTab[route.StartS].Wert != fahrt) {
                return false;
            }
            for (int w = 1; w <= AnzWeichen; ++w) {
                if (WeichenTab[w].Fst == r && WeichenTab[w].Liegt == 0) {
                    return false;
                }
            }
            return true;
        })) << main_->lbVQ->text().toStdString();
        QCoreApplication::processEvents();
        const QImage picture = view->grab().toImage();
        Keep(picture, "sample_route_" + std::to_string(r));

        LayoutGuard guard(LayoutLock());
        std::vector<QRect> bars;
        for (int b = 1; b <= kBlocks; ++b) {
            bars.push_back(Bar(b));
        }
        const LitTrack lit(picture, ToQColor(route.RS == 0 ? FarbeGruen : FarbeBlau), bars);

        // Exactly the route's blocks are lit, as their records say (the reservation of a train
        // route 2, of a shunting route 4).
        const std::set<int> routeBlocks = RouteBlocks(route);
        const int reserved = (route.RS + 1) * 2;
        for (int b = 1; b <= kBlocks; ++b) {
            const QRect bar = Bar(b);
            const bool inRoute = routeBlocks.count(b) != 0;
            EXPECT_EQ(lit.Lit({bar.left() + 10, BlockTab[b].Ypos}), inRoute) << "block " << b;
            EXPECT_EQ((BlockTab[b].Stat & reserved) != 0, inRoute) << "block " << b;
        }

        // One lit track from the target block back over every block of the route...
        const int piece = lit.Piece({Bar(route.Nach).left() + 10, BlockTab[route.Nach].Ypos});
        ASSERT_GE(piece, 0);
        for (const int b : routeBlocks) {
            EXPECT_EQ(lit.Piece({Bar(b).left() + 10, BlockTab[b].Ypos}), piece) << "block " << b;
        }
        // ... to the start track (the start block or its signal's mast), touching no other
        // track.
        EXPECT_TRUE(lit.Touches(piece, Bar(route.Von)) || lit.Touches(piece, Mast(route.StartS)))
            << "the lit track does not reach the start block " << route.Von;
        for (int b = 1; b <= kBlocks; ++b) {
            if (routeBlocks.count(b) == 0 && b != route.Von) {
                EXPECT_FALSE(lit.Touches(piece, Bar(b))) << "the lit track reaches block " << b;
            }
        }
        for (int s = 0; s < AnzSignale; ++s) {
            if (SignalTab[s].Typ == 1 && s != route.StartS && s != route.ZielS) {
                EXPECT_FALSE(lit.Touches(piece, Mast(s))) << "the lit track reaches signal " << s;
            }
        }
        // Every lit pixel of a turnout belongs to that track: no branch off it is lit.
        for (int w = 0; w < SymWeichen.Length(); ++w) {
            for (const QPoint& p : lit.PixelsIn(Box(SymWeichen.At(w)))) {
                ASSERT_EQ(lit.Piece(p), piece)
                    << "turnout " << w + 1 << " at " << p.x() << "," << p.y();
            }
        }
    }
}

// The detail view of the main window at its default size holds the whole diagram, which runs
// across the view, and no text of a symbol covers another; the same for the overview.
TEST_F(SampleRoutes, TheDiagramFillsTheViewsAndNoTextCoversAnother) {
    StartAndLoad();
    Keep(main_->LupenFlaechen[1]->grab().toImage(), "sample_loaded");
    Keep(main_->BeruFlaechen[1]->grab().toImage(), "sample_overview");
    LayoutGuard guard(LayoutLock());
    for (TViewPanel* view : {main_->LupenFlaechen[1], main_->BeruFlaechen[1]}) {
        SCOPED_TRACE(view->objectName().toStdString());
        QRect all;
        std::vector<std::pair<QRect, std::string>> texts;
        for (TGraphicControl* s : view->Controls()) {
            if (s->Width() == 0) {
                continue; // the distant signal's mark is not shown on the overview
            }
            EXPECT_TRUE(view->rect().contains(Box(*s))) << s->Left() << "," << s->Top();
            all |= Box(*s);
            TextBoxes canvas(*s);
            s->Paint(canvas);
            texts.insert(texts.end(), canvas.boxes.begin(), canvas.boxes.end());
        }
        EXPECT_GE(all.width(), view->width() * 9 / 10);
        ASSERT_GT(texts.size(), 10u);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                EXPECT_FALSE(texts[i].first.intersects(texts[j].first))
                    << "\"" << texts[i].second << "\" and \"" << texts[j].second << "\"";
            }
        }
    }
}

// The rows of a grid below its title row, each as its cells.
std::vector<std::vector<std::string>> Rows(const TFinalGrid& grid) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r < grid.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < grid.ColCount(); ++c) {
            row.push_back(grid.Cell(c, r));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Whether a pixel within one of (x, y) has the colour.
bool Near(const QImage& image, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (image.rect().contains(x + dx, y + dy) && image.pixel(x + dx, y + dy) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The timetable windows after "A&lles laden": the graphical timetable draws the sample's runs
// between the two stations' tracks, the train-run editor's station view lists the timetable
// run's departure and arrival, the timetable start's dialog lists that run, and the automatic
// route table holds its row; all as the sample generator wrote them.
TEST_F(SampleRoutes, TheTimetableWindowsShowTheSample) {
    StartAndLoad();
    fBildfpl->show();
    fAutoRoute->show();
    fZugLauf->show();
    fZugLauf->btnFpl->click();
    QCoreApplication::processEvents();
    Keep(fBildfpl->grab().toImage(), "sample_bildfahrplan");
    Keep(fAutoRoute->grab().toImage(), "sample_autoroute");
    Keep(fZugLauf->grab().toImage(), "sample_zuglauf");

    // Bildfahrplan: the layout rows, the hours 6 to 7 of the first row.
    const TZeilen fpl = test::SampleFplZeilen();
    EXPECT_EQ(fBfpl->Zeilen(), fpl);
    EXPECT_EQ(AnzBildfplZeilen, static_cast<int>(fpl.size()) + 1);
    EXPECT_EQ(FplStartStunde, 6);
    EXPECT_EQ(FplEndStunde, 7);
    EXPECT_TRUE(fBildfpl->btnSave->isEnabled());

    // Every station stop of the sample's runs lies on a track of the timetable, within its
    // hours, and the run's line passes it.
    const std::vector<std::string> gruppe = fBfpl->Gruppen(AnzBildfplZeilen);
    const QImage plan = fBildfpl->boxFpl->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(AnzZugLaeufe, 2);
    const TFplStunden hours{FplStartStunde, FplEndStunde};
    std::map<int, std::vector<QPoint>> stopsOf;
    for (int r = 0; r < AnzZugLaeufe; ++r) {
        const TvarexZNummer& run = ZugLaeufe[r];
        const QRgb line = ToQColor(FplFarbe(run.Kz.view())).rgb();
        for (int i = 0; i < run.ZLaufAnzahl; ++i) {
            const TvarexZLauf& step = run.ZLauf[i];
            if (!(step.Typ == "Bhf")) {
                continue;
            }
            SCOPED_TRACE("run " + std::to_string(run.Num) + ", step " + std::to_string(i));
            const std::string key = FplSchluessel(step, TFplModus::Gleis);
            int x = -1;
            for (std::size_t row = 1; row < gruppe.size(); ++row) {
                if (FplGruppePasst(gruppe[row], key)) {
                    x = BildfplZeilen[static_cast<int>(row)].Position + kFplRand;
                }
            }
            ASSERT_GE(x, 0) << key << " names no track of the timetable";
            const int y = FplZeitY(step.Zeit.view(), hours);
            EXPECT_GT(y, kFplOben);
            EXPECT_LT(y, plan.height() - kFplHoehePlus);
            EXPECT_TRUE(Near(plan, x, y, line)) << "at " << x << "," << y;
            stopsOf[run.Num].push_back({x, y});
        }
    }
    EXPECT_EQ(stopsOf[kRun].size(), 2u);
    // The timetable run: one line from its departure in Adorf to its arrival in Bstadt.
    ASSERT_EQ(stopsOf[kTimetableRun].size(), 2u);
    const QPoint from = stopsOf[kTimetableRun][0];
    const QPoint to = stopsOf[kTimetableRun][1];
    EXPECT_LT(from.x(), to.x());
    EXPECT_LT(from.y(), to.y());
    const QRgb navy = ToQColor(FplFarbe("RB")).rgb();
    for (int k = 1; k < 4; ++k) {
        const QPoint p = from + (to - from) * k / 4;
        EXPECT_TRUE(Near(plan, p.x(), p.y(), navy)) << "at " << p.x() << "," << p.y();
    }

    // Zuglauf: the runs, the timetable run first with its steps; the station view lists its
    // departure from Adorf and its arrival in Bstadt (runs from 90000 on stay out of it), and
    // below, the rows of the first station.
    EXPECT_EQ(fZugLauf->NgrdZNum->Cell(0, 1), "1001");
    EXPECT_EQ(fZugLauf->NgrdZNum->Cell(5, 1), "F");
    EXPECT_EQ(fZugLauf->NgrdZNum->Cell(0, 2), "90002");
    EXPECT_EQ(fZugLauf->NgrdZLauf->RowCount(), 5);
    EXPECT_FALSE(fZugLauf->pFpl->isHidden());
    EXPECT_EQ(fZugLauf->width(), 972);
    const std::vector<std::string> abfahrt = {"1", "Adorf", "06:04", "",       "Bstadt",
                                              "1", "1001",  "RB",    "Frühzug"};
    const std::vector<std::string> ankunft = {"2", "Bstadt", "06:09", "A",      "Adorf",
                                              "1", "1001",   "RB",    "Frühzug"};
    EXPECT_EQ(Rows(*fZugLauf->grdFpl), (std::vector<std::vector<std::string>>{abfahrt, ankunft}));
    EXPECT_EQ(Rows(*fZugLauf->grdBhf), (std::vector<std::vector<std::string>>{abfahrt}));

    // The timetable start's dialog lists the timetable run: the block its train stands in, its
    // category, name and departure. Answered "Nein", it changes nothing.
    std::vector<std::vector<std::string>> listed;
    QTimer::singleShot(0, [&listed] {
        listed = Rows(*fFplZuege->grdZug);
        Keep(fFplZuege->grab().toImage(), "sample_fplzuege");
        fFplZuege->btnNein->click();
    });
    fZugLauf->btnStartInit->click();
    EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{
                          {std::to_string(kBlockA1), "RB", "Frühzug", "06:04"}}));
    EXPECT_EQ(ZugTab[kTrain1].bFpl, 0);
    EXPECT_EQ(ZugTab[kTrain1].NrFpl.str(), "1001");

    // Autoroute: the row that gives train 2 in Adorf track 2 its run, in the grid and in the
    // table the cab looks it up in.
    const TZeilen aur = test::SampleAutoRouteZeilen();
    ASSERT_EQ(fAutoRoute->grdAuto->RowCount(), static_cast<int>(aur.size()) + 1);
    for (std::size_t row = 0; row < aur.size(); ++row) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(fAutoRoute->grdAuto->Cell(c, static_cast<int>(row) + 1),
                      aur[row][static_cast<std::size_t>(c)]);
        }
    }
    EXPECT_FALSE(fAutoRoute->btnSave->isEnabled());
    EXPECT_EQ(FindAutoRoute(kTrain2, ZugTab[kTrain2].Ort, true), kRun);
    EXPECT_EQ(ZugLaeufe[1].Num, kRun);
    EXPECT_EQ(ZugLaeufe[1].ZLauf[1].Block, ZugTab[kTrain2].Ort)
        << "the run leaves from where it is given";
}

// What a window shows and how its controls stand: caption, place, size and visibility; every
// button's caption and state; every grid's size, current cell and cells.
std::vector<std::string> WindowState(const QWidget& w) {
    const auto flag = [](bool b) { return b ? "1" : "0"; };
    const QRect g = w.geometry();
    std::vector<std::string> state{w.windowTitle().toStdString() + " " + std::to_string(g.x()) +
                                   "," + std::to_string(g.y()) + " " + std::to_string(g.width()) +
                                   "x" + std::to_string(g.height()) + " " + flag(w.isVisible())};
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
        state.push_back(b->objectName().toStdString() + " " + b->text().toStdString() + " " +
                        flag(b->isEnabled()) + flag(b->isChecked()) + flag(b->isHidden()));
    }
    for (const TFinalGrid* grid : w.findChildren<TFinalGrid*>()) {
        std::string cells = grid->objectName().toStdString() + " " +
                            std::to_string(grid->ColCount()) + "x" +
                            std::to_string(grid->RowCount()) + " at " +
                            std::to_string(grid->Col()) + "," + std::to_string(grid->Row()) + ":";
        for (int r = 0; r < grid->RowCount(); ++r) {
            for (int c = 0; c < grid->ColCount(); ++c) {
                cells += "|" + grid->Cell(c, r);
            }
        }
        state.push_back(cells + " " + flag(grid->isHidden()));
    }
    return state;
}

// The timetable windows wait for their first use; "A&lles laden" builds those it reads files
// for, and they come out as they did when every window was built at start: the same contents,
// the same buttons, the same place.
TEST_F(SampleRoutes, TimetableWindowsBuiltByTheLoadAreAsIfBuiltAtStart) {
    const auto timetableState = [] {
        std::vector<std::string> state;
        for (const QWidget* w : {static_cast<QWidget*>(fZugLauf), static_cast<QWidget*>(fBildfpl),
                                 static_cast<QWidget*>(fBfpl), static_cast<QWidget*>(fAutoRoute)}) {
            const std::vector<std::string> own = WindowState(*w);
            state.insert(state.end(), own.begin(), own.end());
        }
        state.push_back(
            "runs " + std::to_string(AnzZugLaeufe) + " selected " + std::to_string(AktZugLauf) +
            " changed " + std::to_string(ZugLaufGeaendert) + std::to_string(BfplGeaendert) +
            std::to_string(ARouteGeaendert) + " plan rows " + std::to_string(AnzBildfplZeilen) +
            " auto rows " + std::to_string(AutoRouteZeilen().size()));
        return state;
    };
    // Every window built before the load, as the start used to build them.
    program_.Start();
    program_.Windows().All();
    program_.SampleCards();
    prompter_.messages.clear();
    program_.LoadAll();
    const std::vector<std::string> builtAtStart = timetableState();
    Stop();

    StartAndLoad();
    ASSERT_NE(fZugLauf, nullptr);
    ASSERT_NE(fBildfpl, nullptr);
    ASSERT_NE(fBfpl, nullptr);
    ASSERT_NE(fAutoRoute, nullptr);
    EXPECT_EQ(fFplZuege, nullptr) << "read no file";
    EXPECT_EQ(timetableState(), builtAtStart);
}

// The timetable on the sample: "Init Start Fpl" in the train-run editor, confirmed with "Ja",
// gives train 1 in Adorf track 1 its timetable run and sets the model clock to 05:57; with
// operation on (the clock at rate 5:1, the general stop released) the train waits for its
// departure at 06:04, its route 10N1.20N1 is set then, and the train-movement simulation takes
// it along the route to Bstadt track 1, where the run ends once its arrival time has come:
// the train gets its own number back and stands before the exit signal.
TEST_F(SampleRoutes, TrainOneRunsByTheTimetable) {
    StartAndLoad();
    fZugLauf->show();
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        asked = fFplZuege->isVisible();
        fFplZuege->btnJa->click();
    });
    fZugLauf->btnStartInit->click();
    ASSERT_TRUE(asked);
    ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages.front();
    {
        LayoutGuard guard(LayoutLock());
        EXPECT_EQ(ZugTab[kTrain1].NrFpl.str(), kTimetableNumber);
        EXPECT_EQ(ZugTab[kTrain1].bFpl, 1);
        EXPECT_EQ(ZugTab[kTrain1].Pos, 0);
        EXPECT_EQ(BlockTab[kBlockA1].ZugNr.str(), kTimetableNumber);
        EXPECT_EQ(SymHGleise.At(kBlockA1 - 1).ZugNrText, kTimetableNumber);
        EXPECT_EQ(ZugTab[kTrain2].bFpl, 0) << "no timetable run starts in Adorf track 2";
        EXPECT_EQ(FormatTimeHMS(Modellzeit), "05:57:00");
    }
    EXPECT_EQ(main_->lbZeit->text().toStdString(), "05:57:00");

    ASSERT_NO_FATAL_FAILURE(program_.OperationOn());
    main_->mnuZeit[4]->trigger();
    main_->btnNotHalt->click();
    ASSERT_FALSE(GeneralStop.load());

    // Until 06:04 the train stands and no route is set; then its route is set, well before the
    // arrival time. Seven minutes at 5:1 are 84 seconds of the layout's time.
    const std::int64_t departure = TimeOfDayMs(EncodeTime(6, 4, 0, 0));
    const std::int64_t arrival = TimeOfDayMs(EncodeTime(6, 9, 0, 0));
    bool early = false;
    std::int64_t setAt = 0;
    ASSERT_TRUE(program_.PumpUntil(
        [&] {
            const std::int64_t now = ModelTimeOfDayMs();
            if (StrassenTab[kRoute1].Aktiv == 0) {
                const TvarexZug& t = ZugTab[kTrain1];
                early = early || (now < departure && (t.Vist > t.Min || t.Ort != kBlockA1));
                return false;
            }
            setAt = now;
            return true;
        },
        120000))
        << main_->lbInfo->text().toStdString();
    EXPECT_FALSE(early) << "the train moved before its departure";
    EXPECT_GE(setAt, departure);
    EXPECT_LT(setAt, arrival) << "the route is set before the arrival time";
    {
        LayoutGuard guard(LayoutLock());
        EXPECT_EQ(StrassenTab[kRoute2].Aktiv, 0);
        EXPECT_EQ(WeichenTab[kTurnoutA].Fst, kRoute1);
        EXPECT_EQ(WeichenTab[kTurnoutB].Fst, kRoute1);
        EXPECT_EQ(ZugTab[kTrain1].Pos, 2) << "departed and the route requested";
    }
    EXPECT_TRUE(program_.PumpUntil([] { return SignalTab[kSignalA1].Wert == 1; }));

    // Along the route, the simulation moving the train's occupancy block by block (one step
    // every 250 ms of the layout's time), until the run has ended.
    struct Seen {
        int ort;
        int pos;
        std::int64_t time;
    };
    std::vector<Seen> seen;
    TTrainSimulation sim;
    {
        LayoutGuard guard(LayoutLock());
        sim.Start(kTrain1);
    }
    for (int step = 0; step < 1000; ++step) {
        {
            LayoutGuard guard(LayoutLock());
            const TvarexZug& t = ZugTab[kTrain1];
            seen.push_back({t.Ort, t.Pos, ModelTimeOfDayMs()});
            if (t.bFpl == 0 && StrassenTab[kRoute1].Aktiv == 0 && t.Vist <= t.Min) {
                break;
            }
            ASSERT_NE(sim.Step(), SimStepResult::Stopped) << sim.Message();
        }
        ASSERT_TRUE(program_.Pass(250));
    }
    // Block by block to Bstadt track 1.
    std::vector<int> blocks;
    for (const Seen& s : seen) {
        if (blocks.empty() || blocks.back() != s.ort) {
            blocks.push_back(s.ort);
        }
    }
    EXPECT_EQ(blocks,
              (std::vector<int>{kBlockA1, kBlockA3, kBlockL1, kBlockL2, kBlockB3, kBlockB1}));
    // The run waits at its arrival step until the arrival time has come, the train in Bstadt
    // track 1; "End" then puts the run back to its start.
    const auto end =
        std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.pos == 0; });
    ASSERT_NE(end, seen.end());
    EXPECT_EQ(end->ort, kBlockB1);
    EXPECT_GE(end->time, arrival);
    for (auto s = seen.begin(); s != end; ++s) {
        EXPECT_TRUE(s->pos == 2 || (s->pos == 3 && s->ort == kBlockB1))
            << s->pos << " in " << s->ort;
        EXPECT_TRUE(s->pos == 2 || s->time >= arrival);
    }

    LayoutGuard guard(LayoutLock());
    const TvarexZug& t = ZugTab[kTrain1];
    EXPECT_EQ(t.Ort, kBlockB1);
    EXPECT_EQ(t.bFpl, 0);
    EXPECT_EQ(t.NrFpl.str(), "1001");
    EXPECT_EQ(BlockTab[kBlockB1].Zug, kTrain1);
    EXPECT_EQ(BlockTab[kBlockA1].Zug, 0);
    EXPECT_EQ(BlockTab[kBlockB1].ZugNr.str(), "1001");
    EXPECT_EQ(SymHGleise.At(kBlockB1 - 1).ZugNrText, "1001");
    EXPECT_EQ(SignalTab[kSignalB1].Wert, 0);
    for (int w : {kTurnoutA, kTurnoutB}) {
        EXPECT_EQ(WeichenTab[w].Fst, -1) << "released behind the train";
    }
    EXPECT_EQ(ZugTab[kTrain2].Ort, kBlockA2) << "the other train stays";
}

} // namespace
} // namespace varex
