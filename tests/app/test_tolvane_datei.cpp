// The main window's file menu, headless: loading a layout creates its symbols on the views,
// saving all and loading all again gives the same tables, "Betrieb l&aden" puts the trains into
// their blocks, "Alles schliessen" returns to the state at start and is refused while operation
// runs; on the whole program with the sample: "&Alles sichern" under a new name makes it the
// layout (also after a new start) and writes its companions beside it, and "A&lles laden" names
// the companions it did not find.
#include "app/program_windows.h"
#include "controls/finalgrid.h"
#include "data/autoroute_tab.h"
#include "data/betriebsdaten.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "data/zuglauf_datei.h"
#include "editor/tools_menu.h"
#include "editor/vedit.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "gui/view_panel.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/filereplace.h"
#include "support/app/operation_off.h"
#include "support/app/sample_program.h"
#include "support/emulated_board.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "support/qt/pump_events.h"
#include "support/scripted_prompter.h"
#include "support/stepped_clock.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"
#include "timetable/autoroute.h"
#include "timetable/bildfpl.h"
#include "timetable/bildfpledit.h"
#include "timetable/zuglauf.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;

class FileMenu : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("varex_datei_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daten");
        old_ = fs::current_path();
        fs::current_path(dir_);
        test::EmptyLayout();
        DatenDatei.clear();
        ProgrammPfadVorgabe = dir_.string() + "/";
        // The main window with the editor behind its file menu, linked as the program links
        // them.
        window_ = std::make_unique<TfTolvane>();
        editor_ = std::make_unique<TfVedit>();
        EditorWindow = editor_.get();
        layout_ = std::make_unique<ProgramLayoutWindows>(*editor_);
        SetLayoutWindows(layout_.get());
    }
    void TearDown() override {
        test::SwitchOperationOff(*window_, clock_);
        test::EmptyLayout();
        SetLayoutWindows(nullptr);
        layout_.reset();
        EditorWindow = nullptr;
        editor_.reset();
        window_.reset();
        ProgrammPfadVorgabe.clear();
        DatenDatei.clear();
        EditGeaendert = 0;
        fs::current_path(old_);
        fs::remove_all(dir_);
    }

    TfTolvane& W() { return *window_; }
    std::string Path(const std::string& name) const { return (dir_ / "daten" / name).string(); }

    // Handles the window's events and lets the control thread's time pass until cond holds.
    bool PumpUntil(const std::function<bool()>& cond) { return test::PumpUntil(clock_, cond); }

    // Writes the fixture layout as anlage.dat and empties the tables again.
    std::string FixtureFile() {
        test::FixtureLayout();
        const std::string path = Path("anlage.dat");
        ReplaceFile(path, BuildLayoutFile());
        test::EmptyLayout();
        return path;
    }

    // The enabled state of the ten items of "&Datei", in menu order.
    std::vector<bool> MenuState() {
        std::vector<bool> s;
        for (QAction* a :
             {W().mnuLoadAll, W().mnuSaveAll, W().mnuDLoad, W().mnuDSave, W().mnuLoad, W().mnuSave,
              W().mnuBLoad, W().mnuBSave, W().mnuAllClose, W().mnuClose}) {
            s.push_back(a->isEnabled());
        }
        return s;
    }

    int ControlsOnViews() {
        std::size_t n = 0;
        for (int i = 0; i <= 8; ++i) {
            n += W().LupenFlaechen[i]->Controls().size();
        }
        for (int i = 0; i <= 5; ++i) {
            n += W().BeruFlaechen[i]->Controls().size();
        }
        return static_cast<int>(n);
    }

    template <typename A> static int Symbols(const A& array) {
        int n = 0;
        for (int i = 0; i < array.Length(); ++i) {
            n += array[i] != nullptr ? 1 : 0;
        }
        return n;
    }

    int SymbolsInArrays() {
        int n = Symbols(SymHGleise) + Symbols(SymHGleiseB) + Symbols(SymWeichen) +
                Symbols(SymWeichenB) + Symbols(SymSignale) + Symbols(SymSignaleB) +
                Symbols(SymSonstige) + Symbols(SymSonstigeB) + Symbols(SymStrecken) +
                Symbols(SymStreckenB) + Symbols(SymBahnUG) + Symbols(SymBahnUGB) +
                Symbols(SymGleise) + Symbols(SymGleiseB);
        for (int i = 1; i <= 30; ++i) {
            n += SymTrenn[i] != nullptr ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> TrainList() {
        std::vector<std::string> rows;
        for (int r = 0; r < W().grdZug->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < 2; ++c) {
                const QTableWidgetItem* item = W().grdZug->item(r, c);
                row += (c == 0 ? "" : "|") + (item != nullptr ? item->text().toStdString() : "");
            }
            rows.push_back(row);
        }
        return rows;
    }

    fs::path dir_, old_;
    test::SteppedClock clock_;
    test::ScopedClock scoped_{clock_};
    test::ScriptedPrompter prompter_;
    test::EmulatedHardware emulated_;
    std::unique_ptr<TfTolvane> window_;
    std::unique_ptr<TfVedit> editor_;
    std::unique_ptr<ProgramLayoutWindows> layout_;
};

// Where two file images first differ ("same" when they do not), instead of the whole images.
std::string Difference(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return "byte " + std::to_string(i);
        }
    }
    return a.size() == b.size()
               ? "same"
               : "length " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// Where two layout file images differ: every differing run of bytes as section, record and
