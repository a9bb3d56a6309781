// Program start and the main window: the fifteen windows, the reset state, simulation marks.
#include "app/program_windows.h"
#include "commands/words_release.h"
#include "data/config.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "data/zuglaeufe_tab.h"
#include "editor/errfinder.h"
#include "editor/links.h"
#include "editor/tools_menu.h"
#include "editor/vedit.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "panel/farbdef.h"
#include "panel/monitor2.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "panel/vinfo.h"
#include "panel/zug.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "timetable/fplzuege.h"
#include "timetable/zuglauf.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

// Runs open, which shows a modal dialog, and answer on that dialog as soon as it shows; the
// dialog is closed after the answer if the answer left it open.
void AnswerModal(const std::function<void()>& open, const std::function<void(QWidget&)>& answer) {
    bool answered = false;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        answered = true;
        answer(*dialog);
        if (dialog->isVisible()) {
            dialog->close();
        }
    });
    open();
    EXPECT_TRUE(answered);
}

class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_start_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ProgrammPfadVorgabe = dir_.string() + "/";
        SetVarex(&hard_);
    }
    void TearDown() override {
        windows_.reset();
        ProgrammPfadVorgabe.clear();
        SetVarex(nullptr);
        std::filesystem::remove_all(dir_);
    }
    void WriteIni(const std::string& text) {
        std::ofstream(dir_ / "Tolvane0.ini", std::ios::binary) << text;
    }
    void Start() { windows_ = CreateProgramWindows(); }

    std::filesystem::path dir_;
    test::ManualClock clock_;
    test::ScopedClock scoped_{clock_};
    test::ScriptedPrompter prompter_;
    // Without a port driver: the program runs in simulation and touches no port.
    SimulatedPortIo sim_;
    test::ScopedPortIo scopedIo_{sim_};
    TvarexHard hard_{&sim_};
    std::unique_ptr<ProgramWindows> windows_;
};

TEST_F(ProgramStart, FifteenWindowsInTheirOrderWithTheirCaptions) {
    Start();
    const std::vector<std::pair<const char*, std::string>> want{
        {"varex::TfTolvane", "Varex-Rudova"},
        {"varex::TfMonitor2", "Varex-Rudova"},
        {"varex::TfVedit", "Daten bearbeiten - Konfiguration - Details anzeigen"},
        {"varex::TfInfo", "Info"},
        {"varex::TfLinks", "Aktuelle Verbindungen"},
        {"varex::TfZug", "Zug einsetzten"},
        {"varex::TfErrFinder", "Fehler suchen"},
        {"varex::TfZugLauf", "Zuglauf"},
        {"varex::TfBildfpl", "Bildfahrplan"},
        {"varex::TfFarbDef", "Farben definieren"},
        {"varex::TfBfpl", "Bildfahrplaneditor"},
        {"varex::TfFplZuege", "Züge im Fahrplan initialisieren"},
        {"varex::TfAutoRoute", "Automatische Routenfindung"},
        {"varex::TfBetrStd", "Betriebsstunden"},
        {"varex::TfProtokoll", "Protokoll"}};
    const std::vector<QWidget*> all = windows_->All();
    ASSERT_EQ(all.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_STREQ(all[i]->metaObject()->className(), want[i].first) << i;
        EXPECT_EQ(all[i]->windowTitle().toStdString(), want[i].second) << i;
    }
    EXPECT_EQ(all[0], fTolvane);
    EXPECT_EQ(all[2], fVedit);
    EXPECT_EQ(windows_->All(), all) << "each window built once";
}

// The start loads no sound library: Qt Multimedia comes with the playback module on the first
// sound.
TEST_F(ProgramStart, NoSoundLibraryAtStart) {
    Start();
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        EXPECT_EQ(line.find("libQt6Multimedia"), std::string::npos) << line;
    }
}

