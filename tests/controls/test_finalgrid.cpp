/*
 * Drives a TFinalGrid through its calls and through simulated keys and clicks, then checks cells,
 * events, files and painted pixels. The Grid fixture supplies three columns with no fixed one, the
 * title in row 0 and data from row 1; GridFile adds a folder of its own for the row text file, and
 * Editing a shown window with a helper that types into a cell. A test usually fills the rows, sets
 * options or handlers, acts and reads the cells back. GoogleTest builds a new fixture for each
 * test, so grid, counters and options start afresh. The mask translation is tested without a grid.
 */
#include "controls/finalgrid.h"
#include "controls/inplaceedit.h"
#include "fake_prompter.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/manual_clock.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace varex;

namespace {

// A grid as the program's forms set it up: no fixed column, one title row.
struct Grid : ::testing::Test {
    Grid() {
        g.SetFixedCols(0);
        g.SetColCount(3);
        g.resize(400, 300);
        g.BeforeDelete = [this](QObject*) { ++deletes; };
        g.BeforeInsert = [this](QObject*) { ++inserts; };
    }
    // Sets the row count to the given rows plus the title, so three rows make RowCount 4. It
    // writes just the cells it is given: with one text per row, columns 1 and 2 keep what they
    // held before, and so does the title row.
    void Fill(std::vector<std::vector<std::string>> rows) {
        g.SetRowCount(static_cast<int>(rows.size()) + 1);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                g.SetCell(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
            }
        }
    }
    // Starts at row 1, so the title text does not show up in the expected lists.
    std::vector<std::string> Column(int col) const {
        std::vector<std::string> out;
        for (int r = 1; r < g.RowCount(); ++r) {
            out.push_back(g.Cell(col, r));
        }
        return out;
    }
    // Members are destroyed in reverse order, so the grid goes before the beep counter. The
    // counter's handler is therefore installed for the grid's whole life.
    test::RecordingPrompter prompter;
    test::BeepCounter beeps;
    TFinalGrid g;
    int deletes = 0;
    int inserts = 0;
};

using Rows = std::vector<std::string>;

} // namespace

// Each case starts from the rows A, B, C in grid rows 1 to 3, goes to a cell, presses one key and
// compares column 0 and the event counts. The cell (2, 3) is the last column of the last row, the
// one place where Tab may append.
TEST_F(Grid, RowOperationsByKeys) {
    struct Case {
        const char* name;
        std::uint32_t options;
        int col, row; // current cell
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        Rows expected; // column 0 afterwards
        int inserts, deletes;
    };
    const std::uint32_t all = dgoAppendRow | dgoInsertRow | dgoDeleteRow;
    // An inserted row takes the place of the current one: Ctrl+Insert in row 2 gives A, empty, B,
    // C. The cases come in pairs, one that acts and one that lacks the key modifier, the position
    // or the option, so a condition dropped from the grid's key handling shows up by name.
    const Case cases[] = {
        {"tab in last cell appends", all, 2, 3, Qt::Key_Tab, {}, {"A", "B", "C", ""}, 1, 0},
        {"shift+tab does not", all, 2, 3, Qt::Key_Tab, Qt::ShiftModifier, {"A", "B", "C"}, 0, 0},
        {"tab not in last column", all, 1, 3, Qt::Key_Tab, {}, {"A", "B", "C"}, 0, 0},
        {"tab without the option", 0, 2, 3, Qt::Key_Tab, {}, {"A", "B", "C"}, 0, 0},
        {"down in last row appends", all, 0, 3, Qt::Key_Down, {}, {"A", "B", "C", ""}, 1, 0},
        {"down above last row", all, 0, 2, Qt::Key_Down, {}, {"A", "B", "C"}, 0, 0},
        {"ctrl+insert", all, 0, 2, Qt::Key_Insert, Qt::ControlModifier, {"A", "", "B", "C"}, 1, 0},
        {"insert without ctrl", all, 0, 2, Qt::Key_Insert, {}, {"A", "B", "C"}, 0, 0},
        {"ctrl+delete", all, 0, 2, Qt::Key_Delete, Qt::ControlModifier, {"A", "C"}, 0, 1},
        {"ctrl+delete without option",
         dgoAppendRow,
         0,
         2,
         Qt::Key_Delete,
         Qt::ControlModifier,
         {"A", "B", "C"},
         0,
         0},
    };
    for (const Case& c : cases) {
        // A grid of its own for each case, because rows appended or deleted by one case would
        // shift the start of the next. The fixture's grid and counters stay out of it.
        TFinalGrid grid;
        grid.SetFixedCols(0);
        grid.SetColCount(3);
        grid.SetRowCount(4);
        for (int r = 1; r <= 3; ++r) {
            grid.SetCell(0, r, std::string(1, static_cast<char>('A' + r - 1)));
        }
        int ins = 0;
        int del = 0;
        grid.BeforeInsert = [&](QObject*) { ++ins; };
        grid.BeforeDelete = [&](QObject*) { ++del; };
        grid.SetFinalGridOptions(c.options);
        grid.GotoCell(c.col, c.row);
        QTest::keyClick(&grid, c.key, c.mods);
        Rows col0;
        for (int r = 1; r < grid.RowCount(); ++r) {
            col0.push_back(grid.Cell(0, r));
        }
        EXPECT_EQ(col0, c.expected) << c.name;
        EXPECT_EQ(ins, c.inserts) << c.name;
        EXPECT_EQ(del, c.deletes) << c.name;
    }
}