// offset in it ("same" when they do not differ).
std::string LayoutDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return Difference(a, b);
    }
    const LayoutFileSections s = CheckLayoutFile(b);
    const std::size_t recordSize[] = {0,  0,   134, 8,  98, 104, 212, 140, 350,
                                      80, 122, 46,  14, 37, 14,  228, 16,  14};
    std::string out;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i] || (i > 0 && a[i - 1] != b[i - 1])) {
            continue;
        }
        int k = 1;
        while (k < kDataFileSections && s.offset[k + 1] <= i) {
            ++k;
        }
        const std::size_t first = s.offset[k] + (s.count[k] > 0 ? 4 : 0);
        const std::size_t at = i - first;
        out += (out.empty() ? "" : "; ") + std::string("section ") + std::to_string(k) +
               " record " + std::to_string(at / recordSize[k]) + " byte " +
               std::to_string(at % recordSize[k]);
    }
    return out.empty() ? "same" : out;
}

const std::vector<bool> kStartMenu = {true,  false, true,  false, true,
                                      false, true,  false, false, true};
const std::vector<bool> kLoadedMenu = {false, true, false, true, false,
                                       true,  true, true,  true, true};

TEST_F(FileMenu, DatenLadenCreatesEverySymbolOnTheViews) {
    const std::string path = FixtureFile();
    ASSERT_EQ(MenuState(), kStartMenu);
    prompter_.files = {path};
    W().mnuLoad->trigger();

    ASSERT_EQ(prompter_.dialogs.size(), 1u);
    EXPECT_EQ(prompter_.dialogs[0].defaultExt, "dat");
    EXPECT_EQ(prompter_.dialogs[0].filter,
              "Varex-ESTW-Daten (*.dat)|*.dat|Backup-Daten (*.bak)|*.bak");
    EXPECT_TRUE(prompter_.messages.empty());
    // Blocks 3 and 7, turnout 12, line 2, three signals, three other elements, two level
    // crossings, two tracks, each with its overview symbol; separation points 1 and 2.
    EXPECT_EQ(AnzHGleise, 2);
    EXPECT_EQ(SymHGleise.Length(), 2);
    EXPECT_EQ(SymWeichen.Length(), 1);
    EXPECT_EQ(SymStrecken.Length(), 1);
    EXPECT_EQ(SymSignale.Length(), 3);
    EXPECT_EQ(SymSonstige.Length(), 3);
    EXPECT_EQ(SymBahnUG.Length(), 2);
    EXPECT_EQ(SymGleise.Length(), 2);
    EXPECT_NE(SymTrenn[1], nullptr);
    EXPECT_NE(SymTrenn[2], nullptr);
    EXPECT_EQ(SymTrenn[4], nullptr);
    EXPECT_EQ(SymbolsInArrays(), 2 * (2 + 1 + 1 + 3 + 3 + 2 + 2) + 2);
    EXPECT_EQ(ControlsOnViews(), SymbolsInArrays());
    EXPECT_EQ(&SymHGleise.At(1), SymHGleise[BlockTab[7].Index - 1]);

    EXPECT_EQ(MenuState(), kLoadedMenu);
    // The editor's "Daten laden" and "Daten &speichern" follow.
    EXPECT_FALSE(editor_->ToolsMenu().mLoadData->isEnabled());
    EXPECT_TRUE(editor_->ToolsMenu().mSaveData->isEnabled());
    EXPECT_EQ(W().windowTitle(), "Varex-Rudova - anlage.dat");
    EXPECT_EQ(DatenDatei, path);
    // The run-time fields were reset: block 7 holds no train any more.
    EXPECT_EQ(BlockTab[7].Zug, 0);

    // A second load is not possible while a layout is loaded.
    prompter_.files = {path};
    W().mnuLoad->trigger();
    W().mnuLoadAll->trigger();
    EXPECT_EQ(prompter_.dialogs.size(), 1u);
}

TEST_F(FileMenu, DatenLadenCancelledOrRefusedLeavesTheLoadItems) {
    W().mnuLoad->trigger(); // cancelled
    EXPECT_EQ(MenuState(), kStartMenu);
    ReplaceFile(Path("kaputt.dat"), "kein Anlagenbild");
    prompter_.files = {Path("kaputt.dat")};
    W().mnuLoad->trigger();
    EXPECT_EQ(MenuState(), kStartMenu);
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], "Datendatei: Falsche Dateiversion");
    // An empty file is told as empty.
    ReplaceFile(Path("leer.dat"), "");
    prompter_.files = {Path("leer.dat")};
    W().mnuLoad->trigger();
    EXPECT_EQ(MenuState(), kStartMenu);
    ASSERT_EQ(prompter_.messages.size(), 2u);
    EXPECT_EQ(prompter_.messages[1], "Datendatei: Die Datei ist leer und wird nicht geladen.");
}

