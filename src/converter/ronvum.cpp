#include "converter/ronvum.h"

#include "converter/umsetzen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <exception>

namespace varex {

namespace {

// The hourglass for as long as it lives.
class Sanduhr {
public:
    Sanduhr() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle("Varex-Umsetzer");
    // The form's font: MS Sans Serif 8 pt, where it is missing faces of similar width.
    QFont form;
    form.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans",
                      "DejaVu Sans Condensed", "DejaVu Sans"});
    form.setStyleHint(QFont::SansSerif);
    form.setPixelSize(11);
    setFont(form);

    Label1 = new QLabel("Von Version 1.2 vom 20.06.2015", this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("Auf Version 1.2 vom 14.09.2015 und später", this);
    Label2->setObjectName("Label2");
    // The labels take the width their text needs (at least the design's 240 pixels); a face
    // wider than the design's widens the window, so that no text is cut off.
    int labelWidth = 240;
    for (QLabel* label : {Label1, Label2}) {
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    }
    const int labelHeight = std::max(16, Label1->sizeHint().height());
    Label1->setGeometry(16, 8, labelWidth, labelHeight);
    Label2->setGeometry(16, 28, labelWidth, labelHeight);
    const int width = std::max(268, 16 + labelWidth + 12);
    setFixedSize(width, 97);
    BitBtn1 = new QPushButton("Daten umsetzen", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(64 + (width - 268) / 2, 56, 140, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);

    dlgOpen.filter = "*.dat|*.dat";
    dlgOpen.defaultExt = "dat";
    // The dialog starts in the program's own folder.
    if (QCoreApplication::instance() != nullptr) {
        dlgOpen.initialDir =
            QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
    }
}

void TForm1::BitBtn1Click() {
    std::string path;
    UmsetzErgebnis ergebnis;
    try {
        Sanduhr sanduhr;
        if (!GetPrompter().OpenFileName(dlgOpen, path)) {
            return;
        }
        ergebnis = UmsetzeDatei(path);
    } catch (const std::exception& e) {
        // No error leaves the handler: the report is shown and the window stays usable.
        ergebnis = {UmsetzErgebnis::Art::Schreibfehler, e.what()};
    }
    using Art = UmsetzErgebnis::Art;
    switch (ergebnis.art) {
    case Art::Umgesetzt:
    case Art::FalscheVersion:
        GetPrompter().ShowMessage(ergebnis.meldung);
        break;
    case Art::Beschaedigt:
    case Art::KeinBackup:
    case Art::Schreibfehler:
        GetPrompter().MessageDlg(ergebnis.meldung, MsgKind::Error, MsgButtons::Ok);
        break;
    }
}

} // namespace varex
