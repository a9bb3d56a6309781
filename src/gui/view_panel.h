#pragma once
// A view of the panel (detail view "Lupe" or area overview "Berü") hosting the windowless
// symbols of that view.
// - Background FarbeHintergrund, read at every paint.
// - Symbols are painted in the order their parent was set to this view (creation order), each
//   clipped to its bounds, with its own canvas state. The paint records the symbols' drawings
//   under the layout lock in short slices (kPaintLockSlice) and draws each slice after
//   releasing the lock, so the control thread never waits for a whole view.
// - Mouse: the topmost visible symbol under the mouse gets the press (OnMouseDown), a left
//   press and release on one symbol its OnClick; a right click opens its popup menu.
// - Refresh(): the first Refresh() after a repaint posts one wake-up to the GUI thread (from
//   any thread); the wake-up repaints, in every view, the old and new rectangles of the symbols
//   marked since. Once many rectangles wait for one repaint (kWholeViewShare), the view
//   repaints as a whole instead, which then costs less than a region of many rectangles.
// - A rebuild (BeginRebuild .. EndRebuild: the symbols of a load) repaints the view as a whole
//   once at its end, with no work per symbol.
// - Its least size is what its symbols cover (from its corner to the furthest right and bottom
//   edge of a shown symbol), so that a window smaller than that can scroll to every symbol.
// Errors of mouse and menu handlers do not reach the event loop: they are shown through the
// prompter; an error inside a paint is logged and the other symbols are still drawn.
#include "platform/graphic_control.h"

#include <QRect>
#include <QWidget>

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

namespace varex {

class QtPaintList;

// A view repaints as a whole once more rectangles wait for one repaint than a twentieth of
// its symbols (and at least kWholeViewMinAreas). Measured on the densest layout (3,000 symbols
// a view, two rectangles a refreshed symbol): the region of about 100 refreshed symbols costs
// as much as the whole view; the limit (75 symbols there) keeps below that.
constexpr int kWholeViewShare = 20;
constexpr int kWholeViewMinAreas = 8;
// A paint records symbols under the layout lock until this much time has passed (finishing
// the symbol at hand), then releases the lock and draws what it recorded. Drawing between two
// holds leaves a waiting control thread the time to take the lock: a lock that is released
// and at once taken again would not.
constexpr std::chrono::microseconds kPaintLockSlice{250};

// The holds of the layout lock by the views' paints since the last reset (GUI thread; for tests
// and measurements): how many, the longest in wall-clock time and in processor time of the
// painting thread (which leaves out the time the thread was not running), and how many took
// more than kLongPaintLockHold of processor time.
constexpr std::chrono::milliseconds kLongPaintLockHold{1};
struct PaintLockHolds {
    int count = 0;
    int longCount = 0;
    std::chrono::nanoseconds longestWall{0};
    std::chrono::nanoseconds longestCpu{0};
};
PaintLockHolds PaintLockHoldsSinceReset();
void ResetPaintLockHolds();

class TViewPanel : public QWidget, public TControlHost {
    Q_OBJECT

public:
    explicit TViewPanel(QWidget* parent = nullptr);
    ~TViewPanel() override;

    void InsertControl(TGraphicControl& control) override;
    void RemoveControl(TGraphicControl& control) override;
    TPoint ClientToScreen(TPoint point) const override;
    void BeginRebuild() override;
    void EndRebuild() override;

    // In painting order, bottom first.
    std::vector<TGraphicControl*> Controls() const;
    // The topmost visible control whose bounds hold the point, or null.
    TGraphicControl* ControlAt(int x, int y) const;
    // Takes the refresh marks of this view's controls and schedules their repaint.
    void RepaintMarked();

    // What the shown symbols cover, from the view's corner.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Asks for a repaint of a rectangle, or of the whole view once too many wait.
    void UpdateArea(const QRect& r);

    // Removes the places left by removed controls.
    void CloseUp();
    // The symbols' rectangles have changed: the least size is measured again when it is next
    // asked for (not during a rebuild, which ends with it).
    void ExtentChanged();

    // The controls in painting order. A removed control leaves a null here (found through
    // slots_), closed up once they are many or a rebuild ends, so that removing many controls
    // costs no more than adding them.
    std::vector<TGraphicControl*> controls_;
    std::vector<QRect> shown_; // per control, the rectangle last scheduled for it
    std::unordered_map<const TGraphicControl*, std::size_t> slots_;
    std::size_t holes_ = 0;
    std::unique_ptr<QtPaintList> paintList_; // one slice of a paint; kept with its memory
    int pendingAreas_ = 0;                   // rectangles asked for since the last paint
    bool wholePending_ = false;              // the whole view is asked for
    int rebuilding_ = 0;                     // open BeginRebuild calls
    TGraphicControl* pressed_ = nullptr;
    mutable QSize extent_;            // what the shown symbols cover
    mutable bool extentKnown_ = true; // extent_ holds for shown_
};

// The GUI thread's answer to a wake-up: takes the wake and repaints what every view's symbols
// marked. Tests may call it directly.
void ProcessSymbolRefreshes();
// Installs the wake hook and the popup hook (done by the first view panel).
void InstallSymbolHooks();

} // namespace varex