TEST_F(FileMenu, SaveAllAndLoadAllAgainGiveTheSameTables) {
    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    ASSERT_EQ(AnzHGleise, 2);
    // Operation has placed train 5 in block 3. The operating-state file holds every train off
    // the layout as out of service, held, without target speed and direction: the trains here
    // are so already.
    for (int i = 1; i <= MaxZuege; ++i) {
        ZugTab[i].InAkt = 1;
        ZugTab[i].bHalt = 1;
        ZugTab[i].Vsoll = 0;
        ZugTab[i].RiSoll = 0;
    }
    {
        TvarexZug& z = ZugTab[5];
        z.Ort = 3;
        z.NrFpl = "RE55";
        // On the cab slider's percent grid (30 % of 10 .. 1200): loading shows the train in the
        // cab, whose slider puts a target speed between two percent on the lower one.
        z.Vsoll = 367;
        z.RiSoll = 2;
        z.InAkt = 0;
        z.bHalt = 0;
        BlockTab[3].Zug = 5;
        BlockTab[3].Stat = 1;
    }
    W().lbZW->setText("0042");
    BetriebGeaendert = 1;
    const std::string kopie = Path("kopie.dat");
    prompter_.files = {kopie};
    W().mnuSaveAll->trigger();
    ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    EXPECT_EQ(BetriebGeaendert, 0);
    ASSERT_TRUE(FileExists(Path("kopie.bda")));
    EXPECT_EQ(ReadWholeFile(Path("kopie.bda")).size(), 6825u);
    const std::string layout = BuildLayoutFile();
    const std::string betrieb = BuildBetriebsdaten(42);
    EXPECT_EQ(Difference(ReadWholeFile(kopie), layout), "same");
    EXPECT_EQ(Difference(ReadWholeFile(Path("kopie.bda")), betrieb), "same");

    prompter_.answers = {MsgResult::Yes};
    W().mnuAllClose->trigger();
    ASSERT_EQ(AnzHGleise, 0);
    ASSERT_NE(Difference(BuildLayoutFile(), layout), "same");
    W().lbZW->setText("0000");

    prompter_.files = {kopie};
    W().mnuLoadAll->trigger();
    EXPECT_TRUE(prompter_.messages.size() == 1) << "only the closing question";
    EXPECT_EQ(Difference(BuildLayoutFile(), layout), "same");
    EXPECT_EQ(Difference(BuildBetriebsdaten(42), betrieb), "same");
    EXPECT_EQ(W().lbZW->text(), "0042");
    EXPECT_EQ(TrainList(), (std::vector<std::string>{"Zug|Block", "005|003"}));
    EXPECT_EQ(ControlsOnViews(), SymbolsInArrays());
    EXPECT_EQ(SymbolsInArrays(), 2 * (2 + 1 + 1 + 3 + 3 + 2 + 2) + 2);
    EXPECT_EQ(MenuState(),
              (std::vector<bool>{false, true, false, true, false, true, false, true, true, true}));

    // "&Sichern direkt" writes the same files again, keeping the previous ones as backups.
    W().mnuDSave->trigger();
    EXPECT_EQ(Difference(ReadWholeFile(kopie), layout), "same");
    EXPECT_EQ(Difference(ReadWholeFile("kopie.BAK"), layout), "same");
    EXPECT_EQ(Difference(ReadWholeFile("kopie.BDK"), betrieb), "same");
}

// The save dialogs start where the layout came from: in its folder, proposing its name (with
// the dialog's own extension); the current folder is elsewhere. Before any layout file they
// start in the current folder with no name.
TEST_F(FileMenu, SaveDialogsStartAtTheLoadedFile) {
    const std::string path = FixtureFile();
    ASSERT_NE(ExtractFilePath(path), fs::current_path().string() + "/");
    prompter_.files = {path};
    W().mnuLoad->trigger();
    ASSERT_EQ(DatenDatei, path);
    prompter_.dialogs.clear();
    const std::pair<QAction*, const char*> items[] = {
        {W().mnuSaveAll, "anlage.dat"}, {W().mnuSave, "anlage.dat"}, {W().mnuBSave, "anlage.bda"}};
    for (const auto& [item, name] : items) {
        item->trigger(); // cancelled: nothing written
        ASSERT_FALSE(prompter_.dialogs.empty());
        EXPECT_EQ(prompter_.dialogs.back().initialDir, (dir_ / "daten").string() + "/");
        EXPECT_EQ(prompter_.dialogs.back().fileName, name);
    }
    EXPECT_EQ(prompter_.dialogs[0].filter, "Varex-ESTW-Daten (*.dat)|*.dat");
    EXPECT_EQ(prompter_.dialogs[2].defaultExt, "bda");
    EXPECT_TRUE(prompter_.messages.empty());

    DatenDatei.clear();
    W().mnuSaveAll->trigger();
    EXPECT_EQ(prompter_.dialogs.back().initialDir, "");
    EXPECT_EQ(prompter_.dialogs.back().fileName, "");
}

TEST_F(FileMenu, LadenDirektTakesTheCurrentFile) {
    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    prompter_.files = {Path("anlage.dat")};
    W().mnuSaveAll->trigger();
    prompter_.answers = {MsgResult::Yes};
    W().mnuAllClose->trigger();
    ASSERT_EQ(AnzHGleise, 0);
    const std::size_t dialogs = prompter_.dialogs.size();

    W().mnuDLoad->trigger();
    EXPECT_EQ(prompter_.dialogs.size(), dialogs);
    EXPECT_EQ(AnzHGleise, 2);
    EXPECT_EQ(W().windowTitle(), "Varex-Rudova - anlage.dat");
}

TEST_F(FileMenu, LadenDirektReadsTheCompanionFilesOfTheSameName) {
    struct Leeren {
        ~Leeren() {
            ZugLaeufe.Clear();
            AnzZugLaeufe = 0;
            BildfplZeilen.Clear();
            AnzBildfplZeilen = 0;
            FplStartStunde = 6;
            FplEndStunde = 24;
        }
    } leeren;
    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    prompter_.files = {Path("anlage.dat")};
    W().mnuSaveAll->trigger();
    prompter_.answers = {MsgResult::Yes};
    W().mnuAllClose->trigger();
    ASSERT_EQ(AnzHGleise, 0);
    ZugLaeufe.Clear(); // the train-run editor's reset table, which the closing left
    TvarexZNummer& lauf = ZugLaeufe.Append();
    lauf.Num = 90001;
    lauf.ZLauf.Append().Typ = "End";
    lauf.ZLaufAnzahl = 1;
    AnzZugLaeufe = 1;
    SaveZlf(Path("anlage.zlf"));
    ZugLaeufe.Clear();
    AnzZugLaeufe = 0;

    // The graphical timetable and the automatic route table read theirs through the readers
    // their windows installed.
    TfBildfpl bildfpl;
    TfBfpl bfpl;
    TfAutoRoute autoRoute;
    ReplaceFile(Path("anlage.fpl"), ";7;Zeit;;12;\r\n");
    ReplaceFile(Path("anlage.aur"), "999;3;90001;90002;\r\n");

    W().mnuDLoad->trigger();
    EXPECT_EQ(AnzHGleise, 2);
    ASSERT_EQ(AnzZugLaeufe, 1);
    EXPECT_EQ(ZugLaeufe[0].Num, 90001);
    EXPECT_EQ(ZugLaeufe[0].ZLauf[0].Typ.str(), "End");
    EXPECT_EQ(AnzBildfplZeilen, 2);
    EXPECT_EQ(FplEndStunde, 12);
    EXPECT_EQ(FindAutoRoute(5, 3, false), 90002);
}

