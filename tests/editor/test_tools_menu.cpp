// The editor's menu bar: "&Daten" with the export and the tools menu "&Sonstiges", driven
// through its actions on the fixture layout.
#include "editor/tools_menu.h"

#include "controls/numedit.h"
#include "data/layoutwindows.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/zug_tab.h"
#include "editor/links.h"
#include "editor/page_fields.h"
#include "editor/page_line.h"
#include "editor/page_route.h"
#include "editor/page_signal.h"
#include "editor/page_train.h"
#include "page_test_env.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "support/recording_layout_windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace varex::test {
namespace {

// Drives the "&Daten" and "&Sonstiges" actions as a user would and reads the outcome from the
// scripted prompter, the layout tables and the files written. A test usually shows a tab, picks a
// row, queues the answers the prompter will give and then triggers the action, because delete and
// list work on the page shown. The process's current folder is moved to the test folder, since
// lists and the export go there when no layout file is named.
class ToolsMenuTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        SetLayoutWindows(&windows_);
        links_ = std::make_unique<TfLinks>();
        // Saved before the change below; the current folder belongs to the whole process, so
        // without putting it back later tests would resolve relative names elsewhere.
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        LoadFixture();
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        // Taken down in the reverse order of SetUp: the links window goes while the layout windows
        // are still registered.
        links_.reset();
        SetLayoutWindows(nullptr);
        PageTest::TearDown();
    }
    vedit::TToolsMenu& Menu() { return Editor().ToolsMenu(); }
    // The captions of a menu's items, separators as "-".
    static std::vector<std::string> Captions(const QMenu* menu) {
        std::vector<std::string> out;
        for (const QAction* a : menu->actions()) {
            // The text keeps its "&" mnemonic marks, so the expected captions must carry them too;
            // UTF-8 lets the umlauts match the literals.
            out.push_back(a->isSeparator() ? "-" : a->text().toUtf8().toStdString());
        }
        return out;
    }
    std::unique_ptr<TfLinks> links_;
    std::filesystem::path old_;
};

TEST_F(ToolsMenuTest, MenusInTheirOrder) {
    EXPECT_EQ(Captions(Menu().mSonst),
              (std::vector<std::string>{
                  "&Verbindungen prüfen", "&Fehler suchen", "&Led suchen", "&Taster suchen",
                  "S&pule suchen", "&Weichen suchen", "&Melder suchen", "Freie Suchen", "-",
                  "Liste &erstellen", "-", "Datensatz löschen", "-", "Tastertabelle löschen",
                  "Tastertabelle erstellen", "-", "&Zugnummer wechseln", "-", "Varex-Transfer"}));
    EXPECT_EQ(Captions(Menu().mFrei), (std::vector<std::string>{"Led", "Taster", "Melder"}));
    EXPECT_EQ(Menu().mSonst->title().toStdString(), "&Sonstiges");
    EXPECT_EQ(Captions(Menu().mDaten),
              (std::vector<std::string>{"Daten laden", "Daten &speichern", "&Betriebsstd. (Liste)",
                                        "Varex-Daten exportieren", "-", "&Beenden"}));
    // The panel locks the tools menu and the operating-hours list while operation runs.
    Editor().SetOperationLocked(true);
    // The lock is read on the menu's own action, which disables the menu as a whole instead of
    // item by item.
    EXPECT_FALSE(Menu().mSonst->menuAction()->isEnabled());
    EXPECT_FALSE(Menu().mBStd->isEnabled());
    Editor().SetOperationLocked(false);
    EXPECT_TRUE(Menu().mSonst->menuAction()->isEnabled());
    EXPECT_TRUE(Menu().mBStd->isEnabled());
}

// "&Daten": the operating-hours list opens (the main window shows it), "Daten laden" waits
// while a layout is loaded, "Daten &speichern" writes the layout where the dialog says,
// "&Beenden" closes the editor; "Varex-Transfer", which is not built, says so.
TEST_F(ToolsMenuTest, DatenMenuItemsAct) {
    Menu().mBStd->trigger();
    EXPECT_EQ(main_.operatingHoursOpened, 1);

    Menu().mLoadData->trigger();
    EXPECT_TRUE(prompter_.dialogs.empty()) << "a layout is loaded";

    // Disabled until a layout is loaded (the fixture's tables are not loaded from a file).
    EXPECT_FALSE(Menu().mSaveData->isEnabled());
    // The two switches are set by hand, standing in for a load from a file; each governs one item.
    Editor().SetDatenLadenEnabled(false);
    Editor().SetDatenSpeichernEnabled(true);
    EXPECT_FALSE(Menu().mLoadData->isEnabled());
    EXPECT_TRUE(Menu().mSaveData->isEnabled());
    // Queued path that the save dialog returns; it must be set before the trigger.
    prompter_.files = {(dir_ / "kopie.dat").string()};
    Menu().mSaveData->trigger();
    // One dialog in total also confirms that "Daten laden" above opened none. ASSERT, because the
    // next line indexes the entry.
    ASSERT_EQ(prompter_.dialogs.size(), 1u);
    EXPECT_EQ(prompter_.dialogs[0].filter, "Varex-ESTW-Daten (*.dat)|*.dat");
    EXPECT_TRUE(FileExists((dir_ / "kopie.dat").string()));

    Menu().mVarex->trigger();
    // Comparing the whole list shows that saving reported nothing either.
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{"Noch nicht implementiert ..."});

    ASSERT_TRUE(Editor().isVisible());
    Menu().mBeenden->trigger();
    EXPECT_FALSE(Editor().isVisible());
}

