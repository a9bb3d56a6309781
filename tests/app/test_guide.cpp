// The operator's guide docs/Bedienung.md against the program: every command example of the guide
// is typed on the keyboard into the main window's command line, on the sample layout
// (samples/Beispiel.*) loaded with "A&lles laden" and operation switched on with "Varex ein" in
// simulation, as a user without interface hardware does; the buttons of the example are pressed
// and the reply under the command line compared with the guide's. So the guide cannot say what
// the program does not do.
//
// The examples are the tables of the guide whose header reads "| Eingabe | Taste | Antwort |";
// a command its text writes as an example is one of theirs.
// Each row presses one button ("Verarbeiten", "KF1", "KF2" or "Abbrechen"), or clicks an entry
// of an occupancy list on the editor's page "Varex 2" (the column "Taste" reads "Seite
// „Varex 2“: Klick auf „004/ -“ unter „BlockMel“"); a row with a text in the column "Eingabe"
// types that text first (into an empty command line); "Antwort" is the text of the reply line
// VQ after the press, in backticks, or "*(leer)*". Each table starts from the freshly loaded
// sample with operation on, the rows of a table one after the other, at a person's pace: one
// key or button a second of the layout's time, and again four a second, while the control
// thread runs its cycles. So a table that holds only when the layout has settled between two
// keys (a level crossing still closing, a route still being set) fails here.
//
// The texts the guide quotes („…“) are the program's: each is a caption of the windows' menus,
// buttons, labels, pages or boxes, a reply or message the examples met, or one of the few
// words that name no text of the program (kept in a list below).
//
// The guide's drive without hardware is made through the windows, and its picture of the main
// window (the sample loaded, a route set, a release asked for) is rendered from the real
// window; with the environment variable VAREX_GUIDE_PICTURE naming a file, the picture is
// written there (scripts/guide_picture.sh).
//
// The control thread runs on the stepped clock of the program fixture (support/app), and the
// train-movement simulation, which steps on a timer, is stepped at every step of the layout's
// time: what the guide's examples show does not depend on how fast the machine is.
#include "app/program_windows.h"
#include "controls/numedit.h"
#include "controls/slider.h"
#include "data/bahnug_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "editor/hardware_monitor.h"
#include "editor/vedit.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "gui/view_panel.h"
#include "panel/tolvane.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "support/app/sample_program.h"
#include "support/cause_messages.h"
#include "support/qt/list_clicks.h"
#include "support/sample_layout.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;
using namespace test::sample;

const fs::path kGuide = fs::path(VAREX_DOCS_DIR) / "Bedienung.md";

// ---- the guide's examples

// One row of an example table: the text typed first (empty: none), the button, the reply.
struct Zeile {
    std::string eingabe;
    std::string taste;
    std::string antwort;
    int zeile = 0; // line of the guide
};

struct Beispiel {
    int zeile = 0; // line of the table's header
    std::vector<Zeile> zeilen;
};

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) {
        return {};
    }
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The cells of a table row "| a | b | c |".
std::vector<std::string> Zellen(const std::string& line) {
    std::vector<std::string> cells;
    std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '|' || t.back() != '|') {
        return cells;
    }
    t = t.substr(1, t.size() - 2);
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = t.find('|', from);
        cells.push_back(Trim(t.substr(from, bar == std::string::npos ? bar : bar - from)));
        if (bar == std::string::npos) {
            return cells;
        }
        from = bar + 1;
    }
}

// A cell's text: the inside of a code span, "" for an empty cell or "*(leer)*"; anything else
// is returned as written with a mark, so that the comparison shows it.
std::string Zelltext(const std::string& cell) {
    if (cell.empty() || cell == "*(leer)*") {
        return {};
    }
    if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') {
        return cell.substr(1, cell.size() - 2);
    }
    return "<kein Code: " + cell + ">";
}