TEST_F(FileMenu, AllesLadenWithoutOperatingStateLoadsNothingAndEnablesNoSaving) {
    const std::string path = FixtureFile(); // no anlage.bda beside it
    prompter_.files = {path};
    W().mnuLoadAll->trigger();
    EXPECT_EQ(AnzHGleise, 0);
    EXPECT_EQ(SymbolsInArrays(), 0);
    EXPECT_EQ(MenuState(), kStartMenu);
    EXPECT_EQ(prompter_.messages,
              (std::vector<std::string>{"Zur Datendatei gehört keine Betriebsdatei "
                                        "\"anlage.bda\": Die Anlage wurde nicht geladen."}));
    EXPECT_EQ(W().windowTitle(), "Varex-Rudova");
}

TEST_F(FileMenu, DamagedLayoutIsRefusedWholeAndTheMenuStaysUsable) {
    // Block 7 on a detail view that does not exist: refused before any table changes, by
    // "Daten &laden" and by "A&lles laden" alike; the load items stay usable.
    test::FixtureLayout();
    BlockTab[7].Lupe = 99;
    ReplaceFile(Path("kaputt.dat"), BuildLayoutFile());
    ReplaceFile(Path("kaputt.bda"), BuildBetriebsdaten(0));
    test::EmptyLayout();
    const std::string atStart = BuildLayoutFile();
    const std::string refusal =
        "Datendatei ist beschädigt: Block 7, Feld Lupe: 99 liegt nicht im Bereich 0 bis 8.";
    for (QAction* item : {W().mnuLoad, W().mnuLoadAll}) {
        SCOPED_TRACE(item->text().toStdString());
        prompter_.messages.clear();
        prompter_.files = {Path("kaputt.dat")};
        item->trigger();
        EXPECT_EQ(prompter_.messages, std::vector<std::string>{refusal});
        EXPECT_EQ(AnzHGleise, 0);
        EXPECT_EQ(SymbolsInArrays(), 0);
        EXPECT_EQ(ControlsOnViews(), 0);
        EXPECT_EQ(Difference(BuildLayoutFile(), atStart), "same");
        EXPECT_EQ(MenuState(), kStartMenu);
        EXPECT_EQ(W().windowTitle(), "Varex-Rudova");
    }
    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    EXPECT_EQ(AnzHGleise, 2);
    EXPECT_EQ(MenuState(), kLoadedMenu);
}

TEST_F(FileMenu, ElementsSharingASlotLoadWithOneNotice) {
    // Block 9 takes block 3's Index: the layout loads, and the user is told once.
    test::FixtureLayout();
    BlockTab[9].Index = 1;
    ReplaceFile(Path("doppelt.dat"), BuildLayoutFile());
    test::EmptyLayout();
    prompter_.files = {Path("doppelt.dat")};
    W().mnuLoad->trigger();
    EXPECT_EQ(prompter_.messages,
              (std::vector<std::string>{"Datendatei: Diese Elemente haben denselben Index und "
                                        "teilen sich ein Symbol: Block 3 und Block 9 (Index 1)."}));
    EXPECT_EQ(AnzHGleise, 3);
    EXPECT_EQ(ControlsOnViews(), SymbolsInArrays());
    EXPECT_EQ(MenuState(), kLoadedMenu);
    // Such a layout closes and loads again like any other.
    prompter_.answers = {MsgResult::Yes};
    W().mnuAllClose->trigger();
    EXPECT_EQ(ControlsOnViews(), 0);
    EXPECT_EQ(MenuState(), kStartMenu);
    prompter_.files = {Path("doppelt.dat")};
    W().mnuLoad->trigger();
    EXPECT_EQ(AnzHGleise, 3);
}

TEST_F(FileMenu, BetriebLadenPutsTrainsIntoTheirBlocks) {
    // Refused before a layout is loaded, without a dialog.
    W().mnuBLoad->trigger();
    EXPECT_TRUE(prompter_.dialogs.empty());
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], kBetriebsdatenOhneAnlage);
    prompter_.messages.clear();

    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    ASSERT_EQ(AnzHGleise, 2);
    ZugTab[5].Ort = 7;
    ZugTab[5].NrFpl = "ICE77";
    ZugTab[5].InAkt = 0;
    ZugTab[6].Ort = 3;
    ZugTab[6].NrFpl = "S3x";
    ZugTab[6].InAkt = 0;
    prompter_.files = {Path("stand.bda")};
    W().mnuBSave->trigger();
    ASSERT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(prompter_.dialogs.back().defaultExt, "bda");
    EXPECT_EQ(prompter_.dialogs.back().filter, "Varex-ESTW-Betieb (*.bda)|*.bda");
    ZugTab[5].Ort = 0;
    ZugTab[6].Ort = 0;

    prompter_.files = {Path("stand.bda")};
    W().mnuBLoad->trigger();
    EXPECT_EQ(prompter_.dialogs.back().defaultExt, "bda");
    EXPECT_EQ(prompter_.dialogs.back().filter,
              "Varex-ESTW-Betrieb (*.bda)|*.bda|Backup-Daten (*.bdk)|*.bdk");
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(BlockTab[7].Stat, 1);
    EXPECT_EQ(BlockTab[7].Zug, 5);
    EXPECT_EQ(BlockTab[3].Zug, 6);
    // The block symbols show the trains.
    const THauptgleis& symbol7 = SymHGleise.At(BlockTab[7].Index - 1);
    EXPECT_EQ(symbol7.ZugNrText, "ICE77");
    EXPECT_EQ(TrainList(), (std::vector<std::string>{"Zug|Block", "005|007", "006|003"}));
    EXPECT_EQ(varex::TrainList, (std::vector<int>{5, 6})); // the engine's copy follows
    EXPECT_FALSE(W().mnuBLoad->isEnabled());
    EXPECT_FALSE(W().mnuLoadAll->isEnabled());
    EXPECT_FALSE(W().mnuDLoad->isEnabled());
}

