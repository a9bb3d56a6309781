/*
 * Builds QFont objects from ordered family lists, which Qt searches from the front, with the
 * height given in pixels.
 */
#include "gui/window_fonts.h"

#include <QString>
#include <QStringList>

namespace varex {

QFont FormFont(FormFace face, int pixelHeight, bool bold, bool underline) {
    QFont f;
    if (face == FormFace::Arial) {
        f.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans Condensed"});
    } else {
        f.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"});
    }
    f.setStyleHint(QFont::SansSerif);
    // A pixel height stays the same whatever the screen's DPI, which a point size would not.
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QFont TahomaFont(int pixelSize, bool bold, bool italic) {
    QFont f;
    f.setFamilies({"Tahoma", "Arial", "Liberation Sans", "DejaVu Sans Condensed"});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace varex
