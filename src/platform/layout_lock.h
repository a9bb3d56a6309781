#pragma once
// The one layout lock: guards the layout tables, the symbols' fields and the engine's shared
// state. The control thread holds it while it runs the stages of one cycle (never while it
// sleeps); the GUI thread holds it in every handler that reads or writes them and while it
// paints symbols. Neither thread waits for the other while holding it.
#include <cstdint>
#include <mutex>
#include <thread>

namespace varex {

// A recursive mutex that counts its takings from free by a thread other than the one that held it
// last: the thread that holds it can tell whether another thread held it since it last let it go
// (the flight recorder then knows that nothing of the window thread's changed meanwhile, since
// every such write takes the lock). A thread that takes it again after itself is not counted.
class TLayoutLock {
public:
    void lock() {
        mutex_.lock();
        Taken();
    }
    bool try_lock() {
        if (!mutex_.try_lock()) {
            return false;
        }
        Taken();
        return true;
    }
    void unlock() {
        --depth_;
        mutex_.unlock();
    }
    // How often a thread took the lock while nobody held it, after another thread had held it. Read
    // it only while holding it.
    std::uint64_t Takings() const { return takings_; }

private:
    void Taken() {
        if (depth_++ == 0) {
            const std::thread::id me = std::this_thread::get_id();
            if (me != lastHolder_) {
                lastHolder_ = me;
                ++takings_;
            }
        }
    }

    std::recursive_mutex mutex_;
    // All changed only by the thread that holds the lock.
    int depth_ = 0;
    std::thread::id lastHolder_;
    std::uint64_t takings_ = 0;
};

TLayoutLock& LayoutLock();

using LayoutGuard = std::lock_guard<TLayoutLock>;

} // namespace varex
