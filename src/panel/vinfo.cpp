#include "panel/vinfo.h"

namespace varex {

TfInfo::TfInfo(QWidget* parent) : QDialog(parent) {
    setObjectName("fInfo");
    setWindowTitle("Info");
    resize(360, 240);
    fInfo = this;
}

TfInfo::~TfInfo() {
    if (fInfo == this) {
        fInfo = nullptr;
    }
}

} // namespace varex
