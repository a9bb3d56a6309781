#include "timetable/fplzuege.h"

namespace varex {

TfFplZuege::TfFplZuege(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fFplZuege");
    setWindowTitle("Züge im Fahrplan initialisieren");
    resize(640, 480);
    fFplZuege = this;
}

TfFplZuege::~TfFplZuege() {
    if (fFplZuege == this) {
        fFplZuege = nullptr;
    }
}

} // namespace varex
