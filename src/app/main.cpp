// Tolvane0: the control program. Creates the fourteen windows in their order, each kept for
// the whole run, and runs the message loop.
#include "app/program_windows.h"
#include "gui/qt_prompter.h"
#include "gui/qt_sound.h"
#include "gui/qt_translations.h"
#include "platform/portio.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QWidget>

#include <exception>
#include <vector>

namespace {

// The application's handler: an error that escapes a window's handler is shown, and the
// program carries on.
class VarexApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            varex::GetPrompter().ShowMessage(e.what());
        } catch (...) {
            varex::GetPrompter().ShowMessage("Unbekannter Fehler");
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    VarexApplication app(argc, argv);
    // The application title. (No display name: the window system would append it to every
    // window's caption.)
    QApplication::setApplicationName("Varex-Rudova");
    varex::GermanQtTranslations german;

    varex::QtPrompter prompter;
    varex::QtSoundPlayer sound;
    varex::SetPrompter(&prompter);
    varex::SetSoundPlayer(&sound);
    // The interface card is reached by direct port access where the system allows it; without
    // the grant the hardware component falls back to simulation.
    varex::DirectPortIo directPorts;
    if (varex::DirectPortIo::Supported()) {
        varex::SetPortIo(&directPorts);
    }

    int rc = 0;
    {
        std::vector<QWidget*> windows = varex::CreateProgramWindows();
        QWidget* tolvane = windows.front();
        prompter.SetParentWindow(tolvane);
        tolvane->setAttribute(Qt::WA_QuitOnClose);
        tolvane->show();
        rc = app.exec();
    }
    varex::SetPortIo(nullptr);
    varex::SetSoundPlayer(nullptr);
    varex::SetPrompter(nullptr);
    return rc;
}
