#include "support/qt/arial_stand_in.h"

#include "gui/qt_canvas.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace varex::test {

ArialStandIn::ArialStandIn(const char* family) {
    installed_ = QFontDatabase::hasFamily(family);
    QFont::removeSubstitutions("Arial");
    QFont::removeSubstitutions("Arial Narrow");
    QFont::insertSubstitution("Arial", family);
    QFont::insertSubstitution("Arial Narrow", family);
    ForgetFonts();
}

ArialStandIn::~ArialStandIn() {
    QFont::removeSubstitutions("Arial");
    QFont::removeSubstitutions("Arial Narrow");
    ForgetFonts();
}

QString ArialStandIn::ArialFamily() {
    return QFontInfo(QFont("Arial")).family();
}

} // namespace varex::test
