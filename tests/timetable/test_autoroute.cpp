// The automatic route table, headless: the grid feeds the lookup of the cab, the file with its
// backup, refused files, the modified flag and the closing question.
#include "controls/finalgrid.h"
#include "controls/inplaceedit.h"
#include "data/autoroute_tab.h"
#include "gui/companion_loaders.h"
#include "platform/filereplace.h"
#include "support/scripted_prompter.h"
#include "timetable/autoroute.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace varex;
namespace fs = std::filesystem;

namespace {

class AutoRoute : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("varex_aur_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "daten");
        fs::current_path(dir_);
        w_ = std::make_unique<TfAutoRoute>();
    }
    void TearDown() override {
        ARouteGeaendert = 0;
        w_.reset();
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / "daten" / name).string(); }
    TFinalGrid& G() { return *w_->grdAuto; }
    std::vector<std::string> Column(int col) {
        std::vector<std::string> out;
        for (int r = 1; r < G().RowCount(); ++r) {
            out.push_back(G().Cell(col, r));
        }
        return out;
    }
    void TypeInto(int col, int row, const char* text) {
        G().GotoCell(col, row);
        G().ShowEditor();
        G().InplaceEditor()->selectAll();
        QTest::keyClicks(G().InplaceEditor(), text);
        G().HideEditor();
    }

    fs::path old_, dir_;
    test::ScriptedPrompter prompter_{MsgResult::No};
    std::unique_ptr<TfAutoRoute> w_;
};

const char* const kTabelle = "999;12;90001;90002;\r\n"
                             "007;14;;90007;\r\n";

} // namespace

TEST_F(AutoRoute, LoadedTableFeedsTheLookup) {
    EXPECT_EQ(w_->windowTitle(), "Automatische Routenfindung");
    EXPECT_FALSE(w_->btnSave->isEnabled());
    ReplaceFile(Path("anlage.aur"), kTabelle);
    ARouteGeaendert = 1;
    const CompanionLoader load = GetCompanionLoader(".aur");
    ASSERT_TRUE(load);
    load(Path("anlage.aur"));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"999", "007"}));
    EXPECT_EQ(Column(3), (std::vector<std::string>{"90002", "90007"}));
    EXPECT_EQ(ARouteGeaendert, 0);
    EXPECT_FALSE(w_->btnSave->isEnabled());
    EXPECT_EQ(FindAutoRoute(3, 12, true), 90001);
    EXPECT_EQ(FindAutoRoute(7, 14, false), 90007);
    EXPECT_EQ(FindAutoRoute(7, 14, true), 0);

    // An edit reaches the lookup at once, marks the table and enables "Sichern".
    TypeInto(2, 2, "90070");
    EXPECT_EQ(ARouteGeaendert, 1);
    EXPECT_TRUE(w_->btnSave->isEnabled());
    EXPECT_EQ(FindAutoRoute(7, 14, true), 90070);

    // So do the grid's own row keys.
    G().GotoCell(0, 1);
    QTest::keyClick(&G(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"007"}));
    EXPECT_EQ(FindAutoRoute(3, 12, true), 0);
}

TEST_F(AutoRoute, SavedTableKeepsABackupAndLoadsBack) {
    ReplaceFile(Path("anlage.aur"), kTabelle);
    w_->LoadARouten(Path("anlage.aur"));
    TypeInto(1, 1, "13");
    ReplaceFile("anlage.aub", "older backup");

    // A cancelled dialog writes nothing and leaves the flag set.
    w_->btnSaveClick();
    EXPECT_EQ(prompter_.dialogs.back().title, "Autoroute-Daten schreiben");
    EXPECT_EQ(prompter_.dialogs.back().filter, "Varex-ESTW-Fahrplan (*.aur)|*.aur");
    EXPECT_EQ(prompter_.dialogs.back().defaultExt, "aur");
    EXPECT_EQ(ARouteGeaendert, 1);
    EXPECT_EQ(ReadWholeFile("anlage.aub"), "older backup");

    prompter_.files = {Path("anlage.aur")};
    w_->btnSaveClick();
    ASSERT_TRUE(prompter_.messages.empty()) << prompter_.messages[0];
    EXPECT_EQ(ReadWholeFile(Path("anlage.aur")), "999;13;90001;90002;\r\n007;14;;90007;\r\n");
    EXPECT_EQ(ReadWholeFile("anlage.aub"), kTabelle);
    EXPECT_EQ(ARouteGeaendert, 0);
    EXPECT_FALSE(w_->btnSave->isEnabled());

    // A save that cannot make its backup is reported and leaves the file and the flag.
    TypeInto(1, 1, "15");
    fs::remove("anlage.aub");
    fs::create_directories(dir_ / "anlage.aub" / "inhalt");
    prompter_.files = {Path("anlage.aur")};
    w_->btnSaveClick();
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"Sicherungsdatei kann nicht angelegt werden.\nanlage.aub "
                                       "(an ihrer Stelle steht ein Ordner, Ordner " +
                                       fs::current_path().string() + ")"});
    EXPECT_EQ(ReadWholeFile(Path("anlage.aur")), "999;13;90001;90002;\r\n007;14;;90007;\r\n");
    EXPECT_EQ(ARouteGeaendert, 1);
}

