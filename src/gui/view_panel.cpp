/*
 * Hosts windowless symbols in a Qt widget: it paints them, schedules their repaints and passes
 * mouse input to them. The controls lie in painting order beside the rectangle last scheduled for
 * each, and a map leads from a control to its index in both lists. A symbol's refresh reaches the
 * GUI thread through the posted hook, which has the views collect their marked symbols and turn
 * them into update requests; a later paint event then records and draws in slices.
 * InstallSymbolHooks runs in the view's constructor, so the hooks stand before the view takes its
 * first symbol.
 */
#include "gui/view_panel.h"

#include "gui/gui_posts.h"
#include "gui/qt_canvas.h"
#include "gui/qt_menu.h"
#include "platform/layout_lock.h"
#include "platform/post_queue.h"
#include "platform/prompter.h"
#include "symbols/framework.h"
#include "symbols/sonst.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <ctime>
#include <exception>

namespace varex {

namespace {

// Each view enters itself in its constructor and leaves in its destructor, so the refresh loop
// meets living views only.
std::vector<TViewPanel*>& Views() {
    static std::vector<TViewPanel*> views;
    return views;
}

QRect ToQRect(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// A hidden symbol yields an empty rectangle, which the repaint requests, the extent and the paint
// loop pass over.
QRect ShownRect(const TGraphicControl& c) {
    return c.Visible() ? ToQRect(c.BoundsRect()) : QRect();
}

// The metrics by which symbols fit themselves to their texts outside painting: those of the
// Qt canvas, with the width the text covers when the canvas draws it (which can be more than
// its advance), so that a symbol of that width shows its text whole.
class QtTextMetrics : public TextMetrics {
public:
    int TextWidth(const TFont& font, const std::string& text) override {
        return text.empty() ? 0 : QtFontFor(font).DrawnWidth(text);
    }
    int TextHeight(const TFont& font, const std::string&) override {
        return QtFontFor(font).Height();
    }
};

// ---- holds of the layout lock by the paint (GUI thread only)

PaintLockHolds holds;

// This clock advances only while the calling thread runs, so both readings of a measurement must
// come from the same thread.
std::chrono::nanoseconds ThreadCpuTime() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// The layout lock for one slice of a paint, its hold measured.
class MeasuredLayoutHold {
public:
    // The guard is declared first among the members, so the lock is already taken when the clocks
    // are read and waiting for it does not count as holding it. The destructor's body runs before
    // the guard is released, so the totals are updated with the lock still held.
    MeasuredLayoutHold()
        : guard_(LayoutLock()), wall_(std::chrono::steady_clock::now()), cpu_(ThreadCpuTime()) {}
    ~MeasuredLayoutHold() {
        const std::chrono::nanoseconds wall = std::chrono::steady_clock::now() - wall_;
        const std::chrono::nanoseconds cpu = ThreadCpuTime() - cpu_;
        holds.count += 1;
        holds.longCount += cpu > kLongPaintLockHold ? 1 : 0;
        holds.longestWall = std::max(holds.longestWall, wall);
        holds.longestCpu = std::max(holds.longestCpu, cpu);
    }
    MeasuredLayoutHold(const MeasuredLayoutHold&) = delete;
    MeasuredLayoutHold& operator=(const MeasuredLayoutHold&) = delete;
    std::chrono::steady_clock::time_point Start() const { return wall_; }

private:
    LayoutGuard guard_;
    std::chrono::steady_clock::time_point wall_;
    std::chrono::nanoseconds cpu_;
};

} // namespace

PaintLockHolds PaintLockHoldsSinceReset() {
    return holds;
}

void ResetPaintLockHolds() {
    holds = PaintLockHolds{};
}

void InstallSymbolHooks() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // The repaint requests share the GUI's queue with the panel's effects: what a cycle hands
    // over wakes the GUI thread once.
    InstallGuiPosts();
    // The hook may run on any thread, so it only posts; the views are touched when the GUI thread
    // works off its queue.
    SetRefreshWakeHook([] { GuiPosts().Post([] { ProcessSymbolRefreshes(); }); });
    InstallQtPopupHook();
    // Static because only its address is handed over, and it has to outlive this call.
    static QtTextMetrics metrics;
    SetTextMetrics(&metrics);
    // Fonts added to the program (or taken away) may change the face a font comes out as.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [] { ForgetFonts(); });
    }
}

