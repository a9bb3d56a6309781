// One program per layout, between two programs (a child process holding the layout): the second
// is told which program has it open and only looks at it (operation refused, no save and no
// journal line written to any file of the layout, however its path is written, also after it
// saves a copy under another name); another layout beside it is its own; once the first program
// has crashed, the layout can be held again.
#include "data/layout_hold.h"

#include "platform/append_file.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/other_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace varex {
namespace {

// A program of its own that loads the layout: it starts holding nothing (what the test's process
// holds is its own).
bool AnotherLoads(const std::string& layout) {
    ReleaseLayout();
    return HoldLayout(layout).empty();
}

TEST(LayoutHold, TheSecondProgramOnlyLooks) {
    ReleaseLayout(); // none of an earlier test's layouts (another folder may have its inode now)
    test::TempFolder dir{"layout_hold"};
    const std::string layout = dir.Path("Beispiel.dat");
    ReplaceFile(layout, "Anlage");
    ReplaceFile(dir.Path("Beispiel.protokoll"), "Protokoll\n");
    test::OtherProgram first([&] { return AnotherLoads(layout); });
    ASSERT_TRUE(first.Took());
    const std::string holder = "das Programm mit der Prozessnummer " + std::to_string(first.Pid());

    EXPECT_EQ(HoldLayout(layout), "Die Anlage „Beispiel.dat“ hat schon " + holder +
                                      " geöffnet. Hier ist sie nur zum Ansehen geladen: Betrieb "
                                      "und Sichern sind gesperrt.");
    EXPECT_EQ(LayoutLookOnly(), "Kein Betrieb: die Anlage „Beispiel.dat“ hat " + holder +
                                    " geöffnet; hier ist sie nur zum Ansehen geladen.");
    // Every file of the layout, its path written however: not written.
    const std::string why = "die Anlage hat " + holder + " geöffnet";
    for (const std::string& file :
         {layout, dir.Path("Beispiel.bda"), dir.Path("Beispiel.zlf"),
          dir.Dir().string() + "/./Beispiel.fpl", dir.Path("Beispiel.BAK")}) {
        SCOPED_TRACE(file);
        try {
            ReplaceFile(file, "überschrieben", ".BAK");
            ADD_FAILURE() << "written";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Datei kann nicht geschrieben werden: " + file + " (" + why + ")");
            EXPECT_EQ(e.SystemError(), EBUSY);
        }
    }
    const AppendOutcome line = AppendDurably(dir.Path("Beispiel.protokoll"), "1|Zeile\n", false);
    EXPECT_EQ(line.error, EBUSY);
    EXPECT_EQ(ReadWholeFile(layout), "Anlage");
    EXPECT_EQ(ReadWholeFile(dir.Path("Beispiel.protokoll")), "Protokoll\n");

    // Another layout of the folder is this program's own; a copy saved under another name
    // becomes the layout it holds, and the first one's files stay unwritten.
    ReplaceFile(dir.Path("Andere.dat"), "andere");
    ReplaceFile(dir.Path("Kopie.dat"), "Anlage");
    EXPECT_EQ(HoldLayout(dir.Path("Kopie.dat")), "");
    EXPECT_EQ(LayoutLookOnly(), "");
    EXPECT_THROW(ReplaceFile(layout, "überschrieben"), FileError);

    // The first program crashes: the layout is free, and held by this one.
    first.Crash();
    EXPECT_EQ(HoldLayout(layout), "");
    {
        // (The backup goes into the current folder: here the test's own.)
        const std::filesystem::path was = std::filesystem::current_path();
        std::filesystem::current_path(dir.Dir());
        EXPECT_NO_THROW(ReplaceFile(layout, "gesichert", ".BAK"));
        std::filesystem::current_path(was);
    }
    EXPECT_EQ(ReadWholeFile(dir.Path("Beispiel.BAK")), "Anlage");
    EXPECT_EQ(AppendDurably(dir.Path("Beispiel.protokoll"), "1|Zeile\n", false).error, 0);
    // Held here, a third program is told this one's number.
    test::OtherProgram third([&] { return AnotherLoads(layout); });
    EXPECT_FALSE(third.Took());
    ReleaseLayout();
    EXPECT_EQ(LayoutLookOnly(), "");
}

} // namespace
} // namespace varex
