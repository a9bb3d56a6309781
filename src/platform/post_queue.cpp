#include "platform/post_queue.h"

#include "platform/wake_hold.h"

#include <exception>
#include <utility>

namespace varex {

PostQueue::PostQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

void PostQueue::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
}

void PostQueue::Post(std::function<void()> call) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(call));
        if (wakePending_ || !wake_) {
            return; // the drain on its way takes this call too (or none can be asked yet)
        }
        wakePending_ = true;
        wakes_ += 1;
        wake = wake_;
    }
    WakeOrDefer(this, wake);
}

std::size_t PostQueue::Drain() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.swap(calls_);
        // The room of an earlier drain's list takes the posts from here on: a burst of posts
        // then grows no list (a large allocation makes the allocator sort all its free
        // memory first).
        calls_.swap(spare_);
        // From here on a post wakes again: its call may come after this drain has taken the
        // others.
        wakePending_ = false;
    }
    // A call that fails does not cost the calls after it their turn; the first error is raised
    // again once all have run, as if that call had been run alone.
    std::exception_ptr error;
    for (std::function<void()>& call : calls) {
        try {
            call();
        } catch (...) {
            if (!error) {
                error = std::current_exception();
            }
        }
    }
    const std::size_t ran = calls.size();
    calls.clear();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (calls.capacity() > spare_.capacity()) {
            spare_.swap(calls);
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return ran;
}

PostQueue& GuiPosts() {
    static PostQueue queue{nullptr};
    return queue;
}

std::size_t PostQueue::Wakes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return wakes_;
}

} // namespace varex