// The grid has one data row, so (2, 1) is its last cell. Tab raises RowCount from 2 to 3 and the
// current cell wraps to the first column of the new row.
TEST_F(Grid, AppendByTabMovesOnToTheNewRow) {
    Fill({{"A", "1", "x"}});
    g.SetFinalGridOptions(dgoAppendRow);
    g.GotoCell(2, 1);
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 0);
}

// Deleting the last data row empties it instead of removing it, so RowCount stays at 2, with or
// without a minimum set. After that row 1 is the single valid argument: row 5 lies past the end
// and row 0 is the title, and both throw RangeError.
TEST_F(Grid, DeleteKeepsTheMinimumOfRows) {
    Fill({{"A", "1", "x"}});
    g.DeleteRow(1);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(Column(0), Rows{""});
    Fill({{"A", "1", "x"}});
    g.SetRowCountMin(2);
    g.DeleteRow(1);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cell(1, 1), "");
    EXPECT_THROW(g.DeleteRow(5), RangeError);
    EXPECT_THROW(g.DeleteRow(0), RangeError);
}

// BeforeDelete fires nine times for nine rows although one row remains: the row that is merely
// emptied counts as deleted too.
TEST_F(Grid, ClearRowsFiresPerRowAndLeavesOneEmptyRow) {
    Fill({{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}, {"8"}, {"9"}});
    ASSERT_EQ(g.RowCount(), 10);
    g.ClearRows();
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(Column(0), Rows{""});
    EXPECT_EQ(deletes, 9);
}

// InsertRow(2) puts the empty row at index 2 and moves B and C down. SwapRows takes its two rows
// in either order, and a row swapped with itself stays as it is.
TEST_F(Grid, InsertAndSwap) {
    Fill({{"A"}, {"B"}, {"C"}});
    g.InsertRow(2);
    EXPECT_EQ(Column(0), (Rows{"A", "", "B", "C"}));
    Fill({{"A"}, {"B"}, {"C"}});
    g.SwapRows(1, 3);
    EXPECT_EQ(Column(0), (Rows{"C", "B", "A"}));
    g.SwapRows(3, 1);
    EXPECT_EQ(Column(0), (Rows{"A", "B", "C"}));
    g.SwapRows(2, 2);
    EXPECT_EQ(Column(0), (Rows{"A", "B", "C"}));
}

// A negative minimum becomes 0, and a minimum above the present count adds rows at once, here from
// 2 to 5. Column objects and ColCount follow each other both ways: Add raises ColCount to 5, and
// SetColCount(2) removes columns, after which index 2 throws.
TEST_F(Grid, RowCountMinAndColumnsFollowColCount) {
    g.SetRowCountMin(-3);
    EXPECT_EQ(g.RowCountMin(), 0);
    g.SetRowCount(2);
    g.SetRowCountMin(5);
    EXPECT_EQ(g.RowCount(), 5);
    g.SetColCount(4);
    EXPECT_EQ(g.Columns().Count(), 4);
    g.Columns().Add();
    EXPECT_EQ(g.ColCount(), 5);
    g.SetColCount(2);
    EXPECT_EQ(g.Columns().Count(), 2);
    EXPECT_THROW(g.Columns()[2], RangeError);
}

// A column property without a value of its own is read from the grid at the time of the call.
// ReadOnly thus turns true once goEditing is gone, until SetReadOnly(false) gives column 1 its own
// value; the colour works alike.
TEST_F(Grid, ColumnsFollowTheGridUntilGiven) {
    EXPECT_FALSE(g.Columns()[0].ReadOnly());
    g.SetOptions(g.Options() & ~goEditing);
    EXPECT_TRUE(g.Columns()[0].ReadOnly());
    g.Columns()[1].SetReadOnly(false);
    EXPECT_FALSE(g.Columns()[1].ReadOnly());
    g.Columns()[1].SetColor(Qt::yellow);
    g.SetColor(Qt::cyan);
    EXPECT_EQ(g.Columns()[0].Color(), QColor(Qt::cyan));
    EXPECT_EQ(g.Columns()[1].Color(), QColor(Qt::yellow));
    g.Columns()[0].SetDisplayMask("0.00");
    // Setting the format clears the display mask, so code that wants both must set the format
    // first.
    g.Columns()[0].SetFormat(TColumnFormat::cfDate);
    EXPECT_EQ(g.Columns()[0].DisplayMask(), "");
    g.Columns()[2].EditMask = "99";
    // Assign brings over the yellow of column 1, but that column's empty edit mask does not
    // replace the "99" already here.
    g.Columns()[2].Assign(g.Columns()[1]);
    EXPECT_EQ(g.Columns()[2].EditMask, "99");
    EXPECT_EQ(g.Columns()[2].Color(), QColor(Qt::yellow));
}

// The mask changes the displayed text and not the cell: "3" shows as "3,00", while "abc", which is
// no number, is shown unchanged. For the title row a caption given to the column wins over the
// text in the cell; column 1 has no caption and shows its cell text.
TEST_F(Grid, DisplayMaskAndTitles) {
    Fill({{"3", "x", ""}});
    TColumn& c = g.Columns()[0];
    c.SetFormat(TColumnFormat::cfNumber);
    c.SetDisplayMask("0.00");
    EXPECT_EQ(g.DisplayText(0, 1), "3,00");
    g.SetCell(0, 1, "abc");
    EXPECT_EQ(g.DisplayText(0, 1), "abc");
    g.SetCell(0, 0, "Own");
    g.SetCell(1, 0, "Own1");
    c.Title().SetCaption("Zug");
    EXPECT_EQ(g.DisplayText(0, 0), "Zug");
    EXPECT_EQ(g.DisplayText(1, 0), "Own1");
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "Zug");
    // The model has no title row. Its row 0 is grid row 1, and the titles come from headerData, so
    // a model index is one less than the grid row.
    EXPECT_EQ(g.model()->data(g.model()->index(0, 0)).toString(), "abc");
}