std::vector<Beispiel> BeispieleAus(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Beispiel> beispiele;
    std::string line;
    int nr = 0;
    bool inTabelle = false;
    bool trenner = false;
    while (std::getline(in, line)) {
        ++nr;
        const std::vector<std::string> cells = Zellen(line);
        if (cells.empty()) {
            inTabelle = false;
            continue;
        }
        if (!inTabelle) {
            if (cells == std::vector<std::string>{"Eingabe", "Taste", "Antwort"}) {
                beispiele.push_back({nr, {}});
                inTabelle = true;
                trenner = true;
            }
            continue;
        }
        if (trenner) {
            trenner = false; // |---|---|---|
            continue;
        }
        if (cells.size() != 3) {
            ADD_FAILURE() << path << ":" << nr << ": a row of three cells expected";
            continue;
        }
        beispiele.back().zeilen.push_back({Zelltext(cells[0]), cells[1], Zelltext(cells[2]), nr});
    }
    return beispiele;
}

// The occupancy click of a row: "Seite „Varex 2“: Klick auf „004/ -“ unter „BlockMel“" (a
// click marks the entry occupied) or "... Doppelklick auf „004/ X“ ..." (frees it).
struct Melderklick {
    bool doppelt = false;
    int eintrag = 0; // the entry's number as listed
};

std::optional<Melderklick> MelderklickAus(const std::string& taste) {
    static const std::regex muster(
        "Seite „Varex 2“: (Klick|Doppelklick) auf „([0-9]{3})/ [-X]“ unter „BlockMel“");
    std::smatch m;
    if (!std::regex_match(taste, m, muster)) {
        return std::nullopt;
    }
    return Melderklick{m[1] == "Doppelklick", std::stoi(m[2])};
}

// ---- the program on the sample

class Guide : public ::testing::Test {
protected:
    // A person's pace: the layout's time between two keys or buttons.
    std::int64_t takt_ = 1000;

    // The program started as after the README's "Try it": the configuration saved with five
    // block cards and two turnout cards (the sample's blocks and turnout outputs), the sample
    // loaded with "A&lles laden" from a fresh copy, operation switched on.
    void Start() {
        program_.CopySample();
        program_.Start("[Karten]\nBlock=5\nWeichen=2\n");
        main_ = &program_.Main();
        // The start tells a user without port access that the program runs in simulation (and,
        // on a second line, why).
        ASSERT_EQ(prompter_.messages.size(), 1u);
        EXPECT_EQ(prompter_.messages[0].substr(0, prompter_.messages[0].find('\n')),
                  "Kein Porttreiber installiert, Programm läuft als Simulation!");
        prompter_.messages.clear();
        ASSERT_NO_FATAL_FAILURE(program_.LoadAll());
        ASSERT_FALSE(main_->lbSimu->isHidden());
        ASSERT_TRUE(program_.OperationOnAndRunning());
        Settle();
    }
    void Stop() {
        program_.Stop();
        main_ = nullptr;
    }

    bool PumpUntil(const std::function<bool()>& cond) { return program_.PumpUntil(cond); }
    // Lets the control thread work off what a command asked for (the queued commands, the
    // route being set, the crossings' sequences) and the windows show what it reported. A
    // request that stays deferred is waited for 20 seconds of the layout's time.
    void Settle() {
        (void)program_.PumpUntil(
            [] {
                bool ruhig =
                    CommandList.Count() == 0 && DeferredList.Count() == 0 && CurrentRoute < 0;
                for (const TCrossingJob& job : CrossingJobs) {
                    ruhig = ruhig && job.BahnUG < 0;
                }
                return ruhig;
            },
            20000);
        EXPECT_TRUE(program_.Pass(200));
    }
    // One second of the layout's time, the control thread running.
    void Takt() { EXPECT_TRUE(program_.Pass(takt_)); }

    QPushButton* Knopf(const std::string& taste) const {
        if (taste == "Verarbeiten") {
            return main_->btnVerarb;
        }
        if (taste == "KF1") {
            return main_->btnKF1;
        }
        if (taste == "KF2") {
            return main_->btnKF2;
        }
        if (taste == "Abbrechen") {
            return main_->btnCancel;
        }
        return nullptr;
    }