void ProcessSymbolRefreshes() {
    // The wake is taken before the marks are read: a symbol marked after its view was passed can
    // then ask for a new wake-up instead of waiting unnoticed.
    TakeRefreshWake();
    for (TViewPanel* view : Views()) {
        view->RepaintMarked();
    }
}

TViewPanel::TViewPanel(QWidget* parent)
    : QWidget(parent), paintList_(std::make_unique<QtPaintList>()) {
    InstallSymbolHooks();
    Views().push_back(this);
}

TViewPanel::~TViewPanel() {
    auto& views = Views();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // The remaining symbols are told under the layout lock that their host is gone; null entries
    // are places of symbols removed earlier.
    LayoutGuard guard(LayoutLock());
    for (TGraphicControl* c : controls_) {
        if (c != nullptr) {
            c->ParentDestroyed();
        }
    }
}

void TViewPanel::UpdateArea(const QRect& r) {
    if (r.isEmpty() || wholePending_ || !isVisible()) {
        return; // a hidden view paints as a whole when it is shown
    }
    pendingAreas_ += 1;
    // With 3,000 symbols the limit is 3000 / 20 = 150 rectangles, and the 151st turns the request
    // into one for the whole view. With 100 symbols the share would be 5, so the minimum of 8
    // holds and the ninth does it. The count starts again at the next paint.
    const int limit =
        std::max(kWholeViewMinAreas, static_cast<int>(controls_.size() - holes_) / kWholeViewShare);
    if (pendingAreas_ > limit) {
        wholePending_ = true;
        update();
        return;
    }
    update(r);
}

void TViewPanel::InsertControl(TGraphicControl& control) {
    // The index is the list's size before the control is appended; both lists must grow together
    // to stay in step.
    slots_[&control] = controls_.size();
    controls_.push_back(&control);
    shown_.push_back(ShownRect(control));
    if (rebuilding_ == 0) {
        UpdateArea(shown_.back());
    }
    ExtentChanged();
}

// During a rebuild only the cached extent is dropped; the layout is told once, by the call that
// EndRebuild makes after the count is back at zero.
void TViewPanel::ExtentChanged() {
    extentKnown_ = false;
    if (rebuilding_ == 0) {
        updateGeometry();
    }
}

QSize TViewPanel::minimumSizeHint() const {
    if (!extentKnown_) {
        int right = 0;
        int bottom = 0;
        for (const QRect& r : shown_) {
            if (!r.isEmpty()) {
                // QRect::right() is the last column inside, hence the one added: a symbol at left
                // 10 with width 20 has right() 29 and needs a width of 30. Without shown symbols
                // the extent is 0 by 0.
                right = std::max(right, r.right() + 1);
                bottom = std::max(bottom, r.bottom() + 1);
            }
        }
        extent_ = QSize(right, bottom);
        extentKnown_ = true;
    }
    return extent_;
}

void TViewPanel::RemoveControl(TGraphicControl& control) {
    // Forgotten before anything else, so that a later mouse release does not reach a symbol that
    // has left the view.
    if (pressed_ == &control) {
        pressed_ = nullptr;
    }
    const auto slot = slots_.find(&control);
    if (slot == slots_.end()) {
        return;
    }
    const std::size_t i = slot->second;
    slots_.erase(slot);
    if (rebuilding_ == 0) {
        // The rectangle last scheduled is repainted, since that is where the symbol may still be
        // seen.
        UpdateArea(shown_[i]);
    }
    controls_[i] = nullptr;
    shown_[i] = QRect();
    holes_ += 1;
    // Closing up waits until more than half of the entries are empty: of 10 entries, the sixth
    // removal triggers it, the fifth does not.
    if (rebuilding_ == 0 && 2 * holes_ > controls_.size()) {
        CloseUp();
    }
    ExtentChanged();
}