TEST_F(ToolsMenuTest, DetectorsAreNotDeleted) {
    ShowTab("Melder");
    Menu().mDelData->trigger();
    // The refusal is the only message, so no deletion question comes before it.
    EXPECT_EQ(
        prompter_.messages,
        (std::vector<std::string>{"Melder können nicht gelöscht werden - LED auf Null setzten!"}));
}

TEST_F(ToolsMenuTest, SignalDeletedAfterTheQuestion) {
    ShowTab("Signal");
    // Rows count from 0, so row 1 is the second signal, index 1 of the three in the fixture.
    ClickRow(Editor().xSignal, 1);
    ASSERT_EQ(Fields(Editor().SignalPage()).Text("sIndex"), "1");
    prompter_.answers = {MsgResult::No};
    Menu().mDelData->trigger();
    ASSERT_EQ(prompter_.messages.size(), 1u);
    EXPECT_EQ(prompter_.messages[0], "Soll das Signal 1  Bez. 10B wirklich entfernt werden?");
    // No is the preselected answer, so a hasty Return key deletes nothing.
    EXPECT_EQ(prompter_.defaults.back(), MsgResult::No);
    EXPECT_EQ(AnzSignale, 3);

    // Messages accumulate; without clearing, the refused question would make the count below 3
    // instead of 2.
    prompter_.messages.clear();
    // Yes answers the question, Ok the notice that follows it.
    prompter_.answers = {MsgResult::Yes, MsgResult::Ok};
    Menu().mDelData->trigger();
    EXPECT_EQ(AnzSignale, 2);
    // The table closes up: "C" now stands at index 1, where "10B" was.
    EXPECT_EQ(SignalTab[1].Bez.str(), "C");
    ASSERT_EQ(prompter_.messages.size(), 2u);
    // Only the first 21 characters, the length of this phrase, are compared; the rest of the
    // notice is left open.
    EXPECT_EQ(prompter_.messages[1].substr(0, 21), "Signal wurde entfernt");
    EXPECT_EQ(Editor().xSignal->rowCount(), 2);
}

TEST_F(ToolsMenuTest, RouteInATrainsQueueRefusedAfterTheReport) {
    std::vector<std::string> report;
    // Takes the place of the modal display and copies the report lines. It refers to the local
    // "report", so it is reset after the trigger, before that variable goes.
    TfLinks::SetModalShow([&](TfLinks& links) { report = links.MemoLines(); });
    {
        // The table is written under the layout lock, and the block ends the lock before the
        // editor's actions run.
        LayoutGuard guard(LayoutLock());
        ZugTab[5].Str[1] = 1;
    }
    ShowTab("Strasse");
    ClickRow(Editor().xStrasse, 0);
    ASSERT_EQ(Fields(Editor().RoutePage()).Text("fNum"), "1");
    Menu().mDelData->trigger();
    TfLinks::SetModalShow(nullptr);
    EXPECT_NE(std::find(report.begin(), report.end(), "Fahrstrasse 5 für Zug 1"), report.end());
    EXPECT_EQ(prompter_.messages.back(),
              "Es gibt noch Links zu anderen Elementen - Löschen nicht erlaubt!");
    EXPECT_EQ(AnzStrassen, 2);
}

TEST_F(ToolsMenuTest, TrainDeleteTakesTrainNsEntry) {
    {
        LayoutGuard guard(LayoutLock());
        ZugTab[5].Ort = 0;
        // A second named train, so that the list still has a row to show once train 5 is gone.
        ZugTab[9].Name = "Zwei";
        NameList(EditorList::liZug).Clear();
        test::RecordingLayoutWindows windows;
        CreateSymbols(TLayoutTable::Zuege, windows);
    }
    // Called after the lock's block has ended; brings the rebuilt names into the page's list,
    // where row 0 is train 5.
    Editor().ShowNameTables();
    ShowTab("Zug");
    ClickRow(Editor().liZug, 0);
    ASSERT_EQ(Editor().TrainPage().zNum->Text(), "5");
    Menu().mDelData->trigger();
    EXPECT_EQ(prompter_.messages.front(),
              "Soll der Zug 5  Name ICE entfernt bzw. deaktiviert werden?");
    EXPECT_EQ(prompter_.messages.back(), "Zug wurde deaktiviert!");
    EXPECT_EQ(Rows(Editor().liZug), (std::vector<std::string>{"009  Zwei"}));
}