    // Types text on the main window's keyboard, at a person's pace.
    void Tippen(const std::string& text) {
        for (const QChar c : QString::fromStdString(text)) {
            QTest::keyClicks(main_, QString(c));
            Takt();
        }
    }

    // The editor ("Konfiguration") on page tab.
    void EditorSeite(const char* tab) {
        main_->mnuConf->trigger();
        for (int i = 0; i < fVedit->cPage->count(); ++i) {
            if (fVedit->cPage->tabText(i) == QString::fromUtf8(tab)) {
                fVedit->cPage->setCurrentIndex(i);
            }
        }
        ASSERT_EQ(fVedit->cPage->tabText(fVedit->cPage->currentIndex()).toStdString(), tab);
    }

    // A click or double click on an entry of the list "BlockMel" of the page "Varex 2".
    void Melder(const Melderklick& klick) {
        ASSERT_NO_FATAL_FAILURE(EditorSeite("Varex 2"));
        QListWidget* liste = fVedit->HardwareMonitor().LBox7;
        QListWidgetItem* item = liste->item(klick.eintrag - 1);
        ASSERT_NE(item, nullptr) << "no entry " << klick.eintrag;
        const QPoint at = liste->visualItemRect(item).center();
        if (klick.doppelt) {
            // A double click is a click and a double click on the same place.
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, at);
        }
        EXPECT_EQ(item->text().toStdString(),
                  vedit::OccupancyEntry(klick.eintrag, klick.doppelt ? 0 : 1));
    }

    static std::string Text(const QLabel* label) { return test::SampleProgram::Text(label); }

    // The route 10N1.20N1 by clicking its start and its destination signal, and
    // "Verarbeiten"; returns once the control thread has set it.
    void FahrstrasseKlicken() {
        program_.Click(SymSignale.At(kSignalA1));
        program_.Click(SymSignale.At(kSignalB1));
        ASSERT_EQ(Text(main_->lbEin), "10N1.20N1");
        EXPECT_EQ(Text(main_->lbVQ), "\"Verarbeiten\" BEDIENEN");
        main_->btnVerarb->click();
        ASSERT_TRUE(PumpUntil([] { return StrassenTab[kRoute1].Aktiv != 0; }));
        Settle();
    }

    // "Konfiguration", page "Varex 2", "Zugbewegung simulieren": the train's Lok-Nr. typed into
    // the field, "Setzen", "Auto".
    void Simulieren(const char* lokNr) {
        ASSERT_NO_FATAL_FAILURE(EditorSeite("Varex 2"));
        vedit::THardwareMonitor& monitor = fVedit->HardwareMonitor();
        monitor.NrZugSimu->selectAll();
        QTest::keyClicks(monitor.NrZugSimu, lokNr);
        ASSERT_EQ(monitor.NrZugSimu->text().toStdString(), lokNr);
        monitor.btnZugSimuSet->click();
        ASSERT_TRUE(monitor.btnZugSimu->isEnabled());
        monitor.btnZugSimu->click();
        ASSERT_TRUE(monitor.ZugSimuRunning());
        // The simulation steps on a timer that looks at the layout's time; it looks at every
        // step of that time here.
        program_.everyStep = [&monitor] { monitor.ZugSimuTick(); };
    }
    // One example table, typed on the freshly loaded sample at the pace takt_. The table stops
    // at the first reply that differs from the guide's (the rows after it would only repeat
    // the difference).
    void Beispielen(const Beispiel& b) {
        ASSERT_FALSE(b.zeilen.empty());
        ASSERT_TRUE(!b.zeilen.front().eingabe.empty() || MelderklickAus(b.zeilen.front().taste))
            << "a table starts with a typed command or a click on the editor";
        Start();
        for (const Zeile& z : b.zeilen) {
            SCOPED_TRACE("Bedienung.md:" + std::to_string(z.zeile) + " " + z.eingabe + " " +
                         z.taste);
            if (!z.eingabe.empty()) {
                // A command is typed into an empty line, or while a release awaits "KF1" or
                // "KF2": the first key then ends that release.
                EXPECT_TRUE(Text(main_->lbEin).empty() || main_->btnKF1->isEnabled() ||
                            main_->btnKF2->isEnabled())
                    << "a command is typed into a line that holds one";
                Tippen(z.eingabe);
                EXPECT_EQ(Text(main_->lbEin), z.eingabe) << "the keyboard typed another text";
            }
            if (const std::optional<Melderklick> klick = MelderklickAus(z.taste)) {
                ASSERT_TRUE(z.eingabe.empty()) << "nothing is typed for a click on the editor";
                Melder(*klick);
            } else {
                QPushButton* knopf = Knopf(z.taste);
                ASSERT_NE(knopf, nullptr) << "no button \"" << z.taste << "\"";
                EXPECT_TRUE(knopf->isEnabled()) << z.taste << " cannot be pressed";
                knopf->click();
            }
            Takt();
            EXPECT_EQ(Text(main_->lbVQ), z.antwort);
            if (Text(main_->lbVQ) != z.antwort) {
                break;
            }
        }
        Stop();
    }

    // The numbers of the guide's list of the window's parts, drawn onto its picture beside the
    // parts they name (taken from the widgets where they lie): yellow discs with black numbers.
    void Nummern(QImage& bild) const {
        struct Marke {
            int nummer;
            const QWidget* teil;
            QPoint versatz; // from the part's top left corner
        };
        QMenuBar* menu = main_->menuBar();
        const QRect hilfe = menu->actionGeometry(menu->actions().back());
        const Marke marken[] = {
            {1, menu, {hilfe.right() + 16, hilfe.center().y()}},
            {2, main_->viewArea, {16, 16}},
            {3, main_->grdZug, {main_->grdZug->width() / 2, 140}},
            {4, main_->btnVerarb, {0, 0}},
            {5, main_->btnKF1, {0, 0}},
            {6, main_->btnQuit, {0, 0}},
            {7, main_->btnCancel, {0, 0}},
            {8, main_->lbBhf, {-10, 7}},
            {9, main_->lbZW0, {-10, 7}},
            {10, main_->Label3, {-10, 7}},
            {11, main_->Label4, {-10, 7}},
            {12, main_->lbDatum, {-10, 7}},
            {13, main_->btnNotHalt, {0, 0}},
            {14, main_->btnHardwareOn, {0, 0}},
            {15, main_->lbSimu, {main_->lbSimu->sizeHint().width() + 10, 7}},
            {16, main_->pColor, {-10, -9}},
            {17, main_->pRegler, {main_->pRegler->width() / 2, -4}},
            {18, main_->Panel2, {main_->Panel2->width() / 2, -4}},
        };
        QPainter p(&bild);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(11);
        p.setFont(font);
        for (const Marke& m : marken) {
            const QPoint mitte = m.teil->mapTo(main_, QPoint(0, 0)) + m.versatz;
            const QRect kreis(mitte.x() - 9, mitte.y() - 9, 19, 19);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(255, 220, 0));
            p.drawEllipse(kreis);
            p.drawText(kreis, Qt::AlignCenter, QString::number(m.nummer));
        }
    }

    // No port access: the program runs in simulation.
    test::SampleProgram program_{"guide"};
    test::ScriptedPrompter& prompter_ = program_.prompter;
    TfTolvane* main_ = nullptr;
};

