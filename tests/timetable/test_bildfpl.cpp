// The graphical timetable and its layout editor, headless: the diagram as drawn, the layout
// file with its backup, refused files, "+", "-" and the modified flag, the closing question.
#include "controls/finalgrid.h"
#include "controls/inplaceedit.h"
#include "data/bildfpl_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/engine_state.h"
#include "gui/companion_loaders.h"
#include "platform/datetime.h"
#include "platform/filereplace.h"
#include "support/qt/render_symbol.h"
#include "support/scripted_prompter.h"
#include "timetable/bildfpl.h"
#include "timetable/bildfpledit.h"

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace varex;
namespace fs = std::filesystem;

namespace {

// The step starts value-initialised, so the fields that are not passed in, such as Fpl, are empty
// or zero and not indeterminate.
TvarexZLauf Step(const char* typ, std::int16_t code, const char* gleis, const char* zeit) {
    TvarexZLauf s{};
    s.Typ = typ;
    s.Code = code;
    s.Gleis = gleis;
    s.Zeit = zeit;
    return s;
}

// Adds a run to the global ZugLaeufe that the diagram draws from. The new entry is filled in place
// through the reference z, so nothing else may be appended to ZugLaeufe before z is complete: a
// table that grows may move its entries.
void AddRun(std::int32_t num, const char* kz, const std::vector<TvarexZLauf>& steps) {
    TvarexZNummer& z = ZugLaeufe.Append();
    z.Num = num;
    z.Kz = kz;
    for (const TvarexZLauf& s : steps) {
        z.ZLauf.Append(s);
    }
    // Both counts are held apart from the tables they describe and are 16 bits wide. They have to
    // be brought up to date by hand after the appends, or count and table disagree.
    z.ZLaufAnzahl = static_cast<std::int16_t>(steps.size());
    AnzZugLaeufe = static_cast<std::int16_t>(ZugLaeufe.Length());
}

// A small layout: hours 7 to 12, a title, two stations with their borders and tracks.
const char* const kLayout = "; 7;Zeit;;12;\r\n"
                            ";;Titel;Strecke Adorf - Bedorf;0;\r\n"
                            ";5;Bhf;Adorf;20;\r\n"
                            "5000;5;Rand;;10;\r\n"
                            "5001;5;Gleis;1;40;\r\n"
                            "5002;5;Gleis;2;70;\r\n"
                            "5000;5;Rand;;100;\r\n"
                            ";12;Bhf;Bedorf;420;\r\n"
                            "12000;12;Rand;;400;\r\n"
                            "12001;12;Gleis;1;430;\r\n"
                            "12003;12;Gleis;3;460;\r\n"
                            "12901;12;Gleis;901;520;\r\n"
                            "12000;12;Rand;;490;\r\n";

// Each test runs in a temporary folder of its own, named after the process, with the layout files
// in the subfolder "daten". The working directory is the folder above it, which is where the
// backups (plan.fpb) appear, so a test can tell the two places apart. The layout, the runs, the
// clock and the modified flag are globals and survive a test unless they are emptied.
class Bildfahrplan : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("varex_bfpl_" + std::to_string(::getpid()));
        // Removes what an aborted run with the same process number may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daten");
        fs::current_path(dir_);
        // The globals are emptied before the windows exist, so that both are created over an empty
        // layout.
        Empty();
        fpl_ = std::make_unique<TfBildfpl>();
        edit_ = std::make_unique<TfBfpl>();
    }
    void TearDown() override {
        BfplGeaendert = 0;
        // The editor goes first because the timetable window is its Qt parent. A parent deletes
        // its children, so resetting fpl_ first would destroy the editor and edit_ would then
        // delete it a second time.
        edit_.reset();
        fpl_.reset();
        Empty();
        // The working directory lies inside dir_, so the process steps out of it before the folder
        // is removed.
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // Puts the globals back to the state without a file. The counts are cleared together with
    // their tables, because they are separate variables.
    static void Empty() {
        ZugLaeufe.Clear();
        AnzZugLaeufe = 0;
        BildfplZeilen.Clear();
        AnzBildfplZeilen = 0;
        Modellzeit = 0;
        BfplGeaendert = 0;
    }
    std::string Path(const std::string& name) const { return (dir_ / "daten" / name).string(); }
    TFinalGrid& G() { return *edit_->grdEdit; }
    // Reads one column from the data rows. Row 0 is the title row, so the result begins with grid
    // row 1 and element n belongs to row n + 1.
    std::vector<std::string> Column(int col) {
        std::vector<std::string> out;
        for (int r = 1; r < G().RowCount(); ++r) {
            out.push_back(G().Cell(col, r));
        }
        return out;
    }
    // Sets the grid's rows without the cell editor and so does not raise the modified flag; the
    // "+" and "-" test depends on that.
    void Fill(const std::vector<std::vector<std::string>>& rows) { edit_->SetZeilen(rows); }
    // An edit by the operator through the cell editor.
    void TypeInto(int col, int row, const char* text) {
        G().GotoCell(col, row);
        G().ShowEditor();
        // Nothing is selected beforehand, so the keys add to the text already in the cell: "99"
        // typed into "32767" leaves "3276799". The damaged-layout test counts on this.
        QTest::keyClicks(G().InplaceEditor(), text);
        // Closing the cell editor hands the typed text to the grid; the tests look at the flag and
        // the cells only after this.
        G().HideEditor();
    }

    fs::path old_, dir_;
    test::ScriptedPrompter prompter_{MsgResult::No};
    std::unique_ptr<TfBildfpl> fpl_;
    std::unique_ptr<TfBfpl> edit_;
};

} // namespace