// Moves the entries forward within the same lists. The target index never passes the source index,
// so nothing unread is overwritten and the painting order stays; each kept control's index in
// slots_ is renewed.
void TViewPanel::CloseUp() {
    if (holes_ == 0) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i] != nullptr) {
            controls_[kept] = controls_[i];
            shown_[kept] = shown_[i];
            slots_[controls_[kept]] = kept;
            ++kept;
        }
    }
    controls_.resize(kept);
    shown_.resize(kept);
    holes_ = 0;
}

std::vector<TGraphicControl*> TViewPanel::Controls() const {
    std::vector<TGraphicControl*> controls;
    controls.reserve(controls_.size() - holes_);
    for (TGraphicControl* c : controls_) {
        if (c != nullptr) {
            controls.push_back(c);
        }
    }
    return controls;
}

void TViewPanel::BeginRebuild() {
    rebuilding_ += 1;
}

void TViewPanel::EndRebuild() {
    // A call without an open rebuild is ignored, and of nested rebuilds only the outermost end
    // goes on.
    if (rebuilding_ == 0 || --rebuilding_ > 0) {
        return;
    }
    // Must come before the loop below, which uses every entry without testing for null.
    CloseUp();
    {
        LayoutGuard guard(LayoutLock());
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            // The marks are dropped because the whole view is repainted anyway; left standing,
            // they would cause a second repaint of the same symbols.
            controls_[i]->TakeRefreshMark();
            shown_[i] = ShownRect(*controls_[i]);
        }
    }
    ExtentChanged();
    if (isVisible() && !wholePending_) {
        wholePending_ = true;
        update();
    }
}

TGraphicControl* TViewPanel::ControlAt(int x, int y) const {
    LayoutGuard guard(LayoutLock());
    // Searched from the end, since symbols later in the list are painted over earlier ones. Right
    // and bottom edges lie outside: with Left 10 and Right 30, x = 29 hits and x = 30 does not.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TGraphicControl* c = *it;
        if (c == nullptr) {
            continue; // removed
        }
        const TRect r = c->BoundsRect();
        if (c->Visible() && x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) {
            return c;
        }
    }
    return nullptr;
}

// Marks and bounds are read under the layout lock, while the update requests follow after its
// release. Marks are taken and shown_ is renewed even when the whole view is already waiting; only
// the single rectangles are then left out.
void TViewPanel::RepaintMarked() {
    std::vector<QRect> areas;
    bool moved = false;
    {
        LayoutGuard guard(LayoutLock());
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            TGraphicControl* c = controls_[i];
            if (c == nullptr || !c->TakeRefreshMark()) {
                continue;
            }
            const QRect now = ShownRect(*c);
            if (!wholePending_ && rebuilding_ == 0) {
                // The old rectangle clears the place the symbol leaves, the new one shows it where
                // it is now. A symbol that stayed put adds the same rectangle twice, and both
                // count towards the limit in UpdateArea.
                areas.push_back(shown_[i]);
                areas.push_back(now);
            }
            moved = moved || now != shown_[i];
            shown_[i] = now;
        }
    }
    if (moved) {
        ExtentChanged();
    }
    for (const QRect& r : areas) {
        UpdateArea(r);
    }
}

