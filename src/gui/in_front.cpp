#include "gui/in_front.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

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
    const int result = dialog.exec();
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
