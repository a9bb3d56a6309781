// The Qt message boxes: the button that Enter presses.
#include "gui/qt_prompter.h"
#include "support/qt/qt_app.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace varex {
namespace {

// Answers the next message box by pressing Enter.
void PressEnterInTheBox() {
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
}

TEST(QtPrompterTest, EnterPressesTheNamedDefaultButton) {
    test::EnsureQApplication();
    QtPrompter prompter;
    PressEnterInTheBox();
    EXPECT_EQ(
        prompter.MessageDlgDefault("Weiter?", MsgKind::Warning, MsgButtons::YesNo, MsgResult::No),
        MsgResult::No);
    PressEnterInTheBox();
    EXPECT_EQ(prompter.MessageDlg("Weiter?", MsgKind::Warning, MsgButtons::YesNo), MsgResult::Yes);
}

} // namespace
} // namespace varex
