// Loading a layout through the editor window: its lists and grids, the main window's views,
// load and save commands, caption and "SB" indicator.
#include "app/program_windows.h"
#include "data/datafile.h"
#include "data/layoutwindows.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/tastenbefehl_tab.h"
#include "editor/page_block.h"
#include "editor/page_track.h"
#include "editor/vedit.h"
#include "gui/window_links.h"
#include "platform/convert.h"
#include "platform/win1252.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "support/recording_layout_windows.h"
#include "support/scripted_prompter.h"
#include "symbols/create.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace varex {
namespace {

using test::GridRows;
using test::ListTexts;
using test::RecordingLayoutWindows;
using test::RecordingView;

// The main window as the editor sees it: fifteen recording views and the file menu's state.
class FakeMainWindow : public PanelLink {
public:
    FakeMainWindow() {
        for (int i = 0; i <= 8; ++i) {
            lupen[static_cast<std::size_t>(i)].name = "L" + std::to_string(i);
        }
        for (int i = 0; i <= 5; ++i) {
            berue[static_cast<std::size_t>(i)].name = "B" + std::to_string(i);
        }
    }
    void PlaceWindow(bool, int, int, int, int) override {}
    void SetViewLabel(const std::string&) override {}
    void EnableViewItems(int, int, bool) override {}
    void CreateRaster() override {}
    void SetSimuVisible(bool) override {}
    TControlHost* LupenFlaeche(int i) override { return &lupen.at(static_cast<std::size_t>(i)); }
    TControlHost* BeruFlaeche(int i) override { return &berue.at(static_cast<std::size_t>(i)); }
    void SetLoadCommandsEnabled(bool enabled) override {
        log.push_back(enabled ? "load on" : "load off");
    }
    void SetSaveCommandsEnabled(bool enabled) override {
        log.push_back(enabled ? "save on" : "save off");
    }
    void SetCaption(const std::string& text) override { caption = text; }
    void SetSbIndicator(bool active) override { log.push_back(active ? "SB green" : "SB gray"); }

    std::array<RecordingView, 9> lupen;
    std::array<RecordingView, 6> berue;
    std::vector<std::string> log;
    std::string caption;
};

std::vector<std::string> Rows(const QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) {
        rows.push_back(list->item(i)->text().toStdString());
    }
    return rows;
}

std::vector<std::array<std::string, 2>> Rows(const QTableWidget* grid) {
    std::vector<std::array<std::string, 2>> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        std::array<std::string, 2> row;
        for (int c = 0; c < 2; ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            row[static_cast<std::size_t>(c)] =
                item == nullptr ? std::string() : item->text().toUtf8().toStdString();
        }
        rows.push_back(row);
    }
    return rows;
}

void AddTasterRow(const char* key, const char* command) {
    const auto n = static_cast<std::int16_t>(TastenBefehlTab.Length() + 1);
    TastenBefehlTab.SetLength(n);
    TastenBefehlTab[n - 1].Taste = key;
    TastenBefehlTab[n - 1].Befehl = command;
    AnzTastenBefehle = n;
}

class EditorLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_vedit_load_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Backups go to the current folder: the test's own.
        oldDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        ProgrammPfadVorgabe = dir_.string() + "/";
        path_ = (dir_ / "anlage.dat").string();

        // The fixture with push-button rows and one special button, written as a file.
        test::FixtureLayout();
        AddTasterRow("Schl\xFC"
                     "ssel",
                     "Wert");
        AddTasterRow("00120013", "#W,12.1");
        AddTasterRow("00140014", "B7");
        SondertastenTab.SetLength(2);
        SondertastenTab[0].Bez = "0";
        SondertastenTab[1].Bez = "Nothalt";
        SondertastenTab[1].Num = 42;
        AnzSondertasten = 2;
        SaveData(path_);
        test::EmptyLayout();

        MainLink = &main_;
        editor_ = std::make_unique<TfVedit>();
        layout_ = std::make_unique<ProgramLayoutWindows>(*editor_);
    }
    void TearDown() override {
        test::EmptyLayout();
        layout_.reset();
        editor_.reset();
        MainLink = nullptr;
        ProgrammPfadVorgabe.clear();
        std::filesystem::current_path(oldDir_);
        std::filesystem::remove_all(dir_);
    }

    // The lists and grids the symbol creation fills from the file, through the recording
    // windows; the symbols are freed again.
    void LoadRecorded(RecordingLayoutWindows& recorded) {
        ASSERT_TRUE(LoadData(path_, false, recorded));
        for (int l = 0; l < kEditorLists; ++l) {
            recordedLists_[static_cast<std::size_t>(l)] = ListTexts(static_cast<EditorList>(l));
        }
        for (int g = 0; g < kEditorGrids; ++g) {
            recordedGrids_[static_cast<std::size_t>(g)] = GridRows(static_cast<EditorGrid>(g));
        }
        for (std::size_t i = 0; i < recorded.lupen.size(); ++i) {
            recordedLupen_[i] = recorded.lupen[i].controls.size();
        }
        for (std::size_t i = 0; i < recorded.berue.size(); ++i) {
            recordedBerue_[i] = recorded.berue[i].controls.size();
        }
        CloseAllSymbols();
        test::EmptyLayout();
    }

    // The name tables and the symbols on each view after the recorded load.
    std::array<std::vector<std::string>, kEditorLists> recordedLists_;
    std::array<std::vector<std::array<std::string, 2>>, kEditorGrids> recordedGrids_;
    std::array<std::size_t, 9> recordedLupen_{};
    std::array<std::size_t, 6> recordedBerue_{};
    std::filesystem::path dir_;
    std::filesystem::path oldDir_;
    std::string path_;
    test::ManualClock clock_;
    test::ScopedClock scoped_{clock_};
    test::ScriptedPrompter prompter_;
    FakeMainWindow main_;
    std::unique_ptr<TfVedit> editor_;
    std::unique_ptr<ProgramLayoutWindows> layout_;
};

TEST_F(EditorLoadTest, LoadFillsTheLoaderListsAndTheMainWindow) {
    EditGeaendert = 1;
    ASSERT_TRUE(LoadData(path_, false, *layout_));
    TfVedit& e = *editor_;

    // Separation points 1 and 2 in use (3 is free, so 4 is not listed).
    EXPECT_EQ(Rows(e.liTrenn), (std::vector<std::string>{"01", "02"}));
    // The push-button rows follow the title row in file order.
    EXPECT_EQ(Rows(e.tTaster), (std::vector<std::array<std::string, 2>>{
                                   {"Schlüssel", "Wert"},
                                   {"00120013", "#W,12.1"},
                                   {"00140014", "B7"},
                               }));
    EXPECT_EQ(e.TasterRowCount(), 3);
    EXPECT_EQ(e.TasterCommand(1), "#W,12.1");
    EXPECT_THROW(e.TasterKey(3), RangeError);
    EXPECT_EQ(Rows(e.tSoTast), (std::vector<std::array<std::string, 2>>{
                                   {"Bez.", " Num"},
                                   {"Nothalt", "42"},
                               }));

    EXPECT_EQ(main_.log, (std::vector<std::string>{
                             "load off", SBZaehler > 0 ? "SB green" : "SB gray", "save on"}));
    EXPECT_EQ(main_.caption, "Varex-Rudova - anlage.dat");
    EXPECT_EQ(EditGeaendert, 0);
}

