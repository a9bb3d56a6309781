// The train-run editor, headless: loading and showing the runs, selecting, take-over and
// discard (with the check of every number), the flags, popup menus and buttons of every
// action, copying with a time offset, inserting, deleting and sorting runs and steps, the route
// code, saving and closing, the station view and the timetable start.
#include "controls/finalgrid.h"
#include "controls/inplaceedit.h"
#include "data/bildfpl_tab.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "engine/engine_state.h"
#include "gui/window_links.h"
#include "platform/convert.h"
#include "platform/filereplace.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "support/scripted_prompter.h"
#include "symbols/create.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"
#include "timetable/fplzuege.h"
#include "timetable/zuglauf.h"
#include "timetable/zuglauf_plan.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace varex;
namespace fs = std::filesystem;

namespace {

// Answers input boxes from a script; none left: cancelled.
class Prompter : public test::ScriptedPrompter {
public:
    using ScriptedPrompter::ScriptedPrompter;
    // The suggested value is logged before it is overwritten, so a test can check the default
    // offered in the box. On a cancel, value stays as the caller set it and the call is still
    // recorded in asked.
    bool InputQuery(const std::string& caption, const std::string& prompt,
                    std::string& value) override {
        asked.push_back(caption + "|" + prompt + "|" + value);
        if (inputs.empty()) {
            return false;
        }
        value = inputs.front();
        inputs.pop_front();
        return true;
    }
    // Answers are used from the front, one per box, so a test must queue them in the order the
    // boxes appear.
    std::deque<std::string> inputs;
    std::vector<std::string> asked;
};

// The main window as the timetable start sees it.
class FakeMain : public PanelLink {
public:
    // The overrides with empty bodies, and the two that return null, stand for parts of the main
    // window these tests do not look at. What counts here is hasTrain going in and cab and clock
    // coming out.
    void PlaceWindow(bool, int, int, int, int) override {}
    void SetViewLabel(const std::string&) override {}
    void EnableViewItems(int, int, bool) override {}
    void CreateRaster() override {}
    void SetSimuVisible(bool) override {}
    TControlHost* LupenFlaeche(int) override { return nullptr; }
    TControlHost* BeruFlaeche(int) override { return nullptr; }
    bool TrainListHasTrain() const override { return hasTrain; }
    // Train and number are joined by a blank, so train 5 with number 04711 is recorded as "5
    // 04711".
    void CabTimetableStarted(int train, const std::string& nrFpl) override {
        cab.push_back(IntToStr(train) + " " + nrFpl);
    }
    void ShowModelClock(const std::string& text) override { clock = text; }

    bool hasTrain = true;
    std::vector<std::string> cab;
    std::string clock;
};

// The step is value-initialised, so fields without a parameter, such as Tempo, Halt and HaltRest,
// start at 0 and the remaining texts start empty.
TvarexZLauf Step(const char* typ, std::int16_t code, const char* bez, const char* zeit,
                 std::int16_t block = 0, const char* gleis = "") {
    TvarexZLauf s{};
    s.Typ = typ;
    s.Code = code;
    s.Bezeichnung = bez;
    s.Zeit = zeit;
    s.Block = block;
    s.Gleis = gleis;
    return s;
}

// Kz, Von and Nach are the same for each run, so runs have to be told apart by number, name or
// steps. ZLaufAnzahl is set from the same list as ZLauf, because the table keeps the count beside
// the array and both must agree.
TvarexZNummer Lauf(std::int32_t num, const char* name, const std::vector<TvarexZLauf>& steps,
                   const char* st = "") {
    TvarexZNummer z{};
    z.Num = num;
    z.Kz = "RE";
    z.Von = "Adorf";
    z.Nach = "Bedorf";
    z.Name = name;
    z.St = st;
    for (const TvarexZLauf& s : steps) {
        z.ZLauf.Append(s);
    }
    z.ZLaufAnzahl = static_cast<std::int16_t>(steps.size());
    return z;
}

// Three runs: a timetable run with three steps, one with two, one without steps.
std::vector<TvarexZNummer> DreiLaeufe() {
    return {Lauf(4711, "Heide",
                 {Step("Bhf", 5, "Adorf", "06:40", 7, "1"), Step("Fst", 0, "10B-10C", "06:45"),
                  Step("End", 0, "", "")},
                 "F"),
            Lauf(815, "Moor", {Step("Bhf", 12, "Bedorf", "07:10", 3), Step("End", 0, "", "")}),
            Lauf(90001, "Auto", {})};
}

// Replaces the global table and brings AnzZugLaeufe into line with its length. The window is not
// told, so its grids go on showing the old runs until something loads or redraws them.
void SetTable(const std::vector<TvarexZNummer>& runs) {
    ZugLaeufe.Clear();
    for (const TvarexZNummer& z : runs) {
        ZugLaeufe.Append(z);
    }
    AnzZugLaeufe = static_cast<std::int16_t>(ZugLaeufe.Length());
}

// Row 0 is the heading, so reading starts at 1. A grid without data still has one blank row and
// gives one empty string, not an empty list.
std::vector<std::string> Spalte(const TFinalGrid& g, int col) {
    std::vector<std::string> out;
    for (int r = 1; r < g.RowCount(); ++r) {
        out.push_back(g.Cell(col, r));
    }
    return out;
}

// The editor's flags, whether each grid has its popup menu, and the buttons "Übernehmen",
// "Verwerfen", "Speichern" and "Kopieren/Neu".
struct State {
    // The two flags stay int, as the editor's globals are, so a value other than 0 or 1 would make
    // the comparison fail instead of passing as true.
    int eingabe, geaendert;
    bool znumPopup, zlaufPopup, ok, esc, save, neuK;
    bool operator==(const State&) const = default;
};
// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as State. Without it a failed comparison would print raw bytes.
void PrintTo(const State& s, std::ostream* os) {
    *os << "Eingabe " << s.eingabe << " Geaendert " << s.geaendert << " Popups " << s.znumPopup
        << s.zlaufPopup << " Ok " << s.ok << " Esc " << s.esc << " Speichern " << s.save
        << " Kopieren " << s.neuK;
}

// Each test gets its own window, dialog and working directory, but the run table, flags, layout
// and model time are globals that outlive a test. SetUp and TearDown therefore both put them back.
class ZugLaufFenster : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        // The process id keeps test processes running side by side out of each other's files. The
        // directory is emptied first in case an earlier process with the same id left something
        // there.
        dir_ = fs::temp_directory_path() / ("varex_zuglauf_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Relative names such as "lauf.zlf" in the tests land in the temporary directory because
        // it is now the current one.
        fs::current_path(dir_);
        test::EmptyLayout();
        OperationSwitch = false;
        Modellzeit = 0;
        // The link is set before the dialog and the window are built, so it is already valid while
        // they are being created.
        MainLink = &main_;
        dialog_ = std::make_unique<TfFplZuege>();
        // The table as the program's start resets it, then the window showing it.
        ZugLaufZuruecksetzen();
        win_ = std::make_unique<TfZugLauf>();
    }
    void TearDown() override {
        // Clearing the flag first means that no unsaved change is pending when the window goes
        // away. The window and the dialog go before MainLink is reset, so the link is valid for as
        // long as they exist.
        ZugLaufGeaendert = 0;
        win_.reset();
        dialog_.reset();
        MainLink = nullptr;
        OperationSwitch = false;
        test::EmptyLayout();
        Modellzeit = 0;
        // The test leaves the directory before deleting it, since some platforms refuse to remove
        // the current directory.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    TfZugLauf& W() { return *win_; }
    TFinalGrid& Runs() { return *win_->NgrdZNum; }
    TFinalGrid& Steps() { return *win_->NgrdZLauf; }

    // The runs written to a file and loaded through "Laden".
    void Load(const std::vector<TvarexZNummer>& runs) {
        // The runs take the way through a real file. The table is emptied after saving, so the
        // count checked at the end can come from the loaded file and not from SetTable. A failed
        // ASSERT here leaves this helper, but the calling test goes on.
        SetTable(runs);
        SaveZlf("lauf.zlf");
        SetTable({});
        prompter_.files = {"lauf.zlf"};
        W().btnLoad->click();
        ASSERT_EQ(AnzZugLaeufe, static_cast<int>(runs.size()));
    }
    // An edit by the operator through the cell editor; Tab leaves the cell.
    void TypeInto(TFinalGrid& g, int col, int row, const char* text, bool leave = false) {
        // Columns count from 0 and rows from 1, as row 0 is the heading. The old text is selected
        // first so that the typed text replaces it instead of being added to it.
        g.GotoCell(col, row);
        g.ShowEditor();
        ASSERT_TRUE(g.EditorMode());
        g.InplaceEditor()->selectAll();
        // An empty text would send no key at all and leave the old content, so Backspace deletes
        // the selection.
        if (*text == '\0') {
            QTest::keyClick(g.InplaceEditor(), Qt::Key_Backspace);
        }
        QTest::keyClicks(g.InplaceEditor(), QString::fromUtf8(text));
        // Leaving with Tab matters to the tests: a run cell left this way takes both popup menus
        // away, as the flag table further down expects.
        if (leave) {
            QTest::keyClick(g.InplaceEditor(), Qt::Key_Tab);
        }
        g.HideEditor();
    }
    void ClickCell(TFinalGrid& g, int col, int row) {
        // The model has no heading row, so grid row 1 is model row 0. The rectangle is in viewport
        // coordinates, which is why the click goes to the viewport; callers show the window first
        // so that the rectangle is laid out.
        const QRect r = g.visualRect(g.model()->index(row - 1, col));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
    }

    fs::path old_, dir_;
    // Message boxes are answered with No unless a test says otherwise, which is what keeps the
    // window open in the closing test.
    Prompter prompter_{MsgResult::No};
    FakeMain main_;
    std::unique_ptr<TfFplZuege> dialog_;
    std::unique_ptr<TfZugLauf> win_;
};

} // namespace

