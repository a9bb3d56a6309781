// The info dialog: its version text and "OK".
#include "panel/vinfo.h"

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

} // namespace
} // namespace varex
