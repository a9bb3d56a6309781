#pragma once
// The one layout lock: guards the layout tables, the symbols' fields and the engine's shared
// state. The control thread holds it while it runs the stages of one cycle (never while it
// sleeps); the GUI thread holds it in every handler that reads or writes them and while it
// paints symbols. Neither thread waits for the other while holding it.
#include <atomic>
#include <mutex>

namespace varex {

// A recursive mutex. A thread that lets go of its outermost hold first calls the release hook,
// if one is set, still holding the lock: the flight recorder notes there what the thread wrote.
class TLayoutLock {
public:
    using ReleaseHook = void (*)(void* context) noexcept;

    void lock() {
        mutex_.lock();
        ++Depth();
    }
    bool try_lock() {
        if (!mutex_.try_lock()) {
            return false;
        }
        ++Depth();
        return true;
    }
    void unlock() {
        if (--Depth() == 0) {
            if (const ReleaseHook hook = hook_.load(std::memory_order_relaxed)) {
                hook(context_);
            }
        }
        mutex_.unlock();
    }

    // Set and cleared by a thread that holds the lock (and read only by one that holds it).
    void SetReleaseHook(ReleaseHook hook, void* context) {
        context_ = context;
        hook_.store(hook, std::memory_order_relaxed);
    }

private:
    // How deep the calling thread holds the lock.
    static int& Depth() {
        static thread_local int depth = 0;
        return depth;
    }

    std::recursive_mutex mutex_;
    std::atomic<ReleaseHook> hook_{nullptr};
    void* context_ = nullptr;
};

TLayoutLock& LayoutLock();

using LayoutGuard = std::lock_guard<TLayoutLock>;

} // namespace varex
