#include "platform/layout_lock.h"

namespace varex {

std::recursive_mutex& LayoutLock() {
    static std::recursive_mutex lock;
    return lock;
}

} // namespace varex