TEST_F(ProgramStart, EditorStartUpFollowsTheMainWindowsCreation) {
    // The editor reads the ini file after the main window has reset its names and colours.
    WriteIni("[Lupen]\nLu1=Nord\n[Color]\nBack=255\n[Screen]\nLupen=3\nBerue=2\n");
    Start();
    EXPECT_EQ(fTolvane->lbBhf->text(), "Nord");
    EXPECT_EQ(LupenNamen[0], "LU");
    EXPECT_EQ(LupenNamen[1], "Nord");
    EXPECT_EQ(BerueNamen[0], "BE");
    EXPECT_EQ(FarbeHintergrund, 255);
    EXPECT_TRUE(fTolvane->mnuLupe[3]->isEnabled());
    EXPECT_FALSE(fTolvane->mnuLupe[4]->isEnabled());
    EXPECT_TRUE(fTolvane->mnuBeru[2]->isEnabled());
    EXPECT_FALSE(fTolvane->mnuBeru[3]->isEnabled());
    EXPECT_TRUE(fTolvane->mnuLupe2nd[3]->isEnabled());
    EXPECT_FALSE(fTolvane->mnuLupe2nd[4]->isEnabled());
    EXPECT_EQ(fTolvane->LupenRaster[1], nullptr);
}

TEST_F(ProgramStart, GridOptionCreatesTheOverlays) {
    WriteIni("[Optionen]\nRaster=1\n");
    Start();
    for (int i = 1; i <= 8; ++i) {
        ASSERT_NE(fTolvane->LupenRaster[i], nullptr);
        EXPECT_EQ(fTolvane->LupenRaster[i]->Parent(), fTolvane->LupenFlaechen[i]);
    }
    for (int i = 1; i <= 5; ++i) {
        ASSERT_NE(fTolvane->BeruRaster[i], nullptr);
        EXPECT_EQ(fTolvane->BeruRaster[i]->Parent(), fTolvane->BeruFlaechen[i]);
    }
}