// --- row text file ---

namespace {

// The folder name holds the process id and the test's name, so tests running side by side do not
// write to the same file. The destructor removes the folder with all it holds.
struct GridFile : Grid {
    GridFile() {
        dir = std::filesystem::temp_directory_path() /
              ("varex_grid_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = (dir / "rows.aur").string();
    }
    ~GridFile() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps the line ends just as the test spells them, with no translation by the
    // stream.
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::filesystem::path dir;
    std::string path;
};

} // namespace

// A separator follows every cell, the last one included, and CR LF follows every row, so an empty
// row of three columns becomes three semicolons. The ü is written as the single byte FC.
TEST_F(GridFile, SaveWritesGoldenBytes) {
    g.SetRowCount(2);
    g.SaveToFile(path, ';');
    EXPECT_EQ(ReadWholeFile(path), ";;;\r\n");
    Fill({{"Bhf", "12:30", "Münster"}, {"", "", ""}});
    g.SetCell(0, 0, "Titel"); // the title row is not written
    g.SaveToFile(path, ';');
    EXPECT_EQ(ReadWholeFile(path), "Bhf;12:30;M\xFCnster;\r\n;;;\r\n");
}

// The last row is entirely empty and must still come back: its line of bare separators counts as a
// row because rows with text precede it. The second grid is given its columns first, while its row
// count comes from the file.
TEST_F(GridFile, SaveAndLoadRestoresRows) {
    Fill({{"a", "b", "c"}, {"", "ä", ""}, {"", "", ""}});
    g.SaveToFile(path, ';');
    TFinalGrid other;
    other.SetFixedCols(0);
    other.SetColCount(3);
    other.LoadFromFile(path, ';');
    ASSERT_EQ(other.RowCount(), 4);
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(other.Cell(c, r), g.Cell(c, r)) << c << "," << r;
        }
    }
}

// When a line ends early, its last text fills the remaining columns: "1;12" gives 1, 12, 12, 12. A
// closing separator stops that, so "1;12;;" leaves the last two cells empty. Texts beyond the
// column count are dropped, here 5 and 6.
TEST_F(GridFile, LoadRulesForShortAndLongLines) {
    g.SetColCount(4);
    Write("1;12;3;4;\r\n1;12\r\n1;12;;\r\n1;2;3;4;5;6\r\n");
    g.LoadFromFile(path, ';');
    ASSERT_EQ(g.RowCount(), 5);
    const std::vector<Rows> expected = {
        {"1", "12", "3", "4"}, {"1", "12", "12", "12"}, {"1", "12", "", ""}, {"1", "2", "3", "4"}};
    for (int r = 1; r <= 4; ++r) {
        Rows got;
        for (int c = 0; c < 4; ++c) {
            got.push_back(g.Cell(c, r));
        }
        EXPECT_EQ(got, expected[static_cast<std::size_t>(r - 1)]) << "row " << r;
    }
}

// Lines without any text are skipped until the first row that has some; after that an empty line
// is a row. Five lines therefore give three rows and RowCount 4. The last line counts although no
// line end follows it.
TEST_F(GridFile, LoadSkipsLeadingEmptyLinesAndKeepsLaterOnes) {
    g.SetColCount(2);
    Write("\r\n;;\r\na;b;\r\n\r\nc;d;");
    g.LoadFromFile(path, ';');
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(Column(0), (Rows{"a", "", "c"}));
    EXPECT_EQ(Column(1), (Rows{"b", "", "d"}));
}

// A missing file returns without an error, before any row is touched and before BeforeDelete
// fires. An empty file does clear the grid, down to the one empty row.
TEST_F(GridFile, MissingFileChangesNothingEmptyFileLeavesOneRow) {
    Fill({{"a", "b", "c"}, {"d", "e", "f"}});
    g.LoadFromFile((dir / "none.aur").string(), ';');
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(deletes, 0);
    Write("");
    g.LoadFromFile(path, ';');
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(Column(0), Rows{""});
}

// The format has no quoting. The cell "x;y" is saved as "x;y;;;" and read back as x and y in two
// columns, with the surplus field dropped.
TEST_F(GridFile, SeparatorInsideACellSplitsIt) {
    Fill({{"x;y", "", ""}});
    g.SaveToFile(path, ';');
    g.LoadFromFile(path, ';');
    EXPECT_EQ(g.Cell(0, 1), "x");
    EXPECT_EQ(g.Cell(1, 1), "y");
}

TEST_F(GridFile, FailedSaveLeavesThePreviousContent) {
    // the target is a folder holding a file: the replacement fails, reports it and leaves it
    const std::string blocked = (dir / "folder.aur").string();
    std::filesystem::create_directory(blocked);
    std::ofstream(blocked + "/inside", std::ios::binary) << "old;\r\n";
    Fill({{"new", "", ""}});
    EXPECT_THROW(g.SaveToFile(blocked, ';'), FileError);
    EXPECT_EQ(ReadWholeFile(blocked + "/inside"), "old;\r\n");
    // The iterator does not descend into subfolders, so the one entry counted is folder.aur
    // itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator{}),
              1); // no temporary file left behind
}