TEST_F(ZugLaufFenster, WindowAtCreation) {
    EXPECT_EQ(W().windowTitle(), "Zuglauf");
    EXPECT_EQ(W().pos(), QPoint(5, 330));
    EXPECT_EQ(W().width(), 584);
    EXPECT_GE(W().height(), 404);
    EXPECT_EQ(W().minimumHeight(), 404);
    EXPECT_TRUE(W().windowFlags() & Qt::WindowStaysOnTopHint);
    // The table starts as one empty run with one empty step.
    ASSERT_EQ(AnzZugLaeufe, 1);
    ASSERT_EQ(ZugLaeufe.Length(), 1);
    EXPECT_EQ(ZugLaeufe[0].ZLaufAnzahl, 1);
    EXPECT_EQ(ZugLaeufe[0].ZLauf.Length(), 1);
    EXPECT_EQ(Runs().RowCount(), 2);
    // The untouched start run shows its number as "0", whereas step numbers of 0 are shown as
    // empty cells.
    EXPECT_EQ(Runs().Cell(lsNum, 1), "0");
    EXPECT_EQ(Steps().RowCount(), 2);

    // Before a file is loaded, just sorting and loading are offered. The captions below are
    // matched by position, so both lists must keep the same order.
    const std::vector<std::pair<QPushButton*, bool>> buttons = {
        {W().btnSort, true},  {W().btnOk, false},   {W().btnEsc, false}, {W().btnLoad, true},
        {W().btnSave, false}, {W().btnNeuK, false}, {W().btnFpl, false}, {W().btnStartInit, false}};
    const char* captions[] = {"Sortieren", "Übernehmen",   "Verwerfen", "Laden",
                              "Speichern", "Kopieren/Neu", "Fahrplan",  "Init Start Fpl"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i].first->text().toStdString(), captions[i]);
        EXPECT_EQ(buttons[i].first->isEnabled(), buttons[i].second) << captions[i];
    }
    EXPECT_TRUE(W().btnFpl->isCheckable());
    EXPECT_EQ(W().NgrdZNumPopup, W().mnuZNum);
    EXPECT_EQ(W().NgrdZLaufPopup, W().mnuZLauf);
    EXPECT_EQ(W().mZDel->text(), "Zug löschen");
    EXPECT_EQ(W().mAdd->text(), "Zeile hinzufügen");

    EXPECT_EQ(Runs().Columns()[lsNum].Title().Caption(), "Num");
    EXPECT_EQ(Runs().Columns()[lsKz].PickList().size(), 24);
    EXPECT_EQ(Runs().Columns()[lsKz].PickList().back(), "Fbz");
    EXPECT_EQ(Steps().Columns()[ssTyp].PickList(),
              (QStringList{"Bhf", "Bh2", "Fst", "FsU", "Fs2", "FsA", "ZN", "ZB", "RfA", "RfE", "EK",
                           "End"}));
    // Six of the twelve types are visible at once; the rest are reached by scrolling.
    EXPECT_EQ(Steps().Columns()[ssTyp].DropDownRows, 6u);
    // The first entry is a blank character, not an empty string.
    EXPECT_EQ(Steps().Columns()[ssRi].PickList(), (QStringList{" ", "V", "R"}));
    EXPECT_EQ(Steps().Columns()[ssZeit].Title().Caption(), "Zeit");
    EXPECT_EQ(Runs().columnWidth(lsVon), 138);
    EXPECT_EQ(Steps().columnWidth(ssBezeichnung), 74);
    // Grid rows stand for table entries by position: row 1 is ZugLaeufe[0]. Sorting by a click on
    // the heading would move the rows alone and break that link, so sorting goes through btnSort,
    // which moves the table too.
    EXPECT_FALSE(Runs().ClickSorting());
    EXPECT_FALSE(Steps().ClickSorting());
}

TEST_F(ZugLaufFenster, LoadShowsTheRunsAndTheFirstRunsSteps) {
    // A cancelled dialog and a file that does not exist do nothing.
    W().btnLoad->click();
    prompter_.files = {"fehlt.zlf"};
    W().btnLoad->click();
    EXPECT_EQ(AnzZugLaeufe, 1);
    EXPECT_FALSE(W().btnSave->isEnabled());

    // The flag is set by hand beforehand, because from 0 an unchanged flag could not be told from
    // one that loading had cleared.
    ZugLaufGeaendert = 1; // loading leaves the flag
    Load(DreiLaeufe());
    EXPECT_EQ(ZugLaufGeaendert, 1);
    EXPECT_EQ(prompter_.dialogs.back().title, "Zuglauf-Daten");
    EXPECT_EQ(prompter_.dialogs.back().filter, "Varex-ESTW-ZugLauf (*.zlf)|*.zlf");
    EXPECT_EQ(prompter_.dialogs.back().defaultExt, "zlf");
    EXPECT_EQ(Spalte(Runs(), lsNum), (std::vector<std::string>{"4711", "815", "90001"}));
    EXPECT_EQ(Spalte(Runs(), lsSt), (std::vector<std::string>{"F", "", ""}));
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Bhf", "Fst", "End"}));
    // Numbers of 0 show empty cells.
    EXPECT_EQ(Spalte(Steps(), ssCode), (std::vector<std::string>{"5", "", ""}));
    EXPECT_EQ(Spalte(Steps(), ssBlock), (std::vector<std::string>{"7", "", ""}));
    // The first run is shown after loading, but the caption has no number yet; it gets one when a
    // run is selected.
    EXPECT_EQ(W().windowTitle(), "Zuglauf");
    // The two positions count differently: AktZugLauf is a table index from 0, AktZeile a grid row
    // from 1.
    EXPECT_EQ(AktZugLauf, 0);
    EXPECT_EQ(AktZeile, 1);
    EXPECT_FALSE(W().btnOk->isEnabled());
    EXPECT_FALSE(W().btnEsc->isEnabled());
    for (QPushButton* b : {W().btnNeuK, W().btnFpl, W().btnSave, W().btnStartInit}) {
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    }
}

