// The whole program on the sample: with the train-run editor open (a window that stays on top of
// the others), the question of "Alles schliessen" comes up in front of it and takes the input
// until it is answered; every window chosen from a menu comes back when it was minimised, in
// front.
#include "data/block_tab.h"
#include "gui/in_front.h"
#include "gui/qt_prompter.h"
#include "panel/tolvane.h"
#include "platform/prompter.h"
#include "support/app/chosen_windows.h"
#include "support/app/sample_program.h"
#include "timetable/autoroute.h"
#include "timetable/bildfpl.h"
#include "timetable/zuglauf.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

TEST(InFront, TheQuestionOfAllesSchliessenComesUpInFrontOfTheTrainRuns) {
    test::SampleProgram p("infront");
    p.Start();
    ASSERT_NO_FATAL_FAILURE(p.LoadAll());
    p.Main().mnuZugLauf->trigger();
    ASSERT_NE(fZugLauf, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(fZugLauf));
    ASSERT_TRUE((fZugLauf->windowFlags() & Qt::WindowStaysOnTopHint) != 0);

    // The program's own message boxes, as the program's start installs them.
    QtPrompter boxes(&p.Main());
    SetPrompter(&boxes);
    bool asked = false;
    QTimer::singleShot(0, [&asked] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        asked = true;
        EXPECT_EQ(box->parentWidget(), fZugLauf) << "owned by the active window";
        EXPECT_TRUE((box->windowFlags() & Qt::WindowStaysOnTopHint) != 0)
            << "in front of the train-run editor, which stays on top";
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QGuiApplication::modalWindow(), box->windowHandle()) << "takes the input";
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            if (b->text() == "&Nein") {
                b->click();
            }
        }
    });
    p.Main().mnuAllClose->trigger();
    SetPrompter(&p.prompter);
    EXPECT_TRUE(asked);
    EXPECT_GT(AnzHGleise, 0) << "\"Nein\" keeps the layout";
    EXPECT_TRUE(fZugLauf->isVisible());
}

// Whatever the operator clicks while a question or a message waits (each window that stays on
// top, as the window system raises and activates a window clicked), the question stays above
// it and comes back in front; the windows stay on top again once it is answered.
TEST(InFront, AQuestionStaysAboveEveryWindowThatStaysOnTopWhateverIsClicked) {
    test::SampleProgram p("abovetop");
    p.Start();
    ASSERT_NO_FATAL_FAILURE(p.LoadAll());
    TfTolvane& main = p.Main();
    main.mnuZugLauf->trigger();
    main.mnuBildFpl->trigger();
    main.mnuAutoRte->trigger();
    const std::vector<QWidget*> onTop{fZugLauf, fBildfpl, fAutoRoute};
    const auto staysOnTop = [](const QWidget* w) {
        return w->windowHandle() != nullptr &&
               (w->windowHandle()->flags() & Qt::WindowStaysOnTopHint) != 0;
    };
    for (QWidget* w : onTop) {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        ASSERT_TRUE(staysOnTop(w));
    }
    QtPrompter boxes(&main);
    struct Kind {
        const char* what;
        std::function<void()> ask;
    };
    const std::vector<Kind> kinds{
        {"question", [&] { boxes.MessageDlg("Frage?", MsgKind::Confirmation, MsgButtons::YesNo); }},
        {"message", [&] { boxes.ShowMessage("Meldung"); }},
        {"input box",
         [&] {
             std::string answer;
             boxes.InputQuery("Zugnummer eingeben", "Zugnummer eingeben", answer);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // The question is asked while the train-run editor is the active window.
        ShowInFront(*fZugLauf);
        ASSERT_TRUE(QTest::qWaitForWindowActive(fZugLauf));
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = true;
            EXPECT_EQ(box->parentWidget(), fZugLauf) << "owned by the active window";
            for (QWidget* w : onTop) {
                SCOPED_TRACE(w->objectName().toStdString());
                // A click on the window: refused by the question, and the window system raises
                // and activates the window clicked.
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 20));
                w->raise();
                w->activateWindow();
                QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::activeModalWidget(), box) << "still waits";
                EXPECT_TRUE(box->isVisible());
                EXPECT_TRUE(staysOnTop(box));
                EXPECT_FALSE(staysOnTop(w)) << "held below the question";
                EXPECT_TRUE(QTest::qWaitForWindowActive(box)) << "back in front";
            }
            EXPECT_FALSE(staysOnTop(&main));
            box->reject();
        });
        kind.ask();
        EXPECT_TRUE(asked);
        for (QWidget* w : onTop) {
            EXPECT_TRUE(staysOnTop(w)) << w->objectName().toStdString() << " on top again";
            EXPECT_TRUE(w->isVisible());
        }
    }
}

TEST(InFront, AWindowChosenFromAMenuComesBackFromMinimised) {
    test::SampleProgram p("minimised");
    p.Start();
    ASSERT_NO_FATAL_FAILURE(p.LoadAll());
    TfTolvane& main = p.Main();
    for (const test::ChosenWindow& item : test::ChosenWindows(main)) {
        SCOPED_TRACE(item.what);
        item.choose();
        QWidget* w = item.window();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        w->showMinimized();
        QCoreApplication::processEvents();
        ASSERT_TRUE(w->isMinimized());
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

        item.choose();
        EXPECT_FALSE(w->isMinimized());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "in front";
    }
}

} // namespace
} // namespace varex
