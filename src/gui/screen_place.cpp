#include "gui/screen_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QVariant>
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
// system has drawn its frame, if it was placed before its frame was known. A window that the
// operator has moved or sized since it was placed (it comes back with another frame, and the
// program has not placed it itself meanwhile) keeps that place, inside the screen.
class ScreenKeeper : public QObject {
public:
    ScreenKeeper(QWidget& window, std::function<std::vector<QRect>()> keepClear)
        : QObject(&window), window_(window), keepClear_(std::move(keepClear)) {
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
            // Moved or sized by the operator since it was placed: his place from now on, until
            // the program places the window itself.
            if (!placed_) {
                keepOperatorsPlace_ = false;
            } else if (FrameRect(window_) != *placed_) {
                keepOperatorsPlace_ = true;
            }
            static_cast<QObject&>(window_).event(event);
            frameAwaited_ = MarginsSource() == nullptr && SystemMargins(window_).isNull();
            Place();
            return true;
        }
        // The program places the window itself while it is hidden: the rule places it anew.
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            !event->spontaneous() && !window_.isVisible()) {
            placed_.reset();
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
    void Place() {
        PlaceOnScreen(window_,
                      keepClear_ && !keepOperatorsPlace_ ? keepClear_() : std::vector<QRect>{});
        placed_ = FrameRect(window_);
    }

    QWidget& window_;
    std::function<std::vector<QRect>()> keepClear_;
    bool frameAwaited_ = false;
    // The frame the window was last placed in, and whether that was the operator's place.
    std::optional<QRect> placed_;
    bool keepOperatorsPlace_ = false;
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

namespace {

bool Clear(const QRect& r, const std::vector<QRect>& avoid) {
    return std::none_of(avoid.begin(), avoid.end(),
                        [&r](const QRect& a) { return !a.isEmpty() && r.intersects(a); });
}

// The places across and down to try: where the rectangle started, the screen's edges, and just
// beside each rectangle to avoid.
std::vector<int> Lefts(const QRect& kept, const QRect& screen, const std::vector<QRect>& avoid) {
    std::vector<int> xs{kept.left(), screen.left(), screen.right() + 1 - kept.width()};
    for (const QRect& a : avoid) {
        xs.push_back(a.left() - kept.width());
        xs.push_back(a.right() + 1);
    }
    return xs;
}
std::vector<int> Tops(const QRect& kept, const QRect& screen, const std::vector<QRect>& avoid) {
    std::vector<int> ys{kept.top(), screen.top(), screen.bottom() + 1 - kept.height()};
    for (const QRect& a : avoid) {
        ys.push_back(a.top() - kept.height());
        ys.push_back(a.bottom() + 1);
    }
    return ys;
}

// The nearest place of `kept`'s size inside the screen clear of every rectangle to avoid.
std::optional<QRect> Moved(const QRect& kept, const QRect& screen,
                           const std::vector<QRect>& avoid) {
    std::optional<QRect> best;
    for (int x : Lefts(kept, screen, avoid)) {
        for (int y : Tops(kept, screen, avoid)) {
            const QRect r(QPoint(x, y), kept.size());
            if (screen.contains(r) && Clear(r, avoid) &&
                (!best || Distance(r, kept) < Distance(*best, kept))) {
                best = r;
            }
        }
    }
    return best;
}

// The highest place, not lower than leastHeight, that `kept` made lower finds inside the
// screen clear of every rectangle to avoid, starting at the screen's top or just below one of
// them; the nearest of equally high ones.
std::optional<QRect> Lowered(const QRect& kept, const QRect& screen,
                             const std::vector<QRect>& avoid, int leastHeight) {
    std::vector<int> tops{screen.top()};
    for (const QRect& a : avoid) {
        tops.push_back(a.bottom() + 1);
    }
    std::optional<QRect> best;
    for (int x : Lefts(kept, screen, avoid)) {
        if (x < screen.left() || x + kept.width() - 1 > screen.right()) {
            continue;
        }
        for (int top : tops) {
            if (top < screen.top() || top > screen.bottom()) {
                continue;
            }
            int height = std::min(kept.height(), screen.bottom() + 1 - top);
            for (const QRect& a : avoid) {
                if (a.isEmpty() || a.right() < x || a.left() > x + kept.width() - 1) {
                    continue;
                }
                if (a.top() <= top && top <= a.bottom()) {
                    height = 0;
                } else if (a.top() > top) {
                    height = std::min(height, a.top() - top);
                }
            }
            if (height < std::max(leastHeight, 1)) {
                continue;
            }
            const QRect r(x, top, kept.width(), height);
            if (!best || r.height() > best->height() ||
                (r.height() == best->height() && Distance(r, kept) < Distance(*best, kept))) {
                best = r;
            }
        }
    }
    return best;
}

} // namespace

QRect PlacedOnScreen(const QRect& window, const QRect& screen, const std::vector<QRect>& avoid,
                     int leastHeight) {
    const QRect kept = KeptOnScreen(window, screen);
    // The rectangles in their order of weight: where no place keeps clear of all of them, the
    // last is given up, and so on.
    for (std::size_t n = avoid.size(); n > 0; --n) {
        const std::vector<QRect> first(avoid.begin(), avoid.begin() + static_cast<long>(n));
        if (Clear(kept, first)) {
            return kept;
        }
        if (const std::optional<QRect> moved = Moved(kept, screen, first)) {
            return *moved;
        }
        if (const std::optional<QRect> lower = Lowered(kept, screen, first, leastHeight)) {
            return *lower;
        }
    }
    return kept;
}

QRect PlacedOnScreen(const QRect& window, const QRect& screen, const QRect& avoid,
                     int leastHeight) {
    return PlacedOnScreen(window, screen, std::vector<QRect>{avoid}, leastHeight);
}

void SetScreenAreaSource(ScreenAreaSource source) {
    Source() = std::move(source);
}

QRect ScreenArea(const QWidget& window) {
    if (Source()) {
        return Source()(window);
    }
    // Its own screen where that holds the centre of its frame (separate screens of one
    // display may lie at the same coordinates), else the screen there.
    const QPoint centre = FrameRect(window).center();
    QScreen* screen = window.screen();
    if (screen == nullptr || !screen->geometry().contains(centre)) {
        if (QScreen* at = QGuiApplication::screenAt(centre)) {
            screen = at;
        }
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

bool WindowSystemPlacesWindows() {
    return QGuiApplication::platformName().startsWith("wayland");
}

bool MaximisedToFit(const QWidget& window) {
    return window.property(kMaximisedToFit).toBool() && window.isMaximized();
}

void PlaceOnScreen(QWidget& window, const std::vector<QRect>& avoid) {
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized |
                                                       Qt::WindowFullScreen)) != 0) {
        return;
    }
    const QRect screen = ScreenArea(window);
    if (screen.isEmpty()) {
        return;
    }
    const QMargins margins = FrameMargins(window);
    if (WindowSystemPlacesWindows()) {
        // The window system places the window itself and tells nothing of its panels: a window
        // larger than the screen is maximised, which it fits to what the panels leave free.
        const QSize frame = window.size().grownBy(margins);
        if (frame.width() > screen.width() || frame.height() > screen.height()) {
            window.setProperty(kMaximisedToFit, true);
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
        }
        return;
    }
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

void KeepOnScreen(const std::vector<QWidget*>& windows, const std::vector<QWidget*>& keepingClear,
                  std::function<std::vector<QRect>()> areas) {
    for (QWidget* w : windows) {
        if (w == nullptr) {
            continue;
        }
        const bool clear =
            std::find(keepingClear.begin(), keepingClear.end(), w) != keepingClear.end();
        new ScreenKeeper(*w, clear ? areas : std::function<std::vector<QRect>()>());
    }
}

} // namespace varex