TEST_F(ZugLaufFenster, SelectingARunShowsItsSteps) {
    Load(DreiLaeufe());
    W().show();
    // One turn of the event loop lets the shown window lay out its grids, so the cell rectangles
    // used for clicking are real.
    QTest::qWait(1);
    ClickCell(Runs(), lsName, 2);
    EXPECT_EQ(AktZugLauf, 1);
    EXPECT_EQ(W().windowTitle(), "Zuglauf - Zug 815");
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Bhf", "End"}));

    // The run without steps: an empty step grid, the caption keeps the previous number.
    ClickCell(Runs(), lsNum, 3);
    EXPECT_EQ(AktZugLauf, 2);
    // Two rows are the heading and one blank row; the grid keeps a blank row even where the run
    // has no steps.
    EXPECT_EQ(Steps().RowCount(), 2);
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{""}));
    EXPECT_EQ(W().windowTitle(), "Zuglauf - Zug 815");

    // Selecting the row of the selected run does not reload its steps.
    ClickCell(Runs(), lsNum, 1);
    // The typed "9" is pending in the grid while the table still holds "1". If the click in
    // another column of the same row loaded the steps again, the "1" would be back and the input
    // lost.
    TypeInto(Steps(), ssGleis, 1, "9");
    ClickCell(Runs(), lsKz, 1);
    EXPECT_EQ(Steps().Cell(ssGleis, 1), "9");
}

TEST_F(ZugLaufFenster, TakeOverAndDiscard) {
    Load(DreiLaeufe());
    // HaltRest is written straight into the table and is not typed in the grid. The check after
    // the take-over shows that the old value is carried along when the step is rebuilt from the
    // cells.
    ZugLaeufe[0].ZLauf[0].HaltRest = 30;
    TypeInto(Steps(), ssTempo, 1, "12");
    EXPECT_EQ(ZugLaufEingabe, 1);
    EXPECT_EQ(ZugLaufGeaendert, 1);
    EXPECT_TRUE(W().btnOk->isEnabled());
    EXPECT_TRUE(W().btnEsc->isEnabled());
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].Tempo, 0); // not yet taken over

    W().btnEsc->click();
    EXPECT_EQ(Steps().Cell(ssTempo, 1), "");
    EXPECT_EQ(ZugLaufEingabe, 0);
    EXPECT_FALSE(W().btnOk->isEnabled());
    EXPECT_FALSE(W().btnEsc->isEnabled());

    TypeInto(Steps(), ssTempo, 1, "12");
    // SetCell writes past the cell editor. The literal is split because a hex escape takes in
    // every hex digit that follows, and "dba" would be read as part of \xBC.
    Steps().SetCell(ssBezeichnung, 2,
                    "S\xC3\xBC"
                    "dbahnhof am langen See");
    // An emptied number cell is taken over as 0, not refused as a missing number.
    TypeInto(Steps(), ssCode, 1, "");
    Runs().SetCell(lsKz, 1, "IC");
    W().btnOk->click();
    ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    const TvarexZNummer& z = ZugLaeufe[0];
    EXPECT_EQ(z.Kz.str(), "IC");
    EXPECT_EQ(z.ZLauf[0].Tempo, 12);
    EXPECT_EQ(z.ZLauf[0].Code, 0);
    EXPECT_EQ(z.ZLauf[0].HaltRest, 30);
    // The grid holds UTF-8, the table one byte per character, so the two bytes C3 BC become FC.
    // The field then cuts the text after 18 characters: "Südbahnhof am langen See" ends at "lang".
    EXPECT_EQ(z.ZLauf[1].Bezeichnung.str(), "S\xFC"
                                            "dbahnhof am lang");
    EXPECT_EQ(ZugLaeufe.Length(), AnzZugLaeufe);
    EXPECT_EQ(ZugLaufEingabe, 0);
    // Taking over moves the input into the table, not into a file, so Geaendert stays 1 until the
    // runs are saved.
    EXPECT_EQ(ZugLaufGeaendert, 1);
    EXPECT_FALSE(W().btnOk->isEnabled());
    EXPECT_TRUE(W().btnSave->isEnabled());
    EXPECT_TRUE(W().btnNeuK->isEnabled());

    // Discarding shows the table again, run row included.
    Runs().SetCell(lsName, 1, "Anders");
    TypeInto(Steps(), ssHalt, 3, "4");
    W().btnEsc->click();
    EXPECT_EQ(Runs().Cell(lsName, 1), "Heide");
    EXPECT_EQ(Runs().Cell(lsKz, 1), "IC");
    EXPECT_EQ(Steps().Cell(ssHalt, 3), "");
    EXPECT_EQ(Steps().Cell(ssTempo, 1), "12");
}

TEST_F(ZugLaufFenster, TakeOverRefusesANumberBeyondItsFieldAndStoresNothing) {
    Load(DreiLaeufe());
    // The whole table is kept as file bytes, so a value stored anywhere by the refused take-over
    // would show up.
    const std::string before = BuildZlf(ZugLaeufe, AnzZugLaeufe);
    // A valid change in step 1 comes before the bad one in step 2. If cells were stored while they
    // are being checked, this 15 would already be in the table when the check fails.
    TypeInto(Steps(), ssTempo, 1, "15");
    // 40000 does not fit the 16-bit field, which ends at 32767; stored unchecked it would wrap to
    // -25536.
    TypeInto(Steps(), ssHalt, 2, "40000");
    W().btnOk->click();
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], "Schritt 2, Spalte \"Halt\": '40000' liegt außerhalb von "
                                     "-32768 bis 32767. Es wurde nichts übernommen.");
    EXPECT_EQ(BuildZlf(ZugLaeufe, AnzZugLaeufe), before);
    EXPECT_EQ(ZugLaufEingabe, 1);
    EXPECT_TRUE(W().btnOk->isEnabled());
    EXPECT_EQ(Steps().Cell(ssHalt, 2), "40000"); // left for the operator to mend

    // Mending the one cell is enough: the second take-over stores the 4 and also the 15 that was
    // still waiting in the grid.
    TypeInto(Steps(), ssHalt, 2, "4");
    W().btnOk->click();
    EXPECT_EQ(ZugLaeufe[0].ZLauf[1].Halt, 4);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].Tempo, 15);
}

