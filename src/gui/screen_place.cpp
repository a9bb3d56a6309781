#include "gui/screen_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

FrameMarginsSource& MarginsSource() {
    static FrameMarginsSource source;
    return source;
}

// The frame margins the program's windows were last seen with.
QMargins& LastSeenMargins() {
    static QMargins margins;
    return margins;
}

// The margins of the frame the window system has drawn round the window (none before).
QMargins SystemMargins(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle()) {
        return handle->frameMargins();
    }
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

bool WindowSystemEvent(QEvent::Type type) {
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint ||
           type == QEvent::WindowActivate;
}

int Distance(const QRect& a, const QRect& b) {
    return std::abs(a.left() - b.left()) + std::abs(a.top() - b.top());
}

// Places its window by the rule whenever the window is shown, and once more when the window
// system has drawn its frame, if it was placed before its frame was known.
class ScreenKeeper : public QObject {
public:
    ScreenKeeper(QWidget& window, std::function<QRect()> strip)
        : QObject(&window), window_(window), strip_(std::move(strip)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) {
            return QObject::eventFilter(watched, event);
        }
        // The show event comes before the window appears, so the place is set before it is
        // seen. The window handles it first (it may place itself there, as a dialog centred
        // over the main window does); the rule has the last word. A window the window system
        // shows again (restored from the task bar) stays where the user left it.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            static_cast<QObject&>(window_).event(event);
            frameAwaited_ = MarginsSource() == nullptr && SystemMargins(window_).isNull();
            Place();
            return true;
        }
        // The window system has put its frame round the window (seen at the latest when the
        // window is first painted or activated): now its true size is known.
        if (frameAwaited_ && WindowSystemEvent(event->type()) && window_.isVisible() &&
            !SystemMargins(window_).isNull()) {
            frameAwaited_ = false;
            Place();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Place() { PlaceOnScreen(window_, strip_ ? strip_() : QRect()); }

    QWidget& window_;
    std::function<QRect()> strip_;
    bool frameAwaited_ = false;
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

QRect PlacedOnScreen(const QRect& window, const QRect& screen, const QRect& avoid,
                     int leastHeight) {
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
    if (best) {
        return *best;
    }
    // No room for the whole window: lower, above or below the rectangle.
    const int roomAbove = avoid.top() - screen.top();
    const int roomBelow = screen.bottom() - avoid.bottom();
    const int room = std::max(roomAbove, roomBelow);
    if (room < std::max(leastHeight, 1)) {
        return kept;
    }
    QRect lower(kept.left(), roomAbove >= roomBelow ? screen.top() : avoid.bottom() + 1,
                kept.width(), room);
    return lower;
}

void SetScreenAreaSource(ScreenAreaSource source) {
    Source() = std::move(source);
}

QRect ScreenArea(const QWidget& window) {
    if (Source()) {
        return Source()(window);
    }
    QScreen* screen = QGuiApplication::screenAt(FrameRect(window).center());
    if (screen == nullptr) {
        screen = window.screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

void SetFrameMarginsSource(FrameMarginsSource source) {
    MarginsSource() = std::move(source);
}

QMargins FrameMargins(const QWidget& window) {
    if (!window.isWindow()) {
        return {};
    }
    if (MarginsSource()) {
        return MarginsSource()(window);
    }
    const QMargins own = SystemMargins(window);
    if (!own.isNull()) {
        LastSeenMargins() = own;
        return own;
    }
    return LastSeenMargins();
}

QRect FrameRect(const QWidget& window) {
    return window.geometry().marginsAdded(FrameMargins(window));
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
    const QMargins margins = FrameMargins(window);
    const int leastHeight = std::max(window.minimumHeight(), window.minimumSizeHint().height()) +
                            margins.top() + margins.bottom();
    const QRect client = window.geometry();
    const QRect frame = client.marginsAdded(margins);
    QRect target = PlacedOnScreen(frame, screen, avoid, leastHeight);
    // The window's least size may keep it larger than that: its frame placed again.
    const QSize size = target.size()
                           .shrunkBy(margins)
                           .expandedTo(window.minimumSize())
                           .boundedTo(window.maximumSize());
    if (size.grownBy(margins) != target.size()) {
        target = PlacedOnScreen(QRect(frame.topLeft(), size.grownBy(margins)), screen, avoid,
                                leastHeight);
    }
    if (margins.isNull()) {
        // No frame known: the window system puts the frame, whatever it is, at the place.
        if (size != client.size()) {
            window.resize(size);
        }
        window.move(target.topLeft());
        return;
    }
    const QRect placed(target.topLeft() + QPoint(margins.left(), margins.top()), size);
    if (placed != client) {
        window.setGeometry(placed);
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