TEST_F(FileMenu, FileThatCannotBeWrittenIsReported) {
    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    prompter_.files = {(dir_ / "fehlt" / "stand.bda").string()};
    W().mnuBSave->trigger();
    ASSERT_EQ(prompter_.messages.size(), 1u);
    prompter_.files = {(dir_ / "fehlt" / "anlage.dat").string()};
    W().mnuSaveAll->trigger();
    EXPECT_EQ(prompter_.messages.size(), 2u);
    EXPECT_FALSE(fs::exists(dir_ / "fehlt"));
}

TEST_F(FileMenu, AllesSchliessenReturnsToTheStateAtStart) {
    const std::string atStart = BuildLayoutFile();
    const QString caption = W().windowTitle();
    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    ASSERT_GT(ControlsOnViews(), 0);
    EditGeaendert = 1;

    // No keeps everything.
    prompter_.answers = {MsgResult::No};
    W().mnuAllClose->trigger();
    EXPECT_EQ(AnzHGleise, 2);
    EXPECT_EQ(MenuState(), kLoadedMenu);

    prompter_.answers = {MsgResult::Yes};
    W().mnuAllClose->trigger();
    EXPECT_EQ(prompter_.messages.back(), "Sollen wirklich alle Daten gelöscht werden?");
    EXPECT_EQ(ControlsOnViews(), 0);
    EXPECT_EQ(SymbolsInArrays(), 0);
    EXPECT_EQ(SymHGleise.Length(), 0);
    for (std::int16_t count :
         {AnzHGleise, AnzWeichen, AnzStrecken, AnzSignale, AnzStrassen, AnzSonstige, AnzBahnUG,
          AnzGleise, AnzTrenn, AnzTastenBefehle, AnzSondertasten, AnzBildfplZeilen}) {
        EXPECT_EQ(count, 0);
    }
    // The train-run table reset as the train-run editor resets it, built or not: one empty run.
    ASSERT_EQ(AnzZugLaeufe, 1);
    EXPECT_EQ(ZugLaeufe[0].ZLaufAnzahl, 1);
    // Every byte as at start, string tails of the closed layout included.
    EXPECT_EQ(LayoutDifference(BuildLayoutFile(), atStart), "same");
    EXPECT_EQ(MenuState(), kStartMenu);
    EXPECT_TRUE(editor_->ToolsMenu().mLoadData->isEnabled());
    EXPECT_FALSE(editor_->ToolsMenu().mSaveData->isEnabled());
    EXPECT_EQ(W().windowTitle(), caption);
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_EQ(TrainList(), (std::vector<std::string>{"Zug|Block", "|"}));
    EXPECT_TRUE(varex::TrainList.empty());

    // And a layout loads again.
    prompter_.files = {Path("anlage.dat")};
    W().mnuLoad->trigger();
    EXPECT_EQ(AnzHGleise, 2);
    EXPECT_EQ(ControlsOnViews(), SymbolsInArrays());
}

// "Alles schliessen" closes the train-run editor and starts it again from its reset table,
// without asking about the runs that went with the layout.
TEST_F(FileMenu, AllesSchliessenResetsTheTrainRunEditor) {
    TfZugLauf zugLauf;
    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    zugLauf.mZAdd->trigger();
    zugLauf.mZAdd->trigger();
    ASSERT_EQ(AnzZugLaeufe, 2);
    ASSERT_EQ(ZugLaufGeaendert, 1);
    zugLauf.show();
    prompter_.messages.clear();

    prompter_.answers = {MsgResult::Yes};
    W().mnuAllClose->trigger();
    EXPECT_EQ(prompter_.messages,
              (std::vector<std::string>{"Sollen wirklich alle Daten gelöscht werden?"}));
    EXPECT_FALSE(zugLauf.isVisible());
    EXPECT_EQ(ZugLaufGeaendert, 0);
    ASSERT_EQ(AnzZugLaeufe, 1);
    ASSERT_EQ(ZugLaeufe.Length(), 1);
    EXPECT_EQ(ZugLaeufe[0].ZLaufAnzahl, 1);
    const auto* runs = zugLauf.findChild<QTableView*>("NgrdZNum");
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(runs->model()->rowCount(), 1); // one data row below the titles
    EXPECT_EQ(zugLauf.windowTitle(), "Zuglauf");
    EXPECT_FALSE(zugLauf.btnSave->isEnabled());
}