// --- in-place editor ---

namespace {

// The window is shown and its pending events are handled before a test opens the editor.
// OnUserChanged passes the editor as its sender, whereas OnChange and OnEditButtonClick pass the
// grid.
struct Editing : Grid {
    Editing() {
        g.show();
        g.activateWindow();
        QApplication::processEvents();
        g.OnUserChanged = [this](QObject* sender) {
            EXPECT_EQ(sender, g.InplaceEditor());
            ++userChanged;
        };
    }
    // Starts editing the cell, types the text over it and leaves the cell by Tab.
    void TypeInto(int col, int row, const char* text, Qt::Key leave = Qt::Key_Tab) {
        g.GotoCell(col, row);
        g.ShowEditor();
        // In a helper a failed ASSERT ends just the helper; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(g.EditorMode());
        // With the old text selected, the first key replaces it. Otherwise the typed text would be
        // joined to the cell's content.
        g.InplaceEditor()->selectAll();
        QTest::keyClicks(g.InplaceEditor(), text);
        QTest::keyClick(g.InplaceEditor(), leave);
    }
    int userChanged = 0;
};

} // namespace

// Leaving the cell converts the typed text: "007" is stored as "7" and "2,50" as "2,5". Text that
// is no number beeps and puts the old value back, yet OnUserChanged still fires for it.
TEST_F(Editing, NumberColumnNormalisesOrBeepsBack) {
    Fill({{"5", "", ""}});
    g.Columns()[0].SetFormat(TColumnFormat::cfNumber);
    int changes = 0;
    g.OnChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &g);
        ++changes;
    };
    TypeInto(0, 1, "007");
    EXPECT_EQ(g.Cell(0, 1), "7");
    EXPECT_EQ(userChanged, 1);
    // One change for each of the three typed characters. Writing the normalised "7" on leaving
    // adds none.
    EXPECT_EQ(changes, 3); // every change of the editor's text
    EXPECT_EQ(g.Col(), 1); // Tab moved on
    TypeInto(0, 1, "1x");
    EXPECT_EQ(g.Cell(0, 1), "7");
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(userChanged, 2);
    TypeInto(0, 1, "2,50", Qt::Key_Down);
    EXPECT_EQ(g.Cell(0, 1), "2,5");
}

// The clock is set to 17 May 2026, so the value that letters such as "h" stand for is known.
// "1.2.26" is completed to 01.02.2026; "32.1.26" is no date, so it beeps once and the previous
// date stays.
TEST_F(Editing, DateColumnTakesTodayForLettersAndShortDates) {
    test::ManualClock clock(EncodeDate(2026, 5, 17) + EncodeTime(9, 0, 0, 0));
    test::ScopedClock use(clock);
    Fill({{"", "", ""}});
    g.Columns()[1].SetFormat(TColumnFormat::cfDate);
    TypeInto(1, 1, "h");
    EXPECT_EQ(g.Cell(1, 1), "17.05.2026");
    TypeInto(1, 1, "heute");
    EXPECT_EQ(g.Cell(1, 1), "17.05.2026");
    TypeInto(1, 1, "1.2.26");
    EXPECT_EQ(g.Cell(1, 1), "01.02.2026");
    TypeInto(1, 1, "32.1.26");
    EXPECT_EQ(g.Cell(1, 1), "01.02.2026");
    EXPECT_EQ(beeps.count, 1);
}

// "007" is chosen because a commit would turn it into "7". That it survives shows that leaving an
// untouched editor skips the conversion as well as the event.
TEST_F(Editing, UnmodifiedCellIsNotCommitted) {
    Fill({{"007", "", ""}});
    g.Columns()[0].SetFormat(TColumnFormat::cfNumber);
    g.GotoCell(0, 1);
    g.ShowEditor();
    QTest::keyClick(g.InplaceEditor(), Qt::Key_Tab);
    EXPECT_EQ(g.Cell(0, 1), "007");
    EXPECT_EQ(userChanged, 0);
}

// Tab in the editor first stores the text and then acts as the grid's own Tab: "z" is in the old
// row, and the new row is current.
TEST_F(Editing, RowKeysReachTheGridFromTheEditor) {
    Fill({{"A", "", ""}});
    g.SetFinalGridOptions(dgoAppendRow);
    TypeInto(2, 1, "z");
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cell(2, 1), "z");
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(inserts, 1);
}

TEST_F(Editing, EllipsisCtrlEnterFiresOnceAndTypesNothing) {
    Fill({{"a", "", ""}});
    g.Columns()[0].SetButtonStyle(TColumnButtonStyle::cbsEllipsis);
    int clicks = 0;
    g.OnEditButtonClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &g);
        ++clicks;
    };
    g.GotoCell(0, 1);
    g.ShowEditor();
    // EditStyle is 1 for a column with the ellipsis button, 2 for one with a pick list and 0 for a
    // plain editor.
    EXPECT_EQ(g.InplaceEditor()->EditStyle(), 1);
    QTest::keyClick(g.InplaceEditor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g.Cell(0, 1), "a");
    // a click on the button fires it as well
    const QPoint b = g.InplaceEditor()->ButtonRect().center();
    QTest::mouseClick(g.InplaceEditor(), Qt::LeftButton, {}, b);
    EXPECT_EQ(clicks, 2);
}

