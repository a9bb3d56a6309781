/*
 * Hands every caller the same lock, built at first use.
 */
#include "platform/layout_lock.h"

namespace varex {

TLayoutLock& LayoutLock() {
    static TLayoutLock lock;
    return lock;
}

} // namespace varex
