#include "panel/zug.h"

namespace varex {

TfZug::TfZug(QWidget* parent) : QDialog(parent) {
    setObjectName("fZug");
    setWindowTitle("Zug einsetzten");
    resize(420, 300);
    fZug = this;
}

TfZug::~TfZug() {
    if (fZug == this) {
        fZug = nullptr;
    }
}

} // namespace varex
