/*
 * Keeps one process-wide panel pointer, swapped atomically and never deleted here; while it is
 * null, callers get the do-nothing panel.
 */
#include "commands/command_panel.h"

#include <atomic>

namespace varex {

namespace {
NoCommandPanel noPanel;
std::atomic<CommandPanel*> installed{nullptr};
} // namespace

CommandPanel& GetCommandPanel() {
    CommandPanel* p = installed.load();
    return p != nullptr ? *p : noPanel;
}

void SetCommandPanel(CommandPanel* panel) {
    installed.store(panel);
}

} // namespace varex
