// Two programs on one layout, the whole program headless as a club member meets it while another
// member's program (a child process) has the sample open: "A&lles laden" says which program has
// it and loads it only to look at; "Varex ein" is refused with that, "&Sichern direkt" writes
// nothing, and the journal beside the layout gets no line. Once the other program has crashed,
// the layout loaded anew is this program's.
#include "data/layout_hold.h"
#include "panel/tolvane.h"
#include "platform/filereplace.h"
#include "support/app/sample_program.h"
#include "support/other_program.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace varex {
namespace {

bool Shown(const std::vector<std::string>& messages, const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

TEST(LayoutHoldProgram, TheSecondProgramOnlyLooksAtTheLayout) {
    // This test's process holds no layout of an earlier test (its folder gone, another one may
    // have its inode now).
    ReleaseLayout();
    test::SampleProgram program("layout_hold_program");
    const std::string layout = program.LayoutFile();
    const std::string journal = ChangeFileExt(layout, ".protokoll");
    test::OtherProgram other([&] {
        ReleaseLayout(); // a program of its own: it holds nothing yet
        return HoldLayout(layout).empty();
    });
    ASSERT_TRUE(other.Took());
    const std::string holder = "das Programm mit der Prozessnummer " + std::to_string(other.Pid());
    program.Start();
    const std::string saved = ReadWholeFile(layout);

    program.prompter.files.push_back(layout);
    program.Main().mnuLoadAll->trigger();
    EXPECT_TRUE(Shown(program.prompter.messages,
                      "Die Anlage „Beispiel.dat“ hat schon " + holder +
                          " geöffnet. Hier ist sie nur zum Ansehen geladen: Betrieb und Sichern "
                          "sind gesperrt."))
        << (program.prompter.messages.empty() ? "" : program.prompter.messages[0]);

    program.prompter.messages.clear();
    program.Main().btnHardwareOn->click();
    EXPECT_FALSE(program.Main().BetriebAktiv());
    EXPECT_TRUE(program.Main().btnHardwareOff->isChecked());
    EXPECT_TRUE(
        Shown(program.prompter.messages, "Kein Betrieb: die Anlage „Beispiel.dat“ hat " + holder +
                                             " geöffnet; hier ist sie nur zum Ansehen geladen."));

    program.prompter.messages.clear();
    program.Main().mnuDSave->trigger();
    EXPECT_TRUE(Shown(program.prompter.messages, "Datei kann nicht geschrieben werden: " + layout +
                                                     " (die Anlage hat " + holder + " geöffnet)"));
    EXPECT_EQ(ReadWholeFile(layout), saved);
    EXPECT_FALSE(FileExists(journal)) << "a journal line was written";

    // What the journal's writer tells of its refused lines reaches the windows meanwhile.
    ASSERT_TRUE(program.Pass(1500));
    EXPECT_FALSE(FileExists(journal));

    // The other program crashes: loaded anew, the layout is this program's.
    other.Crash();
    program.Stop();
    program.prompter.messages.clear();
    program.Start();
    program.LoadAll();
    EXPECT_EQ(LayoutLookOnly(), "");
    EXPECT_TRUE(program.OperationOnAndRunning());
    program.Stop();
}

} // namespace
} // namespace varex