// What each action does to the two flags, the popup menus and the buttons, starting from a
// loaded table with the first run selected.
TEST_F(ZugLaufFenster, FlagsPopupsAndButtonsOfEveryAction) {
    // The state is read anew at each call, since the actions change the globals and the menu
    // pointers. A grid whose menu has been taken away has a null pointer there.
    auto now = [this] {
        return State{ZugLaufEingabe,
                     ZugLaufGeaendert,
                     W().NgrdZNumPopup != nullptr,
                     W().NgrdZLaufPopup != nullptr,
                     W().btnOk->isEnabled(),
                     W().btnEsc->isEnabled(),
                     W().btnSave->isEnabled(),
                     W().btnNeuK->isEnabled()};
    };
    struct Case {
        const char* what;
        std::function<void()> action;
        State expected;
    };
    // The expected values follow the order of State: Eingabe, Geaendert, menu of the runs, menu of
    // the steps, Übernehmen, Verwerfen, Speichern, Kopieren/Neu. The first case thus reads as both
    // flags set and everything available.
    const Case cases[] = {
        {"step cell typed",
         [&] { TypeInto(Steps(), ssGleis, 1, "4"); },
         {1, 1, true, true, true, true, true, true}},
        {"run cell left",
         [&] { TypeInto(Runs(), lsName, 1, "Neu", true); },
         {0, 0, false, false, true, false, true, true}},
        {"Übernehmen",
         [&] {
             // Leaving the run cell takes both menus away, as the case before shows; the take-over
             // brings them back and switches Übernehmen off.
             TypeInto(Runs(), lsName, 1, "Neu", true);
             W().btnOk->click();
         },
         {0, 1, true, true, false, false, true, true}},
        {"Verwerfen",
         [&] {
             // Both kinds of input are pending here, a run cell and a step cell. Discarding clears
             // Eingabe and brings back the runs' menu, while the steps' menu stays away and
             // Geaendert stays set.
             TypeInto(Runs(), lsName, 1, "Neu", true);
             TypeInto(Steps(), ssGleis, 1, "4");
             W().btnEsc->click();
         },
         {0, 1, true, false, false, false, true, true}},
        {"Zeile hinzufügen",
         [&] { W().mAdd->trigger(); },
         {0, 0, true, true, true, false, true, true}},
        {"Zeile einfügen",
         [&] { W().mIns->trigger(); },
         {1, 0, false, true, true, true, true, true}},
        {"Zeile löschen",
         [&] { W().mDel->trigger(); },
         {1, 0, false, true, true, true, true, true}},
        {"Zug anhängen",
         [&] { W().mZAdd->trigger(); },
         {0, 1, true, true, true, false, true, true}},
        {"Zug einfügen",
         [&] { W().mZIns->trigger(); },
         {1, 1, false, true, false, false, true, true}},
        {"Zug löschen",
         [&] {
             // Typing sets both flags and inserting a step row takes the runs' menu away. Deleting
             // the run then has something to reset: Eingabe returns to 0 and the menu comes back.
             TypeInto(Steps(), ssGleis, 1, "4");
             W().mIns->trigger();
             W().mZDel->trigger();
         },
         {0, 1, true, true, true, true, true, true}},
        {"Sortieren", [&] { W().btnSort->click(); }, {0, 1, true, true, false, false, true, true}},
        {"Kopieren/Neu",
         [&] { W().btnNeuK->click(); },
         {0, 1, true, true, true, false, true, false}},
        {"Speichern",
         [&] {
             // The same two steps as for deleting a run set up both flags and the missing menu.
             // Saving clears both flags and restores the menu, with Übernehmen and Verwerfen left
             // enabled.
             TypeInto(Steps(), ssGleis, 1, "4");
             W().mIns->trigger();
             prompter_.files = {"neu.zlf"};
             W().btnSave->click();
         },
         {0, 0, true, true, true, true, true, true}},
        {"Speichern abgebrochen",
         [&] {
             TypeInto(Steps(), ssGleis, 1, "4");
             W().mIns->trigger();
             // No file name is queued, so the dialog counts as cancelled and flags, menus and
             // buttons stay as the two steps before left them.
             W().btnSave->click();
         },
         {1, 1, false, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share one window. Loading leaves Geaendert alone, so FormCreate has to clear what
        // the previous case left; the assertion after loading confirms the common starting point.
        W().FormCreate();
        Load(DreiLaeufe());
        ASSERT_EQ(now(), (State{0, 0, true, true, false, false, true, true}));
        c.action();
        EXPECT_EQ(now(), c.expected);
        EXPECT_EQ(ZugLaeufe.Length(), AnzZugLaeufe);
    }
}

TEST_F(ZugLaufFenster, CopyWithATimeOffset) {
    Load(DreiLaeufe());
    prompter_.inputs = {"90"};
    W().btnNeuK->click();
    // The box offers 0 as the default offset.
    EXPECT_EQ(prompter_.asked,
              (std::vector<std::string>{"Zeitversatz|Soll ein Zeitversatz erfolgen? (Min)|0"}));
    ASSERT_EQ(AnzZugLaeufe, 4);
    ASSERT_EQ(ZugLaeufe.Length(), 4);
    // This reference points into the live table and is used up to the take-over. Later checks
    // index ZugLaeufe again, because a take-over swaps the table.
    const TvarexZNummer& kopie = ZugLaeufe[3];
    EXPECT_EQ(kopie.Num, 4711);
    EXPECT_EQ(kopie.Name.str(), "Heide");
    // Number, name and steps are copied, Von and the mark in St are not. The copy of a run marked
    // "F" is therefore unmarked.
    EXPECT_EQ(kopie.Von.str(), "");
    EXPECT_EQ(kopie.St.str(), "");
    EXPECT_EQ(kopie.ZLaufAnzahl, 3);
    EXPECT_EQ(AktZugLauf, 3);
    EXPECT_EQ(Runs().RowCount(), 5);
    EXPECT_EQ(Runs().Cell(lsNum, 4), "4711");
    EXPECT_EQ(Runs().Cell(lsVon, 4), "");
    EXPECT_EQ(Runs().Row(), 4);
    // 90 minutes turn 06:40 into 08:10 and 06:45 into 08:15. Shifted times carry seconds in the
    // grid, and the empty time of the "End" step stays empty.
    EXPECT_EQ(Spalte(Steps(), ssZeit), (std::vector<std::string>{"08:10:00", "08:15:00", ""}));
    EXPECT_FALSE(W().btnNeuK->isEnabled());
    EXPECT_TRUE(W().btnOk->isEnabled());
    EXPECT_EQ(kopie.ZLauf[0].Zeit.str(), "06:40"); // shifted only in the grid so far

    W().btnOk->click();
    // The seconds shown in the grid are dropped on the way into the table: "08:10:00" is stored as
    // "08:10".
    EXPECT_EQ(ZugLaeufe[3].ZLauf[0].Zeit.str(), "08:10");
    EXPECT_EQ(ZugLaeufe[3].ZLauf[1].Zeit.str(), "08:15");
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].Zeit.str(), "06:40"); // the source stays

    // Past midnight the hours start again at 00; 0 and a cancelled box shift nothing.
    ZugLaeufe[3].ZLauf[0].Zeit = "23:30";
    // The handler is called directly because "Verwerfen" is disabled at this point and click() on
    // a disabled button does nothing. Discarding shows the changed time from the table and makes
    // copying possible again.
    W().btnEscClick();
    prompter_.inputs = {"45"};
    W().btnNeuK->click();
    EXPECT_EQ(Steps().Cell(ssZeit, 1), "00:15:00");
    W().btnEscClick();
    prompter_.inputs = {"0"};
    // The source is the copy made just before. Its shift by 45 minutes was discarded, so the table
    // still has 23:30 there, and an offset of 0 keeps the text without adding seconds.
    W().btnNeuK->click();
    EXPECT_EQ(Steps().Cell(ssZeit, 1), "23:30");
    W().btnEscClick();
    // The script has no answer left, so the box is cancelled. A cancel skips the shift but not the
    // copy, which is why the count rises with each of the three rounds, from 4 to 7.
    W().btnNeuK->click();
    EXPECT_EQ(Steps().Cell(ssZeit, 1), "23:30");
    EXPECT_EQ(AnzZugLaeufe, 7);

    // An answer that is no number: the copy is there, "Kopieren/Neu" stays enabled.
    W().btnEscClick();
    prompter_.inputs = {"abc"};
    W().btnNeuK->click();
    // The run is appended before the answer is turned into a number, so the failed conversion
    // leaves an unshifted copy behind and the count goes to 8.
    EXPECT_EQ(AnzZugLaeufe, 8);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], "'abc' ist kein gültiger ganzzahliger Wert");
    EXPECT_TRUE(W().btnNeuK->isEnabled());
    EXPECT_EQ(Steps().Cell(ssZeit, 1), "23:30");
}

