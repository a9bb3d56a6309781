#pragma once
// Windowless controls that paint on their parent view, and the popup-menu model, in the manner
// of the Windows class library's TGraphicControl and TPopupMenu.
//
// - A control has bounds (Left, Top, Width, Height, pixels of its view), a parent view
//   (TControlHost; the GUI's view panel), a Visible flag, an optional popup menu and mouse
//   handlers. Its pen, brush and font stay on its TCanvasState between paints.
// - The view keeps its controls in the order their parent was set (creation order): later
//   controls lie above earlier ones, are painted after them and win the hit test.
// - Refresh() may be called from any thread. It marks the control for repainting and wakes the
//   GUI thread once through the wake hook (installed by the GUI; at the end of the calling
//   thread's wake hold, platform/wake_hold.h, when it holds one); further Refresh() calls before
//   the GUI has run cost nothing more. The GUI first takes the wake (TakeRefreshWake), then
//   repaints every marked control (TakeRefreshMark). Changing bounds or visibility marks the
//   control the same way.
// - Fields of controls are read and written under the layout lock (platform/layout_lock.h);
//   the view paints under it.
// - Menu handlers (TMenuItem::OnClick) run on the GUI thread without the layout lock held:
//   a handler that reads or writes symbol fields or tables takes LayoutGuard itself (and so may
//   also show a dialog without blocking the control thread). OnPopup runs under the lock.
#include "platform/canvas.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varex {

class TGraphicControl;

// One menu item; the root of a popup menu is an item too. A caption of "-" makes a separator.
// Items own their sub-items.
class TMenuItem {
public:
    explicit TMenuItem(std::string caption = {}, std::function<void()> onClick = {});
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;
    ~TMenuItem();

    std::string Caption;
    bool Enabled = true;
    bool Visible = true;
    std::function<void()> OnClick;

    bool IsLine() const { return Caption == "-"; }
    int Count() const { return static_cast<int>(items_.size()); }
    // Sub-item i (0-based); RangeError outside.
    TMenuItem& operator[](int i) const;
    // Appends a sub-item and returns it.
    TMenuItem& Add(std::string caption, std::function<void()> onClick = {});
    TMenuItem& AddSeparator() { return Add("-"); }
    // The first sub-item with this caption, or null.
    TMenuItem* Find(const std::string& caption) const;
    void Clear() { items_.clear(); }
    // Runs the click handler when the item is enabled and has one.
    void Click();

private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TPopupMenu {
public:
    TMenuItem Items;
    // Runs just before the menu opens (to show, hide, enable or disable items).
    std::function<void()> OnPopup;
    // The control whose menu was opened last.
    TGraphicControl* PopupComponent = nullptr;

    // Opens the menu at a screen position: runs OnPopup under the layout lock, then hands the
    // menu to the popup hook (the GUI builds and shows a QMenu and clicks the chosen item).
    void Popup(int screenX, int screenY);
};

// The GUI's way of showing a popup menu; tests install their own. Without one, Popup runs
// OnPopup and shows nothing.
using PopupHook = std::function<void(TPopupMenu& menu, int screenX, int screenY)>;
void SetPopupHook(PopupHook hook);

// A view that hosts controls.
class TControlHost {
public:
    virtual ~TControlHost() = default;
    // Called when a control's parent becomes this view: it goes on top of the others.
    virtual void InsertControl(TGraphicControl& control) = 0;
    virtual void RemoveControl(TGraphicControl& control) = 0;
    // A point of the view in screen coordinates (where a menu opened there appears). A view
    // that is not on a screen leaves the point as it is.
    virtual TPoint ClientToScreen(TPoint point) const { return point; }
    // Its controls are removed and created anew in bulk (the symbols of a load): between the
    // two calls the view schedules no repaint per control; EndRebuild takes the controls'
    // repaint marks and repaints the view as a whole, once. Calls may nest. The default does
    // nothing.
    virtual void BeginRebuild() {}
    virtual void EndRebuild() {}
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TGraphicControl {
public:
    TGraphicControl();
    TGraphicControl(const TGraphicControl&) = delete;
    TGraphicControl& operator=(const TGraphicControl&) = delete;
    // Leaves its view.
    virtual ~TGraphicControl();

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect BoundsRect() const { return TRect{left_, top_, left_ + width_, top_ + height_}; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    void SetBounds(int left, int top, int width, int height);

    TControlHost* Parent() const { return parent_; }
    // Moves the control to another view (on top of its controls), or off any view (null).
    // GUI thread only (the views repaint at once).
    void SetParent(TControlHost* parent);
    // A point of the control (its own coordinates) in screen coordinates, through its view;
    // without a view, the point in the view's coordinates.
    TPoint ClientToScreen(int x, int y) const;
    // For a view that goes away before its controls.
    void ParentDestroyed() { parent_ = nullptr; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // The menu a right click opens; not owned (symbols own theirs). Null: no menu.
    TPopupMenu* PopupMenu = nullptr;
    // Mouse handlers, in control coordinates. OnClick follows a left press and release on
    // the control.
    std::function<void(TMouseButton button, int x, int y)> OnMouseDown;
    std::function<void()> OnClick;

    // Marks the control for repainting and wakes the GUI thread (any thread).
    void Refresh();
    bool RefreshMarked() const { return refreshMark_.load(); }
    // The GUI takes the mark before it repaints the control.
    bool TakeRefreshMark() { return refreshMark_.exchange(false); }

    TCanvasState& CanvasState() { return canvasState_; }

    // Draws the control on a canvas whose origin is its top-left corner, clipped to its bounds.
    // The base draws nothing.
    virtual void Paint(TCanvas& canvas);

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    TControlHost* parent_ = nullptr;
    std::atomic<bool> refreshMark_{false};
    TCanvasState canvasState_;
};

// The GUI's wake-up: called at most once until the GUI takes the wake again.
void SetRefreshWakeHook(std::function<void()> hook);
// Clears the pending wake; true when one was pending. The GUI calls it before it scans the
// controls' marks, so a Refresh() that comes during the scan wakes it again.
bool TakeRefreshWake();

} // namespace varex
