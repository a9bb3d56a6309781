// The whole program: "Daten &laden" on the main window fills the editor's lists and grids and
// shows every symbol on the main window's views.
#include "app/program_windows.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/signal_tab.h"
#include "data/varexhard.h"
#include "editor/vedit.h"
#include "gui/view_panel.h"
#include "panel/tolvane.h"
#include "platform/filereplace.h"
#include "platform/portio.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "timetable/zuglauf.h"

#include <QAction>
#include <QListWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace varex {
namespace {

// The fixture layout is built in the global tables, written to a file and cleared again; the menu
// action then loads that file, and the editor and views are compared with counts taken beforehand.
TEST(ProgramLoad, DatenLadenFillsTheEditorAndTheViews) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder; a
    // leftover from an earlier process with the same id is removed first.
    const fs::path dir =
        fs::temp_directory_path() / ("varex_progload_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ProgrammPfadVorgabe = dir.string() + "/";
    test::ManualClock clock;
    test::ScopedClock scopedClock(clock);
    SimulatedPortIo sim;
    test::ScopedPortIo scopedIo(sim);
    TvarexHard hard(&sim);
    SetVarex(&hard);
    test::ScriptedPrompter prompter;

    test::FixtureLayout();
    // Counted before the tables are emptied, as the expected length of the block list. Slots run
    // from 1, and one whose Index is 0 is not counted.
    const int blocks = [] {
        int n = 0;
        for (int b = 1; b <= 600; ++b) {
            n += BlockTab[b].Index != 0 ? 1 : 0;
        }
        return n;
    }();
    const int signalCount = AnzSignale;
    const std::string file = (dir / "anlage.dat").string();
    ReplaceFile(file, BuildLayoutFile());
    // Queued before the load is triggered, since the scripted prompter supplies the file name.
    prompter.files.push_back(file);
    test::EmptyLayout();

    std::unique_ptr<ProgramWindows> windows = CreateProgramWindows();
    // "&Zuglauf" builds and shows the train-run editor.
    EXPECT_EQ(fZugLauf, nullptr);
    fTolvane->mnuZugLauf->trigger();
    ASSERT_NE(fZugLauf, nullptr);
    EXPECT_TRUE(fZugLauf->isVisible());
    fZugLauf->hide();
    fTolvane->mnuLoad->trigger();

    // Without this, an empty fixture would let the comparison below pass as 0 == 0.
    ASSERT_GT(blocks, 0);
    EXPECT_EQ(fVedit->liBlock->count(), blocks);
    EXPECT_EQ(fVedit->xSignal->rowCount(), signalCount);
    std::size_t onViews = 0;
    // Summed over views 0 to 8, so the check does not depend on how the symbols are spread.
    for (int i = 0; i <= 8; ++i) {
        onViews += fTolvane->LupenFlaechen[i]->Controls().size();
    }
    EXPECT_GT(onViews, 0u);
    EXPECT_TRUE(fTolvane->mnuAllClose->isEnabled());
    // The train storage list joins the symbols on its view (the fixture's: view 0, not shown).
    ASSERT_FALSE(fTolvane->Hspeicher.isNull());
    EXPECT_EQ(fTolvane->Hspeicher->parentWidget(), fTolvane->LupenFlaechen[0]);

    fTolvane->mnuAllClose->trigger();
    EXPECT_EQ(AnzHGleise, 0);
    EXPECT_TRUE(fTolvane->Hspeicher.isNull());
    windows.reset();
    test::EmptyLayout();
    // The global pointer refers to the local hard, so it is cleared before that object goes out of
    // scope.
    SetVarex(nullptr);
    ProgrammPfadVorgabe.clear();
    fs::remove_all(dir);
}

} // namespace
} // namespace varex
