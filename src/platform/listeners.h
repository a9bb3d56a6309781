#pragma once
// A list of listeners that are added once and taken out before they go. Telling them works on a
// copy of the list, so that a listener may add or take out listeners (itself too) while it is
// told.
#include <algorithm>
#include <mutex>
#include <vector>

namespace varex {

template <typename L> class Listeners {
public:
    void Add(L* listener) {
        std::lock_guard lock(mutex_);
        if (std::find(list_.begin(), list_.end(), listener) == list_.end()) {
            list_.push_back(listener);
        }
    }
    void Remove(L* listener) {
        std::lock_guard lock(mutex_);
        list_.erase(std::remove(list_.begin(), list_.end(), listener), list_.end());
    }
    // The listeners as they stand, in the order they were added.
    std::vector<L*> Now() const {
        std::lock_guard lock(mutex_);
        return list_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<L*> list_;
};

} // namespace varex
