// The push-button command table on the tab "Tasten" through its widgets: the rows a stored
// element adds, "Tastertabelle erstellen" and "löschen", "Zeile hinzufügen" and "löschen",
// the special buttons, and the table through a layout file.
#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/tastenbefehle.h"
#include "data/weichen_tab.h"
#include "editor/page_block.h"
#include "editor/page_taster.h"
#include "editor/taster_table.h"
#include "page_test_env.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <atomic>
#include <thread>

namespace varex {
namespace {

using test::PageTest;
using Table = std::vector<std::array<std::string, 2>>;

class TasterPageTest : public PageTest {
protected:
    vedit::TTasterPage& Page() { return Editor().TasterPage(); }
    QTableWidget* Grid() { return Editor().tTaster; }
    QTableWidget* SoGrid() { return Editor().tSoTast; }
    // The data rows of the grid.
    Table GridRows() {
        Table rows = Rows(Grid());
        EXPECT_EQ(rows.front(), (std::array<std::string, 2>{"Schlüssel", "Wert"}));
        rows.erase(rows.begin());
        return rows;
    }
    // The table agrees with the grid row for row, and the lookup finds every key.
    void ExpectTableFollowsGrid() {
        LayoutGuard guard(LayoutLock());
        ASSERT_EQ(AnzTastenBefehle, Grid()->rowCount());
        ASSERT_EQ(TastenBefehlTab.Length(), Grid()->rowCount());
        EXPECT_EQ(TastenBefehlTab[0].Taste.str(), "Schl\xFC"
                                                  "ssel");
        EXPECT_EQ(TastenBefehlTab[0].Befehl.str(), "Wert");
        const Table rows = GridRows();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            EXPECT_EQ(TastenBefehlTab[r].Taste.str(), rows[i][0]);
            EXPECT_EQ(Win1252ToUtf8(TastenBefehlTab[r].Befehl.view()), rows[i][1]);
            EXPECT_EQ(TastenBefehlZeile(rows[i][0]), r);
        }
    }
    // The special buttons as the operator types them, then "Übernehmen".
    void TypeSpecialButtons(const Table& rows) {
        SoGrid()->setRowCount(static_cast<int>(rows.size()) + 1);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (int c = 0; c < 2; ++c) {
                SoGrid()->setItem(static_cast<int>(i) + 1, c,
                                  new QTableWidgetItem(QString::fromStdString(rows[i][c])));
            }
        }
        QTest::mouseClick(Page().btnTTast, Qt::LeftButton);
    }
    void TypeRow(const std::string& key, const std::string& command) {
        ActivateEditor();
        Page().tKey->setFocus();
        Page().tKey->SetText(key);
        Page().tWert->setFocus(); // leaves the key field
        Page().tWert->setText(QString::fromStdString(command));
        QTest::mouseClick(Page().btnTKeyIns, Qt::LeftButton);
    }
    void SelectRow(int row) { Grid()->setCurrentCell(row, 0); }
    // Focus changes reach the fields of the active window only.
    void ActivateEditor() {
        if (!Editor().isActiveWindow()) {
            Editor().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&Editor()));
        }
    }
};

TEST_F(TasterPageTest, StoringABlockAddsItsRowInKeyOrder) {
    LoadFixture();
    Stellpult.ZB[10] = 950; // the keypad key "*"
    ShowTab("Block");
    vedit::TBlockPage& block = Editor().BlockPage();
    ClickRow(Editor().liBlock, 1); // block 7
    block.Fields().SetText("bTast", "12");
    QTest::mouseClick(block.btnBlockEdit, Qt::LeftButton);
    EXPECT_EQ(GridRows(), (Table{{"00120950", "#F,7"}}));
    ClickRow(Editor().liBlock, 0); // block 3
    block.Fields().SetText("bTast", "5");
    QTest::mouseClick(block.btnBlockEdit, Qt::LeftButton);
    EXPECT_EQ(GridRows(), (Table{{"00050950", "#F,3"}, {"00120950", "#F,7"}}));
    // Storing again with another button adds the new key and keeps the old row.
    block.Fields().SetText("bTast", "20");
    QTest::mouseClick(block.btnBlockEdit, Qt::LeftButton);
    EXPECT_EQ(GridRows(),
              (Table{{"00050950", "#F,3"}, {"00120950", "#F,7"}, {"00200950", "#F,3"}}));
    ExpectTableFollowsGrid();
}