// Typed at two paces: a leisurely one (a key a second) and a quick one (four keys a second).
TEST_F(Guide, EveryCommandExampleGetsTheReplyTheGuideShows) {
    const std::vector<Beispiel> beispiele = BeispieleAus(kGuide);
    ASSERT_GE(beispiele.size(), 10u) << "the guide's example tables are not found in " << kGuide;
    for (const std::int64_t takt : {1000, 250}) {
        takt_ = takt;
        for (const Beispiel& b : beispiele) {
            SCOPED_TRACE("table of Bedienung.md:" + std::to_string(b.zeile) + ", a key every " +
                         std::to_string(takt) + " ms");
            Beispielen(b);
        }
    }
}

// Every command the guide writes as an example in its text (a route such as `10N2.20N2`, a word
// with its element such as `FAE,20W2` or `#S,1.1`) is typed by one of its example tables above;
// forms such as `FAE,` or `ZN 1234,…` are no examples.
TEST(GuideText, EveryCommandExampleInTheTextIsInATable) {
    std::set<std::string> getippt;
    for (const Beispiel& b : BeispieleAus(kGuide)) {
        for (const Zeile& z : b.zeilen) {
            getippt.insert(z.eingabe);
        }
    }
    ASSERT_GE(getippt.size(), 50u);
    static const std::regex befehl("#?[A-Z]+,[^ …]*[0-9]|[0-9]+[A-Z]+[0-9]+[.-][0-9]+[A-Z]+[0-9]+");
    static const std::regex code("`([^`]+)`");
    std::ifstream in(kGuide);
    std::string line;
    int nr = 0;
    int beispiele = 0;
    while (std::getline(in, line)) {
        ++nr;
        if (!Zellen(line).empty()) {
            continue; // a table row
        }
        for (auto it = std::sregex_iterator(line.begin(), line.end(), code);
             it != std::sregex_iterator(); ++it) {
            const std::string text = (*it)[1];
            if (!std::regex_match(text, befehl)) {
                continue;
            }
            ++beispiele;
            EXPECT_EQ(getippt.count(text), 1u)
                << "Bedienung.md:" << nr << ": `" << text << "` is typed by no example table";
        }
    }
    EXPECT_GE(beispiele, 10) << "the examples of the text are not found";
}

