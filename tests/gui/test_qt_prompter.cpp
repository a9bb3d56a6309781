// The Qt message boxes, input boxes and file dialogs: the button that Enter presses; every
// question in front of the program's windows (those that stay on top too), owned by the window
// the operator works in, and taking the input until answered; a window chosen again from a menu
// back from minimised.
#include "gui/in_front.h"
#include "gui/qt_prompter.h"
#include "support/qt/qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// What a question showed of itself while it waited for its answer.
struct Seen {
    bool asked = false;
    QWidget* owner = nullptr;
    bool onTop = false;
    Qt::WindowModality modality = Qt::NonModal;
    bool takesTheInput = false;
    bool active = false;
};

// Looks at the next question once it waits, then answers it with the button of that text (the
// accelerator's "&" left out), or rejects it.
void LookAndAnswer(Seen& seen, const QString& button = {}) {
    QTimer::singleShot(0, [&seen, button] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) {
            return;
        }
        seen.asked = true;
        seen.owner = box->parentWidget();
        seen.onTop = (box->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
        seen.modality = box->windowModality();
        seen.takesTheInput = QGuiApplication::modalWindow() == box->windowHandle();
        seen.active = QTest::qWaitForWindowActive(box, 2000);
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            if (!button.isEmpty() && b->text().remove('&') == button) {
                b->click();
                return;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(box)) {
            dialog->reject();
        }
    });
}

// The main window and, active over it, a window that stays on top of the others (as the
// train-run editor does).
class InFront : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        main_.setWindowTitle("Varex-Rudova");
        main_.setGeometry(0, 0, 600, 400);
        main_.show();
        onTop_.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
        onTop_.setWindowTitle("Zuglauf");
        onTop_.setGeometry(50, 50, 400, 300);
        onTop_.show();
        onTop_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&onTop_));
    }
    void ExpectInFront(const Seen& seen, QWidget* owner) {
        EXPECT_TRUE(seen.asked);
        EXPECT_EQ(seen.owner, owner) << "owned by the window the operator works in";
        EXPECT_TRUE(seen.onTop) << "in front of the windows that stay on top";
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        EXPECT_TRUE(seen.takesTheInput);
        EXPECT_TRUE(seen.active);
    }

    QWidget main_;
    QWidget onTop_;
    QtPrompter prompter_{&main_};
};

TEST_F(InFront, EveryQuestionAndMessageComesUpInFrontAndTakesTheInput) {
    struct Case {
        const char* what;
        QString button;
        std::function<void()> ask;
    };
    std::string text = "06:00";
    std::string path;
    const Case cases[] = {
        {"question", "Ja",
         [&] {
             EXPECT_EQ(prompter_.MessageDlg("Sollen wirklich alle Daten gelöscht werden?",
                                            MsgKind::Warning, MsgButtons::YesNo),
                       MsgResult::Yes);
         }},
        {"message", "OK", [&] { prompter_.ShowMessage("Noch nicht installiert ..."); }},
        {"input box", "",
         [&] { EXPECT_FALSE(prompter_.InputQuery("Modellzeit", "Neue Modellzeit", text)); }},
        {"open dialog", "",
         [&] {
             EXPECT_FALSE(prompter_.OpenFileName({"", "Daten (*.dat)|*.dat", "dat", "", ""}, path));
         }},
        {"save dialog", "",
         [&] {
             EXPECT_FALSE(prompter_.SaveFileName({"", "Daten (*.dat)|*.dat", "dat", "", ""}, path));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        onTop_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&onTop_));
        Seen seen;
        LookAndAnswer(seen, c.button);
        c.ask();
        ExpectInFront(seen, &onTop_);
    }
    // With the main window active, the main window owns it, and it still comes up in front of
    // the window that stays on top.
    main_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));
    Seen seen;
    LookAndAnswer(seen, "Nein");
    EXPECT_EQ(prompter_.MessageDlg("Sollen die Daten gesichert werden?", MsgKind::Warning,
                                   MsgButtons::YesNoCancel),
              MsgResult::No);
    ExpectInFront(seen, &main_);
}

// A question asked while another waits belongs to the one that waits.
TEST_F(InFront, AQuestionWithinAQuestionBelongsToIt) {
    QDialog outer(&main_);
    Seen inner;
    QTimer::singleShot(0, [&] {
        LookAndAnswer(inner, "OK");
        prompter_.ShowMessage("Die Datei ist leer.");
        outer.reject();
    });
    ExecInFront(outer);
    ExpectInFront(inner, &outer);
}

bool StaysOnTop(const QWidget& w) {
    return w.windowHandle() != nullptr &&
           (w.windowHandle()->flags() & Qt::WindowStaysOnTopHint) != 0;
}

