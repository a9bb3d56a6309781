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

bool TfLinks::BlockLinks(int /*mode*/, int /*n*/) {
    return false;
}
bool TfLinks::MelderLinks(int /*mode*/, int /*n*/) {
    return false;
}
bool TfLinks::SignalLinks(int /*mode*/, int /*n*/) {
    return false;
}
bool TfLinks::WeicheLinks(int /*mode*/, int /*n*/) {
    return false;
}
bool TfLinks::StrasseLinks(int /*mode*/, int /*n*/) {
    return false;
}
bool TfLinks::GleisLinks(int /*mode*/, int /*n*/) {
    return false;
}
bool TfLinks::BahnUGLinks(int /*mode*/, int /*n*/) {
    return false;
}
bool TfLinks::StreckeLinks(int /*mode*/, int /*n*/) {
    return false;
}

} // namespace varex
