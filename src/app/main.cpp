// Tolvane0: the control program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Varex-Rudova");
    QMainWindow window;
    window.setWindowTitle("Varex-Rudova");
    window.show();
    return app.exec();
}