// The list is as high as the smaller of DropDownRows and the item count, at 11 pixels an item plus
// 4. Twelve items with a limit of 6 give 70, three items give 37.
TEST_F(Editing, PickListOpensSizesAndTakesAValue) {
    test::ManualClock clock;
    test::ScopedClock use(clock);
    Fill({{"", "", ""}});
    TColumn& c = g.Columns()[0];
    QStringList items;
    for (const char* s :
         {"Abf", "Bhf", "Bh2", "Fst", "RfA", "RfE", "ZN", "ZB", "EK", "Lok", "Rich", "End"}) {
        items << s;
    }
    c.SetPickList(items);
    c.DropDownRows = 6;
    g.GotoCell(0, 1);
    g.ShowEditor();
    TFinalGridInplaceEdit* e = g.InplaceEditor();
    ASSERT_EQ(e->EditStyle(), 2);
    QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(e->ListVisible());
    EXPECT_EQ(e->PickList()->height(), 6 * 11 + 4);
    // incremental search: B then h within two seconds finds "Bhf"
    QTest::keyClick(e, Qt::Key_B);
    clock.Advance(500);
    QTest::keyClick(e, Qt::Key_H);
    EXPECT_EQ(e->PickList()->currentItem()->text(), "Bhf");
    // 2500 ms exceed the two seconds, so R starts a new search instead of extending "bh". It stops
    // at RfA, the first item with R in list order, ahead of RfE and Rich.
    clock.Advance(2500);
    QTest::keyClick(e, Qt::Key_R);
    EXPECT_EQ(e->PickList()->currentItem()->text(), "RfA");
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(g.Cell(0, 1), "RfA");
    // Return puts the item into the cell but leaves the editor modified. OnUserChanged comes when
    // Tab leaves the cell.
    EXPECT_TRUE(e->Modified());
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(userChanged, 1);
    // three items: three item heights
    c.SetPickList(QStringList{"vor", "rueck", "-"});
    g.GotoCell(0, 1);
    // The editor is loaded again so that it works with the new list before it drops down. Escape
    // then closes the list without taking a value.
    e->Load();
    e->DropDown();
    EXPECT_EQ(e->PickList()->height(), 3 * 11 + 4);
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_FALSE(e->ListVisible());
    EXPECT_EQ(g.Cell(0, 1), "RfA");
}

// "Rich" and "rueck" both begin with the typed letter, and the one earlier in the list is taken.
// No item fits X, so that key changes nothing.
TEST_F(Editing, LimitToListTypesTheFirstMatchingItem) {
    Fill({{"", "", ""}});
    TColumn& c = g.Columns()[0];
    c.SetPickList(QStringList{"Abf", "Rich", "rueck"});
    c.LimitToList = true;
    g.GotoCell(0, 1);
    g.ShowEditor();
    QTest::keyClick(g.InplaceEditor(), Qt::Key_R);
    EXPECT_EQ(g.Cell(0, 1), "Rich");
    QTest::keyClick(g.InplaceEditor(), Qt::Key_X);
    EXPECT_EQ(g.Cell(0, 1), "Rich");
}

// Taking goEditing away outweighs the pick list: the editor offers no list and is read-only. Load
// is called directly here, without opening the editor first.
TEST_F(Editing, PickListWithoutEditingReadsAsReadOnly) {
    Fill({{"", "", ""}});
    g.Columns()[0].SetPickList(QStringList{"a", "b"});
    g.SetOptions(g.Options() & ~goEditing);
    g.GotoCell(0, 1);
    g.InplaceEditor()->Load();
    EXPECT_EQ(g.InplaceEditor()->EditStyle(), 0);
    EXPECT_TRUE(g.InplaceEditor()->isReadOnly());
}

// --- sorting ---

TEST_F(Grid, DetectAndSortByStyle) {
    struct Case {
        Rows keys;
        std::uint8_t style;
        std::uint8_t direction;
        bool caseSensitive;
        Rows expected;
    };
    // Style 0 lets the grid choose by the keys, 1 compares as text and 2 as numbers; direction 1
    // is descending. An x among the examined keys makes the sort alphabetic, so "10" comes before
    // "9". The dates are ordered by day in time: as text, 01.02.2026 would come first instead of
    // last.
    const Case cases[] = {
        {{"10", "9", "100"}, 0, 0, false, {"9", "10", "100"}},
        {{"10", "x", "9"}, 0, 0, false, {"10", "9", "x"}}, // alphabetic
        // the last row is not examined: numeric, and the empty key is equal to every key
        {{"10", "9", ""}, 0, 0, false, {"9", "10", ""}},
        {{"01.02.2026", "3.1.2026", "1.1.2025"},
         0,
         0,
         false,
         {"1.1.2025", "3.1.2026", "01.02.2026"}},
        {{"a", "B"}, 1, 0, false, {"a", "B"}},
        {{"a", "B"}, 1, 0, true, {"B", "a"}},
        {{"2", "1", "2", "3"}, 2, 1, false, {"3", "2", "2", "1"}},
        // a key that does not convert is equal to every key and keeps its place by row number
        {{"x", "5", "3"}, 2, 0, false, {"x", "3", "5"}},
    };
    for (const Case& c : cases) {
        TFinalGrid grid;
        grid.SetFixedCols(0);
        grid.SetColCount(2);
        grid.SetRowCount(static_cast<int>(c.keys.size()) + 1);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            grid.SetCell(0, static_cast<int>(i) + 1, c.keys[i]);
            grid.SetCell(1, static_cast<int>(i) + 1, std::to_string(i + 1)); // the old row
        }
        grid.SortByColumn(0, TSortOptions{c.style, c.direction, c.caseSensitive});
        Rows got;
        for (int r = 1; r < grid.RowCount(); ++r) {
            got.push_back(grid.Cell(0, r));
        }
        EXPECT_EQ(got, c.expected) << c.keys[0] << " style " << int(c.style);
    }
}

