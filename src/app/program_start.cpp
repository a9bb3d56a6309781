#include "app/program_start.h"

#include "app/program_windows.h"
#include "gui/qt_prompter.h"
#include "gui/qt_sound.h"
#include "gui/qt_translations.h"
#include "gui/wav_playback.h"
#include "platform/port_choice.h"
#include "platform/portio.h"
#include "platform/ppdev_port.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <exception>
#include <memory>
#include <string>
#include <thread>

namespace varex {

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
            GetPrompter().ShowMessage(e.what());
        } catch (...) {
            GetPrompter().ShowMessage("Unbekannter Fehler");
        }
        return false;
    }
};

// The sound module: beside the program (the build tree), or in the module folder of the
// installed program (VAREX_MODULE_DIR, relative to the program's folder: ../lib/varex-rudova).
std::string WavModulePath() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(kWavPlaybackModule);
#ifdef VAREX_MODULE_DIR
    const QString installed =
        QDir(programFolder.filePath(VAREX_MODULE_DIR)).filePath(kWavPlaybackModule);
    if (!QFileInfo::exists(beside) && QFileInfo::exists(installed)) {
        return QDir::cleanPath(installed).toStdString();
    }
#endif
    return beside.toStdString();
}

} // namespace

int RunProgram(int argc, char* argv[], const std::function<void()>& windowsAhead) {
    // Fontconfig reads its configuration and the system's font lists (some milliseconds) on a
    // thread of its own while the application connects to the display; the main window's first
    // font then finds them read. (Qt's own call finds the configuration loaded and returns.)
    std::jthread fontConfig([] { FcInit(); });
    VarexApplication app(argc, argv);
    fontConfig.join();
    // The application title. (No display name: the window system would append it to every
    // window's caption.)
    QApplication::setApplicationName("Varex-Rudova");
    GermanQtTranslations german;

    QtPrompter prompter;
    QtSoundPlayer sound(WavModulePath());
    SetPrompter(&prompter);
    SetSoundPlayer(&sound);
    // The interface card is reached by direct port access where the system allows it, or, as
    // the configuration chooses ("Portzugriff"), through the kernel's driver at a parallel
    // port's device; without either the hardware component falls back to simulation.
    DirectPortIo directPorts;
    SimulatedPortIo noPorts;
    ChosenPortIo chosenPorts(
        DirectPortIo::Supported() ? static_cast<PortIo&>(directPorts)
                                  : static_cast<PortIo&>(noPorts),
        [](const std::string& device) { return std::make_unique<PpdevPortIo>(device); });
    SetPortIo(&chosenPorts);
    SetPortChoice(&chosenPorts);
    if (windowsAhead) {
        windowsAhead();
    }

    // The main window's hardware reset waits twice 200 ms, pumping messages; the GUI thread is
    // idle then. What the first message box needs (in simulation the hardware test shows one)
    // is prepared in that time: this runs at the first pumping of messages.
    QTimer::singleShot(0, &app, [] { PrepareMessageBoxes(); });
    int rc = 0;
    {
        const std::unique_ptr<ProgramWindows> windows = CreateProgramWindows();
        QWidget* tolvane = &windows->Main();
        prompter.SetParentWindow(tolvane);
        tolvane->setAttribute(Qt::WA_QuitOnClose);
        tolvane->show();
        rc = app.exec();
    }
    SetPortChoice(nullptr);
    SetPortIo(nullptr);
    SetSoundPlayer(nullptr);
    SetPrompter(nullptr);
    return rc;
}

} // namespace varex
