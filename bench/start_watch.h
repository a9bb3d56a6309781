#pragma once
// The start-up benchmark's watch over a starting program's windows (bench_start,
// bench_start_bare): a message box is accepted as soon as it is on the screen, as a user
// would; when the main window (object name "fTolvane") is first on the screen, the time
// (CLOCK_MONOTONIC, seconds) is written to standard output as "mapped <time>" and the process
// ends at once.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace varex::bench {

class StartWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || window == nullptr || !window->isExposed()) {
            return false;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() != window) {
                continue;
            }
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                QTimer::singleShot(0, box, [box] { box->accept(); });
            } else if (w->objectName() == "fTolvane") {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("mapped %.6f\n", static_cast<double>(now.tv_sec) +
                                                 static_cast<double>(now.tv_nsec) * 1e-9);
                std::fflush(stdout);
                ::_exit(0);
            }
        }
        return false;
    }
};

} // namespace varex::bench