TEST_F(Bildfahrplan, WindowsAtCreation) {
    EXPECT_EQ(fpl_->windowTitle(), "Bildfahrplan");
    EXPECT_EQ(edit_->windowTitle(), "Bildfahrplaneditor");
    EXPECT_EQ(edit_->parentWidget(), fpl_.get()); // the editor lies inside the timetable
    // The timetable window itself is not shown in this test, so isVisible() would be false in any
    // case. isVisibleTo() tells whether the editor would appear once its parent does.
    EXPECT_FALSE(edit_->isVisibleTo(fpl_.get()));
    EXPECT_EQ(fpl_->y(), 52);
    EXPECT_EQ(fpl_->boxTop->height(), 60);
    // An empty grid still has two rows: the title row and one blank data row.
    EXPECT_EQ(G().RowCount(), 2);
    EXPECT_EQ(G().Columns()[2].PickList(),
              (QStringList{"Zeit", "Bhf", "Gleis", "Rand", "Titel", "Sekt"}));
    for (QToolButton* b :
         {fpl_->btnNew, fpl_->btnSave, fpl_->btnIns, fpl_->btnDel, fpl_->btnSort}) {
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(fpl_->btnLoad->isEnabled());
    EXPECT_EQ(fpl_->btnSave->toolTip(), "Konfiguration sichen");

    fpl_->btnEdit->click();
    EXPECT_TRUE(edit_->isVisibleTo(fpl_.get()));
    // The editor sits at the lower right, 350 pixels in from the right edge and 290 up from the
    // bottom, worked out from the size the window has when the button is clicked.
    EXPECT_EQ(edit_->pos(), QPoint(fpl_->width() - 350, fpl_->height() - 290));
    EXPECT_TRUE(fpl_->btnIns->isEnabled());
    fpl_->btnEdit->click();
    EXPECT_FALSE(edit_->isVisibleTo(fpl_.get()));
    EXPECT_FALSE(fpl_->btnIns->isEnabled());
    EXPECT_TRUE(fpl_->btnSave->isEnabled()); // stays
}

// The diagram as drawn: the layout loaded, one run, the model clock at 09:10.
TEST_F(Bildfahrplan, DiagramShowsTheClockLineAndTheTrainLines) {
    ReplaceFile(Path("plan.fpl"), kLayout);
    // The "Fst" step has neither station code nor track. It only supplies the time, 07:50, until
    // which the line stays on the track of the stop before it.
    AddRun(4711, "RB",
           {Step("Bhf", 5, "1", "07:35"), Step("Fst", 0, "", "07:50"),
            Step("Bhf", 12, "3", "08:20"), Step("End", 12, "3", "08:40")});
    AddRun(123, "ICE",
           {Step("Bhf", 12, "1", "09:00"), Step("Bhf", 5, "2", "09:30"),
            Step("End", 5, "2", "09:45")});
    Modellzeit = EncodeTime(9, 10, 0, 0);
    // The main window's load commands read the file through the installed reader.
    const CompanionLoader load = GetCompanionLoader(".fpl");
    ASSERT_TRUE(load);
    load(Path("plan.fpl"));
    ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    // The layout has 13 rows; the count includes entry 0, which stands for the grid's title row.
    EXPECT_EQ(AnzBildfplZeilen, 14);
    EXPECT_EQ(FplStartStunde, 7);
    EXPECT_EQ(FplEndStunde, 12);
    // Each hour takes 300 pixels and 40 are added for the margins: (12 - 7) * 300 + 40 = 1540.
    EXPECT_EQ(fpl_->boxFpl->height(), 1540);
    EXPECT_TRUE(fpl_->btnSave->isEnabled());

    fpl_->resize(900, 700);
    fpl_->btnEdit->click();
    fpl_->show();
    QTest::qWait(1);
    const QImage plan = fpl_->boxFpl->grab().toImage();
    const int width = plan.width();
    // Tracks are drawn 50 pixels right of their Position, so the rightmost one, track 901 at 520,
    // lies at x 570. A narrower image would cut off what is probed below.
    ASSERT_GT(width, 600);
    // The blue clock line at (9 - 7) * 300 + 10 * 5 + 20 = 670, from x 10 to width - 10.
    EXPECT_EQ(test::PixelAt(plan, 10, 670), clBlue);
    EXPECT_EQ(test::PixelAt(plan, width / 2, 670), clBlue);
    EXPECT_EQ(test::PixelAt(plan, width - 11, 670), clBlue);
    // The line ends at width - 10. The probes at width - 11 and width - 9 lie on either side of
    // that end and leave the end pixel itself open.
    EXPECT_NE(test::PixelAt(plan, width - 9, 670), clBlue);
    // The row above must not be blue: this pins the line's upper edge to y 670.
    EXPECT_NE(test::PixelAt(plan, width / 2, 669), clBlue);
    // The RB line (navy): down track 5-1 (x 90) from 07:35 (y 195) to the departure at 07:50
    // (y 270), across to track 12-3 (x 510) at 08:20 (y 420) and down to 08:40 (y 520).
    EXPECT_EQ(test::CountColour(plan, Rect(88, 200, 93, 265), clNavy), 2 * 65);
    // The slanted part runs from (90, 270) to (510, 420), so its middle is (300, 345), and the
    // rectangle lies around that point. Smoothing leaves an uncertain number of pixels in pure
    // navy, hence only "more than none".
    EXPECT_GT(test::CountColour(plan, Rect(298, 340, 303, 351), clNavy), 0);
    // Its slanted part is drawn smooth: shades between navy and the white beside it.
    int shades = 0;
    // The range keeps clear of the upright parts at x 90 and x 510, so that just the slanted part
    // is examined.
    for (int y = 280; y < 410; ++y) {
        for (int x = 100; x < 500; ++x) {
            const QColor c = plan.pixelColor(x, y);
            // White and grey have equal parts of red and blue and do not count, and pure navy is
            // excluded. A pixel half covered by the line is about (127, 127, 191): blue leads red
            // by 64, well over the limit of 20.
            shades += c.blue() > c.red() + 20 && c.rgb() != QColor(0, 0, 128).rgb() ? 1 : 0;
        }
    }
    EXPECT_GT(shades, 100);
    EXPECT_EQ(test::CountColour(plan, Rect(508, 425, 513, 515), clNavy), 2 * 90);
    // The ICE line (yellow) stands on track 12-1 (x 480) from 09:00 (y 620) to 09:30 (y 770).
    EXPECT_EQ(test::CountColour(plan, Rect(478, 680, 483, 760), clYellow), 2 * 80);
    // Look at it.
    fpl_->grab().save("/tmp/varex_bildfpl.png");
    plan.save("/tmp/varex_bildfpl_plan.png");
}

TEST_F(Bildfahrplan, SavedLayoutLoadsBackAndKeepsABackup) {
    // The literal is split after \xBC because "d" is a hexadecimal digit and would be taken into
    // the escape. The cell holds UTF-8; the file is expected to hold the same letter as the single
    // Windows-1252 byte FC.
    Fill({{"12001", "12", "Gleis",
           "S\xC3\xBC"
           "d",
           "430"},
          {"", "", "", "", ""}});
    TypeInto(1, 2, "7");
    EXPECT_EQ(BfplGeaendert, 1);
    // Two different old contents are set up: this backup has to give way, and the content of the
    // layout file has to become the new backup.
    ReplaceFile("plan.fpb", "older backup");
    ReplaceFile(Path("plan.fpl"), "previous layout");
    prompter_.files = {Path("plan.fpl")};
    fpl_->btnSaveClick();
    ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    EXPECT_EQ(prompter_.dialogs.back().title, "Bildfahrplan-Basisdaten");
    EXPECT_EQ(prompter_.dialogs.back().filter, "Varex-ESTW-Fahrplan (*.fpl)|*.fpl");
    // Each of the five cells is followed by a semicolon, the last one too, so the row with nothing
    // but Code 7 becomes ";7;;;;".
    EXPECT_EQ(ReadWholeFile(Path("plan.fpl")), "12001;12;Gleis;S\xFC"
                                               "d;430;\r\n;7;;;;\r\n");
    EXPECT_EQ(ReadWholeFile("plan.fpb"), "previous layout");
    EXPECT_EQ(BfplGeaendert, 0);

    // A row that is not in the file shows that loading replaces the grid's rows and does not add
    // to them.
    Fill({{"x", "", "", "", ""}});
    fpl_->LoadFpl(Path("plan.fpl"));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"12001", ""}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"S\xC3\xBC"
                                                   "d",
                                                   ""}));
    EXPECT_EQ(AnzBildfplZeilen, 3);

    // A cancelled dialog writes nothing.
    const std::size_t dialogs = prompter_.dialogs.size();
    // The one scripted file name was used up by the save above, so this dialog ends without a
    // name.
    fpl_->btnSaveClick();
    EXPECT_EQ(prompter_.dialogs.size(), dialogs + 1);
    // Had the second save gone through, the backup would now hold the layout saved before it.
    EXPECT_EQ(ReadWholeFile("plan.fpb"), "previous layout");
}

