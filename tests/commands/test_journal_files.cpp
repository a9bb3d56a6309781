// The journal beside a layout in a folder others may write into: a symbolic link put at the
// journal's name (to the user's notes) is not written through. Counted releases are refused as
// for a journal that cannot be written, the user is told why, and the notes keep every byte.
#include "commands/betriebsprotokoll.h"

#include "data/config.h"
#include "data/protokoll_datei.h"
#include "platform/filereplace.h"
#include "platform/post_queue.h"
#include "support/manual_clock.h"
#include "support/scripted_prompter.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace varex {
namespace {

TEST(JournalFiles, LinkAtTheJournalsNameRefusesCountedReleases) {
    test::ManualClock clock{EncodeDate(2026, 12, 16) + EncodeTime(7, 58, 35, 0)};
    test::ScopedClock scoped{clock};
    test::ScriptedPrompter prompter;
    test::TempFolder dir{"journal_link"};
    const std::string layout = dir.Path("Beispiel.dat");
    const std::string notes = dir.Path("notizen.txt");
    std::ofstream(notes) << "Notizen des Benutzers\n";
    ASSERT_EQ(::symlink(notes.c_str(), ProtokollPfad(layout).c_str()), 0);
    {
        TBetriebsprotokoll journal;
        DatenDatei = layout;
        NoteProgramEvent(ProgramEvent::LayoutLoaded, layout);
        const std::string why = RecordCommand({.kind = CommandEvent::Kind::Checked,
                                               .source = CommandSource::Tastatur,
                                               .line = "FHA,20N1",
                                               .release = true,
                                               .counted = true,
                                               .counterBefore = 0,
                                               .counterAfter = 1});
        EXPECT_EQ(why, "Betriebsprotokoll nicht schreibbar (an ihrer Stelle steht ein "
                       "symbolischer Verweis, dem das Programm nicht folgt, Ordner " +
                           dir.Dir().string() + ")");
        RecordCommand({.kind = CommandEvent::Kind::Executed, .line = "WU,10W1"});
        journal.Flush();
        GuiPosts().Drain();
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_NE(prompter.messages[0].find("symbolischer Verweis"), std::string::npos)
            << prompter.messages[0];
        DatenDatei.clear();
    }
    EXPECT_EQ(ReadWholeFile(notes), "Notizen des Benutzers\n");
}

} // namespace
} // namespace varex