void TViewPanel::paintEvent(QPaintEvent* event) {
    // Reset before painting, so that a request made from here on counts towards the next paint.
    pendingAreas_ = 0;
    wholePending_ = false;
    const QRegion& region = event->region();
    const QRect bounding = region.boundingRect();
    // A region of one rectangle equals its bounding rectangle, so the costlier test against the
    // region is needed only for several.
    const bool oneRect = region.rectCount() <= 1;
    QPainter painter(this);
    QtPaintList& list = *paintList_;
    std::size_t next = 0;
    bool first = true;
    // The body runs at least once, so a view without symbols still gets its background. The index
    // carries on from slice to slice, which keeps the stacking order across them.
    do {
        TColor background = clBlack;
        {
            // Symbols are recorded under the lock until the slice is used up; the slice is
            // drawn after the lock is released.
            MeasuredLayoutHold hold;
            const auto sliceEnd = hold.Start() + kPaintLockSlice;
            background = FarbeHintergrund;
            while (next < controls_.size()) {
                TGraphicControl* c = controls_[next++];
                if (c == nullptr) {
                    continue; // removed
                }
                const QRect r = ShownRect(*c);
                if (r.isEmpty() || !r.intersects(bounding) || (!oneRect && !region.intersects(r))) {
                    continue;
                }
                list.BeginSymbol(r);
                try {
                    QtCanvas canvas(list, c->CanvasState());
                    c->Paint(canvas);
                } catch (const std::exception& e) {
                    // No dialog from inside a paint: the next refresh draws again.
                    qWarning("Symbol paint failed: %s", e.what());
                }
                // Checked only after a symbol has been recorded, so a slice makes progress even if
                // a single symbol takes longer than the time allowed.
                if (std::chrono::steady_clock::now() >= sliceEnd) {
                    break;
                }
            }
        }
        // Filled with the first slice only; a later fill would wipe out the symbols already drawn.
        if (first) {
            painter.fillRect(event->rect(), ToQColor(background));
            first = false;
        }
        list.Draw(painter);
        list.Clear();
    } while (next < controls_.size());
}

TPoint TViewPanel::ClientToScreen(TPoint point) const {
    const QPoint global = mapToGlobal(QPoint(point.x, point.y));
    return TPoint{global.x(), global.y()};
}

void TViewPanel::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    TGraphicControl* c = ControlAt(p.x(), p.y());
    // Any new press ends the one before it; only a left press on a symbol is remembered for a
    // click.
    pressed_ = nullptr;
    if (c == nullptr) {
        return;
    }
    TMouseButton button = TMouseButton::mbLeft;
    if (event->button() == Qt::RightButton) {
        button = TMouseButton::mbRight;
    } else if (event->button() == Qt::MiddleButton) {
        button = TMouseButton::mbMiddle;
    }
    if (button == TMouseButton::mbLeft) {
        pressed_ = c;
    }
    if (c->OnMouseDown) {
        // Called through a copy, so that the function stays alive if the handler replaces the
        // symbol's own or removes the symbol. The position is relative to the symbol: a press at x
        // = 35 on a symbol with Left 30 arrives as 5.
        auto handler = c->OnMouseDown;
        CatchAndShow([&] { handler(button, p.x() - c->Left(), p.y() - c->Top()); });
    }
}

void TViewPanel::mouseReleaseEvent(QMouseEvent* event) {
    TGraphicControl* pressed = pressed_;
    // Cleared on the release of any button and before the handler runs, so one press gives at most
    // one click.
    pressed_ = nullptr;
    if (event->button() != Qt::LeftButton || pressed == nullptr) {
        return;
    }
    const QPoint p = event->position().toPoint();
    if (ControlAt(p.x(), p.y()) == pressed && pressed->OnClick) {
        auto handler = pressed->OnClick;
        CatchAndShow([&] { handler(); });
    }
}

void TViewPanel::contextMenuEvent(QContextMenuEvent* event) {
    TGraphicControl* c = ControlAt(event->pos().x(), event->pos().y());
    if (c == nullptr || c->PopupMenu == nullptr) {
        return;
    }
    TPopupMenu* menu = c->PopupMenu;
    // Set before the menu opens, so that its handlers can tell which symbol it was opened for.
    menu->PopupComponent = c;
    CatchAndShow([&] { menu->Popup(event->globalPos().x(), event->globalPos().y()); });
    event->accept();
}

} // namespace varex