// Equal keys keep the order they had before the sort, in the descending direction too. Turning the
// ascending result round would give 3, 1, 4, 2 instead of 1, 3, 2, 4.
TEST_F(Grid, TiesKeepTheirOrderInBothDirections) {
    Fill({{"b", "1"}, {"a", "2"}, {"b", "3"}, {"a", "4"}});
    g.SortByColumn(0, TSortOptions{1, 0, true});
    EXPECT_EQ(Column(1), (Rows{"2", "4", "1", "3"}));
    g.SortByColumn(0, TSortOptions{1, 1, true});
    EXPECT_EQ(Column(1), (Rows{"1", "3", "2", "4"}));
}

// The current cell stays with its row: "c" moves from row 1 to row 3, and UndoSort takes both
// order and position back. After the undo there is nothing more to undo. Appending a row also
// drops the undo and the sort list, as the saved order no longer fits the rows.
TEST_F(Grid, SortFollowsTheCurrentRowAndUndoes) {
    Fill({{"c", "1"}, {"a", "2"}, {"b", "3"}});
    g.GotoCell(1, 1); // row "c"
    int begins = 0;
    int ends = 0;
    g.OnBeginSort = [&](QObject*, int col, TSortOptions& o) {
        EXPECT_EQ(col, 0);
        // The handler still sees style 0, the request to detect, and not the style found from the
        // keys.
        EXPECT_EQ(o.Style, 0);
        ++begins;
    };
    g.OnEndSort = [&](QObject*, int) { ++ends; };
    g.SortByColumn(0, {});
    EXPECT_EQ(Column(0), (Rows{"a", "b", "c"}));
    EXPECT_EQ(g.Row(), 3);
    ASSERT_TRUE(g.CanUndoSort());
    g.UndoSort();
    EXPECT_EQ(Column(0), (Rows{"c", "a", "b"}));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_FALSE(g.CanUndoSort());
    g.SortByColumn(0, {});
    g.AppendRow();
    EXPECT_FALSE(g.CanUndoSort());
    EXPECT_TRUE(g.SortList().empty());
    // Two sorts and one undo ran, so the undo fires neither event.
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(ends, 2);
}

// A single data row or an open editor stops the sort before OnBeginSort, so a handler is not told
// of a sort that does not happen.
TEST_F(Grid, NoSortForOneRowOrWhileEditing) {
    int begins = 0;
    g.OnBeginSort = [&](QObject*, int, TSortOptions&) { ++begins; };
    Fill({{"b"}});
    g.SortByColumn(0, {});
    Fill({{"b"}, {"a"}});
    g.GotoCell(0, 1);
    g.ShowEditor();
    g.SortByColumn(0, {});
    EXPECT_EQ(Column(0), (Rows{"b", "a"}));
    EXPECT_EQ(begins, 0);
}

// Capitals sort before small letters when case counts, hence B, a, b. The Shift click would give
// that ascending order again if it sorted; the order stays descending, so it does not. Switching
// click sorting off has the same effect for a plain click.
TEST_F(Grid, TitleClickSortsLeftAscendingRightDescending) {
    g.show();
    g.activateWindow();
    g.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(g.hasFocus());
    Fill({{"b", "1"}, {"a", "2"}, {"B", "3"}});
    QWidget* header = g.horizontalHeader()->viewport();
    const QPoint title(g.horizontalHeader()->sectionViewportPosition(0) + 5, 5);
    QTest::mouseClick(header, Qt::LeftButton, {}, title);
    EXPECT_EQ(Column(0), (Rows{"B", "a", "b"})); // a title click counts case
    QTest::mouseClick(header, Qt::RightButton, {}, title);
    EXPECT_EQ(Column(0), (Rows{"b", "a", "B"}));
    QTest::mouseClick(header, Qt::LeftButton, Qt::ShiftModifier, title);
    EXPECT_EQ(Column(0), (Rows{"b", "a", "B"}));
    g.SetClickSorting(false);
    QTest::mouseClick(header, Qt::LeftButton, {}, title);
    EXPECT_EQ(Column(0), (Rows{"b", "a", "B"}));
}

// A mask has up to three fields split by semicolons: the pattern, whether literals are saved and
// the blank character; the last two default to yes and "_". The digit signs change places, since 0
// is a required digit in the mask but an optional one in a Qt input mask. Thus "99/99/0000"
// becomes "00.00.9999". A literal that Qt would read as a mask sign, such as X, gets a backslash.
TEST(EditMask, TranslatesTheMaskSyntaxToTheInputRule) {
    struct Case {
        const char* mask;
        const char* rule;
        bool save;
    };
    const Case cases[] = {
        {"", "", true},
        {"!99/99/0000;1;_", "00.00.9999;_", true},
        {"00:00;0;*", "99:99;*", false},
        {">Lll", ">Aaa;_", true},
        {"<>cC", "!xX;_", true},
        {"Aa#", "Nn#;_", true},
        {"\\A0", "\\A9;_", true},
        {"X-9_0", "\\X-0 9;_", true},
        {"00\\;0", "99\\;9;_", true},
    };
    for (const Case& c : cases) {
        const TranslatedMask t = TranslateEditMask(c.mask);
        EXPECT_EQ(t.inputMask.toStdString(), c.rule) << c.mask;
        EXPECT_EQ(t.saveLiterals, c.save) << c.mask;
    }
}

