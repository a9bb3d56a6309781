#include "converter/ronvum.h"

#include "converter/umsetzen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QPushButton>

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
    setFixedSize(268, 97);

    Label1 = new QLabel("Von Version 1.2 vom 20.06.2015", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 8, 240, 16);
    Label2 = new QLabel("Auf Version 1.2 vom 14.09.2015 und später", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(16, 28, 240, 16);
    BitBtn1 = new QPushButton("Daten umsetzen", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(64, 56, 140, 28);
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
