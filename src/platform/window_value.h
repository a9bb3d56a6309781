#pragma once
// A value the window thread writes and the control thread reads without the layout lock: the
// engine's copies of widget states (general stop, cab train, slider, ...), the ini values the
// cycle uses (intervals, options, pulse times) and the interface's chain lengths.
//
// Every write takes the layout lock (platform/layout_lock.h). The control thread holds that lock
// while the stages of a cycle run, so a write never lands within a cycle's stages: only between
// two cycles or in the scan's pause, where the cycle has let the lock go; the flight recorder
// notes what the window thread changed as it lets the lock go. A cycle therefore reads one value of
// each from the taking of the lock to its giving up, and a replay that applies the change where
// it was noted runs the same. Reads take no lock. The control thread's own writes (within its
// cycle, the lock held) take the recursive lock once more.
//
// Write it only where the writer holds no lock that the control thread takes under the layout
// lock (the command lists' lock, the hardware component's own).
#include "platform/layout_lock.h"

#include <atomic>
#include <cstdint>

namespace varex {

// How many window writes found the layout lock held and waited for it (a count for tests that
// plant a write within a cycle).
inline std::atomic<std::uint64_t> WindowWritesWaited{0};

template <typename T> class WindowValue {
public:
    using value_type = T;

    constexpr WindowValue() noexcept = default;
    constexpr WindowValue(T value) noexcept : value_(value) {}
    WindowValue(const WindowValue&) = delete;
    WindowValue& operator=(const WindowValue&) = delete;

    T load() const noexcept { return value_.load(); }
    operator T() const noexcept { return value_.load(); }

    void store(T value) {
        const Locked lock;
        value_.store(value);
    }
    T exchange(T value) {
        const Locked lock;
        return value_.exchange(value);
    }
    T operator=(T value) {
        store(value);
        return value;
    }

private:
    struct Locked {
        Locked() {
            if (!LayoutLock().try_lock()) {
                WindowWritesWaited.fetch_add(1);
                LayoutLock().lock();
            }
        }
        ~Locked() { LayoutLock().unlock(); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;
    };

    std::atomic<T> value_{};
};

} // namespace varex
