/*
 * Keeps one replaceable beep handler for the whole process; while it is empty, Beep falls back to
 * the application's own beep.
 */
#include "controls/events.h"

#include <QApplication>

namespace varex {

namespace {
std::function<void()>& BeepHandler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void Beep() {
    if (BeepHandler()) {
        BeepHandler()();
    } else {
        QApplication::beep();
    }
}

void SetBeepHandler(std::function<void()> handler) {
    BeepHandler() = std::move(handler);
}

} // namespace varex
