// The info dialog: its version text, what it names of the port access, and "OK".
#include "panel/vinfo.h"

#include "data/varexhard.h"
#include "support/emulated_board.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(InfoVersionText, SplitAtTheLastDot) {
    EXPECT_EQ(InfoVersionText("Ver. 1.2.0.7"), "Ver. 1.2.0     build 7");
    EXPECT_EQ(InfoVersionText("Ver. 3"), "Ver     build  3");
    EXPECT_EQ(InfoVersionText("Ver. 1."), "Ver. 1     build ");
    // Without a dot: nothing before, the whole text after.
    EXPECT_EQ(InfoVersionText("Version"), "     build Version");
    EXPECT_EQ(InfoVersionText(""), "     build ");
}

TEST(TfInfo, ShowsTheCompiledInVersionAndClosesWithOk) {
    TfInfo info;
    EXPECT_EQ(EditorVersionLabel(), "Ver. " VAREX_PROJECT_VERSION);
    const std::string version = VAREX_PROJECT_VERSION;
    const std::size_t dot = version.rfind('.');
    ASSERT_NE(dot, std::string::npos);
    EXPECT_EQ(info.lbVer->text().toStdString(),
              "Ver. " + version.substr(0, dot) + "     build " + version.substr(dot + 1));
    EXPECT_EQ(info.windowTitle(), "Info");
    EXPECT_EQ(info.lbTitel->text(), "Varex-Rudova");
    info.open();
    ASSERT_TRUE(info.isVisible());
    info.OKBtn->click();
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(info.result(), QDialog::Accepted);
}

// The dialog names what the program uses now, each time it is shown: the ports refused (the
// simulation's cause), then the interface chosen again with the ports answering.
TEST(TfInfo, NamesThePortAccessOfTheMomentWhenShown) {
    test::EmulatedHardware emulated; // installed as the program's component
    emulated.port.SetRefuse(true);
    emulated.hard.InitHardware();
    emulated.port.SetRefuse(false);
    TfInfo info;
    const std::string simulation = info.lbPorts->text().toStdString();
    EXPECT_EQ(simulation.rfind("Kein Portzugriff: Programm läuft als Simulation.\nUrsache: ", 0),
              0u)
        << simulation;
    emulated.hard.InitHardware();
    ASSERT_TRUE(emulated.hard.TestCard());
    info.show();
    EXPECT_EQ(info.lbPorts->text().toStdString(),
              "Portzugriff, ISA-Karte an $300:\nHardware gefunden.");
    EXPECT_TRUE(info.lbPorts->wordWrap());
    info.close();
}

} // namespace
} // namespace varex