TEST_F(Bildfahrplan, FailedSaveIsReportedAndKeepsTheFlag) {
    TypeInto(0, 1, "5");
    ReplaceFile(Path("plan.fpl"), "previous layout");
    // A folder stands where the backup file belongs, and since it has content it cannot be removed
    // like an empty one.
    fs::create_directories(dir_ / "plan.fpb" / "inhalt"); // the backup cannot be made
    prompter_.files = {Path("plan.fpl")};
    fpl_->btnSaveClick();
    EXPECT_EQ(prompter_.messages,
              (std::vector<std::string>{"Sicherungsdatei kann nicht angelegt werden.\nplan.fpb (an "
                                        "ihrer Stelle steht ein Ordner, Ordner " +
                                        fs::current_path().string() + ")"}));
    // The old content is intact because the backup comes before the writing: when it fails, the
    // layout file has not been touched.
    EXPECT_EQ(ReadWholeFile(Path("plan.fpl")), "previous layout");
    EXPECT_EQ(BfplGeaendert, 1);
}

TEST_F(Bildfahrplan, DamagedLayoutsAreRefusedAndNothingChanges) {
    ReplaceFile(Path("plan.fpl"), kLayout);
    fpl_->LoadFpl(Path("plan.fpl"));
    ASSERT_EQ(AnzBildfplZeilen, 14);
    const std::vector<std::string> before = Column(0);

    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const std::string damaged =
        "Bildfahrplan-Daten: Die Datei ist beschädigt und wird nicht geladen. ";
    // The second file fails only in its second row. Its first row is valid and asks for other
    // hours than the loaded layout, so a reader that took over rows or hours before checking the
    // whole file would be noticed below.
    const std::vector<Case> cases = {
        {"binary", std::string("\x01\x00\x04\x03", 4),
         damaged + "Zeile 1 enthält ein Steuerzeichen (Code 1); die Datei ist keine Textdatei."},
        {"Position beyond 16 bits", ";7;Zeit;;32767;\r\n5001;5;Gleis;1;40000;\r\n",
         damaged + "Zeile 2: Position '40000' liegt außerhalb von -32768 bis 32767."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceFile(Path("kaputt.fpl"), c.bytes);
        prompter_.messages.clear();
        fpl_->LoadFpl(Path("kaputt.fpl"));
        EXPECT_EQ(prompter_.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(Column(0), before);
        EXPECT_EQ(AnzBildfplZeilen, 14);
        // The refused file with the "Zeit" row would have moved the end hour to 24; 12 shows that
        // its hours were not taken over.
        EXPECT_EQ(FplEndStunde, 12);
    }
    // A file that does not exist changes nothing and says nothing.
    prompter_.messages.clear();
    fpl_->LoadFpl(Path("fehlt.fpl"));
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(Column(0), before);

    // A "Zeit" row asking for 32767 hours is clamped to the day.
    ReplaceFile(Path("lang.fpl"), ";7;Zeit;;32767;\r\n");
    // 32767 still fits the 16-bit Position, so the file is accepted and only the hour derived from
    // it is limited.
    fpl_->LoadFpl(Path("lang.fpl"));
    EXPECT_EQ(FplEndStunde, 24);
    EXPECT_EQ(fpl_->boxFpl->height(), 17 * 300 + 40);

    // A Position typed beyond its field is refused by "Refresh"; the table stays.
    TypeInto(4, 1, "99");
    prompter_.messages.clear();
    // "Refresh" builds the table from the grid's cells, so the message names the grid row and
    // lacks the words about a damaged file. The grid keeps the bad text while the table and the
    // hours stay as last accepted.
    fpl_->btnRefreshClick();
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{
                  "Zeile 1: Position '3276799' liegt außerhalb von -32768 bis 32767."});
    EXPECT_EQ(FplEndStunde, 24);
    EXPECT_EQ(AnzBildfplZeilen, 2);
}

TEST_F(Bildfahrplan, PlusAndMinusChangeRowsButNotTheFlag) {
    // "+" on the last row appends a row after it, from the last row.
    Fill({{"12001", "12", "Gleis", "1", "430"}, {"12003", "12", "Gleis", "3", "460"}});
    G().GotoCell(0, 2);
    // The new row takes Code, Typ and Text from the row above it and that row's Position plus 10
    // (460 + 10 = 470). Gruppe stays empty.
    fpl_->btnInsClick();
    EXPECT_EQ(Column(1), (std::vector<std::string>{"12", "12", "12"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"1", "3", "3"}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"430", "460", "470"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"12001", "12003", ""}));

    // "+" on a middle row inserts above it, from the row above the new one.
    G().GotoCell(0, 2);
    // The new row becomes row 2 and copies from row 1, not from the row that was current: 430 + 10
    // = 440.
    fpl_->btnInsClick();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"12001", "", "12003", ""}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"430", "440", "460", "470"}));

    // "+" on the first data row copies nothing from the title row.
    G().GotoCell(0, 1);
    fpl_->btnInsClick();
    EXPECT_EQ(Column(4), (std::vector<std::string>{"10", "430", "440", "460", "470"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"", "Gleis", "Gleis", "Gleis", "Gleis"}));

    // "-" deletes the current row.
    G().GotoCell(0, 3);
    // Row 3 is the one with Position 440 that was inserted above.
    fpl_->btnDelClick();
    EXPECT_EQ(Column(4), (std::vector<std::string>{"10", "430", "460", "470"}));
    EXPECT_EQ(BfplGeaendert, 0);

    // "-" on the only data row empties it.
    Fill({{"12001", "12", "Gleis", "1", "430"}});
    G().GotoCell(0, 1);
    // The grid keeps at least one data row, so the last one is blanked and not removed.
    fpl_->btnDelClick();
    EXPECT_EQ(G().RowCount(), 2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{""}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{""}));
    EXPECT_EQ(BfplGeaendert, 0);

    // A refused "+" adds no row.
    Fill({{"", "", "Titel", "Nord", ""}});
    G().GotoCell(0, 1);
    // The empty Position cannot be raised by 10. The row is worked out before the grid grows, so
    // the error leaves no half-filled row behind.
    fpl_->btnInsClick();
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"'' ist kein gültiger ganzzahliger Wert"});
    EXPECT_EQ(G().RowCount(), 2);
    Fill({{"", "", "Gleis", "", "32760"}});
    G().GotoCell(0, 1);
    // 32760 + 10 = 32770 is beyond the 16-bit Position and is refused in the same way.
    fpl_->btnInsClick();
    EXPECT_EQ(G().RowCount(), 2);
    EXPECT_EQ(prompter_.messages.size(), 2u);

    // Sorting by "Gruppe" does not mark the layout either.
    Fill({{"12003", "", "", "", ""}, {"5001", "", "", "", ""}, {"12001", "", "", "", ""}});
    // The order is by number: as text, "12001" would come before "5001".
    fpl_->btnSortClick();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"5001", "12001", "12003"}));
    EXPECT_EQ(BfplGeaendert, 0);

    // Only an edit does.
    TypeInto(3, 1, "x");
    EXPECT_EQ(BfplGeaendert, 1);
}