// The drive of the guide's section "Betrieb ohne Hardware", through the windows: the route
// 10N1.20N1 set by clicking its signals, train 001 chosen in the train list, "Stop" released
// and the cab's slider up, then on the editor's page "Varex 2" the train-movement simulation of
// Lok-Nr. 1 with "Setzen" and "Auto": the train runs to Bstadt track 1 (block 007), the
// crossing opens behind it, the route is released and the train stops before 20N1.
TEST_F(Guide, TheDriveWithoutHardware) {
    Start();
    FahrstrasseKlicken();
    EXPECT_EQ(BahnUGTab[kCrossing].Sicher, 4) << "the crossing closed";
    program_.ChooseTrain(kTrain1);
    ASSERT_EQ(CabTrain.load(), kTrain1);
    main_->btnNotHalt->click();
    ASSERT_FALSE(main_->btnNotHalt->isChecked());
    main_->ZugTempoSoll->SetValue(60);

    Simulieren("1");
    ASSERT_TRUE(PumpUntil([] {
        return ZugTab[kTrain1].Ort == kBlockB1 && StrassenTab[kRoute1].Aktiv == 0 &&
               ZugTab[kTrain1].Vist <= ZugTab[kTrain1].Min;
    }));
    EXPECT_EQ(BahnUGTab[kCrossing].Sicher, 0);
    EXPECT_EQ(SignalTab[kSignalB1].Wert, 0);
    EXPECT_TRUE(PumpUntil([this] { return main_->grdZug->item(1, 1)->text() == "007"; }));
    fVedit->HardwareMonitor().btnZugSimu->click(); // "Auto" again ends the simulation
    EXPECT_FALSE(fVedit->HardwareMonitor().ZugSimuRunning());
}

