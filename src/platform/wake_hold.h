#pragma once
// Wake-ups of the GUI thread, held back while the control thread works under the layout lock.
//
// Everything the control thread hands to the GUI thread (the panel's effects, the symbols'
// repaint requests) wakes the GUI thread. Woken in the middle of a cycle, the GUI thread would
// run into the layout lock the cycle still holds, and the cycle would wake it again and again.
// So the cycle holds the wake-ups while it holds the lock: each receiver asks for its wake-up
// through WakeOrDefer, and the hold wakes every receiver that asked, once, in the order they
// first asked, when it ends (after the lock has been released). What is posted is never held
// back itself: a receiver that is already awake may take it at once.
//
// A hold belongs to the thread that made it; on every other thread WakeOrDefer wakes at once.
#include <functional>

namespace varex {

// Holds the calling thread's wake-ups until the matching ReleaseWakes (holds nest; the
// outermost release wakes).
void HoldWakes();
// Ends a hold: the wake-ups asked for during it run now.
void ReleaseWakes();
// Whether the calling thread holds its wake-ups.
bool WakesHeld();

// Runs wake now, or, while the calling thread holds its wake-ups, once at the end of the hold:
// a second request with the same key during one hold adds nothing (key: the receiver, e.g. its
// queue). The receiver must outlive the hold.
void WakeOrDefer(const void* key, const std::function<void()>& wake);

// The holding of the layout lock by a thread together with its wake-ups: Lock() takes the lock
// and holds the wake-ups, Unlock() lets the lock go and then releases them.
template <typename Mutex> class HeldWakesLock {
public:
    explicit HeldWakesLock(Mutex& lock) : lock_(lock) { Lock(); }
    ~HeldWakesLock() {
        if (owns_) {
            Unlock();
        }
    }
    HeldWakesLock(const HeldWakesLock&) = delete;
    HeldWakesLock& operator=(const HeldWakesLock&) = delete;

    void Lock() {
        lock_.lock();
        owns_ = true;
        HoldWakes();
    }
    void Unlock() {
        owns_ = false;
        lock_.unlock();
        ReleaseWakes();
    }
    bool OwnsLock() const { return owns_; }

private:
    Mutex& lock_;
    bool owns_ = false;
};

} // namespace varex