TEST_F(ToolsMenuTest, LineDeletedByItsNumber) {
    ShowTab("Eingl.Str.");
    ClickRow(Editor().liStrecke, 0);
    ASSERT_EQ(Editor().LinePage().eNum->Text(), "2");
    Menu().mDelData->trigger();
    EXPECT_EQ(prompter_.messages.front(),
              "Soll die Eingleisige Strecke 2  Bez. 10E1 wirklich entfernt werden?");
    EXPECT_EQ(prompter_.messages.back().substr(0, 34), "Eingleisige Strecke wurde entfernt");
    EXPECT_EQ(StreckenTab[2].Index, 0);
    EXPECT_EQ(AnzStrecken, 0);
    EXPECT_EQ(Editor().liStrecke->count(), 0);
}

TEST_F(ToolsMenuTest, ListOfThePageShown) {
    ShowTab("Block");
    Menu().mListeSave->trigger();
    // No layout file: the current folder, named in full.
    EXPECT_EQ(prompter_.messages.back(),
              "Liste wurde als Datei " +
                  (std::filesystem::current_path() / "Bloecke.txt").string() + " ausgegeben");
    EXPECT_TRUE(FileExists("Bloecke.txt"));
    ShowTab(QString::fromUtf8("Bahnübg."));
    Menu().mListeSave->trigger();
    EXPECT_EQ(prompter_.messages.back(), "Noch nicht implementiert ...");
    // The configuration page has no list.
    const auto shown = prompter_.messages.size();
    Editor().cPage->setCurrentIndex(0);
    Menu().mListeSave->trigger();
    EXPECT_EQ(prompter_.messages.size(), shown);
}

TEST_F(ToolsMenuTest, ExportWritesTheFileAndSaysWhere) {
    Menu().mExportVarex->trigger();
    EXPECT_EQ(ReadWholeFile("Varexdaten.txt").substr(0, 2), "5\t");
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{
                  "Varex-Daten wurden als Datei " +
                  (std::filesystem::current_path() / "Varexdaten.txt").string() + " ausgegeben"});
}

// With a layout loaded from a file, the lists and the export lie beside it, whatever the
// current folder; after "Alles schliessen" they go to the current folder again.
TEST_F(ToolsMenuTest, ExportsGoIntoTheLayoutsFolder) {
    // Normalised because the messages are compared as text, where an equivalent path spelled
    // differently would fail.
    const std::filesystem::path daten = (dir_ / "daten").lexically_normal();
    std::filesystem::create_directories(daten);
    DatenDatei = (daten / "anlage.dat").string();
    // Clears the global file name even when an assertion ends the test early, so that it does not
    // reach the next test.
    struct Back {
        ~Back() { DatenDatei.clear(); }
    } back;
    ShowTab("Melder");
    Menu().mListeSave->trigger();
    Menu().mExportVarex->trigger();
    EXPECT_EQ(prompter_.messages,
              (std::vector<std::string>{"Liste wurde als Datei " + (daten / "Melder.txt").string() +
                                            " ausgegeben",
                                        "Varex-Daten wurden als Datei " +
                                            (daten / "Varexdaten.txt").string() + " ausgegeben"}));
    // "Trenn.txt" is written as well, although neither message names it.
    for (const char* name : {"Melder.txt", "Trenn.txt", "Varexdaten.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(daten / name)) << name;
        // A bare name resolves in the current folder, the parent of "daten".
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }

    CloseAll();
    prompter_.messages.clear();
    Menu().mExportVarex->trigger();
    // The loop above found no such file here, so this one comes from the export after closing.
    EXPECT_TRUE(std::filesystem::exists("Varexdaten.txt"));
}

TEST_F(ToolsMenuTest, SearchesAskForAWholeNumber) {
    // One answer per search: "x" is no number, and nullopt stands for a cancelled dialog. Both end
    // without a message.
    prompter_.inputs = {std::string("x"), std::nullopt};
    Editor().mLed->trigger();
    Editor().mMelder->trigger();
    EXPECT_EQ(prompter_.queries,
              (std::vector<std::string>{"Led suchen|Welche Led soll gesucht werden?",
                                        "Melder suchen|Welcher Melder soll gesucht werden?"}));
    EXPECT_TRUE(prompter_.messages.empty());
}

} // namespace
} // namespace varex::test
