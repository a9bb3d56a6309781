#include "timetable/bildfpledit.h"

namespace varex {

TfBfpl::TfBfpl(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fBfpl");
    setWindowTitle("Bildfahrplaneditor");
    resize(800, 560);
    fBfpl = this;
}

TfBfpl::~TfBfpl() {
    if (fBfpl == this) {
        fBfpl = nullptr;
    }
}

} // namespace varex