TEST_F(ProgramStart, MainWindowResetState) {
    // Leave traces that the creation must reset.
    AnzSondertasten = 0;
    AnzSignale = 5;
    BetriebGeaendert = 1;
    FaeStrasse = 3;
    KfClassified = 1;
    Zeitfaktor = 4;
    TraceText = "alt";
    ArmedRounds = 7;
    CrossingJobs[2] = TCrossingJob{4, 9};
    std::int64_t before = clock_.TimeOfDayMs();
    auto main = std::make_unique<TfTolvane>();
    TfTolvane& w = *main;

    EXPECT_EQ(AnzSondertasten, 2);
    EXPECT_EQ(AnzSignale, 0);
    EXPECT_EQ(BetriebGeaendert, 0);
    EXPECT_EQ(FaeStrasse, -1);
    EXPECT_EQ(FaeElement, -1);
    EXPECT_EQ(KfClassified, 0);
    EXPECT_EQ(Zeitfaktor, 1);
    EXPECT_EQ(TraceText, "");
    EXPECT_EQ(ArmedRounds, 0);
    EXPECT_EQ(CrossingJobs[2].BahnUG, -1);
    EXPECT_EQ(CrossingJobs[2].State, 0);
    EXPECT_EQ(HardwareAktiv.load(), 1);
    EXPECT_EQ(AnsichtMonitor1, 1);
    EXPECT_EQ(AnsichtMonitor2, 0);
    EXPECT_EQ(AnzLupen.load(), 1);
    EXPECT_EQ(GridSortOptions.Style, 1);
    EXPECT_EQ(FarbeText, 0xFFFFFF);
    // The model clock starts now; the hardware reset waits twice 200 ms.
    EXPECT_DOUBLE_EQ(Modellzeit, EncodeDate(2026, 1, 5) + EncodeTime(10, 0, 0, 0));
    EXPECT_EQ(clock_.TimeOfDayMs() - before, 400);
    EXPECT_EQ(w.lbDatum->text(), "05.01.2026");
    EXPECT_EQ(w.lbZeit->text(), "10:00:00");
    EXPECT_EQ(w.lbTest->text(), "");

    // Views: nine detail views and six overviews, only detail view 1 shown.
    for (int i = 0; i <= 8; ++i) {
        ASSERT_NE(w.LupenFlaechen[i], nullptr);
        EXPECT_EQ(w.LupenFlaechen[i]->isHidden(), i != 1) << i;
    }
    for (int i = 0; i <= 5; ++i) {
        ASSERT_NE(w.BeruFlaechen[i], nullptr);
        EXPECT_TRUE(w.BeruFlaechen[i]->isHidden());
    }
    EXPECT_EQ(w.lbWindow->text(), "Lupe 1");
    EXPECT_EQ(w.lbBhf->text(), "LU1");

    // Indicators.
    for (QLabel* l :
         {w.lbNA, w.lbWL, w.lbSS, w.lbBU, w.lbVA, w.lbFplEin, w.lbRteEin, w.lbSimu, w.lbZL}) {
        EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
    }
    for (QLabel* l : {w.lbTA, w.lbEV, w.lbSB}) {
        EXPECT_FALSE(l->isHidden()) << l->objectName().toStdString();
    }
    EXPECT_EQ(w.lbAListe->text(), "");
    for (QPushButton* b : {w.btnVerarb, w.btnKF1, w.btnKF2, w.btnQuit, w.btnRueck, w.btnCancel}) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(w.btnNotHalt->isChecked());
    EXPECT_TRUE(w.btnHardwareOff->isChecked());
    EXPECT_FALSE(w.btnHardwareOn->isChecked());

    // Block-sequence labels of the cab.
    for (int j = 0; j <= 6; ++j) {
        QLabel* l = w.FstFolgeLabels[j];
        EXPECT_EQ(l->parentWidget(), w.Panel2);
        EXPECT_EQ(l->geometry(), QRect(23 + 32 * j, 46, 31, 15));
        EXPECT_EQ(l->text(), "");
    }
    EXPECT_EQ(w.grdZug->item(0, 0)->text(), "Zug");
    EXPECT_EQ(w.grdZug->item(0, 1)->text(), "Block");
    EXPECT_EQ(w.grdZug->columnWidth(2), 10);
    // One screen: no second monitor.
    EXPECT_FALSE(w.mnuMon2->isEnabled());
    EXPECT_FALSE(w.mnuLupe[2]->isEnabled());
    EXPECT_TRUE(w.mnuLupe[1]->isEnabled());
}

TEST_F(ProgramStart, FixedPartsInTheirPlaces) {
    auto main = std::make_unique<TfTolvane>();
    TfTolvane& w = *main;
    w.show();
    EXPECT_EQ(w.centralWidget()->size(), QSize(1024, 711));
    EXPECT_EQ(w.pAll->height(), 130);
    EXPECT_EQ(w.pAll->y() + w.pAll->height(), 711);
    EXPECT_EQ(w.Panel3->width(), 97);
    EXPECT_EQ(w.Panel2->geometry(), QRect(1024 - 252, 0, 252, 130));
    EXPECT_EQ(w.pRegler->geometry(), QRect(1024 - 252 - 42, 0, 42, 130));
    EXPECT_EQ(w.btnVerarb->geometry(), QRect(11, 8, 105, 25));
    EXPECT_EQ(w.btnCancel->geometry().topLeft(), QPoint(585, 8));
    EXPECT_EQ(w.lbEin->geometry().topLeft(), QPoint(167, 68));
    EXPECT_EQ(w.lbEin->width(), 294);
    EXPECT_EQ(w.lbVQ->width(), 505);
    EXPECT_EQ(w.btnNotHalt->geometry().topLeft(), QPoint(472, 106));
    EXPECT_EQ(w.LupenFlaechen[1]->size(), w.viewArea->size());
    // The photo box stays hidden on a window not wider than 1200 pixels.
    FotosEin = 1;
    w.FormResize();
    EXPECT_TRUE(w.iFoto->isHidden());
    FotosEin = 0;
}

