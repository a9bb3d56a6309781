#pragma once
// Calls posted from one thread to another, run there in the order they were posted.
//
// Post() appends a call and wakes the receiving thread, but only when no wake-up is on its way
// already: the receiver runs every call that has come by then (Drain()), so that a burst of
// posts costs one wake-up. Wake-ups go through WakeOrDefer (platform/wake_hold.h): while the
// posting thread holds its wake-ups, the one wake-up of the burst comes when the hold ends.
//
// Any thread may post; the receiving thread drains (a call posted while a drain runs is run by
// that drain or by the next one, never lost, never out of order).
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace varex {

class PostQueue {
public:
    // wake: asks the receiving thread to call Drain() (e.g. posts an event to it); called on
    // the posting thread, without the queue's lock held.
    explicit PostQueue(std::function<void()> wake);
    PostQueue(const PostQueue&) = delete;
    PostQueue& operator=(const PostQueue&) = delete;

    // Replaces the wake-up (posts made without one wait for the next post after it is set).
    void SetWake(std::function<void()> wake);
    void Post(std::function<void()> call);
    // Runs every call posted so far, in order (receiving thread). Returns how many ran. A call
    // that throws does not keep the others from running; its error is raised after them.
    std::size_t Drain();
    // Wake-ups asked for so far (for measurements).
    std::size_t Wakes() const;

private:
    std::function<void()> wake_;
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
    std::vector<std::function<void()>> spare_; // empty; the room of an earlier drain's list
    bool wakePending_ = false;
    std::size_t wakes_ = 0;
};

// The calls for the GUI thread that the panel's effects and the symbols' repaint requests
// share: what one cycle hands over wakes the GUI thread once. The GUI installs the wake-up
// (SetWake) that makes its thread drain the queue.
PostQueue& GuiPosts();

} // namespace varex
