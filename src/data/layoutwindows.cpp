#include "data/layoutwindows.h"

#include <atomic>

namespace varex {

namespace {
NoLayoutWindows noWindows;
std::atomic<LayoutWindows*> installed{nullptr};
} // namespace

LayoutWindows& GetLayoutWindows() {
    LayoutWindows* w = installed.load();
    return w != nullptr ? *w : noWindows;
}

void SetLayoutWindows(LayoutWindows* windows) {
    installed.store(windows);
}

} // namespace varex