// A window narrower than it was built (the operator's size): the cab and its presets keep to the
// right edge as far as the strip's own controls leave room, and are cut at the right beyond that;
// no button, line or indicator of the strip lies under them.
TEST_F(ProgramStart, ANarrowWindowKeepsTheStripsControlsFree) {
    auto main = std::make_unique<TfTolvane>();
    TfTolvane& w = *main;
    w.show();
    const std::vector<QWidget*> own{w.btnVerarb,     w.btnKF1,         w.btnKF2,     w.btnQuit,
                                    w.btnRueck,      w.btnCancel,      w.lbEin,      w.lbVQ,
                                    w.lbErr,         w.lbZeit,         w.btnNotHalt, w.lUmlauf,
                                    w.btnHardwareOn, w.btnHardwareOff, w.lbFplEin,   w.lbSimu};
    for (const int width : {1024, 1016, 900, 700}) {
        SCOPED_TRACE(width);
        w.resize(width, 711 + w.menuBar()->height());
        QCoreApplication::processEvents();
        ASSERT_EQ(w.pAll->width(), width);
        const QRect regler = w.pRegler->geometry();
        const QRect cab = w.Panel2->geometry();
        EXPECT_EQ(cab.left(), regler.right() + 1) << "side by side";
        EXPECT_EQ(cab.width(), 252);
        EXPECT_EQ(regler.width(), 42);
        if (width >= 1020) {
            EXPECT_EQ(cab.right(), width - 1) << "at the right edge";
        }
        for (QWidget* c : own) {
            EXPECT_FALSE(c->geometry().intersects(regler) || c->geometry().intersects(cab))
                << c->objectName().toStdString() << " covered";
        }
    }
}

// The contrast ratio of two colours (relative luminance, as for readable text).
double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The darkest and the most frequent colour inside a button, its frame left out.
std::pair<QColor, QColor> CaptionAndFace(QPushButton* b) {
    const QImage image = b->grab().toImage();
    QColor darkest(255, 255, 255);
    std::map<QRgb, int> counts;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            const QColor c = image.pixelColor(x, y);
            counts[c.rgb()] += 1;
            if (c.lightness() < darkest.lightness()) {
                darkest = c;
            }
        }
    }
    const auto face =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return {darkest, QColor::fromRgb(face->first)};
}

TEST_F(ProgramStart, CommandButtonsAreReadableAndGrayedWhenDisabled) {
    auto main = std::make_unique<TfTolvane>();
    TfTolvane& w = *main;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (QPushButton* b : {w.btnVerarb, w.btnKF1, w.btnKF2, w.btnQuit, w.btnRueck, w.btnCancel}) {
        SCOPED_TRACE(b->text().toStdString());
        b->setEnabled(true);
        const auto [caption, face] = CaptionAndFace(b);
        b->setEnabled(false);
        const auto [grayed, disabledFace] = CaptionAndFace(b);
        EXPECT_GE(Contrast(caption, face), 4.5);
        EXPECT_GE(Contrast(grayed, disabledFace), 4.5);
        // Disabled, the caption is visibly lighter.
        EXPECT_GE(grayed.lightness() - caption.lightness(), 60);
    }
}

// The labels of the bottom panel show the background they are given, and those on the panel's
// own black leave it to the panel: an opaque child is one more piece of the region that Qt
// builds anew for each repaint of the panel after any change below it, and with forty of them
// every command left some 100 KB of short-lived allocations behind.
TEST_F(ProgramStart, BottomPanelLabelsLeaveThePanelsBackgroundToIt) {
    auto main = std::make_unique<TfTolvane>();
    TfTolvane& w = *main;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QColor panel = w.pAll->palette().color(w.pAll->backgroundRole());
    ASSERT_TRUE(w.pAll->autoFillBackground());
    int own = 0;
    int left = 0;
    for (QLabel* l : w.pAll->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(l->objectName().toStdString());
        const QColor back = l->palette().color(l->backgroundRole());
        EXPECT_EQ(l->autoFillBackground(), back != panel);
        (back != panel ? own : left) += 1;
    }
    EXPECT_GE(left, 30);
    EXPECT_GE(own, 2); // " F " and " R " on lime
    // What the operator sees: the panel's black under an empty label, the lime of " R ".
    w.lbRteEin->show();
    const QImage image = w.pAll->grab().toImage();
    const QPoint ein = w.lbEin->geometry().center();
    EXPECT_EQ(image.pixelColor(w.lbEin->geometry().right() - 2, ein.y()), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(w.lbRteEin->geometry().topLeft() + QPoint(1, 1)), QColor(0, 255, 0));
}