TEST_F(FileMenu, AllesSchliessenEmptiesTheEditorsGridsAndLists) {
    // A layout with two push-button rows behind the title row.
    test::FixtureLayout();
    TastenBefehlTab.SetLength(3);
    const char* rows[3][2] = {
        {"Schl\xFCssel", "Wert"}, {"00120013", "WU,10W12"}, {"00140014", "B7"}};
    for (int i = 0; i < 3; ++i) {
        TastenBefehlTab[i].Taste = rows[i][0];
        TastenBefehlTab[i].Befehl = rows[i][1];
    }
    AnzTastenBefehle = 3;
    const std::string path = Path("tasten.dat");
    ReplaceFile(path, BuildLayoutFile());
    test::EmptyLayout();

    prompter_.files = {path};
    W().mnuLoad->trigger();
    ASSERT_EQ(editor_->TasterRowCount(), 3);
    ASSERT_GT(editor_->liBlock->count(), 0);

    prompter_.answers = {MsgResult::Yes};
    W().mnuAllClose->trigger();
    EXPECT_EQ(editor_->TasterRowCount(), 1);
    EXPECT_EQ(editor_->TasterKey(0), "Schlüssel");
    for (int l = 0; l < kEditorLists; ++l) {
        EXPECT_EQ(editor_->List(static_cast<EditorList>(l))->count(), 0) << l;
    }
    for (int g = 0; g < kEditorGrids; ++g) {
        EXPECT_EQ(editor_->Grid(static_cast<EditorGrid>(g))->rowCount(), 0) << g;
    }
    EXPECT_EQ(editor_->tSoTast->rowCount(), 1);

    // Loading again gives the file's rows once, and saving writes them once.
    prompter_.files = {path};
    W().mnuLoad->trigger();
    EXPECT_EQ(editor_->TasterRowCount(), 3);
    SaveData(Path("wieder.dat"));
    EXPECT_EQ(AnzTastenBefehle, 3);
}

TEST_F(FileMenu, AllesSchliessenIsRefusedWhileOperationRuns) {
    prompter_.files = {FixtureFile()};
    W().mnuLoad->trigger();
    ASSERT_EQ(AnzHGleise, 2);
    W().btnHardwareOn->click();
    ASSERT_TRUE(W().BetriebAktiv());

    W().mnuAllClose->trigger();
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], "Nicht möglich, solange der Zugbetrieb aktiv ist!");
    EXPECT_EQ(AnzHGleise, 2);
    EXPECT_GT(ControlsOnViews(), 0);
    EXPECT_EQ(MenuState(), kLoadedMenu);

    W().btnHardwareOff->click();
    ASSERT_TRUE(PumpUntil([this] { return !W().BetriebAktiv(); }));
    prompter_.answers = {MsgResult::Yes};
    W().mnuAllClose->trigger();
    EXPECT_EQ(AnzHGleise, 0);
    EXPECT_EQ(MenuState(), kStartMenu);
}

// ---- The whole program on the sample

// The bytes of the three companions as their windows hold them, each written by the window's
// own "Sichern" / "Speichern" into the folder given.
std::vector<std::string> CompanionsByTheirWindows(test::SampleProgram& p, const fs::path& folder) {
    p.prompter.files = {(folder / "eigen.zlf").string(), (folder / "eigen.fpl").string(),
                        (folder / "eigen.aur").string()};
    fZugLauf->btnSaveClick();
    fBildfpl->btnSaveClick();
    fAutoRoute->btnSaveClick();
    std::vector<std::string> bytes;
    for (const char* ext : {".zlf", ".fpl", ".aur"}) {
        bytes.push_back(ReadWholeFile((folder / ("eigen" + std::string(ext))).string()));
    }
    return bytes;
}

std::vector<std::string> Companions(const std::string& layoutFile) {
    std::vector<std::string> bytes;
    for (const char* ext : {".zlf", ".fpl", ".aur"}) {
        bytes.push_back(ReadWholeFile(ChangeFileExt(layoutFile, ext)));
    }
    return bytes;
}

// "&Alles sichern" as Meine.dat: Meine.dat is the layout from then on, in the caption, for
// "&Sichern direkt" and, after the window closed, for "Laden &direkt" of a new start, which
// brings back its train runs, graphical timetable and automatic routes: those were written
// beside it by their windows' writers, byte for byte as the windows' own "Sichern" writes them.
TEST(SaveAs, TheSavedFileIsTheLayoutWithItsCompanionsAlsoAfterANewStart) {
    test::SampleProgram p("saveas");
    const fs::path daten = p.Folder() / "daten";
    const std::string beispiel = p.LayoutFile();
    const std::string meine = (daten / "Meine.dat").string();
    p.Start();
    p.LoadAll();
    p.prompter.messages.clear(); // the start's notice that it runs without ports
    ASSERT_GT(AnzZugLaeufe, 1);
    ASSERT_GT(AnzBildfplZeilen, 1);
    ASSERT_FALSE(AutoRouteZeilen().empty());
    EXPECT_EQ(p.Main().lbInfo->text(), "") << "the sample has every companion";
    const std::string runs = BuildZlf(ZugLaeufe, AnzZugLaeufe);
    const TZeilen fplRows = fBfpl->Zeilen();
    const std::vector<TAutoRouteZeile> autoRows = AutoRouteZeilen();
    const std::vector<std::string> sample = Companions(beispiel);
    const std::string beispielDat = ReadWholeFile(beispiel);

    p.prompter.files = {meine};
    p.Main().mnuSaveAll->trigger();
    ASSERT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.back();
    EXPECT_EQ(DatenDatei, meine);
    EXPECT_EQ(p.Main().windowTitle(), "Varex-Rudova - Meine.dat");
    for (const char* ext : {".dat", ".bda", ".zlf", ".fpl", ".aur"}) {
        EXPECT_TRUE(FileExists(ChangeFileExt(meine, ext))) << ext;
    }
    const std::vector<std::string> written = Companions(meine);
    EXPECT_EQ(written, CompanionsByTheirWindows(p, p.Folder()));
    EXPECT_EQ(written, sample) << "the sample's companions are the windows' own bytes";

    // "&Sichern direkt" writes Meine.dat again, not the sample.
    p.Main().mnuDSave->trigger();
    EXPECT_TRUE(FileExists((p.Folder() / "Meine.BAK").string()));
    EXPECT_EQ(ReadWholeFile(beispiel), beispielDat);

    // The window closes (the ini file keeps the current file); a new start and "Laden &direkt".
    p.Main().ProgramEnd = [] {};
    ASSERT_TRUE(p.Main().close());
    p.Stop();
    DatenDatei.clear();
    p.Start();
    p.prompter.messages.clear(); // the start's notice that it runs without ports
    EXPECT_EQ(DatenDatei, meine);
    ASSERT_EQ(AnzHGleise, 0);
    p.Main().mnuDLoad->trigger();
    EXPECT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.back();
    EXPECT_GT(AnzHGleise, 0);
    EXPECT_EQ(p.Main().windowTitle(), "Varex-Rudova - Meine.dat");
    EXPECT_EQ(BuildZlf(ZugLaeufe, AnzZugLaeufe), runs);
    ASSERT_NE(fBfpl, nullptr);
    EXPECT_EQ(fBfpl->Zeilen(), fplRows);
    EXPECT_EQ(AutoRouteZeilen(), autoRows);
    EXPECT_EQ(p.Main().lbInfo->text(), "");
}

