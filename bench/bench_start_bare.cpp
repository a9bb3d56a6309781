// A bare Qt program that does what the control program's start shows: the application, the
// simulation message box, then a main window of the same caption, menu bar and size, shown.
// The yardstick of bench/start_time.py.
#include "start_watch.h"

#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Varex-Rudova");
    varex::bench::StartWatch watch;
    app.installEventFilter(&watch);
    QMessageBox::information(nullptr, QApplication::applicationName(),
                             "Kein Porttreiber installiert, Programm läuft als Simulation!");
    QMainWindow main;
    main.setObjectName("fTolvane");
    main.setWindowTitle("Varex-Rudova");
    for (const char* menu :
         {"&Datei", "&Reset", "&Anzeige", "&Konfiguration", "&Fahrplan", "&Hilfe"}) {
        main.menuBar()->addMenu(menu);
    }
    main.resize(1024, 711 + main.menuBar()->sizeHint().height());
    main.show();
    return app.exec();
}