TEST_F(ProgramStart, SimulationIsMarkedAtTheFirstShowing) {
    Start();
    fTolvane->show();
    EXPECT_FALSE(fTolvane->lbSimu->isHidden());
    EXPECT_EQ(HardwareAktiv.load(), 0);
    EXPECT_TRUE(fVedit->btnHard->isChecked());
    EXPECT_FALSE(fVedit->btnHard->isEnabled());
    EXPECT_EQ(fVedit->btnHard->text(), "Hardware = False");
    EXPECT_TRUE(fVedit->btnAlleMelderAus->isEnabled());
}

TEST_F(ProgramStart, ResetHardwareLightsTheDeskStopLed) {
    Stellpult.LGHalt = 1005; // chain 2, LED 5
    hard_.BlockEin[3] = 1;
    auto main = std::make_unique<TfTolvane>();
    EXPECT_EQ(hard_.Led2Dat[5].load(), 1);
    EXPECT_EQ(hard_.BlockEin[3].load(), 0);
    EXPECT_TRUE(GeneralStop.load());
    // A desk LED number outside its chain is reported; the start goes on.
    Stellpult.LGHalt = 900;
    auto second = std::make_unique<TfTolvane>();
    EXPECT_TRUE(second->btnNotHalt->isChecked());
    EXPECT_EQ(prompter_.messages.back(), "Fehler bei Bereichsprüfung");
    Stellpult.LGHalt = 0;
}

TEST_F(ProgramStart, ResetHardwareFromTheMenuEngagesTheGeneralStop) {
    auto main = std::make_unique<TfTolvane>();
    main->btnNotHalt->setChecked(false);
    std::int64_t before = clock_.TimeOfDayMs();
    main->mnuResetHW->trigger();
    EXPECT_TRUE(main->btnNotHalt->isChecked());
    EXPECT_EQ(clock_.TimeOfDayMs() - before, 400);
}

TEST_F(ProgramStart, TimetableMenuShowsItsWindows) {
    Start();
    const std::pair<QAction*, const char*> items[] = {
        {fTolvane->mnuZugLauf, "Zuglauf"},
        {fTolvane->mnuBildFpl, "Bildfahrplan"},
        {fTolvane->mnuAutoRte, "Automatische Routenfindung"}};
    for (const auto& [item, caption] : items) {
        const auto titled = [this, caption = caption] {
            QWidget* window = nullptr;
            for (QWidget* w : windows_->Built()) {
                if (w->windowTitle() == caption) {
                    window = w;
                }
            }
            return window;
        };
        ASSERT_EQ(titled(), nullptr) << caption << ": built on its first use";
        item->trigger();
        QWidget* window = titled();
        ASSERT_NE(window, nullptr) << caption;
        EXPECT_TRUE(window->isVisible()) << caption;
        EXPECT_FALSE(window->isModal());
        // Shown again, the same window.
        window->hide();
        const std::size_t built = windows_->Built().size();
        item->trigger();
        EXPECT_TRUE(window->isVisible()) << caption;
        EXPECT_EQ(windows_->Built().size(), built);
    }
}