TEST_F(ZugLaufFenster, InsertAndDeleteRuns) {
    Load(DreiLaeufe());
    // "Zug einfügen" with the first run selected: an empty run before it.
    W().mZIns->trigger();
    // The new row shows an empty number cell while the table holds 0 for it.
    EXPECT_EQ(Spalte(Runs(), lsNum), (std::vector<std::string>{"", "4711", "815", "90001"}));
    ASSERT_EQ(AnzZugLaeufe, 4);
    EXPECT_EQ(ZugLaeufe.Length(), 4);
    EXPECT_EQ(ZugLaeufe[0].Num, 0);
    // A new run comes with one empty step, so its step grid has a row to type in.
    EXPECT_EQ(ZugLaeufe[0].ZLaufAnzahl, 1);
    EXPECT_EQ(ZugLaeufe[1].Num, 4711);
    EXPECT_EQ(ZugLaeufe[1].ZLaufAnzahl, 3);
    EXPECT_EQ(AktZugLauf, 0);
    EXPECT_EQ(Steps().RowCount(), 2);
    // With a change pending it does nothing.
    W().mZIns->trigger();
    EXPECT_EQ(AnzZugLaeufe, 4);

    // Deleting the first run selects the new first run and shows its steps.
    W().mZDel->trigger();
    EXPECT_EQ(Spalte(Runs(), lsNum), (std::vector<std::string>{"4711", "815", "90001"}));
    EXPECT_EQ(AnzZugLaeufe, 3);
    EXPECT_EQ(ZugLaeufe.Length(), 3);
    EXPECT_EQ(AktZugLauf, 0);
    EXPECT_EQ(Runs().Row(), 1);
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Bhf", "Fst", "End"}));
    EXPECT_EQ(W().windowTitle(), "Zuglauf - Zug 4711");

    // Deleting a later run selects the run above it.
    Runs().GotoCell(0, 3);
    ASSERT_EQ(AktZugLauf, 2);
    W().mZDel->trigger();
    EXPECT_EQ(Spalte(Runs(), lsNum), (std::vector<std::string>{"4711", "815"}));
    EXPECT_EQ(AktZugLauf, 1);
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Bhf", "End"}));
    // Run 815 at index 1 goes and leaves 4711 as the single run.
    W().mZDel->trigger();
    EXPECT_EQ(AnzZugLaeufe, 1);
    EXPECT_EQ(ZugLaeufe[0].Num, 4711);
    // The last run stays.
    W().mZDel->trigger();
    EXPECT_EQ(AnzZugLaeufe, 1);
    EXPECT_EQ(Runs().RowCount(), 2);

    // "Zug anhängen" adds an empty run and shows its one empty step.
    W().mZAdd->trigger();
    EXPECT_EQ(AnzZugLaeufe, 2);
    EXPECT_EQ(AktZugLauf, 1);
    EXPECT_EQ(Runs().Row(), 2);
    EXPECT_EQ(Steps().RowCount(), 2);
    EXPECT_EQ(ZugLaeufe[1].ZLaufAnzahl, 1);
}

// A file without runs shows one empty row; the first run typed there is stored by
// "Übernehmen", and "Zug anhängen" uses that row.
TEST_F(ZugLaufFenster, AnEmptyTableTakesItsFirstRun) {
    // The file holds no runs, so AnzZugLaeufe is 0 although the grid shows a row. Row and table
    // differ by one here until a run is taken over or added.
    Load({});
    EXPECT_EQ(Runs().RowCount(), 2);
    TypeInto(Runs(), lsNum, 1, "12");
    TypeInto(Steps(), ssTyp, 1, "End");
    W().btnOk->click();
    ASSERT_EQ(AnzZugLaeufe, 1);
    EXPECT_EQ(ZugLaeufe[0].Num, 12);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].Typ.str(), "End");

    Load({});
    W().mZAdd->trigger();
    EXPECT_EQ(AnzZugLaeufe, 1);
    // Still two rows: the new run took the blank row. Adding a row as for a filled table would
    // have given three and shifted every run against its index.
    EXPECT_EQ(Runs().RowCount(), 2);
    EXPECT_EQ(AktZugLauf, 0);
}

