#include "gui/screen_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace varex {

namespace {

ScreenAreaSource& Source() {
    static ScreenAreaSource source;
    return source;
}

int Distance(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) + std::abs(a.top() - b.top());
}

// Places its window by the rule whenever the window is shown.
class ScreenKeeper : public QObject {
public:
    ScreenKeeper(QWidget& window, std::function<QRect()> strip)
        : QObject(&window), window_(window), strip_(std::move(strip)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The show event comes before the window appears, so the place is set before it is
        // seen. The window handles it first (it may place itself there, as a dialog centred
        // over the main window does); the rule has the last word. A window the window system
        // shows again (restored from the task bar) stays where the user left it.
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            static_cast<QObject&>(window_).event(event);
            PlaceOnScreen(window_, strip_ ? strip_() : QRect());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
    std::function<QRect()> strip_;
};

} // namespace

QRect KeptOnScreen(const QRect& window, const QRect& screen) {
    QRect r(window.topLeft(), window.size().boundedTo(screen.size()));
    if (r.right() > screen.right()) {
        r.moveRight(screen.right());
    }
    if (r.bottom() > screen.bottom()) {
        r.moveBottom(screen.bottom());
    }
    if (r.left() < screen.left()) {
        r.moveLeft(screen.left());
    }
    if (r.top() < screen.top()) {
        r.moveTop(screen.top());
    }
    return r;
}

QRect PlacedOnScreen(const QRect& window, const QRect& screen, const QRect& avoid) {
    const QRect kept = KeptOnScreen(window, screen);
    if (avoid.isEmpty() || !kept.intersects(avoid)) {
        return kept;
    }
    QRect above = kept;
    above.moveBottom(avoid.top() - 1);
    QRect below = kept;
    below.moveTop(avoid.bottom() + 1);
    QRect left = kept;
    left.moveRight(avoid.left() - 1);
    QRect right = kept;
    right.moveLeft(avoid.right() + 1);
    std::optional<QRect> best;
    for (const QRect& r : {above, below, left, right}) {
        if (screen.contains(r) && (!best || Distance(r, kept) < Distance(*best, kept))) {
            best = r;
        }
    }
    return best.value_or(kept);
}

void SetScreenAreaSource(ScreenAreaSource source) {
    Source() = std::move(source);
}

QRect ScreenArea(const QWidget& window) {
    if (Source()) {
        return Source()(window);
    }
    QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().center());
    if (screen == nullptr) {
        screen = window.screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void PlaceOnScreen(QWidget& window, const QRect& avoid) {
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized |
                                                       Qt::WindowFullScreen)) != 0) {
        return;
    }
    const QRect screen = ScreenArea(window);
    if (screen.isEmpty()) {
        return;
    }
    QRect frame = window.frameGeometry();
    QRect target = PlacedOnScreen(frame, screen, avoid);
    if (target.size() != frame.size()) {
        // The frame's own margins stay; the window's least size may keep it larger.
        window.resize(window.size() - (frame.size() - target.size()));
        frame = QRect(frame.topLeft(), window.frameGeometry().size());
        target = PlacedOnScreen(frame, screen, avoid);
    }
    if (target.topLeft() != frame.topLeft()) {
        window.move(target.topLeft());
    }
}

void KeepOnScreen(const std::vector<QWidget*>& windows, const std::vector<QWidget*>& clearOfStrip,
                  std::function<QRect()> strip) {
    for (QWidget* w : windows) {
        if (w == nullptr) {
            continue;
        }
        const bool clear =
            std::find(clearOfStrip.begin(), clearOfStrip.end(), w) != clearOfStrip.end();
        new ScreenKeeper(*w, clear ? strip : std::function<QRect()>());
    }
}

} // namespace varex
