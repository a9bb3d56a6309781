#include "timetable/bildfpl.h"

namespace varex {

TfBildfpl::TfBildfpl(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fBildfpl");
    setWindowTitle("Bildfahrplan");
    resize(900, 600);
    fBildfpl = this;
}

TfBildfpl::~TfBildfpl() {
    if (fBildfpl == this) {
        fBildfpl = nullptr;
    }
}

} // namespace varex
