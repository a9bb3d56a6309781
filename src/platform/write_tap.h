#pragma once
// The tap of the table writes: while one is installed, every access that can change an element
// of a layout table (a counted or noted table, a growable table) tells it which table and
// element it opens, or that it opens the table as a whole (a change of length, an assignment,
// a data pointer or iterator), in every build, before anything changes. The flight recorder
// installs one while it records: the window thread's writes between two cycles are its inputs,
// the control thread's writes within a cycle its outputs. The layout's saved state installs one
// after a load, until the first write (data/saved_state.h). Nothing is installed otherwise, and
// an access then costs one load of the slot.
//
// The tap is called on the thread that opens the element, with the layout lock held by the
// table's writers' rule; it must not throw.
#include "platform/layout_lock.h"

#include <atomic>
#include <cstddef>

namespace varex {

class TWriteTap {
public:
    virtual ~TWriteTap() = default;
    // Element `index` of `table` (its bytes at `bytes`, `size` long) is opened for writing.
    virtual void Element(const void* table, long long index, const void* bytes,
                         std::size_t size) noexcept = 0;
    // The table is opened as a whole (any element, or its length, may change).
    virtual void Whole(const void* table) noexcept = 0;
    // Another tap has taken the slot: this one hears no more writes from now on.
    virtual void Displaced() noexcept {}
};

// The installed tap (null: none).
inline std::atomic<TWriteTap*> InstalledWriteTap{nullptr};
inline TWriteTap* WriteTap() {
    return InstalledWriteTap.load(std::memory_order_relaxed);
}

// tap installed in the slot; the one it takes the slot from is told so, under the layout lock
// (no table write comes between: the one before hears none that it would have had to).
inline void InstallWriteTap(TWriteTap* tap) {
    LayoutGuard guard(LayoutLock());
    TWriteTap* before = InstalledWriteTap.exchange(tap);
    if (before != nullptr && before != tap) {
        before->Displaced();
    }
}

// tap installed only where none is; whether it was.
inline bool InstallWriteTapIfFree(TWriteTap* tap) {
    TWriteTap* none = nullptr;
    return InstalledWriteTap.compare_exchange_strong(none, tap);
}

// tap taken out of the slot, if it is the one installed.
inline void RemoveWriteTap(TWriteTap* tap) {
    InstalledWriteTap.compare_exchange_strong(tap, nullptr);
}

} // namespace varex