TEST_F(Bildfahrplan, ClosingAfterAnEditAsks) {
    fpl_->btnEdit->click();
    TypeInto(3, 1, "Nord");
    prompter_.answers = {MsgResult::No};
    // The answer "No" makes close() return false, and the editor stays open with the edit in it.
    EXPECT_FALSE(edit_->close());
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0],
              "Geänderte Bildfahrplandaten wurden noch nicht gesichert!\rTrotzdem beenden ?");
    EXPECT_TRUE(edit_->isVisibleTo(fpl_.get()));

    prompter_.files = {Path("plan.fpl")};
    // A successful save clears the flag, so the close that follows has nothing to ask.
    fpl_->btnSaveClick();
    EXPECT_TRUE(edit_->close());
    EXPECT_EQ(prompter_.messages.size(), 1u); // no second question
}

TEST_F(Bildfahrplan, AllesSchliessenEmptiesTheLayout) {
    ReplaceFile(Path("plan.fpl"), kLayout);
    fpl_->LoadFpl(Path("plan.fpl"));
    fpl_->AllesSchliessen();
    EXPECT_EQ(AnzBildfplZeilen, 0);
    // The table is empty down to entry 0, unlike after loading, when that entry is always counted.
    EXPECT_EQ(BildfplZeilen.Length(), 0);
    EXPECT_EQ(G().RowCount(), 2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{""}));
    EXPECT_FALSE(fpl_->btnSave->isEnabled());
    EXPECT_FALSE(fpl_->btnRefresh->isEnabled());
}