// The second mask field decides what reaches the cell: with 1 the typed digits are stored as
// 12.03.2026, with 0 as 12032026. Characters that do not fit are passed over, so "a1b" under two
// letters leaves "ab".
TEST_F(Editing, EditMaskRulesTheTypedText) {
    Fill({{"", "", ""}, {"", "", ""}});
    g.Columns()[0].EditMask = "!99/99/0000;1;_";
    g.Columns()[1].EditMask = "99/99/0000;0;_";
    g.Columns()[2].EditMask = "LL";
    TypeInto(0, 1, "12032026");
    EXPECT_EQ(g.Cell(0, 1), "12.03.2026");
    TypeInto(1, 1, "12032026");
    EXPECT_EQ(g.Cell(1, 1), "12032026");
    TypeInto(2, 1, "a1b");
    EXPECT_EQ(g.Cell(2, 1), "ab");
    // The event may change the pattern of any cell; without a pattern any text goes in.
    g.OnGetEditMask = [](QObject* sender, int col, int row, std::string& value) {
        EXPECT_NE(sender, nullptr);
        if (col == 2 && row == 2) {
            value = "000";
        } else if (col == 0 && row == 2) {
            value.clear();
        }
    };
    TypeInto(2, 2, "12345");
    EXPECT_EQ(g.Cell(2, 2), "123");
    TypeInto(0, 2, "a1b");
    EXPECT_EQ(g.Cell(0, 2), "a1b");
}

TEST_F(Grid, LineColoursAndTheCellColourEvent) {
    Fill({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
    g.SetFixedCols(1);
    g.SetFixedColor(Qt::green);
    g.SetFixedLineColor(Qt::red);
    g.SetGridLineColor(Qt::blue);
    struct Call {
        int row;
        int col;
        TGridDrawState state;
    };
    std::vector<Call> calls;
    // This event passes the row before the column, the reverse of GotoCell and OnSelectCell.
    g.OnGetCellColor = [&](QObject* sender, int row, int col, TGridDrawState state, QBrush& brush,
                           QFont&, QColor&) {
        EXPECT_EQ(sender, &g);
        calls.push_back({row, col, state});
        if (row == 3 && col == 2) {
            brush = QColor(Qt::yellow);
        }
    };
    g.GotoCell(1, 1);
    g.show();
    QApplication::processEvents();
    // The index takes row - 1 because the model begins with the first data row.
    auto cell = [&](int col, int row) { return g.visualRect(g.model()->index(row - 1, col)); };
    auto pixel = [](const QImage& img, int x, int y) { return img.pixelColor(x, y); };

    QImage img = g.viewport()->grab().toImage();
    const QRect yellow = cell(2, 3);
    // The right and bottom pixels of a cell's rectangle belong to its grid lines. Three pixels
    // further in lies the background, in a corner clear of the text.
    EXPECT_EQ(pixel(img, yellow.right() - 3, yellow.bottom() - 3), QColor(Qt::yellow));
    const QRect data = cell(1, 2);
    EXPECT_EQ(pixel(img, data.center().x(), data.bottom()), QColor(Qt::blue));
    EXPECT_EQ(pixel(img, data.right(), data.center().y()), QColor(Qt::blue));
    EXPECT_EQ(pixel(img, data.right() - 3, data.bottom() - 3), g.Columns()[1].Color());
    const QRect fixed = cell(0, 2);
    EXPECT_EQ(pixel(img, fixed.center().x(), fixed.bottom()), QColor(Qt::red));
    EXPECT_EQ(pixel(img, fixed.right() - 3, fixed.bottom() - 3), QColor(Qt::green));

    auto called = [&](int row, int col, TGridDrawState state) {
        // Searches all recorded calls, since a cell may be painted more than once.
        return std::any_of(calls.begin(), calls.end(), [&](const Call& c) {
            return c.row == row && c.col == col && c.state == state;
        });
    };
    EXPECT_TRUE(called(3, 2, 0));
    EXPECT_TRUE(called(2, 0, gdFixed));
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const Call& c) {
        return c.row == 1 && c.col == 1 && (c.state & gdSelected) && !(c.state & gdFixed);
    }));

    // Two pixels of line between the cells.
    g.SetGridLineWidth(2);
    img = g.viewport()->grab().toImage();
    EXPECT_EQ(pixel(img, data.center().x(), data.bottom()), QColor(Qt::blue));
    EXPECT_EQ(pixel(img, data.center().x(), data.bottom() - 1), QColor(Qt::blue));
    // With two pixels of line the background begins at bottom - 2. The rectangle was taken before
    // the width changed, so the check also relies on the cells keeping their size.
    EXPECT_EQ(pixel(img, data.right() - 3, data.bottom() - 2), g.Columns()[1].Color());
}

// A column's menu opens on a right click when its auto-popup is on, and the grid is then recorded
// as the component it popped up for. With auto-popup off neither happens.
TEST_F(Grid, ColumnMenuPopsUpOnlyWithAutoPopup) {
    Fill({{"a", "b", "c"}});
    QMenu menu;
    menu.addAction("x");
    g.Columns()[1].PopupMenu = &menu;
    g.show();
    QApplication::processEvents();
    const QPoint over = g.visualRect(g.model()->index(0, 1)).center();
    SetMenuAutoPopup(&menu, false);
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, over);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(MenuPopupComponent(&menu), nullptr);
    SetMenuAutoPopup(&menu, true);
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, over);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(MenuPopupComponent(&menu), &g);
    // Hidden first, as the next check could not otherwise tell whether the left button had opened
    // it.
    menu.hide();
    // The left button pops up nothing.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, over);
    EXPECT_FALSE(menu.isVisible());
}