TEST_F(EditorLoadTest, LoadFillsTheElementPagesAndTheMainWindowsViews) {
    RecordingLayoutWindows recorded;
    LoadRecorded(recorded);

    ASSERT_TRUE(LoadData(path_, false, *layout_));
    TfVedit& e = *editor_;

    // Every list and grid shows what the symbol creation wrote into the name tables, in its
    // order (grids sorted by column 1).
    const char* listNames[] = {"liBlock", "liWeiche",   "liStrecke", "liBahnUG",
                               "liZug",   "liSchalter", "liTrenn"};
    for (int l = 0; l < kEditorLists; ++l) {
        const auto list = static_cast<EditorList>(l);
        SCOPED_TRACE(listNames[l]);
        EXPECT_FALSE(recordedLists_[static_cast<std::size_t>(l)].empty());
        EXPECT_EQ(Rows(e.List(list)), recordedLists_[static_cast<std::size_t>(l)]);
        EXPECT_EQ(e.List(list)->objectName().toStdString(), listNames[l]);
    }
    const char* gridNames[] = {"xSignal", "xStrasse", "xSonst", "xGleis"};
    for (int g = 0; g < kEditorGrids; ++g) {
        const auto grid = static_cast<EditorGrid>(g);
        SCOPED_TRACE(gridNames[g]);
        EXPECT_FALSE(recordedGrids_[static_cast<std::size_t>(g)].empty());
        EXPECT_EQ(Rows(e.Grid(grid)), recordedGrids_[static_cast<std::size_t>(g)]);
        EXPECT_EQ(e.Grid(grid)->objectName().toStdString(), gridNames[g]);
    }
    // The signal grid really is sorted by its index column.
    const auto signalRows = Rows(e.xSignal);
    EXPECT_TRUE(std::is_sorted(signalRows.begin(), signalRows.end(),
                               [](const auto& a, const auto& b) { return a[1] < b[1]; }));
    // The lists show their first element.
    EXPECT_EQ(e.liBlock->currentRow(), 0);
    EXPECT_EQ(e.liWeiche->currentRow(), 0);

    // Every page whose list holds an element can store it.
    using B = EditorButton;
    for (B b : {B::btnBlockEdit, B::btnWeicheEdit, B::btnStreckeEdit, B::btnSignalEdit,
                B::btnStrEdit, B::btnSonstEdit, B::btnBahnUGedit, B::btnGleisEdit, B::btnSchEdit}) {
        EXPECT_TRUE(e.Button(b)->isEnabled()) << e.Button(b)->objectName().toStdString();
    }

    // The symbols stand on the main window's views, view for view as recorded.
    std::size_t total = 0;
    for (std::size_t i = 0; i < main_.lupen.size(); ++i) {
        EXPECT_EQ(main_.lupen[i].controls.size(), recordedLupen_[i]) << "L" << i;
        total += main_.lupen[i].controls.size();
    }
    for (std::size_t i = 0; i < main_.berue.size(); ++i) {
        EXPECT_EQ(main_.berue[i].controls.size(), recordedBerue_[i]) << "B" << i;
        total += main_.berue[i].controls.size();
    }
    EXPECT_GT(total, 0U);
}

TEST_F(EditorLoadTest, TheElementPagesShowTheLoadAndTheClosing) {
    TfVedit& e = *editor_;
    // Input pending on a page does not hold the load up: the load replaces everything.
    e.BlockPage().Fields().SetText("bHBlock", "9");
    ASSERT_EQ(EditGeaendert, 1);
    const std::size_t asked = prompter_.messages.size();
    ASSERT_TRUE(LoadData(path_, false, *layout_));
    EXPECT_EQ(prompter_.messages.size(), asked);
    EXPECT_EQ(e.BlockPage().Fields().Text("bNum"), "3");
    EXPECT_EQ(e.BlockPage().Fields().Text("bGleis"), "3");
    EXPECT_EQ(e.BlockPage().Fields().Text("bHBlock"), "0");
    EXPECT_EQ(e.TrackPage().Fields().Text("gIndex"), "0");
    EXPECT_EQ(e.TrackPage().Fields().Text("gBereich"), "20");
    EXPECT_EQ(EditGeaendert, 0);

    CloseLayout(*layout_);
    EXPECT_EQ(e.BlockPage().Fields().Text("bNum"), "1");
    EXPECT_EQ(e.BlockPage().Fields().Text("bIndex"), "1");
    EXPECT_EQ(e.BlockPage().Fields().Text("bGleis"), "1");
    EXPECT_EQ(e.TrackPage().Fields().Text("gBez"), "");
    EXPECT_FALSE(e.BlockPage().btnBlockEdit->isEnabled());
    EXPECT_FALSE(e.TrackPage().btnGleisEdit->isEnabled());
    EXPECT_EQ(EditGeaendert, 0);
}