// A window that holds nothing of its own writes nothing: after "Alles schliessen" and the
// layout loaded alone, "&Sichern direkt" leaves the train runs, the graphical timetable and the
// automatic route table beside the layout as they were (no backup made, no file emptied).
TEST(SaveAs, NoCompanionIsEmptiedWhereNothingWasLoaded) {
    test::SampleProgram p("savenothing");
    const std::string beispiel = p.LayoutFile();
    p.Start();
    p.LoadAll();
    const std::vector<std::string> sample = Companions(beispiel);
    p.prompter.answers = {MsgResult::Yes};
    p.Main().mnuAllClose->trigger();
    ASSERT_EQ(AnzHGleise, 0);
    p.prompter.files = {beispiel};
    p.Main().mnuLoad->trigger();
    ASSERT_GT(AnzHGleise, 0);
    p.prompter.messages.clear();

    p.Main().mnuDSave->trigger();
    EXPECT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.back();
    EXPECT_EQ(Companions(beispiel), sample);
    EXPECT_FALSE(FileExists((p.Folder() / "Beispiel.zlb").string()));
    EXPECT_FALSE(FileExists((p.Folder() / "Beispiel.fpb").string()));
    EXPECT_FALSE(FileExists((p.Folder() / "Beispiel.aub").string()));
}

// Whether any cell of the rows holds a text.
bool HaeltZeilen(const TZeilen& rows) {
    for (const std::vector<std::string>& row : rows) {
        for (const std::string& cell : row) {
            if (!cell.empty()) {
                return true;
            }
        }
    }
    return false;
}

bool HaeltAutoRouten() {
    for (const TAutoRouteZeile& z : AutoRouteZeilen()) {
        if (!z.Zug.empty() || !z.Block.empty() || !z.RouteV.empty() || !z.RouteR.empty()) {
            return true;
        }
    }
    return false;
}

// The companion windows hold nothing and are unchanged: the train-run table reset to its one
// empty run, the graphical timetable's layout grid and rows empty, the route table empty.
void ExpectCompanionWindowsEmpty() {
    EXPECT_EQ(AnzZugLaeufe, 1);
    EXPECT_EQ(ZugLaeufe[0].Num, 0);
    EXPECT_EQ(ZugLaufGeaendert, 0);
    ASSERT_NE(fBfpl, nullptr);
    EXPECT_FALSE(HaeltZeilen(fBfpl->Zeilen()));
    EXPECT_EQ(AnzBildfplZeilen, 0);
    EXPECT_EQ(BfplGeaendert, 0);
    ASSERT_NE(fAutoRoute, nullptr);
    EXPECT_FALSE(HaeltAutoRouten());
    EXPECT_EQ(ARouteGeaendert, 0);
    EXPECT_FALSE(fAutoRoute->btnSave->isEnabled());
}