// While the editor adds rows, the control thread reading under the layout lock always sees a
// whole table: its count equals its length and every key it looks up is found in its row.
TEST_F(TasterPageTest, TheControlThreadAlwaysSeesAWholeTable) {
    LoadFixture();
    Stellpult.ZB[10] = 950;
    std::atomic<bool> stop{false};
    std::atomic<int> faults{0};
    std::thread control([&] {
        while (!stop) {
            LayoutGuard guard(LayoutLock());
            if (AnzTastenBefehle != TastenBefehlTab.Length()) {
                ++faults;
            }
            for (int r = 1; r < AnzTastenBefehle; ++r) {
                if (TastenBefehlZeile(TastenBefehlTab[r].Taste.view()) != r) {
                    ++faults;
                }
            }
        }
    });
    for (int b = 1; b <= 60; ++b) {
        BlockTab[3].Tast = static_cast<std::int16_t>(b * 7 % 61 + 1);
        Page().bTasterTab(3);
    }
    stop = true;
    control.join();
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(AnzTastenBefehle, 61);
    ExpectTableFollowsGrid();
}

TEST_F(TasterPageTest, ErstellenKeepsRowsPresentAndLoeschenOnlyTheGeneratedOnes) {
    LoadFixture();
    ShowTab("Tasten");
    TypeSpecialButtons({{"HaGT", "903"}, {"LT", "913"}, {"WSpT", "kein"}});
    EXPECT_EQ(AnzSondertasten, 4);
    // A signal, a route, a turnout and a block with their buttons.
    SignalTab[1].Taster = 7; // signal 10B, type 1
    SignalTab[1].Typ = 1;
    StrassenTab[0].Tast1 = 7;
    StrassenTab[0].Tast2 = 8;
    WeichenTab[12].WTr = WeichenTab[12].WTl = 11;
    WeichenTab[12].WGT = 20;
    BlockTab[7].Tast = 3; // no keypad key "*": no row
    // Rows typed by hand: one of them with a key that a signal also produces.
    TypeRow("70903", "#STEIN");
    TypeRow("10011002", "#STAUS");
    const std::string turnout = WeichenTab[12].Bereich.str() + "W12";

    Page().mnuNewTast->trigger();
    EXPECT_EQ(GridRows(), (Table{{"00070008", StrassenTab[0].Kennung.str()},
                                 {"00070903", "#STEIN"},
                                 {"00110020", "WU," + turnout},
                                 {"10011002", "#STAUS"}}));
    ExpectTableFollowsGrid();
    EXPECT_EQ(Page().mnuNewTast->objectName(), "mnuNewTast");
    EXPECT_EQ(Page().mnuNewTast->text(), "Tastertabelle erstellen");

    // "Tastertabelle löschen" answered No: every row stays, and the table still gets its title
    // row (a converted file leaves row 0 empty).
    {
        LayoutGuard guard(LayoutLock());
        TastenBefehlTab[0].Taste = "";
        TastenBefehlTab[0].Befehl = "";
    }
    prompter_.messages.clear();
    prompter_.answers = {MsgResult::No};
    Page().mnuDelTast->trigger();
    EXPECT_EQ(prompter_.messages,
              (std::vector<std::string>{"Sollen alle automatisch erstellten Stelltischbefehle "
                                        "glöscht werden?"}));
    EXPECT_EQ(GridRows().size(), 4u);
    ExpectTableFollowsGrid();
    // Yes: the rows typed by hand stay.
    prompter_.answers = {MsgResult::Yes};
    Page().mnuDelTast->trigger();
    EXPECT_EQ(GridRows(), (Table{{"00070903", "#STEIN"}, {"10011002", "#STAUS"}}));
    ExpectTableFollowsGrid();
}