// While a question waits, the windows that stay on top (also a question that asked another)
// are held below it, and it comes back in front when another window is activated; afterwards
// they stay on top again.
TEST_F(InFront, WhileAQuestionWaitsTheWindowsThatStayOnTopAreHeldBelowIt) {
    QDialog outer(&main_);
    bool heldBelowOuter = false;
    bool heldBelowInner = false;
    bool outerOnTopAgain = false;
    bool outerActiveAgain = false;
    QTimer::singleShot(0, [&] {
        heldBelowOuter = StaysOnTop(outer) && !StaysOnTop(onTop_) && !StaysOnTop(main_);
        QTimer::singleShot(0, [&] {
            QWidget* inner = QApplication::activeModalWidget();
            heldBelowInner =
                inner != &outer && StaysOnTop(*inner) && !StaysOnTop(outer) && !StaysOnTop(onTop_);
            static_cast<QDialog*>(inner)->reject();
        });
        prompter_.ShowMessage("Die Datei ist leer.");
        outerOnTopAgain = StaysOnTop(outer) && !StaysOnTop(onTop_);
        // The window system activates another window all the same (a click on it).
        onTop_.activateWindow();
        outerActiveAgain = QTest::qWaitForWindowActive(&outer, 2000);
        outer.reject();
    });
    ExecInFront(outer);
    EXPECT_TRUE(heldBelowOuter);
    EXPECT_TRUE(heldBelowInner);
    EXPECT_TRUE(outerOnTopAgain);
    EXPECT_TRUE(outerActiveAgain) << "back in front";
    EXPECT_TRUE(StaysOnTop(onTop_)) << "on top again once answered";
}

// The input box shows its question, and is wide enough for its whole title beside the title
// bar's buttons.
TEST_F(InFront, TheInputBoxShowsItsQuestionAndItsWholeTitle) {
    QString label;
    QString buttons;
    int width = 0;
    int needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        label = box->labelText();
        buttons = box->okButtonText() + "|" + box->cancelButtonText();
        width = box->width();
        needed = TitleBarWidth(*box);
        box->reject();
    });
    std::string value;
    EXPECT_FALSE(prompter_.InputQuery("Zugnummer eingeben", "Zugnummer eingeben", value));
    EXPECT_EQ(label, "Zugnummer eingeben");
    EXPECT_EQ(buttons, "OK|Abbrechen");
    EXPECT_GE(width, needed);
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(needed, QFontMetrics(bold).horizontalAdvance("Zugnummer eingeben") + 100)
        << "room for the title bar's buttons";
}

// A dialog of the program's own (the info dialog, the train-placing dialog) comes up in front;
// one that is also shown as a window of its own is that again afterwards.
TEST_F(InFront, TheProgramsOwnDialogsComeUpInFront) {
    QDialog dialog(&main_);
    const Qt::WindowFlags flags = dialog.windowFlags();
    Seen seen;
    LookAndAnswer(seen);
    ExecInFront(dialog);
    ExpectInFront(seen, &main_);
    EXPECT_EQ(dialog.windowFlags(), flags);
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
}

// A window chosen from a menu again comes back from minimised, in front and active.
TEST_F(InFront, AWindowChosenAgainComesBackFromMinimised) {
    QWidget editor;
    editor.setGeometry(100, 100, 300, 200);
    ShowInFront(editor);
    editor.showMinimized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(editor.isMinimized());
    main_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_));

    ShowInFront(editor);
    EXPECT_FALSE(editor.isMinimized());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
    EXPECT_EQ(editor.geometry(), QRect(100, 100, 300, 200)) << "where it was";
}

// A window chosen from a menu or with a button comes in front of the windows that stay on top
// (held in their layer of the window system), and stays there until the operator turns to
// another kind of window or closes it; a window that stays on top of its own, chosen, sends the
// windows chosen before back below.
TEST_F(InFront, AWindowChosenStaysInFrontOfTheWindowsThatStayOnTopUntilAnotherIsChosen) {
    QWidget editor;
    editor.setWindowTitle("Editor");
    editor.setGeometry(80, 80, 300, 200);
    QWidget list;
    list.setWindowTitle("Betriebsstunden");
    list.setGeometry(120, 120, 200, 150);
    const auto onTop = [](QWidget* w) {
        return w->windowHandle() != nullptr &&
               (w->windowHandle()->flags() & Qt::WindowStaysOnTopHint) != 0;
    };
    const auto activate = [](QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool editorOnTop;
        bool listOnTop;
    };
    const std::vector<Step> steps{
        {"the editor chosen", [&] { ShowInFront(editor); }, true, false},
        {"a question asked from it and answered",
         [&] {
             Seen seen;
             LookAndAnswer(seen);
             prompter_.ShowMessage("Meldung");
             EXPECT_TRUE(seen.asked);
         },
         true, false},
        {"a second window chosen", [&] { ShowInFront(list); }, true, true},
        {"the editor activated", [&] { activate(&editor); }, true, true},
        {"the main window activated", [&] { activate(&main_); }, false, false},
        {"the editor activated again, as it was chosen before", [&] { activate(&editor); }, true,
         false},
        {"the window that stays on top chosen", [&] { ShowInFront(onTop_); }, false, false},
        {"the editor chosen again, then closed",
         [&] {
             ShowInFront(editor);
             EXPECT_TRUE(onTop(&editor));
             editor.close();
         },
         false, false},
        {"shown again by the program, not chosen", [&] { editor.show(); }, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(onTop(&editor), step.editorOnTop);
        EXPECT_EQ(onTop(&list), step.listOnTop);
        EXPECT_TRUE(onTop(&onTop_)) << "stays on top of its own";
        EXPECT_FALSE(onTop(&main_));
        EXPECT_FALSE((editor.windowFlags() & Qt::WindowStaysOnTopHint) != 0)
            << "the widget's own flags untouched";
    }
}

} // namespace
} // namespace varex
