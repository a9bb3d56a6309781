#include "platform/wake_hold.h"

#include <utility>
#include <vector>

namespace varex {

namespace {

struct Deferred {
    const void* key;
    std::function<void()> wake;
};

struct Hold {
    int depth = 0;
    std::vector<Deferred> wakes;
};

Hold& ThreadHold() {
    thread_local Hold hold;
    return hold;
}

} // namespace

void HoldWakes() {
    ThreadHold().depth += 1;
}

void ReleaseWakes() {
    Hold& hold = ThreadHold();
    if (hold.depth == 0 || --hold.depth > 0) {
        return;
    }
    // A wake may post again (and so ask for a wake-up): taken out first, it runs at once.
    std::vector<Deferred> wakes = std::move(hold.wakes);
    hold.wakes.clear();
    for (Deferred& d : wakes) {
        d.wake();
    }
}

bool WakesHeld() {
    return ThreadHold().depth > 0;
}

void WakeOrDefer(const void* key, const std::function<void()>& wake) {
    Hold& hold = ThreadHold();
    if (hold.depth == 0) {
        wake();
        return;
    }
    for (const Deferred& d : hold.wakes) {
        if (d.key == key) {
            return;
        }
    }
    hold.wakes.push_back({key, wake});
}

} // namespace varex