// The picture of the main window in the guide: the sample loaded, operation on, the route
// 10N1.20N1 set by clicking its two signals, the cab showing train 1, and the automatic mode
// of signal 10N2 typed and asked for ("KF1" awaited).
TEST_F(Guide, PictureOfTheMainWindow) {
    Start();
    FahrstrasseKlicken();
    program_.ChooseTrain(kTrain1);
    ASSERT_EQ(CabTrain.load(), kTrain1);
    Tippen("SBE,10N2");
    main_->btnVerarb->click();
    Settle();
    ASSERT_EQ(Text(main_->lbVQ), "SBE,10N2 KF ohne Zählung - \"KF1\" BEDIENEN");

    QImage bild = main_->grab().toImage();
    EXPECT_EQ(bild.size(), main_->size());
    Nummern(bild);
    if (const char* ziel = std::getenv("VAREX_GUIDE_PICTURE"); ziel != nullptr && *ziel != 0) {
        EXPECT_TRUE(bild.save(QString::fromLocal8Bit(ziel))) << ziel;
    }

    // The guide shows the picture kept beside it.
    std::ifstream in(kGuide);
    const std::string guide{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(guide.find("](Hauptfenster.png)"), std::string::npos);
    EXPECT_TRUE(fs::exists(kGuide.parent_path() / "Hauptfenster.png"));
}

// The guide's first steps on the configuration page: the card fields of the box "Karten" take
// their arrows (the arrow buttons, the arrow keys), not typed digits; "Config sichern" keeps
// what they show in Tolvane0.ini.
TEST_F(Guide, TheCardFieldsTakeTheArrowsNotTyping) {
    program_.Start();
    main_ = &program_.Main();
    ASSERT_NO_FATAL_FAILURE(EditorSeite("Config"));
    QSpinBox* bloecke = fVedit->aBlockK;
    QSpinBox* weichen = fVedit->aWeiK;
    ASSERT_EQ(bloecke->value(), 1) << "a fresh start: one card of each";
    bloecke->setFocus();
    QTest::keyClicks(bloecke, "5");
    EXPECT_EQ(bloecke->value(), 1) << "a typed digit is not taken";
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(bloecke, Qt::Key_Up);
    }
    EXPECT_EQ(bloecke->value(), 5);
    // The arrow button beside the field.
    test::ClickUpArrow(weichen);
    EXPECT_EQ(weichen->value(), 2);
    // The channels the cards give, beside them.
    EXPECT_EQ(fVedit->channelFields[0]->text().toStdString(), "10");
    EXPECT_EQ(fVedit->channelFields[3]->text().toStdString(), "16");

    ASSERT_TRUE(fVedit->btnConfigSave->isEnabled());
    fVedit->btnConfigSave->click();
    std::ifstream in(program_.Folder() / "Tolvane0.ini");
    const std::string ini{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(ini.find("Block=5"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Weichen=2"), std::string::npos) << ini;
}

// ---- the texts the guide quotes

// Every text between „ and “ in the guide, each run of blanks and line breaks in it read as one
// blank, with the guide's line where it begins.
std::vector<std::pair<std::string, int>> ZitateAus(const fs::path& path) {
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string auf = "„";
    const std::string zu = "“";
    std::vector<std::pair<std::string, int>> zitate;
    std::size_t at = 0;
    while ((at = text.find(auf, at)) != std::string::npos) {
        const std::size_t ende = text.find(zu, at);
        if (ende == std::string::npos) {
            ADD_FAILURE() << "a quote that is not closed";
            break;
        }
        std::string zitat;
        for (std::size_t i = at + auf.size(); i < ende; ++i) {
            const char c = text[i] == '\n' ? ' ' : text[i];
            if (c != ' ' || zitat.empty() || zitat.back() != ' ') {
                zitat += c;
            }
        }
        const int zeile =
            1 +
            static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        zitate.emplace_back(zitat, zeile);
        at = ende;
    }
    return zitate;
}

// A caption without its accelerator marks ("&Datei" reads "Datei").
std::string OhneKuerzel(const QString& caption) {
    QString t = caption;
    t.replace("&&", QChar(0x1));
    t.remove('&');
    t.replace(QChar(0x1), "&");
    return t.toStdString();
}

// The texts the program's windows show: captions of menus, buttons, labels, pages, boxes and
// windows, and the cells of their grids and lists.
std::set<std::string> FensterTexte(const std::vector<QWidget*>& fenster) {
    std::set<std::string> texte;
    for (QWidget* w : fenster) {
        QList<QWidget*> alle = w->findChildren<QWidget*>();
        alle.prepend(w);
        for (QWidget* c : alle) {
            texte.insert(c->windowTitle().toStdString());
            if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                texte.insert(OhneKuerzel(b->text()));
            } else if (auto* l = qobject_cast<QLabel*>(c)) {
                texte.insert(OhneKuerzel(l->text()));
            } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
                texte.insert(OhneKuerzel(g->title()));
            } else if (auto* t = qobject_cast<QTabWidget*>(c)) {
                for (int i = 0; i < t->count(); ++i) {
                    texte.insert(OhneKuerzel(t->tabText(i)));
                }
            } else if (auto* m = qobject_cast<QMenu*>(c)) {
                texte.insert(OhneKuerzel(m->title()));
            } else if (auto* g = qobject_cast<QTableWidget*>(c)) {
                for (int r = 0; r < g->rowCount(); ++r) {
                    for (int k = 0; k < g->columnCount(); ++k) {
                        if (const QTableWidgetItem* item = g->item(r, k)) {
                            texte.insert(item->text().toStdString());
                        }
                    }
                }
            } else if (auto* l = qobject_cast<QListWidget*>(c)) {
                for (int r = 0; r < l->count(); ++r) {
                    texte.insert(l->item(r)->text().toStdString());
                }
            } else if (auto* k = qobject_cast<QComboBox*>(c)) {
                for (int r = 0; r < k->count(); ++r) {
                    texte.insert(k->itemText(r).toStdString());
                }
            }
        }
        for (QAction* a : w->findChildren<QAction*>()) {
            texte.insert(OhneKuerzel(a->text()));
        }
    }
    return texte;
}

// The program's sources, their string literals' escaped quotes read as quotes: where the texts
// stand that only a message box, an input box or a symbol's menu shows.
std::string Quelltexte() {
    std::string alle;
    const fs::path src = fs::path(VAREX_DOCS_DIR).parent_path() / "src";
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) {
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::size_t at = 0; (at = text.find("\\\"", at)) != std::string::npos;) {
            text.erase(at, 1);
        }
        alle += text;
    }
    return alle;
}