TEST_F(TasterPageTest, ZeileHinzufuegenAndZeileLoeschen) {
    ShowTab("Tasten");
    EXPECT_FALSE(Page().btnTKeyIns->isEnabled());
    // Leaving the key field with four characters or more enables the button.
    ActivateEditor();
    Page().tKey->setFocus();
    Page().tKey->SetText("123");
    Page().tWert->setFocus();
    EXPECT_FALSE(Page().btnTKeyIns->isEnabled());

    struct Step {
        const char* key;
        const char* command;
        const char* message; // "" none
        Table rows;          // the grid afterwards
    };
    const Step steps[] = {
        {"50013", "F,10A", "", {{"00050013", "F,10A"}}},
        {"20012512", "#STEIN", "", {{"00050013", "F,10A"}, {"20012512", "#STEIN"}}},
        // A key present keeps its row, without a message.
        {"00050013", "WU,10W5", "", {{"00050013", "F,10A"}, {"20012512", "#STEIN"}}},
        {"10010001",
         "ZN 12",
         "",
         {{"00050013", "F,10A"}, {"10010001", "ZN 12"}, {"20012512", "#STEIN"}}},
        // Commands of three characters or fewer: nothing.
        {"60007",
         "LSE",
         "",
         {{"00050013", "F,10A"}, {"10010001", "ZN 12"}, {"20012512", "#STEIN"}}},
        // Keys that name no pair of buttons are refused.
        {"1234",
         "F,10B",
         vedit::kHandSchluesselFehler,
         {{"00050013", "F,10A"}, {"10010001", "ZN 12"}, {"20012512", "#STEIN"}}},
        {"25132512",
         "F,10B",
         vedit::kHandSchluesselFehler,
         {{"00050013", "F,10A"}, {"10010001", "ZN 12"}, {"20012512", "#STEIN"}}},
        {"123456789",
         "F,10B",
         vedit::kHandSchluesselFehler,
         {{"00050013", "F,10A"}, {"10010001", "ZN 12"}, {"20012512", "#STEIN"}}},
    };
    for (const Step& s : steps) {
        prompter_.messages.clear();
        TypeRow(s.key, s.command);
        EXPECT_EQ(prompter_.messages, *s.message == '\0' ? std::vector<std::string>{}
                                                         : std::vector<std::string>{s.message})
            << s.key;
        EXPECT_EQ(GridRows(), s.rows) << s.key;
        if (*s.message != '\0' || std::string(s.command).size() <= 3) {
            // The input stays for the operator to correct.
            EXPECT_EQ(Page().tWert->text().toStdString(), s.command) << s.key;
            EXPECT_TRUE(Page().btnTKeyIns->isEnabled()) << s.key;
        } else {
            EXPECT_EQ(Page().tKey->Text(), "0") << s.key;
            EXPECT_EQ(Page().tWert->text(), "") << s.key;
            EXPECT_FALSE(Page().btnTKeyIns->isEnabled()) << s.key;
        }
    }
    ExpectTableFollowsGrid();

    SelectRow(2);
    QTest::mouseClick(Page().btnTKeyDel, Qt::LeftButton);
    EXPECT_EQ(GridRows(), (Table{{"00050013", "F,10A"}, {"20012512", "#STEIN"}}));
    ExpectTableFollowsGrid();
    // The title row is not deleted.
    SelectRow(0);
    QTest::mouseClick(Page().btnTKeyDel, Qt::LeftButton);
    EXPECT_EQ(GridRows().size(), 2u);
}

// The grid follows the table with the same insertions and removals: a row chosen stays chosen
// while rows go in above it, so "Zeile löschen" takes the row the operator chose.
TEST_F(TasterPageTest, TheChosenRowStaysChosenWhileRowsGoIn) {
    ShowTab("Tasten");
    TypeRow("00200001", "#STEIN");
    TypeRow("00300001", "#STAUS");
    SelectRow(2); // 00300001
    TypeRow("00100001", "F,10A");
    EXPECT_EQ(Grid()->currentRow(), 3);
    Page().mnuNewTast->trigger(); // no element has buttons: nothing goes in
    EXPECT_EQ(Grid()->currentRow(), 3);
    QTest::mouseClick(Page().btnTKeyDel, Qt::LeftButton);
    EXPECT_EQ(GridRows(), (Table{{"00100001", "F,10A"}, {"00200001", "#STEIN"}}));
    ExpectTableFollowsGrid();
}

TEST_F(TasterPageTest, SpecialButtonsPlusMinusAndUebernehmen) {
    ShowTab("Tasten");
    QTableWidget* grid = SoGrid();
    ASSERT_EQ(grid->rowCount(), 1);
    // "+" without a current row adds a last row; the titles stay in row 0.
    QTest::mouseClick(Page().btnTAdd, Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 2);
    grid->setItem(1, 0, new QTableWidgetItem("FRT"));
    grid->setItem(1, 1, new QTableWidgetItem("30"));
    // "-" with a single row left changes nothing.
    grid->setCurrentCell(1, 0);
    QTest::mouseClick(Page().btnTDel, Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 2);
    // "+" at row 1 moves it down and leaves an empty row in its place.
    QTest::mouseClick(Page().btnTAdd, Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 0), nullptr);
    EXPECT_EQ(grid->item(2, 0)->text(), "FRT");
    EXPECT_EQ(grid->currentRow(), 1);
    grid->setItem(1, 0, new QTableWidgetItem("EinSehrLangerName"));
    grid->setItem(1, 1, new QTableWidgetItem("abc"));
    QTest::mouseClick(Page().btnTAdd, Qt::LeftButton);
    grid->setItem(1, 0, new QTableWidgetItem("ZuT"));
    grid->setItem(1, 1, new QTableWidgetItem("70000"));
    grid->setCurrentCell(0, 0); // the titles: "+" puts the row below them
    QTest::mouseClick(Page().btnTAdd, Qt::LeftButton);
    grid->setItem(1, 0, new QTableWidgetItem("LT"));
    grid->setItem(1, 1, new QTableWidgetItem("1017"));
    grid->setCurrentCell(0, 0); // "-" never takes the titles
    QTest::mouseClick(Page().btnTDel, Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 5);
    Editor().SetStatusPanel(0, "hint");

    // Changes take effect only with "Übernehmen".
    EXPECT_EQ(vedit::SonderTaste("FRT"), 0);
    QTest::mouseClick(Page().btnTTast, Qt::LeftButton);
    EXPECT_EQ(Editor().findChild<QLabel*>("StatBar0")->text(), "");
    ASSERT_EQ(AnzSondertasten, 5);
    ASSERT_EQ(SondertastenTab.Length(), 5);
    const std::pair<std::string, int> expected[] = {
        {"0", 0}, {"LT", 1017}, {"ZuT", 0}, {"EinSehrLan", 0}, {"FRT", 30}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(SondertastenTab[i].Bez.str(), expected[i].first) << i;
        EXPECT_EQ(SondertastenTab[i].Num, expected[i].second) << i;
    }
    EXPECT_EQ(vedit::SonderTaste("FRT"), 30);
    // Removing a row takes effect with the next "Übernehmen".
    grid->setCurrentCell(4, 0);
    QTest::mouseClick(Page().btnTDel, Qt::LeftButton);
    QTest::mouseClick(Page().btnTTast, Qt::LeftButton);
    EXPECT_EQ(AnzSondertasten, 4);
    EXPECT_EQ(vedit::SonderTaste("FRT"), 0);
    // The title row is not edited in place.
    QStyleOptionViewItem option;
    EXPECT_EQ(
        grid->itemDelegate()->createEditor(grid->viewport(), option, grid->model()->index(0, 0)),
        nullptr);
}