// Runs whose numbers are negative (shown as empty cells) and whose texts keep bytes behind
// their length: "Übernehmen" after an edit keeps everything the operator did not change
// exactly as loaded, and the saved file differs from the loaded one only where the edit was.
TEST_F(ZugLaufFenster, TakeOverKeepsWhatTheOperatorDidNotChange) {
    auto step = [](const char* typ, const char* bez, int code, int block, int tempo, int halt) {
        // A long name is stored first so that assigning the shorter one leaves old bytes in the
        // field.
        TvarexZLauf s = Step(typ, static_cast<std::int16_t>(code), "Ein langer Name", "06:40",
                             static_cast<std::int16_t>(block), "12a");
        s.Bezeichnung = bez; // the longer text's bytes stay behind the length
        s.Tempo = static_cast<std::int16_t>(tempo);
        s.Halt = static_cast<std::int16_t>(halt);
        s.Ri = "R";
        s.Fpl = "901";
        return s;
    };
    TvarexZNummer heide =
        Lauf(4711, "Heidekraut",
             {step("Bhf", "Adorf", -2, 7, -1, 3), step("Fst", "10B-10C", -1, -4, 5, -6),
              step("End", "", 0, 0, 0, -1)},
             "F");
    // "Heide" covers the first five bytes of "Heidekraut"; "kraut" stays behind the length and has
    // to reach the saved file unchanged.
    heide.Name = "Heide";
    // The second run is not edited by any case, so it shows that other runs are left alone. Its
    // Halt of -32768 is the lowest value the field can hold.
    const std::vector<TvarexZNummer> runs = {
        heide, Lauf(815, "Moor", {step("Bhf", "Bedorf", -9, -1, 0, -32768)})};
    SetTable(runs);
    SaveZlf("negativ.zlf");
    const std::string original = ReadWholeFile("negativ.zlf");

    // A run's step starts at 2 + 69 + 50 x step; Tempo is at 36 in it, St at 65 in the run.
    constexpr std::size_t kStep2 = 2 + kZlfRunHeaderBytes + kZlfStepBytes;
    // kStep2 is 2 + 69 + 50 = 121, the start of the first run's second step. Its Tempo therefore
    // takes bytes 157 and 158.
    struct Case {
        const char* name;
        std::function<void()> edit;                              // through the window
        std::function<void(std::vector<TvarexZNummer>&)> expect; // the same edit on the table
        // The range includes from and excludes to. Cases that insert or move steps leave both at
        // 0, which skips the comparison byte by byte, because whole steps change their place in
        // the file.
        std::size_t from = 0, to = 0; // the bytes that may differ from the loaded file
    };
    const Case cases[] = {
        {"Tempo of the second step typed", [&] { TypeInto(Steps(), ssTempo, 2, "9"); },
         [](std::vector<TvarexZNummer>& t) { t[0].ZLauf[1].Tempo = 9; }, kStep2 + 36, kStep2 + 38},
        {"St double-clicked: taken over at once",
         [&] {
             // The double click needs a visible window to hit the cell. It takes over by itself,
             // without "Übernehmen".
             W().show();
             QTest::qWait(1);
             const QRect r = Runs().visualRect(Runs().model()->index(0, lsSt));
             QTest::mouseClick(Runs().viewport(), Qt::LeftButton, {}, r.center());
             QTest::mouseDClick(Runs().viewport(), Qt::LeftButton, {}, r.center());
             // The window is hidden, not closed, as closing would ask about the unsaved change and
             // add a message.
             W().hide();
         },
         [](std::vector<TvarexZNummer>& t) { t[0].St = ""; }, 2 + 65, 2 + 67},
        {"a step row inserted before the second step",
         [&] {
             // Moving the cursor sets AktZeile to 2, and the row is inserted before that one.
             Steps().GotoCell(0, 2);
             W().mIns->trigger();
             TypeInto(Steps(), ssHalt, 2, "2");
         },
         [](std::vector<TvarexZNummer>& t) {
             TvarexZLauf neu{};
             neu.Halt = 2;
             t[0].ZLauf.Append();
             // Copying runs from the end so that no step is overwritten before it has moved: with
             // four places, 2 goes to 3, then 1 to 2, and place 1 is free for the new step.
             for (int k = t[0].ZLauf.Length() - 1; k > 1; --k) {
                 t[0].ZLauf[k] = t[0].ZLauf[k - 1];
             }
             t[0].ZLauf[1] = neu;
             t[0].ZLaufAnzahl = 4;
         }},
        {"the first step row deleted, a row appended",
         [&] {
             Steps().GotoCell(0, 1);
             W().mDel->trigger();
             W().mAdd->trigger();
         },
         [](std::vector<TvarexZNummer>& t) {
             // One step goes and one comes, so the length is 3 again and ZLaufAnzahl needs no
             // change.
             t[0].ZLauf.Remove(0);
             t[0].ZLauf.Append();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table first makes sure that the two runs counted below come from the file.
        SetTable({});
        prompter_.files = {"negativ.zlf"};
        W().btnLoad->click();
        ASSERT_EQ(AnzZugLaeufe, 2);
        c.edit();
        // After the double click on St nothing is left to take over and the button is disabled;
        // the other cases still need the click.
        if (W().btnOk->isEnabled()) {
            W().btnOk->click();
        }
        ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
        prompter_.files = {"gesichert.zlf"};
        W().btnSave->click();
        const std::string saved = ReadWholeFile("gesichert.zlf");

        // Each case changes its own copy, so the next one compares against the runs as they were
        // built.
        std::vector<TvarexZNummer> expected = runs;
        c.expect(expected);
        // BuildZlf is run on the expected runs through the global table. The window no longer
        // matches the table after this, which is harmless because the next case starts by loading.
        SetTable(expected);
        EXPECT_EQ(saved, BuildZlf(ZugLaeufe, AnzZugLaeufe));
        if (c.to > 0) {
            ASSERT_EQ(saved.size(), original.size());
            for (std::size_t i = 0; i < saved.size(); ++i) {
                if (saved[i] != original[i]) {
                    EXPECT_TRUE(i >= c.from && i < c.to) << "byte " << i << " differs";
                }
            }
            // Without this check an edit that never reached the file would pass the loop above, as
            // no byte would differ.
            EXPECT_NE(saved, original);
        }
    }
}

TEST_F(ZugLaufFenster, InsertAddAndDeleteStepRows) {
    Load(DreiLaeufe());
    // Selecting the row is what decides where inserting and deleting act, since both go by
    // AktZeile and not by a parameter.
    Steps().GotoCell(0, 2);
    ASSERT_EQ(AktZeile, 2);
    W().mIns->trigger();
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Bhf", "", "Fst", "End"}));
    W().mDel->trigger(); // the row at AktZeile goes; the cursor moves to the row above
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Bhf", "Fst", "End"}));
    EXPECT_EQ(AktZeile, 1);
    EXPECT_EQ(Steps().Row(), 1);
    // The cursor is in row 1 and there is no row above it, so it stays there and now stands on
    // "Fst".
    W().mDel->trigger();
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Fst", "End"}));
    EXPECT_EQ(AktZeile, 1);
    // The new row is appended at the end whatever row is selected, and the cursor follows it.
    W().mAdd->trigger();
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Fst", "End", ""}));
    EXPECT_EQ(Steps().Row(), 3);
    EXPECT_EQ(AktZeile, 3);
    W().btnOk->click();
    // Three steps, less two deleted, plus one inserted and one appended. Count and array length
    // must both come out at 3.
    EXPECT_EQ(ZugLaeufe[0].ZLaufAnzahl, 3);
    EXPECT_EQ(ZugLaeufe[0].ZLauf.Length(), 3);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].Typ.str(), "Fst");

    // A last remaining row is never deleted, but the steps count as changed.
    Runs().GotoCell(0, 2);
    Steps().GotoCell(0, 2);
    W().mDel->trigger();
    ASSERT_EQ(Steps().RowCount(), 2);
    W().btnOk->click();
    // The flag is cleared once more by hand, so the 1 found below can come from the delete that
    // removed nothing.
    ZugLaufEingabe = 0;
    W().mDel->trigger();
    EXPECT_EQ(Spalte(Steps(), ssTyp), (std::vector<std::string>{"Bhf"}));
    EXPECT_EQ(ZugLaufEingabe, 1);
}

