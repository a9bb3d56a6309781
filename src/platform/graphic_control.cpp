/*
 * Keeps menu items, hands popup menus to an installed hook, and tracks the place, parent and
 * repaint mark of windowless controls. A change of bounds, parent or visibility ends in Refresh,
 * which sets the control's own mark and then calls Wake. Wake passes on one wake for many marks,
 * using a pending flag shared by all controls until TakeRefreshWake clears it. Both hooks sit
 * behind one mutex, held only while they are copied or set, not while they run.
 */
#include "platform/graphic_control.h"

#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "platform/wake_hold.h"
#include "platform/write_journal.h"

#include <mutex>
#include <utility>

namespace varex {

// ---- menu model

TMenuItem::TMenuItem(std::string caption, std::function<void()> onClick)
    : Caption(std::move(caption)), OnClick(std::move(onClick)) {}

TMenuItem::~TMenuItem() = default;

TMenuItem& TMenuItem::operator[](int i) const {
    if (i < 0 || i >= Count()) {
        throw RangeError();
    }
    return *items_[static_cast<std::size_t>(i)];
}

TMenuItem& TMenuItem::Add(std::string caption, std::function<void()> onClick) {
    // Each item is allocated on its own, so references returned earlier stay valid when the vector
    // grows; Clear ends them.
    items_.push_back(std::make_unique<TMenuItem>(std::move(caption), std::move(onClick)));
    return *items_.back();
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    for (const auto& item : items_) {
        if (item->Caption == caption) {
            return item.get();
        }
    }
    return nullptr;
}

void TMenuItem::Click() {
    if (Enabled && OnClick) {
        OnClick();
    }
}

namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}

PopupHook& PopupHookSlot() {
    static PopupHook hook;
    return hook;
}

std::function<void()>& WakeHookSlot() {
    static std::function<void()> hook;
    return hook;
}

std::atomic<bool>& WakePending() {
    static std::atomic<bool> pending{false};
    return pending;
}

} // namespace

void SetPopupHook(PopupHook hook) {
    std::lock_guard<std::mutex> g(HookMutex());
    PopupHookSlot() = std::move(hook);
}

void TPopupMenu::Popup(int screenX, int screenY) {
    {
        // The inner scope gives the layout lock back before the hook runs, because click handlers
        // take that lock themselves.
        LayoutGuard guard(LayoutLock());
        if (OnPopup) {
            OnPopup();
        }
    }
    PopupHook hook;
    {
        // The hook is called from a copy: with the mutex held, an open menu would block each Wake
        // in other threads.
        std::lock_guard<std::mutex> g(HookMutex());
        hook = PopupHookSlot();
    }
    if (hook) {
        hook(*this, screenX, screenY);
    }
}

TPoint TGraphicControl::ClientToScreen(int x, int y) const {
    // With the control at (40, 10), its point (5, 3) is (45, 13) in the view.
    const TPoint inView{left_ + x, top_ + y};
    return parent_ != nullptr ? parent_->ClientToScreen(inView) : inView;
}

// ---- refresh wake

void SetRefreshWakeHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> g(HookMutex());
    WakeHookSlot() = std::move(hook);
    // A wake still pending for the previous hook would otherwise keep the new one from being
    // called.
    WakePending().store(false);
}

bool TakeRefreshWake() {
    return WakePending().exchange(false);
}

namespace {
void Wake() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> g(HookMutex());
        if (!WakeHookSlot()) {
            return; // nobody to wake: the marks wait for the first view
        }
        // The exchange lets just one of several concurrent callers go on to the hook.
        if (WakePending().exchange(true)) {
            return; // the GUI has not taken the previous wake yet
        }
        hook = WakeHookSlot();
    }
    // While the control thread holds its wake-ups (a cycle under the layout lock), the GUI is
    // woken once the lock is free.
    WakeOrDefer(&WakePending(), hook);
}
} // namespace

// ---- control

TGraphicControl::TGraphicControl() = default;

TGraphicControl::~TGraphicControl() {
    // After ParentDestroyed the pointer is null, so a view that is gone is not called.
    if (parent_ != nullptr) {
        parent_->RemoveControl(*this);
        parent_ = nullptr;
    }
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) {
        return;
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Refresh();
}

void TGraphicControl::SetParent(TControlHost* parent) {
    if (parent == parent_) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->RemoveControl(*this);
    }
    // Set between the two calls, so InsertControl already sees the new parent.
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->InsertControl(*this);
    }
    Refresh();
}

void TGraphicControl::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    Refresh();
}

void TGraphicControl::Refresh() {
#if VAREX_SELF_CHECK
    if (TWriteJournal* journal = TWriteJournal::Open()) {
        journal->Repaint(this);
    }
#endif
    // The mark comes before the wake; in the other order the GUI could scan too early and miss it.
    refreshMark_.store(true);
    Wake();
}

void TGraphicControl::Paint(TCanvas&) {}

} // namespace varex