TEST_F(EditorLoadTest, SecondLoadAfterClosingDoesNotAddToTheLists) {
    ASSERT_TRUE(LoadData(path_, false, *layout_));
    const auto blocks = Rows(editor_->liBlock);
    const auto signalRows = Rows(editor_->xSignal);
    const std::size_t onL1 = main_.lupen[1].controls.size() + main_.lupen[7].controls.size();
    CloseAllSymbols();
    EXPECT_TRUE(main_.lupen[1].controls.empty());
    test::EmptyLayout();

    ASSERT_TRUE(LoadData(path_, false, *layout_));
    EXPECT_EQ(Rows(editor_->liBlock), blocks);
    EXPECT_EQ(Rows(editor_->xSignal), signalRows);
    EXPECT_EQ(Rows(editor_->liTrenn), (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(main_.lupen[1].controls.size() + main_.lupen[7].controls.size(), onL1);
}

// Saving writes the push-button table, never the grid that shows it: an editor whose pages were
// never built adds no rows and takes none away, and neither does a grid emptied without the
// table.
TEST_F(EditorLoadTest, SavingWritesThePushButtonTableNotTheGrid) {
    test::FixtureLayout();
    AddTasterRow("Schl\xFC"
                 "ssel",
                 "Wert");
    AddTasterRow("00200021", "F3");
    ASSERT_EQ(editor_->findChild<QTableWidget*>("tTaster"), nullptr);
    SaveData(path_);
    EXPECT_EQ(editor_->findChild<QTableWidget*>("tTaster"), nullptr); // no window asked
    EXPECT_EQ(editor_->TasterRowCount(), 2); // built now, the grid shows the table
    test::EmptyLayout();
    ASSERT_TRUE(LoadData(path_, false, *layout_));
    EXPECT_EQ(Rows(editor_->tTaster),
              (std::vector<std::array<std::string, 2>>{{"Schlüssel", "Wert"}, {"00200021", "F3"}}));

    editor_->tTaster->setRowCount(1);
    SaveData(path_);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "anlage.BAK"));
    CloseAllSymbols();
    test::EmptyLayout();
    ASSERT_TRUE(LoadData(path_, false, *layout_));
    ASSERT_EQ(AnzTastenBefehle, 2);
    EXPECT_EQ(std::string(TastenBefehlTab[1].Taste.view()), "00200021");
    EXPECT_EQ(std::string(TastenBefehlTab[1].Befehl.view()), "F3");
    EXPECT_EQ(editor_->TasterRowCount(), 2);
}

// The editor takes a loaded push-button table up with its title row, as every edit and every
// save of the editor's table have written it: a file without rows (the sample) or with an
// empty row 0 (a converted file) saves with the titles in row 0; the rows behind stay.
TEST_F(EditorLoadTest, ALoadedTableGetsTheTitleRow) {
    struct Case {
        const char* name;
        std::vector<std::array<const char*, 2>> rows; // of the file
    };
    const Case cases[] = {
        {"no rows", {}},
        {"empty row 0", {{"", ""}, {"00120013", "#W,12.1"}}},
        {"other titles", {{"Taste", "Befehl"}, {"00120013", "#W,12.1"}, {"00140014", "B7"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FixtureLayout();
        TastenBefehlTab.Clear();
        AnzTastenBefehle = 0;
        for (const auto& [key, command] : c.rows) {
            AddTasterRow(key, command);
        }
        SaveData(path_);
        test::EmptyLayout();

        ASSERT_TRUE(LoadData(path_, false, *layout_));
        const std::size_t rows = std::max<std::size_t>(c.rows.size(), 1);
        ASSERT_EQ(AnzTastenBefehle, static_cast<int>(rows));
        ASSERT_EQ(TastenBefehlTab.Length(), static_cast<int>(rows));
        EXPECT_EQ(Win1252ToUtf8(TastenBefehlTab[0].Taste.view()), "Schlüssel");
        EXPECT_EQ(std::string(TastenBefehlTab[0].Befehl.view()), "Wert");
        for (std::size_t i = 1; i < rows; ++i) {
            EXPECT_EQ(std::string(TastenBefehlTab[static_cast<int>(i)].Taste.view()), c.rows[i][0]);
        }
        EXPECT_EQ(editor_->TasterRowCount(), static_cast<int>(rows));
        CloseAllSymbols();
        test::EmptyLayout();
    }
}

TEST_F(EditorLoadTest, RefusedFileLeavesTheListsAndEnablesLoadingAgain) {
    const std::string bad = (dir_ / "kaputt.dat").string();
    {
        std::FILE* f = std::fopen(bad.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("Ver. 1.2 vom 20.06.15 ", f);
        std::fclose(f);
    }
    const std::size_t shown = prompter_.messages.size();
    EXPECT_FALSE(LoadData(bad, false, *layout_));
    EXPECT_EQ(main_.log, (std::vector<std::string>{"load off", "load on"}));
    EXPECT_EQ(editor_->List(EditorList::liBlock)->count(), 0);
    EXPECT_EQ(editor_->TasterRowCount(), 1);
    EXPECT_TRUE(main_.caption.empty());
    ASSERT_EQ(prompter_.messages.size(), shown + 1);
    EXPECT_EQ(prompter_.messages.back(), "Datendatei: Falsche Dateiversion");
}

} // namespace
} // namespace varex
