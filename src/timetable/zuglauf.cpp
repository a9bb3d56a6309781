#include "timetable/zuglauf.h"

namespace varex {

TfZugLauf::TfZugLauf(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fZugLauf");
    setWindowTitle("Zuglauf");
    resize(800, 560);
    fZugLauf = this;
}

TfZugLauf::~TfZugLauf() {
    if (fZugLauf == this) {
        fZugLauf = nullptr;
    }
}

} // namespace varex
