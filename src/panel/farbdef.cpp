#include "panel/farbdef.h"

namespace varex {

TfFarbDef::TfFarbDef(QWidget* parent) : QDialog(parent) {
    setObjectName("fFarbDef");
    setWindowTitle("Farben definieren");
    resize(360, 280);
    fFarbDef = this;
}

TfFarbDef::~TfFarbDef() {
    if (fFarbDef == this) {
        fFarbDef = nullptr;
    }
}

} // namespace varex