// The colour dialog, built when the editor's "Farben" first opens it, enables "Config sichern"
// when its colours are applied.
TEST_F(ProgramStart, AppliedColoursEnableConfigSave) {
    Start();
    ASSERT_FALSE(fVedit->btnConfigSave->isEnabled());
    ASSERT_EQ(fFarbDef, nullptr);
    AnswerModal([] { fVedit->btnColor->click(); },
                [](QWidget& dialog) {
                    auto* farbDef = qobject_cast<TfFarbDef*>(&dialog);
                    ASSERT_NE(farbDef, nullptr);
                    farbDef->Button2->click(); // "Reset" alone enables nothing
                    EXPECT_FALSE(fVedit->btnConfigSave->isEnabled());
                    farbDef->Button1->click();
                });
    EXPECT_TRUE(fVedit->btnConfigSave->isEnabled());
    SetDefaultColours();
}

TEST_F(ProgramStart, OnlyTheMainWindowAndTheEditorAreBuiltAtStart) {
    Start();
    EXPECT_EQ(windows_->Built(), (std::vector<QWidget*>{fTolvane, fVedit}));
    // The train-run table as the train-run editor's reset leaves it: one empty run.
    ASSERT_EQ(AnzZugLaeufe, 1);
    ASSERT_EQ(ZugLaeufe.Length(), 1);
    EXPECT_EQ(ZugLaeufe[0].ZLaufAnzahl, 1);
    EXPECT_EQ(ZugLaeufe[0].Num, 0);
}

// The control thread's posts to the editor's train page (what the end of operation enables
// again) land while the page still waits: the post builds it, and the page shows the state.
TEST_F(ProgramStart, PostsToAWaitingEditorPageLandWhenItIsBuilt) {
    Start();
    ASSERT_EQ(fVedit->findChild<QWidget*>("btnZugEdit"), nullptr);
    for (const bool enabled : {false, true}) {
        GetPanelSink().SetEnabled(PanelControl::btnZugEdit, enabled);
        GetPanelSink().SetEnabled(PanelControl::lBetrStd, enabled);
        QCoreApplication::processEvents();
        for (const char* name : {"btnZugEdit", "lBetrStd"}) {
            const QWidget* control = fVedit->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->isEnabled(), enabled) << name;
        }
    }
}

// Each window waiting for its first use is built by whatever reaches it first (a menu item, a
// button, a search of the editor's tools menu), once, and is the window that then shows.
TEST_F(ProgramStart, WhatFirstReachesAWindowBuildsIt) {
    Start();
    const auto closeDialog = [](QWidget& dialog) { dialog.close(); };
    const struct {
        const char* name;
        std::function<void()> reach;
        std::function<QWidget*()> window;
    } cases[] = {
        {"fMonitor2", [] { fTolvane->mnuMon2Click(); }, [] { return fMonitor2; }},
        {"fInfo", [&] { AnswerModal([] { fTolvane->mnuInfo->trigger(); }, closeDialog); },
         [] { return fInfo; }},
        {"fZug", [&] { AnswerModal([] { fTolvane->btnZugClick(); }, closeDialog); },
         [] { return fZug; }},
        {"fErrFinder", [] { fVedit->ToolsMenu().mFindErr->trigger(); }, [] { return fErrFinder; }},
        {"fLinks", [&] { AnswerModal([] { fVedit->mLedFrei->trigger(); }, closeDialog); },
         [] { return fLinks; }},
        {"fZugLauf", [] { fTolvane->mnuZugLauf->trigger(); }, [] { return fZugLauf; }},
        {"fFplZuege", [&] { AnswerModal([] { fZugLauf->btnStartInitClick(); }, closeDialog); },
         [] { return fFplZuege; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.window(), nullptr);
        const std::size_t before = windows_->Built().size();
        c.reach();
        QWidget* window = c.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName().toStdString(), c.name);
        EXPECT_EQ(windows_->Built().size(), before + 1);
        c.reach();
        EXPECT_EQ(c.window(), window) << "built once";
        EXPECT_EQ(windows_->Built().size(), before + 1);
    }
}

} // namespace
} // namespace varex
