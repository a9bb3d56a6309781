// Pictures of every window of the program on a real desktop, for a look at how they read
// (scripts/window_pictures.sh runs it on X11 and Wayland at 1024 x 768 and at 3840 x 2160 with
// Qt's scale 2). It runs only where VAREX_PICTURES_DIR names the folder to write into and a
// desktop is there; a test run without it skips it.
//
// Each picture is the whole screen as it shows the main window with the sample and one more
// window in front: under X11 the screen's own image, with the window manager's frames; under
// Wayland the compositor's screenshot (weston-screenshooter).
#include "app/program_windows.h"
#include "editor/vedit.h"
#include "gui/in_front.h"
#include "gui/qt_prompter.h"
#include "gui/qt_translations.h"
#include "panel/monitor2.h"
#include "panel/tolvane.h"
#include "support/app/sample_program.h"
#include "timetable/bildfpl.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace varex {
namespace {

// The screen as it shows now, saved as <folder>/<name>.png.
bool TakeScreen(const QString& folder, const QString& name) {
    QTest::qWait(400); // the window system draws in its own time
    const QString file = QDir(folder).filePath(name + ".png");
    if (QGuiApplication::platformName() == "wayland") {
        QDir dir(folder);
        const QStringList before = dir.entryList({"wayland-screenshot*.png"});
        QProcess shooter;
        shooter.setWorkingDirectory(folder);
        shooter.start("weston-screenshooter", {});
        if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) {
            return false;
        }
        for (const QString& shot : dir.entryList({"wayland-screenshot*.png"})) {
            if (!before.contains(shot)) {
                QFile::remove(file);
                return QFile::rename(dir.filePath(shot), file);
            }
        }
        return false;
    }
    return QGuiApplication::primaryScreen()->grabWindow(0).save(file);
}

TEST(WindowPictures, EveryWindowOnTheDesktop) {
    const char* out = std::getenv("VAREX_PICTURES_DIR");
    const QString platform = QGuiApplication::platformName();
    if (out == nullptr || (platform != "xcb" && platform != "wayland")) {
        GTEST_SKIP() << "pictures only where VAREX_PICTURES_DIR is set, on a desktop "
                        "(scripts/window_pictures.sh)";
    }
    const QString folder = QString::fromLocal8Bit(out);
    QDir().mkpath(folder);
    const GermanQtTranslations german; // as the program's start installs them
    test::SampleProgram p("pictures");
    p.Start();
    ASSERT_NO_FATAL_FAILURE(p.LoadAll());
    TfTolvane& main = p.Main();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ASSERT_TRUE(TakeScreen(folder, "00_fTolvane"));

    int n = 1;
    const auto picture = [&](QWidget* w, const QString& name,
                             const std::function<void()>& before = {}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(w, nullptr);
        if (before) {
            before();
        }
        ShowInFront(*w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        EXPECT_TRUE(TakeScreen(folder, QString("%1_%2").arg(n++, 2, 10, QChar('0')).arg(name)));
        w->hide();
    };
    for (QWidget* w : p.Windows().All()) {
        const QString name = w->objectName();
        if (w == &main || !w->isWindow()) {
            continue;
        }
        if (name == "fVedit") {
            // The editor on its first pages and on the densest ones.
            auto* editor = static_cast<TfVedit*>(w);
            for (const char* page : {"Config", "Block", "Signal", "Strasse", "Zug"}) {
                picture(w, name + "_" + page, [editor, page] {
                    for (int i = 0; i < editor->cPage->count(); ++i) {
                        if (editor->cPage->tabText(i).remove('&') == page) {
                            editor->cPage->setCurrentIndex(i);
                        }
                    }
                });
            }
            continue;
        }
        if (name == "fBildfpl") {
            picture(w, name);
            picture(w, name + "_Bearbeiten", [] { fBildfpl->btnEdit->click(); });
            continue;
        }
        picture(w, name);
    }

    // A question and the train-number box, in front of the train-run editor.
    QtPrompter boxes(&main);
    const auto question = [&](const QString& name, const std::function<void()>& ask) {
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            EXPECT_TRUE(TakeScreen(folder, QString("%1_%2").arg(n++, 2, 10, QChar('0')).arg(name)));
            static_cast<QDialog*>(box)->reject();
        });
        ask();
    };
    main.mnuZugLauf->trigger();
    question("Frage", [&] {
        boxes.MessageDlg("Sollen die Daten gesichert werden?", MsgKind::Warning,
                         MsgButtons::YesNoCancel);
    });
    question("Zugnummer", [&] {
        std::string answer;
        boxes.InputQuery("Zugnummer eingeben", "Zugnummer eingeben", answer);
    });
}

} // namespace
} // namespace varex