// Runs with repeated numbers: none is lost or doubled, the grid follows the table, and the
// selected run stays with its steps.
TEST_F(ZugLaufFenster, SortWithRepeatedNumbers) {
    // Two runs share the number 5. Their names and the codes of their steps tell them apart after
    // sorting.
    Load({Lauf(5, "5a", {Step("Bhf", 1, "", "")}), Lauf(3, "3", {Step("Bhf", 2, "", "")}),
          Lauf(5, "5b", {Step("Bhf", 3, "", "")}), Lauf(1, "1", {Step("Bhf", 4, "", "")})});
    Runs().GotoCell(0, 3);
    ASSERT_EQ(AktZugLauf, 2);
    Runs().SetCell(lsKz, 3, "ICE"); // pending in the grid: moves with its run
    W().btnSortClick();
    std::vector<std::string> namen;
    for (const TvarexZNummer& z : ZugLaeufe) {
        namen.push_back(z.Name.str());
    }
    // Runs with equal numbers keep their order from before: 5a stays ahead of 5b.
    EXPECT_EQ(namen, (std::vector<std::string>{"1", "3", "5a", "5b"}));
    EXPECT_EQ(AnzZugLaeufe, 4);
    EXPECT_EQ(Spalte(Runs(), lsNum), (std::vector<std::string>{"1", "3", "5", "5"}));
    EXPECT_EQ(Spalte(Runs(), lsName), (std::vector<std::string>{"1", "3", "5a", "5b"}));
    // The "ICE" was set in row 3 and never taken over, yet it is found in row 4 beside 5b. Sorting
    // has to carry the pending cells along with the run.
    EXPECT_EQ(Spalte(Runs(), lsKz), (std::vector<std::string>{"RE", "RE", "RE", "ICE"}));
    // The cursor goes to the first row, which shows the first run.
    EXPECT_EQ(Runs().Row(), 1);
    EXPECT_EQ(AktZugLauf, 0);
    // Code 4 belongs to run 1, so the step grid was reloaded for the new first row and does not
    // keep the steps of 5b.
    EXPECT_EQ(Steps().Cell(ssCode, 1), "4");
    EXPECT_EQ(ZugLaufGeaendert, 1);
    EXPECT_TRUE(W().btnSave->isEnabled());

    // The first run selected before sorting stays selected with its steps.
    Runs().GotoCell(0, 4);
    // With the number 0, run 5b moves from the last row to the first. The selected run and the
    // first row are then the same, and code 3 shows that its steps came along.
    Runs().SetCell(lsNum, 4, "0"); // 5b becomes run 0
    W().btnOkClick();
    Runs().GotoCell(0, 4);
    W().btnSortClick();
    EXPECT_EQ(Spalte(Runs(), lsName), (std::vector<std::string>{"5b", "1", "3", "5a"}));
    EXPECT_EQ(AktZugLauf, 0);
    EXPECT_EQ(Steps().Cell(ssCode, 1), "3");
}

TEST_F(ZugLaufFenster, CodeOfAnFstRowFromTheRouteNamed) {
    test::FixtureLayout(); // routes "10A-10B" (Num 5) and "10B-10C" (Num 1)
    Load(DreiLaeufe());
    // Entering the "Code" cell starts the lookup: the step's name "10B-10C" matches the route with
    // Num 1, and that number is put in the cell.
    Steps().GotoCell(ssCode, 2);
    EXPECT_EQ(Steps().Cell(ssCode, 2), "1");
    EXPECT_EQ(ZugLaeufe[0].ZLauf[1].Code, 0); // not taken over
    // Filling in the code does not count as input, so just looking at the cell leaves no change
    // pending.
    EXPECT_EQ(ZugLaufEingabe, 0);
    // Not an "Fst" row, or no such route: the cell stays.
    Steps().GotoCell(ssCode, 1);
    EXPECT_EQ(Steps().Cell(ssCode, 1), "5");
    Steps().SetCell(ssBezeichnung, 2, "10X-10Y");
    // The 8 matches neither fixture route, so a lookup that emptied or replaced the cell would be
    // noticed.
    Steps().SetCell(ssCode, 2, "8");
    Steps().GotoCell(ssCode, 2);
    EXPECT_EQ(Steps().Cell(ssCode, 2), "8");
}

TEST_F(ZugLaufFenster, DoubleClickOnStTogglesTheMarkAndTakesOver) {
    Load(DreiLaeufe());
    W().show();
    QTest::qWait(1);
    TypeInto(Steps(), ssTempo, 1, "3");
    // Model row 0 is grid row 1, the run marked "F".
    const QRect r = Runs().visualRect(Runs().model()->index(0, lsSt));
    // The press of the first click, then the double click.
    QTest::mouseClick(Runs().viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(Runs().viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(Runs().Cell(lsSt, 1), "");
    EXPECT_EQ(ZugLaeufe[0].St.str(), "");
    // Taking over by the double click stores the whole run, so the Tempo still pending in the
    // other grid goes into the table as well.
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].Tempo, 3); // the pending change with it
    EXPECT_EQ(ZugLaufGeaendert, 1);
    // The handler gets column and grid row directly. A second call turns the mark on again, which
    // shows that it toggles and does not just clear.
    W().NgrdZNumDblClick(lsSt, 1);
    EXPECT_EQ(ZugLaeufe[0].St.str(), "F");
    W().NgrdZNumDblClick(lsName, 1); // other columns: nothing
    EXPECT_EQ(ZugLaeufe[0].St.str(), "F");
}

TEST_F(ZugLaufFenster, SaveAndClose) {
    Load(DreiLaeufe());
    TypeInto(Steps(), ssTempo, 1, "3");
    W().btnOk->click();
    // A failed save is reported and keeps the flag.
    prompter_.files = {(dir_ / "fehlt" / "x.zlf").string()};
    W().btnSave->click();
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(ZugLaufGeaendert, 1);

    // Closing asks while changes are not saved; No keeps the window.
    W().show();
    // The failed save left Geaendert at 1, so closing asks, and the prompter's No stops it.
    W().close();
    ASSERT_EQ(prompter_.messages.size(), 2u);
    EXPECT_EQ(prompter_.messages[1],
              "Geänderte Zuglaufdaten wurden noch nicht gesichert!\rTrotzdem beenden ?");
    EXPECT_TRUE(W().isVisible());

    // The dialog starts at the current layout file's train runs.
    DatenDatei = (dir_ / "anlage" / "Beispiel.dat").string();
    prompter_.files = {"gesichert.zlf"};
    W().btnSave->click();
    DatenDatei.clear();
    EXPECT_EQ(prompter_.dialogs.back().initialDir, (dir_ / "anlage").string() + "/");
    EXPECT_EQ(prompter_.dialogs.back().fileName, "Beispiel.zlf");
    EXPECT_EQ(ZugLaufGeaendert, 0);
    EXPECT_EQ(ReadWholeFile("gesichert.zlf"), BuildZlf(ZugLaeufe, AnzZugLaeufe));
    // Geaendert is 0 after the save, so the window closes without a further question.
    W().close();
    EXPECT_EQ(prompter_.messages.size(), 2u);
    EXPECT_FALSE(W().isVisible());
}

TEST_F(ZugLaufFenster, NoCellIsEditedWhileOperationRuns) {
    Load(DreiLaeufe());
    OperationSwitch = true;
    // Changing the switch alone does not reach the grids; FormActivate reads it and sets their
    // editing option. The same call is needed again after operation stops.
    W().FormActivate();
    for (TFinalGrid* g : {&Runs(), &Steps()}) {
        EXPECT_FALSE(g->Options() & goEditing);
        g->GotoCell(1, 1);
        g->ShowEditor();
        EXPECT_FALSE(g->EditorMode());
    }
    // The buttons stay usable; the take-over swaps the table whole.
    Steps().SetCell(ssTempo, 1, "7");
    W().btnOkClick();
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].Tempo, 7);
    OperationSwitch = false;
    W().FormActivate();
    EXPECT_TRUE(Runs().Options() & goEditing);
}

