#include "timetable/autoroute.h"

namespace varex {

TfAutoRoute::TfAutoRoute(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fAutoRoute");
    setWindowTitle("Automatische Routenfindung");
    resize(800, 560);
    fAutoRoute = this;
}

TfAutoRoute::~TfAutoRoute() {
    if (fAutoRoute == this) {
        fAutoRoute = nullptr;
    }
}

} // namespace varex
