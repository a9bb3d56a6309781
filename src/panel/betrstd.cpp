#include "panel/betrstd.h"

namespace varex {

TfBetrStd::TfBetrStd(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fBetrStd");
    setWindowTitle("Betriebsstunden");
    resize(400, 480);
    fBetrStd = this;
}

TfBetrStd::~TfBetrStd() {
    if (fBetrStd == this) {
        fBetrStd = nullptr;
    }
}

} // namespace varex
