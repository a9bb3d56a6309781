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
// The property of a window the operator chooses from a menu or with a button (ShowInFront).
constexpr const char* kChosen = "varexChosen";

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

bool OwnFlagsOnTop(const QWidget& window) {
    return (window.windowFlags() & Qt::WindowStaysOnTopHint) != 0;
}

// The windows the operator has chosen and works in (the editor, a list, the journal): held in
// the window system's layer of the windows that stay on top, so that these do not cover them,
// until he turns to a window of another kind (the main window, a window that stays on top of
// its own) or closes them. Among themselves and with the windows that stay on top they lie as
// they were last activated.
std::vector<QPointer<QWidget>>& Lifted() {
    static std::vector<QPointer<QWidget>> lifted;
    return lifted;
}

void SetOnTopFlag(QWidget& window, bool onTop) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr) {
        return;
    }
    const Qt::WindowFlags flags = onTop ? handle->flags() | Qt::WindowStaysOnTopHint
                                        : handle->flags() & ~Qt::WindowStaysOnTopHint;
    if (flags != handle->flags()) {
        handle->setFlags(flags);
    }
}

bool IsLifted(const QWidget& window) {
    const std::vector<QPointer<QWidget>>& lifted = Lifted();
    return std::find(lifted.begin(), lifted.end(), &window) != lifted.end();
}

// Whether the window belongs in the layer of the windows that stay on top: by its own flags, or
// lifted there.
bool BelongsOnTop(const QWidget& window) {
    return OwnFlagsOnTop(window) || IsLifted(window);
}

void Lift(QWidget& window) {
    if (OwnFlagsOnTop(window)) {
        return;
    }
    if (!IsLifted(window)) {
        Lifted().emplace_back(&window);
    }
    // (While a question waits it holds every window below it; the window comes on top when
    // the question is answered.)
    if (QApplication::activeModalWidget() == nullptr) {
        SetOnTopFlag(window, true);
    }
}

void LowerLifted() {
    std::vector<QPointer<QWidget>> lifted;
    lifted.swap(Lifted());
    for (const QPointer<QWidget>& w : lifted) {
        if (w != nullptr && !OwnFlagsOnTop(*w)) {
            SetOnTopFlag(*w, false);
        }
    }
}

void Unlift(QWidget& window) {
    if (IsLifted(window)) {
        std::erase(Lifted(), &window);
        if (!OwnFlagsOnTop(window)) {
            SetOnTopFlag(window, false);
        }
    }
}

// The operator has turned to `window` (the window system activated it): a window he chose is
// lifted; any other window but a question ends the lift of all.
void TurnedTo(QWidget& window) {
    const Qt::WindowType type = window.windowType();
    // (An activation the window system reports late, of a window closed since, is none.)
    if (!window.isVisible() || QApplication::activeModalWidget() != nullptr || window.isModal() ||
        window.property(kRaisedOnShow).toBool() || type == Qt::Popup || type == Qt::ToolTip ||
        type == Qt::SplashScreen) {
        return;
    }
    if (window.property(kChosen).toBool() && !OwnFlagsOnTop(window)) {
        Lift(window);
    } else {
        LowerLifted();
    }
}

class ActivationTracker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (QWindow* handle = widget->windowHandle()) {
                std::vector<QPointer<QWindow>>& order = ActivationOrder();
                std::erase_if(order, [handle](const QPointer<QWindow>& w) {
                    return w == nullptr || w == handle;
                });
                order.emplace_back(handle);
            }
            if (widget->isWindow()) {
                TurnedTo(*widget);
            }
        }
        // A window closed leaves the layer it was lifted into.
        if (event->type() == QEvent::Hide && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !event->spontaneous()) {
            Unlift(*static_cast<QWidget*>(watched));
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
            SetOnTopFlag(*w, false);
            held_.emplace_back(w);
        }
        // Raised in the order they lie, the one activated last on top.
        std::stable_sort(
            held_.begin(), held_.end(), [](const QPointer<QWidget>& a, const QPointer<QWidget>& b) {
                return ActivationRank(a->windowHandle()) < ActivationRank(b->windowHandle());
            });
        qApp->installEventFilter(this);
    }
    ~QuestionWaits() override {
        qApp->removeEventFilter(this);
        // On top again, each window that still belongs there (one the operator chose may have
        // been closed meanwhile), in the order they lay; a window chosen while the question
        // waited comes on top now.
        for (const QPointer<QWidget>& w : held_) {
            if (w != nullptr && BelongsOnTop(*w)) {
                SetOnTopFlag(*w, true);
            }
        }
        for (const QPointer<QWidget>& w : Lifted()) {
            if (w != nullptr) {
                SetOnTopFlag(*w, true);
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
        for (const QPointer<QWidget>& w : held_) {
            if (w != nullptr && w->windowHandle() != nullptr && w->windowHandle()->isVisible()) {
                w->windowHandle()->raise();
            }
        }
    }

    QPointer<QDialog> question_;
    std::vector<QPointer<QWidget>> held_;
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
    window.setProperty(kChosen, true);
    if ((window.windowState() & Qt::WindowMinimized) != 0) {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    window.show();
    // In front of the windows that stay on top: lifted into their layer (the operator has
    // chosen it), or, one of them itself, raised over the others there while the windows he
    // chose before go back below them.
    if (OwnFlagsOnTop(window)) {
        LowerLifted();
    } else {
        Lift(window);
    }
    Raise(window);
}

} // namespace varex
