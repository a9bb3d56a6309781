#include "editor/errfinder.h"

namespace varex {

TfErrFinder::TfErrFinder(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fErrFinder");
    setWindowTitle("Fehler suchen");
    resize(640, 480);
    fErrFinder = this;
}

TfErrFinder::~TfErrFinder() {
    if (fErrFinder == this) {
        fErrFinder = nullptr;
    }
}

} // namespace varex