TEST_F(ZugLaufFenster, StationView) {
    std::vector<TvarexZNummer> runs = DreiLaeufe();
    // The run "Eil" calls at both stations in the opposite order, so each code has two rows to be
    // grouped from different runs.
    runs.push_back(Lauf(20, "Eil",
                        {Step("Bhf", 12, "Bedorf", "05:00", 3, "2"), Step("Fst", 0, "", "05:10"),
                         Step("Bhf", 5, "Adorf", "05:40", 7, "1"), Step("End", 0, "", "")}));
    Load(runs);
    W().btnFpl->click();
    EXPECT_EQ(W().width(), 972);
    EXPECT_FALSE(W().pFpl->isHidden());
    EXPECT_TRUE(W().btnFpl->isChecked());
    TFinalGrid& fpl = *W().grdFpl;
    TFinalGrid& bhf = *W().grdBhf;
    // Sorted by "Code"; the lower grid holds the first code's rows by departure.
    EXPECT_EQ(Spalte(fpl, 0), (std::vector<std::string>{"5", "5", "12", "12"}));
    // Run 4711 arrives at 06:40 and is listed with 06:45, the time of the "Fst" step after it.
    // "Eil" ends in Adorf, so its own 05:40 is shown and the next column has "A".
    EXPECT_EQ(Spalte(bhf, 2), (std::vector<std::string>{"05:40", "06:45"}));
    EXPECT_EQ(Spalte(bhf, 3), (std::vector<std::string>{"A", ""}));
    EXPECT_EQ(fpl.Row(), 1);

    // Row 3 is the first one with code 12. Moving the cursor is not a click, so the handler that
    // refills the lower grid is called by hand.
    fpl.GotoCell(0, 3);
    W().grdFplClick();
    EXPECT_EQ(Spalte(bhf, 1), (std::vector<std::string>{"Bedorf", "Bedorf"}));
    EXPECT_EQ(Spalte(bhf, 6), (std::vector<std::string>{"815", "20"}));

    W().show();
    QTest::qWait(1);
    // The picture goes outside the temporary directory so that it is still there after the test;
    // no check depends on it.
    W().grab().save("/tmp/varex_zuglauf_fahrplan.png");

    W().btnFpl->click();
    EXPECT_EQ(W().width(), 584);
    EXPECT_TRUE(W().pFpl->isHidden());
    EXPECT_FALSE(W().btnFpl->isChecked());
}

class FahrplanStart : public ZugLaufFenster {
protected:
    void SetUp() override {
        // The base comes first because it empties the layout; the other way round it would wipe
        // the fixture's trains and blocks.
        ZugLaufFenster::SetUp();
        // Train 5 stands in block 7, train 6 in block 3; their symbols are on the views.
        test::FixtureLayout();
        // The symbols have to exist before the start, since renumbering also changes the train
        // number shown on the track symbol.
        CreateAllSymbols(views_);
        Load(DreiLaeufe()); // run 4711 marked "F" starts in block 7
        // Entry 0 is left as it is and the code goes into entry 1. AnzBildfplZeilen is kept equal
        // to the length by hand.
        BildfplZeilen.SetLength(2);
        BildfplZeilen[1].Code = "7";
        AnzBildfplZeilen = 2;
    }
    void TearDown() override {
        BildfplZeilen.Clear();
        AnzBildfplZeilen = 0;
        ZugLaufFenster::TearDown();
    }
    // Starts with the dialog answered by its button; records what the dialog listed.
    void Start(bool ja) {
        // Both results belong to the latest call; the reset keeps an earlier dialog from being
        // taken for this one.
        shown_ = false;
        // The answer is queued before the click, so it can reach a dialog that keeps click() from
        // returning. If no dialog opens, the timer fires in qWait instead and records it as not
        // visible.
        QTimer::singleShot(0, [this, ja] {
            shown_ = dialog_->isVisible();
            rows_ = Spalte(*dialog_->grdZug, 0);
            (ja ? dialog_->btnJa : dialog_->btnNein)->click();
        });
        W().btnStartInit->click();
        QTest::qWait(1);
    }

    test::RecordingLayoutWindows views_;
    bool shown_ = false;
    std::vector<std::string> rows_;
};

TEST_F(FahrplanStart, RenumbersTheTrainsAndSetsTheModelClock) {
    Start(true);
    EXPECT_TRUE(shown_);
    EXPECT_EQ(rows_, (std::vector<std::string>{"7"}));
    EXPECT_TRUE(prompter_.messages.empty());
    // The number is padded to five digits, so 4711 becomes "04711" in the train, the block and the
    // track symbol alike.
    EXPECT_EQ(ZugTab[5].NrFpl.str(), "04711");
    EXPECT_EQ(ZugTab[5].bFpl, 1);
    EXPECT_EQ(ZugTab[5].bRoute, 0);
    EXPECT_EQ(BlockTab[7].ZugNr.str(), "04711");
    // Index counts the symbols from 1, the array from 0.
    EXPECT_EQ(SymHGleise.At(BlockTab[7].Index - 1).ZugNrText, "04711");
    EXPECT_EQ(main_.cab, (std::vector<std::string>{"5 04711"}));
    // Modellzeit is a fraction of a day: 06:57 is 417 of 1440 minutes, about 0.29. The check
    // against 1.0 makes sure no date part is added, which the formatted time would not show.
    EXPECT_EQ(FormatTimeHMS(Modellzeit), "06:57:00");
    EXPECT_LT(Modellzeit, 1.0);
    EXPECT_EQ(main_.clock, "06:57:00");
    // Train 6 stands in block 3, where run 815 starts, but that run has no "F" in St and so is not
    // started.
    EXPECT_EQ(ZugTab[6].bFpl, 0);
}

TEST_F(FahrplanStart, NeinChangesNothing) {
    Start(false);
    EXPECT_TRUE(shown_);
    EXPECT_EQ(ZugTab[5].bFpl, 0);
    // The number without the leading zero is the fixture's own, so the block was not written.
    EXPECT_EQ(BlockTab[7].ZugNr.str(), "4711");
    EXPECT_EQ(Modellzeit, 0);
    EXPECT_TRUE(main_.cab.empty());
}

TEST_F(FahrplanStart, RefusedWithoutTrainsAndWhileOperationRuns) {
    main_.hasTrain = false;
    // The dialog would be answered with yes, so the unchanged train comes from the refusal and not
    // from the answer.
    Start(true);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], "Es gibt keine aktiven Züge auf der Anlage!");
    EXPECT_EQ(ZugTab[5].bFpl, 0);
    EXPECT_EQ(Modellzeit, 0);

    main_.hasTrain = true;
    // While operation runs the start is refused without a message, so the count stays at the one
    // from before.
    OperationSwitch = true;
    Start(true);
    EXPECT_FALSE(shown_);
    EXPECT_EQ(ZugTab[5].bFpl, 0);
    EXPECT_EQ(prompter_.messages.size(), 1u);
}

TEST_F(FahrplanStart, WithoutTheGraphicalTimetableTheTrainsAreRenumberedButTheClockStays) {
    // This undoes the lines that SetUp filled in, after the runs are already loaded.
    BildfplZeilen.Clear();
    AnzBildfplZeilen = 0;
    Start(true);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], "Startzeit setzten nicht möglich, Bildfahrplan fehlt!");
    // The trains are renumbered although the clock cannot be set, so the missing timetable does
    // not stop or take back the first part.
    EXPECT_EQ(ZugTab[5].NrFpl.str(), "04711");
    EXPECT_EQ(ZugTab[5].bFpl, 1);
    EXPECT_EQ(Modellzeit, 0);
    EXPECT_TRUE(main_.clock.empty());
}

// Look at the windows.
TEST_F(ZugLaufFenster, RenderedForALook) {
    Load(DreiLaeufe());
    W().show();
    QTest::qWait(1);
    const QImage bild = W().grab().toImage();
    // The width is the one thing checked here; the pictures are for the eye.
    EXPECT_EQ(bild.width(), 584);
    bild.save("/tmp/varex_zuglauf.png");
    // FormShow is called directly because grab() draws a widget without showing it, and the dialog
    // should look as it does once opened.
    dialog_->FormShow();
    dialog_->grab().save("/tmp/varex_fplzuege.png");
}
