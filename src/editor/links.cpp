#include "editor/links.h"

namespace varex {

TfLinks::TfLinks(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fLinks");
    setWindowTitle("Aktuelle Verbindungen");
    resize(640, 480);
    fLinks = this;
}

TfLinks::~TfLinks() {
    if (fLinks == this) {
        fLinks = nullptr;
    }
}

} // namespace varex
