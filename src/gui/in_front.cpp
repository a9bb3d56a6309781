#include "gui/in_front.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace varex {

namespace {

// The property of a dialog that is raised whenever it is shown.
constexpr const char* kRaisedOnShow = "varexRaisedOnShow";

void Raise(QWidget& window) {
    window.raise();
    window.activateWindow();
}

// The program's windows in the order they were last activated, the latest last: the order in
// which they lie one over the other on a desktop that raises the window it activates.
std::vector<QPointer<QWindow>>& ActivationOrder() {
    static std::vector<QPointer<QWindow>> order;
    return order;
}

class ActivationTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle()) {
                std::vector<QPointer<QWindow>>& order = ActivationOrder();
                std::erase_if(order, [handle](const QPointer<QWindow>& w) {
                    return w == nullptr || w == handle;
                });
                order.emplace_back(handle);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void TrackActivations() {
    static bool installed = false;
    if (!installed && qApp != nullptr) {
        installed = true;
        qApp->installEventFilter(new ActivationTracker(qApp));
    }
}

// Where a window was last activated in ActivationOrder: -1 for one never seen.
long ActivationRank(const QWindow* window) {
    const std::vector<QPointer<QWindow>>& order = ActivationOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == window) {
            return static_cast<long>(i);
        }
    }
    return -1;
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
        TrackActivations();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QWindow* handle = w->windowHandle();
            if (w == &question || handle == nullptr ||
                (handle->flags() & Qt::WindowStaysOnTopHint) == 0) {
                continue;
            }
            handle->setFlags(handle->flags() & ~Qt::WindowStaysOnTopHint);
            held_.emplace_back(handle);
        }
        // Raised in the order they lie, the one activated last on top.
        std::stable_sort(held_.begin(), held_.end(),
                         [](const QPointer<QWindow>& a, const QPointer<QWindow>& b) {
                             return ActivationRank(a) < ActivationRank(b);
                         });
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
        // The question has come up, or has been activated again: a window system raises its
        // owner with it (the main window over a timetable window), also a moment later, and
        // on a busy machine seconds later; the windows held stay in front of the others of
        // their layer, as they were.
        if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) &&
            watched == question_.data()) {
            for (const int ms : {0, 200, 1000, 3000}) {
                QTimer::singleShot(ms, this, [this] { RaiseHeld(); });
            }
        }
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
    void RaiseHeld() {
        for (const QPointer<QWindow>& handle : held_) {
            if (handle != nullptr && handle->isVisible()) {
                handle->raise();
            }
        }
    }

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
    TrackActivations();
    if ((window.windowState() & Qt::WindowMinimized) != 0) {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    window.show();
    Raise(window);
}

} // namespace varex
