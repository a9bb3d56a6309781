#include "panel/monitor2.h"

namespace varex {

TfMonitor2::TfMonitor2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fMonitor2");
    setWindowTitle("Varex-Rudova");
    resize(1026, 731);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    fMonitor2 = this;
}

TfMonitor2::~TfMonitor2() {
    if (fMonitor2 == this) {
        fMonitor2 = nullptr;
    }
}

} // namespace varex