// Layout A (the sample) with every companion, its three windows open; "Alles schliessen" empties
// them. Then layout B, which has none: neither from the windows A left nor from those that "A&lles
// laden" of a layout without operating state filled does B's "&Sichern direkt" write a companion
// (no file, no backup), and the table the cab's "Rte." looks up holds no row of A. What the
// operator enters for B is kept and written as B's.
TEST(SaveAs, NothingOfOneLayoutReachesAnothersFiles) {
    test::SampleProgram p("nothingofa");
    const fs::path daten = p.Folder() / "daten";
    const std::string b = (daten / "Ohne.dat").string();
    for (const char* ext : {".dat", ".bda"}) {
        fs::copy_file(ChangeFileExt(p.LayoutFile(), ext), ChangeFileExt(b, ext));
    }
    // A layout file whose operating state is missing: "A&lles laden" loads its companions alone.
    const std::string x = (daten / "Halb.dat").string();
    for (const char* ext : {".dat", ".zlf", ".fpl", ".aur"}) {
        fs::copy_file(ChangeFileExt(p.LayoutFile(), ext), ChangeFileExt(x, ext));
    }
    const auto companionsOfB = [&] {
        std::vector<std::string> there;
        for (const fs::path& f :
             {fs::path(ChangeFileExt(b, ".zlf")), fs::path(ChangeFileExt(b, ".fpl")),
              fs::path(ChangeFileExt(b, ".aur")), p.Folder() / "Ohne.zlb", p.Folder() / "Ohne.fpb",
              p.Folder() / "Ohne.aub"}) {
            if (fs::exists(f)) {
                there.push_back(f.filename().string());
            }
        }
        return there;
    };
    p.Start();
    p.LoadAll();
    for (QAction* a : {p.Main().mnuZugLauf, p.Main().mnuBildFpl, p.Main().mnuAutoRte}) {
        a->trigger();
    }
    ASSERT_GT(AnzZugLaeufe, 1);
    ASSERT_TRUE(HaeltZeilen(fBfpl->Zeilen()));
    ASSERT_TRUE(HaeltAutoRouten());
    p.prompter.messages.clear();

    p.prompter.answers = {MsgResult::Yes};
    p.Main().mnuAllClose->trigger();
    ASSERT_EQ(AnzHGleise, 0);
    EXPECT_EQ(p.prompter.messages,
              (std::vector<std::string>{"Sollen wirklich alle Daten gelöscht werden?"}))
        << "what goes with the layout is not asked about again";
    ExpectCompanionWindowsEmpty();

    struct Weg {
        const char* name;
        std::function<void()> vorher; // after "Alles schliessen", before B is loaded
    };
    const Weg wege[] = {
        {"B after A", [] {}},
        {"B after the companions of a layout without operating state",
         [&] {
             p.prompter.files = {x};
             p.Main().mnuLoadAll->trigger();
             ASSERT_EQ(AnzHGleise, 0);
             ASSERT_GT(AnzZugLaeufe, 1);
             ASSERT_TRUE(HaeltZeilen(fBfpl->Zeilen()));
             ASSERT_TRUE(HaeltAutoRouten());
         }},
    };
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.name);
        p.prompter.messages.clear();
        ASSERT_NO_FATAL_FAILURE(w.vorher());
        p.prompter.messages.clear();
        p.prompter.files = {b};
        p.Main().mnuLoadAll->trigger();
        ASSERT_GT(AnzHGleise, 0);
        EXPECT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.front();
        EXPECT_EQ(p.Main().lbInfo->text().toStdString(), "Fehlen: Ohne.zlf, .fpl, .aur");
        ExpectCompanionWindowsEmpty();
        p.Main().mnuDSave->trigger();
        EXPECT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.front();
        EXPECT_TRUE(FileExists((p.Folder() / "Ohne.BAK").string()));
        EXPECT_EQ(companionsOfB(), std::vector<std::string>{});
        p.prompter.answers = {MsgResult::Yes};
        p.Main().mnuAllClose->trigger();
        ASSERT_EQ(AnzHGleise, 0);
    }

    // A row the operator enters for B before loading it is his: it stays and is written as B's.
    fAutoRoute->grdAuto->SetCell(0, 1, "999");
    fAutoRoute->grdAuto->SetCell(1, 1, "12");
    fAutoRoute->grdAuto->SetCell(2, 1, "90001");
    fAutoRoute->grdAutoChange();
    p.prompter.files = {b};
    p.Main().mnuLoadAll->trigger();
    ASSERT_GT(AnzHGleise, 0);
    ASSERT_TRUE(HaeltAutoRouten());
    p.Main().mnuDSave->trigger();
    EXPECT_EQ(ReadWholeFile(ChangeFileExt(b, ".aur")), "999;12;90001;;\r\n");
}

// "A&lles laden" names in the info line each companion file it did not find, the base name
// once; a text wider than the line keeps its end.
TEST(SaveAs, AllesLadenNamesTheMissingCompanions) {
    test::SampleProgram p("missing");
    const fs::path daten = p.Folder() / "daten";
    const struct {
        const char* name;
        std::vector<const char*> companions;
        const char* info;
    } cases[] = {
        {"Ohne", {}, "Fehlen: Ohne.zlf, .fpl, .aur"},
        {"Halb", {".zlf", ".fpl"}, "Fehlt: Halb.aur"},
    };
    p.Start();
    p.prompter.messages.clear(); // the start's notice that it runs without ports
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (daten / (std::string(c.name) + ".dat")).string();
        for (const char* ext : {".dat", ".bda"}) {
            fs::copy_file(ChangeFileExt(p.LayoutFile(), ext), ChangeFileExt(file, ext));
        }
        for (const char* ext : c.companions) {
            fs::copy_file(ChangeFileExt(p.LayoutFile(), ext), ChangeFileExt(file, ext));
        }
        p.prompter.files = {file};
        p.Main().mnuLoadAll->trigger();
        EXPECT_TRUE(p.prompter.messages.empty());
        EXPECT_GT(AnzHGleise, 0);
        EXPECT_EQ(p.Main().lbInfo->text().toStdString(), c.info);
        p.prompter.answers = {MsgResult::Yes};
        p.Main().mnuAllClose->trigger();
        p.prompter.messages.clear();
    }

    const std::string lang = (daten / "Eine_sehr_lange_Anlagenbezeichnung.dat").string();
    for (const char* ext : {".dat", ".bda"}) {
        fs::copy_file(ChangeFileExt(p.LayoutFile(), ext), ChangeFileExt(lang, ext));
    }
    p.prompter.files = {lang};
    p.Main().mnuLoadAll->trigger();
    const QString info = p.Main().lbInfo->text();
    EXPECT_TRUE(info.startsWith("Fehlen: ")) << info.toStdString();
    EXPECT_TRUE(info.endsWith(".zlf, .fpl, .aur")) << info.toStdString();
    EXPECT_LE(p.Main().lbInfo->fontMetrics().horizontalAdvance(info), p.Main().lbInfo->width());
}

} // namespace
} // namespace varex
