// Ronvesk: the converter of previous-version layout data files. Takes no arguments.
#include "converter/ronvum.h"

#include <QApplication>

#if __has_include("gui/qt_prompter.h")
#include "gui/qt_prompter.h"
#define VAREX_HAS_QT_PROMPTER 1
#endif

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ronvesk");
#ifdef VAREX_HAS_QT_PROMPTER
    varex::QtPrompter prompter;
    varex::SetPrompter(&prompter);
#endif
    varex::TForm1 Form1;
    Form1.show();
    return app.exec();
}
