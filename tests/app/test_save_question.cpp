// "&Beenden" on the whole program with the sample: "Sollen die Daten gesichert werden?" comes
// only when what "&Alles sichern" writes has changed since the last load or save; with nothing
// loaded it never comes, and nothing is written.
#include "commands/betriebsprotokoll.h"
#include "data/block_tab.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/filereplace.h"
#include "support/app/operation_off.h"
#include "support/app/sample_program.h"
#include "timetable/zuglauf.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFrage = "Sollen die Daten gesichert werden?";

// Every file under the folder with its bytes, once the journal's writer has written what was
// noted so far (it appends on a thread of its own).
std::map<std::string, std::string> Files(const fs::path& folder) {
    if (TBetriebsprotokoll* journal = InstalledJournal()) {
        journal->Flush();
    }
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = ReadWholeFile(entry.path().string());
        }
    }
    return files;
}

// "&Beenden": whether the window closed; the question, if asked, answered with `answer`.
bool Beenden(test::SampleProgram& p, MsgResult answer = MsgResult::Yes) {
    p.prompter.messages.clear();
    p.prompter.answers = {answer};
    p.Main().ProgramEnd = [] {};
    p.Main().mnuClose->trigger();
    return !p.Main().isVisible() || p.Main().isMinimized();
}

TEST(SaveQuestion, NothingLoadedAsksNothingAndWritesNothing) {
    test::SampleProgram p("frage_leer");
    p.Start();
    p.prompter.messages.clear(); // the start's notice that it runs without ports
    // The configuration opened, operation switched on and off: no change of a layout.
    p.Main().mnuConf->trigger();
    p.OperationOn();
    ASSERT_TRUE(p.Pass(500));
    test::SwitchOperationOff(p.Main(), p.clock);
    const auto before = Files(p.Folder() / "daten");
    EXPECT_TRUE(Beenden(p));
    EXPECT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.front();
    EXPECT_TRUE(p.prompter.dialogs.empty());
    EXPECT_EQ(Files(p.Folder() / "daten"), before);
}

TEST(SaveQuestion, LoadedOpenedAndOperationSwitchedOnAsksNothing) {
    test::SampleProgram p("frage_geladen");
    p.Start();
    p.LoadAll(); // "Laden" with the train list and the storage yard filled
    EXPECT_FALSE(p.Main().DatenGeaendert()) << "a bare load";
    p.Main().mnuConf->trigger();
    EXPECT_FALSE(p.Main().DatenGeaendert()) << "the configuration opened";
    p.Main().mnuZugLauf->trigger();
    p.Main().mnuBildFpl->trigger();
    p.Main().mnuAutoRte->trigger();
    EXPECT_FALSE(p.Main().DatenGeaendert()) << "the timetable windows opened";
    // Operation switched on and off again. (Once its cycles run, what they record is saved
    // too: the occupancy of the blocks the sample's trains stand in, for one.)
    p.OperationOn();
    EXPECT_FALSE(p.Main().DatenGeaendert()) << "operation switched on";
    test::SwitchOperationOff(p.Main(), p.clock);
    EXPECT_FALSE(p.Main().DatenGeaendert()) << "operation switched off";
    const auto before = Files(p.Folder() / "daten");
    EXPECT_TRUE(Beenden(p));
    EXPECT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.front();
    EXPECT_EQ(Files(p.Folder() / "daten"), before);
}

// "Daten &laden" (the layout alone) and "Betrieb l&aden" after it are loads, no changes.
TEST(SaveQuestion, TheLayoutAndTheOperatingStateLoadedAloneAskNothing) {
    test::SampleProgram p("frage_allein");
    p.Start();
    p.prompter.messages.clear();
    p.prompter.files = {p.LayoutFile()};
    p.Main().mnuLoad->trigger();
    ASSERT_GT(AnzHGleise, 0);
    EXPECT_TRUE(p.Main().mnuSaveAll->isEnabled());
    EXPECT_FALSE(p.Main().DatenGeaendert()) << "the layout loaded alone";
    p.prompter.files = {(fs::path(p.LayoutFile()).replace_extension(".bda")).string()};
    p.Main().mnuBLoad->trigger();
    ASSERT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.front();
    EXPECT_FALSE(p.Main().DatenGeaendert()) << "its operating state loaded after it";
    const auto before = Files(p.Folder() / "daten");
    EXPECT_TRUE(Beenden(p));
    EXPECT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.front();
    EXPECT_EQ(Files(p.Folder() / "daten"), before);
}

TEST(SaveQuestion, AChangeAsksUntilItIsSaved) {
    test::SampleProgram p("frage_aenderung");
    p.Start();
    p.LoadAll();
    // A new train number, typed on the command line while operation runs.
    ASSERT_TRUE(p.OperationOnAndRunning());
    int block = 0;
    for (int b = 1; b <= MaxBloecke && block == 0; ++b) {
        block = BlockTab[b].Zug > 0 ? b : 0;
    }
    ASSERT_GT(block, 0);
    const TvarexBlock& held = BlockTab[block];
    const std::string command = "ZN 4711," + held.Bereich.str() + "B" + held.Gleis.str() + " ZNS";
    p.Main().ChangeCommandLine([&command](const std::string&) { return command; },
                               CommandSource::Tastatur);
    p.Main().btnVerarbClick();
    EXPECT_EQ(BlockTab[block].ZugNr.str(), "04711");
    test::SwitchOperationOff(p.Main(), p.clock);
    EXPECT_TRUE(p.Main().DatenGeaendert());

    // Asked; "Abbrechen" keeps the program open.
    EXPECT_FALSE(Beenden(p, MsgResult::Cancel));
    EXPECT_EQ(p.prompter.messages, std::vector<std::string>{kFrage});
    // Saved under the sample's name: no question any more.
    p.prompter.files = {p.LayoutFile()};
    p.Main().mnuSaveAll->trigger();
    EXPECT_FALSE(p.Main().DatenGeaendert());
    // A train run edited and not saved asks again.
    ZugLaufGeaendert = 1;
    EXPECT_TRUE(p.Main().DatenGeaendert());
    ZugLaufGeaendert = 0;
    EXPECT_TRUE(Beenden(p));
    EXPECT_TRUE(p.prompter.messages.empty()) << p.prompter.messages.front();
}

} // namespace
} // namespace varex