// The shipped sample's table read and saved again gives the same bytes; so does a table whose
// cells hold texts of every kind the grid takes (empty cells, blanks, a row of its own).
TEST_F(AutoRoute, SavedTableIsTheReadOneByteForByte) {
    const std::string sample = ReadWholeFile(std::string(VAREX_SAMPLES_DIR) + "/Beispiel.aur");
    const std::string odd = "999;13;90001;90002;\r\n;;;;\r\n 7; 14 ;;90007;\r\nx;y;z;w;\r\n";
    for (const std::string& bytes : {sample, odd}) {
        ReplaceFile(Path("anlage.aur"), bytes);
        w_->LoadARouten(Path("anlage.aur"));
        GetCompanionSaver(".aur")(Path("kopie.aur"));
        EXPECT_EQ(ReadWholeFile(Path("kopie.aur")), bytes);
    }
}

// The file is written from the table the cab looks up, not from the grid's cells: what is saved
// is what operation used.
TEST_F(AutoRoute, TheFileIsWrittenFromTheTable) {
    ReplaceFile(Path("anlage.aur"), kTabelle);
    w_->LoadARouten(Path("anlage.aur"));
    SetAutoRouteZeilen({{"5", "6", "90005", ""}});
    w_->SaveARouten(Path("kopie.aur"));
    EXPECT_EQ(ReadWholeFile(Path("kopie.aur")), "5;6;90005;;\r\n");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"999", "007"})); // the grid is left as it is
}

TEST_F(AutoRoute, DamagedFileIsRefusedAndTheTableStays) {
    ReplaceFile(Path("anlage.aur"), kTabelle);
    w_->LoadARouten(Path("anlage.aur"));
    TypeInto(0, 1, "5");
    ReplaceFile(Path("kaputt.aur"), std::string("\x02\x00\x01\x00", 4));
    prompter_.files = {Path("kaputt.aur")};
    w_->btnLoadClick();
    EXPECT_EQ(prompter_.dialogs.back().title, "Autoroute-Daten lesen");
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0].rfind(
                  "Autoroute-Daten: Die Datei ist beschädigt und wird nicht geladen. ", 0),
              0u);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"5", "007"}));
    EXPECT_EQ(ARouteGeaendert, 1);
    EXPECT_EQ(FindAutoRoute(5, 12, true), 90001);
}

TEST_F(AutoRoute, ClosingAfterAnEditAsks) {
    w_->show();
    TypeInto(0, 1, "5");
    prompter_.answers = {MsgResult::No};
    EXPECT_FALSE(w_->close());
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{"Geänderte AutoRoutedaten wurden noch "
                                                           "nicht gesichert!\rTrotzdem beenden ?"});
    prompter_.answers = {MsgResult::Yes};
    EXPECT_TRUE(w_->close());

    ReplaceFile(Path("anlage.aur"), kTabelle);
    w_->LoadARouten(Path("anlage.aur"));
    w_->show();
    QTest::qWait(1);
    w_->grab().save("/tmp/varex_autoroute.png");
    EXPECT_TRUE(w_->close()); // loading cleared the flag: no question
    EXPECT_EQ(prompter_.messages.size(), 2u);
}
