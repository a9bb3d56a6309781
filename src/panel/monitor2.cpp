#include "panel/monitor2.h"

#include <QGridLayout>
#include <QScreen>
#include <QWindow>

namespace varex {

TfMonitor2::TfMonitor2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fMonitor2");
    setWindowTitle("Varex-Rudova");
    resize(1026, 731);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    layout_ = new QGridLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    // The window is as large as its screen, whatever the view shown needs.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    fMonitor2 = this;
}

TfMonitor2::~TfMonitor2() {
    // The view shown here belongs to the main window, which frees it: it leaves this window
    // before the window goes.
    for (QWidget* view : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        view->hide();
        view->setParent(nullptr);
    }
    if (fMonitor2 == this) {
        fMonitor2 = nullptr;
    }
}

void TfMonitor2::Aufnehmen(QWidget* view) {
    if (view->parentWidget() != this) {
        view->setParent(this);
        layout_->addWidget(view, 0, 0);
    }
}

void TfMonitor2::VollbildAuf(QScreen* screen) {
    if (screen != nullptr && screen != this->screen()) {
        // Out of full screen on the other screen first: a full screen belongs to one screen.
        if (isFullScreen()) {
            setWindowState(windowState() & ~Qt::WindowFullScreen);
        }
        setScreen(screen);
        if (QWindow* handle = windowHandle()) {
            handle->setScreen(screen);
        }
        // On that screen where the window system takes a place (where it comes back when no
        // longer full screen too); Wayland takes none and keeps the window on its screen.
        const QRect area = screen->availableGeometry();
        setGeometry(QRect(area.topLeft(), size().boundedTo(area.size())));
    }
    showFullScreen();
}

} // namespace varex
