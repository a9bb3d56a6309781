#pragma once
// The one layout lock: guards the layout tables, the symbols' fields and the engine's shared
// state. The control thread holds it while it runs the stages of one cycle (never while it
// sleeps); the GUI thread holds it in every handler that reads or writes them and while it
// paints symbols. Neither thread waits for the other while holding it.
#include <mutex>

namespace varex {

// A recursive mutex.
class TLayoutLock {
public:
    void lock() { mutex_.lock(); }
    bool try_lock() { return mutex_.try_lock(); }
    void unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

TLayoutLock& LayoutLock();

using LayoutGuard = std::lock_guard<TLayoutLock>;

} // namespace varex