// Every text the guide quotes is one the program shows: a caption of its windows (the editor's
// pages built, the sample loaded, a route asked for), a reply of the guide's examples (which
// the test above holds against the program), or a text of its sources (messages, input boxes,
// the symbols' menus). The guide quotes a few things that are no text of the program: the
// separators and prefixes of a command, and the designations of the sample.
TEST_F(Guide, EveryQuotedTextIsTheProgramsOwn) {
    Start();
    ASSERT_NO_FATAL_FAILURE(EditorSeite("Varex 2")); // its lists filled
    std::set<std::string> texte = FensterTexte(program_.Windows().All());
    // What the sample names: its signals (on their symbols), trains and train runs.
    {
        LayoutGuard guard(LayoutLock());
        for (int s = 0; s < AnzSignale; ++s) {
            texte.insert(Win1252ToUtf8(SignalTab[s].Bez.view()));
        }
        for (int z = 1; z <= MaxZuege; ++z) {
            texte.insert(Win1252ToUtf8(ZugTab[z].Name.view()));
        }
        for (int r = 0; r < ZugLaeufe.Length(); ++r) {
            texte.insert(Win1252ToUtf8(ZugLaeufe[r].Name.view()));
        }
    }
    for (const Beispiel& b : BeispieleAus(kGuide)) {
        for (const Zeile& z : b.zeilen) {
            texte.insert(z.antwort);
        }
    }
    // The messages of a start without the card (their causes name the device they refuse): a
    // quote may be the beginning of one.
    std::string meldungen;
    for (const std::string& meldung : test::CauseMessages()) {
        meldungen += meldung + "\n";
    }
    const std::string quellen = Quelltexte();
    ASSERT_FALSE(quellen.empty());
    const std::vector<std::pair<std::string, int>> zitate = ZitateAus(kGuide);
    ASSERT_GE(zitate.size(), 100u);
    for (const auto& [zitat, zeile] : zitate) {
        if (texte.count(zitat) != 0 || quellen.find(zitat) != std::string::npos ||
            meldungen.find(zitat) != std::string::npos) {
            continue;
        }
        ADD_FAILURE() << "Bedienung.md:" << zeile << ": „" << zitat
                      << "“ is no text of the program";
    }
}

} // namespace
} // namespace varex
