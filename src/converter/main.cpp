// Ronvesk: the converter of previous-version layout data files. Takes no arguments.
#include "converter/ronvum.h"
#include "gui/qt_prompter.h"
#include "gui/qt_translations.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ronvesk");
    varex::GermanQtTranslations german;
    varex::TForm1 Form1;
    varex::QtPrompter prompter(&Form1);
    varex::SetPrompter(&prompter);
    Form1.show();
    const int rc = app.exec();
    varex::SetPrompter(nullptr);
    return rc;
}
