#include "gui/in_front.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace varex {

namespace {

// The property of a dialog that is raised whenever it is shown.
constexpr const char* kRaisedOnShow = "varexRaisedOnShow";

void Raise(QWidget& window) {
    window.raise();
    window.activateWindow();
}

// Raises and activates its dialog whenever it is shown, and once more when the event loop runs
// again: a window system may map the window only after the show event, and take a request to
// activate it only once the window is mapped.
class RaiseOnShow : public QObject {
public:
    explicit RaiseOnShow(QDialog& dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* dialog = static_cast<QWidget*>(parent());
            Raise(*dialog);
            QTimer::singleShot(0, dialog, [shown = QPointer<QWidget>(dialog)] {
                if (shown != nullptr && shown->isVisible()) {
                    Raise(*shown);
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

// While a question waits: the program's other windows that stay on top (the timetable
// windows, a question that asked this one) are held in the ordinary layer of the window system,
// so that no click on one of them brings it over the question, which alone stays on top; and
// whenever the window system activates another window of the program all the same, the
// question is raised and activated again. Afterwards each window held stays on top again.
class QuestionWaits : public QObject {
public:
    explicit QuestionWaits(QDialog& question) : question_(&question) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QWindow* handle = w->windowHandle();
            if (w == &question || handle == nullptr ||
                (handle->flags() & Qt::WindowStaysOnTopHint) == 0) {
                continue;
            }
            handle->setFlags(handle->flags() & ~Qt::WindowStaysOnTopHint);
            held_.emplace_back(handle);
        }
        qApp->installEventFilter(this);
    }
    ~QuestionWaits() override {
        qApp->removeEventFilter(this);
        for (const QPointer<QWindow>& handle : held_) {
            if (handle != nullptr) {
                handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
            }
        }
    }
    QuestionWaits(const QuestionWaits&) = delete;
    QuestionWaits& operator=(const QuestionWaits&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Another of the program's windows activated while this question is the one that
        // waits (not while a question asked from it waits in its turn).
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
            question_ != nullptr && watched != question_.data() &&
            static_cast<QWidget*>(watched)->isWindow() &&
            QApplication::activeModalWidget() == question_.data()) {
            QTimer::singleShot(0, question_.data(), [question = question_] {
                if (question != nullptr && question->isVisible()) {
                    Raise(*question);
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QDialog> question_;
    std::vector<QPointer<QWindow>> held_;
};

} // namespace

QWidget* QuestionOwner(QWidget* fallback) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    return fallback;
}

void PrepareInFront(QDialog& dialog, Qt::WindowModality modality) {
    if (!dialog.property(kRaisedOnShow).toBool()) {
        dialog.setProperty(kRaisedOnShow, true);
        new RaiseOnShow(dialog);
    }
    // Flags and modality take effect when the window is shown next.
    const Qt::WindowFlags flags = dialog.windowFlags() | Qt::WindowStaysOnTopHint;
    if (flags != dialog.windowFlags()) {
        const bool visible = dialog.isVisible();
        dialog.setWindowFlags(flags);
        if (visible) {
            dialog.show();
        }
    }
    dialog.setWindowModality(modality);
}

int ExecInFront(QDialog& dialog) {
    const Qt::WindowFlags flags = dialog.windowFlags();
    const Qt::WindowModality modality = dialog.windowModality();
    PrepareInFront(dialog);
    const QPointer<QDialog> answered(&dialog);
    int result = 0;
    {
        const QuestionWaits waits(dialog);
        result = dialog.exec();
    }
    // A dialog that is also shown without a question (a report beside the editor) is as before.
    if (answered != nullptr && !answered->isVisible()) {
        if (answered->windowFlags() != flags) {
            answered->setWindowFlags(flags);
        }
        answered->setWindowModality(modality);
    }
    return result;
}

void ShowInFront(QWidget& window) {
    if ((window.windowState() & Qt::WindowMinimized) != 0) {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    window.show();
    Raise(window);
}

} // namespace varex
