#pragma once
// The converter's window "Varex-Umsetzer": one button "Daten umsetzen" that asks for a
// previous-version layout data file and converts it in place (the original keeps its content
// under the extension ".old"). Messages and the file dialog go through the Prompter.
#include "platform/prompter.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace varex {

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QPushButton* BitBtn1; // "Daten umsetzen"
    QLabel* Label1;       // "Von Version 1.2 vom 20.06.2015"
    QLabel* Label2;       // "Auf Version 1.2 vom 14.09.2015 und später"
    FileDialogOptions dlgOpen;

public slots:
    // The whole conversion; the window stays open for further ones.
    void BitBtn1Click();
};

} // namespace varex
