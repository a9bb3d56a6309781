#include "gui/gui_posts.h"

#include "platform/post_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace varex {

void InstallGuiPosts() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    GuiPosts().SetWake([] {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app, [] { GuiPosts().Drain(); }, Qt::QueuedConnection);
        }
    });
}

} // namespace varex