// The layout's windows with the editor's grids: a load and a close have them show the tables.
class EditorGridWindows : public LayoutWindows {
public:
    EditorGridWindows(test::EditorLayoutWindows& views, TfVedit& editor)
        : views_(views), editor_(editor) {}
    void SetLoadCommandsEnabled(bool) override {}
    void SetSaveCommandsEnabled(bool) override {}
    void SetMainCaption(const std::string&) override {}
    void SetSbIndicator(bool) override {}
    void TasterTableLoaded() override { editor_.TasterTableLoaded(); }
    void TasterTableClosed() override { editor_.TasterTableClosed(); }
    void SetSoTastRowCount(int rows) override { editor_.SetSoTastRowCount(rows); }
    void SetSoTastRow(int row, const std::string& name, const std::string& number) override {
        editor_.SetSoTastRow(row, name, number);
    }
    TControlHost* LupenFlaeche(int i) override { return views_.LupenFlaeche(i); }
    TControlHost* BeruFlaeche(int i) override { return views_.BeruFlaeche(i); }
    void CreateSymbols() override { CreateAllSymbols(views_); }
    void NameTablesChanged() override { editor_.ShowNameTables(); }
    void LayoutClosed() override {}

private:
    test::EditorLayoutWindows& views_;
    TfVedit& editor_;
};

TEST_F(TasterPageTest, TheTableGoesThroughALayoutFile) {
    LoadFixture();
    ShowTab("Tasten");
    TypeSpecialButtons({{"HaGT", "903"}, {"FRT", "906"}});
    SignalTab[1].Taster = 7;
    SignalTab[1].Typ = 1;
    SchalterTab[5].TastA = 1;
    SchalterTab[5].TastEin = 2;
    SchalterTab[5].TastAus = 3;
    TypeRow("10011002", "#STAUS");
    Page().mnuNewTast->trigger();
    const Table rows = GridRows();
    ASSERT_EQ(rows.size(), 5u);

    EditorGridWindows windows(windows_, Editor());
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(dir_); // the backup lies in the current folder
    const std::string path = (dir_ / "tasten.dat").string();
    SaveData(path);
    const std::string table(reinterpret_cast<const char*>(TastenBefehlTab.data()),
                            sizeof(TvarexTastenBefehl) * 6);
    CloseLayout(windows);
    EXPECT_EQ(Grid()->rowCount(), 1);
    EXPECT_EQ(TastenBefehlZeile("10011002"), -1);

    ASSERT_TRUE(LoadData(path, true, windows));
    EXPECT_EQ(GridRows(), rows);
    ExpectTableFollowsGrid();
    ASSERT_EQ(TastenBefehlTab.Length(), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TastenBefehlTab.data()),
                          sizeof(TvarexTastenBefehl) * 6),
              table);
    EXPECT_EQ(Rows(SoGrid()), (Table{{"Bez.", " Num"}, {"HaGT", "903"}, {"FRT", "906"}}));
    // Saved again, loaded again: the same file.
    SaveData(path);
    const std::string saved = ReadWholeFile(path);
    CloseLayout(windows);
    ASSERT_TRUE(LoadData(path, true, windows));
    SaveData(path);
    EXPECT_EQ(ReadWholeFile(path), saved);
    std::filesystem::current_path(current);
}

} // namespace
} // namespace varex