// A click asks the cell-select query for the cell clicked; a refused cell does not become
// current. With row selection the whole current row is selected.
TEST_F(Grid, ClickAsksTheCellSelectQuery) {
    Fill({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
    std::vector<std::pair<int, int>> asked;
    bool allow = true;
    g.OnSelectCell = [&](QObject*, int col, int row, bool& can) {
        asked.emplace_back(col, row);
        can = allow;
    };
    g.GotoCell(0, 1);
    // Drops anything GotoCell asked, so that the list holds the clicks alone.
    asked.clear();
    g.show();
    QApplication::processEvents();
    auto click = [this](int col, int row) {
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          g.visualRect(g.model()->index(row - 1, col)).center());
    };
    click(2, 3);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 3);
    allow = false;
    click(1, 2);
    EXPECT_EQ(asked.back(), (std::pair<int, int>{1, 2}));
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.currentIndex(), g.model()->index(2, 2));
    // Clicking the current cell asks nothing.
    const std::size_t n = asked.size();
    click(2, 3);
    EXPECT_EQ(asked.size(), n);

    allow = true;
    g.SetOptions(g.Options() | goRowSelect);
    g.GotoCell(1, 2);
    // Three indexes are one for each column of the current row. Model row 1 is grid row 2.
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 3);
    EXPECT_TRUE(g.selectionModel()->isRowSelected(1, {}));
}

TEST_F(Grid, ColumnAndTitleFontsFollowTheGridUntilGiven) {
    Fill({{"a", "b", "c"}});
    TColumn& c = g.Columns()[1];
    EXPECT_EQ(c.Font(), g.font());
    EXPECT_EQ(c.Title().Font(), g.font());
    QFont big = g.font();
    big.setPointSize(20);
    big.setBold(true);
    c.SetFont(big);
    QFont italic = g.font();
    italic.setItalic(true);
    c.Title().SetFont(italic);
    QFont other = g.font();
    other.setPointSize(13);
    // The grid's font changes after the columns got theirs. The given fonts must stay, and the
    // columns and titles without one must report the new font at once.
    g.setFont(other);
    EXPECT_EQ(c.Font(), big);
    EXPECT_EQ(c.Title().Font(), italic);
    EXPECT_EQ(g.Columns()[0].Font(), other);
    EXPECT_EQ(g.Columns()[0].Title().Font(), other);

    // The cells are drawn with the column's font, the titles with the title's.
    std::map<int, QFont> drawn;
    g.OnGetCellColor = [&](QObject*, int row, int col, TGridDrawState, QBrush&, QFont& font,
                           QColor&) {
        if (row == 1) {
            drawn[col] = font;
        }
    };
    g.show();
    QApplication::processEvents();
    (void)g.viewport()->grab();
    EXPECT_EQ(drawn[1], big);
    EXPECT_EQ(drawn[0], other);
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>(), italic);
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>(), other);

    // Assign copies the given fonts; RestoreDefaults lets them follow the grid again.
    g.Columns()[2].Assign(c);
    EXPECT_EQ(g.Columns()[2].Font(), big);
    EXPECT_EQ(g.Columns()[2].Title().Font(), italic);
    c.RestoreDefaults();
    EXPECT_EQ(c.Font(), other);
    EXPECT_EQ(c.Title().Font(), other);
}

// The title row goes through the same colour event as the cells, with row 0 and the state gdFixed.
// It is painted by the header, so its pixels are taken from there and not from the viewport. The
// fixed line colour shows on the right and bottom edges, the fixed colour inside, and a brush set
// by the handler replaces that for one title.
TEST_F(Grid, TitleRowIsDrawnAsFixedCells) {
    Fill({{"a", "b", "c"}});
    g.SetCell(2, 0, "own");
    g.Columns()[1].Title().SetCaption("Zug");
    g.SetFixedColor(Qt::green);
    g.SetFixedLineColor(Qt::red);
    g.SetGridLineColor(Qt::blue);
    std::map<int, std::pair<int, TGridDrawState>> titles;
    g.OnGetCellColor = [&](QObject*, int row, int col, TGridDrawState state, QBrush& brush, QFont&,
                           QColor&) {
        if (row == 0) {
            titles[col] = {row, state};
            if (col == 2) {
                brush = QColor(Qt::yellow);
            }
        }
    };
    g.show();
    QApplication::processEvents();
    QHeaderView* header = g.horizontalHeader();
    const QImage img = header->grab().toImage();
    const int x0 = header->sectionViewportPosition(0);
    const int w0 = header->sectionSize(0);
    const int bottom = header->height() - 1;
    EXPECT_EQ(img.pixelColor(x0 + w0 - 1, bottom / 2), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(x0 + w0 / 2, bottom), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(x0 + w0 - 4, bottom - 3), QColor(Qt::green));
    const int x2 = header->sectionViewportPosition(2) + header->sectionSize(2) - 4;
    EXPECT_EQ(img.pixelColor(x2, bottom - 3), QColor(Qt::yellow));
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[1].second, gdFixed);
    EXPECT_EQ(g.DisplayText(1, 0), "Zug");
    EXPECT_EQ(g.DisplayText(2, 0), "own");
}
