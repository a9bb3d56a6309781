#include "app/program_start.h"

#include "app/program_windows.h"
#include "commands/flight_link.h"
#include "data/config.h"
#include "data/port_start.h"
#include "editor/vedit.h"
#include "gui/qt_prompter.h"
#include "gui/qt_sound.h"
#include "gui/qt_translations.h"
#include "gui/wav_playback.h"
#include "panel/tolvane.h"
#include "panel/wiedergabe.h"
#include "platform/error_text.h"
#include "platform/filereplace.h"
#include "platform/port_owners.h"
#include "platform/portio.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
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

// The program's folder with its trailing separator, as the application object finds it later:
// the folder of the program file the process runs.
std::string ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("./") : exe.parent_path().string() + "/";
}

} // namespace

ProgramArgs ReadProgramArgs(int argc, char* argv[]) {
    ProgramArgs args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--wiedergabe") {
            if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
                args.error = "--wiedergabe braucht den Namen einer Aufzeichnung "
                             "(Tolvane0 --wiedergabe DATEI [--pruefen]).";
                return args;
            }
            args.replay = argv[++i];
        } else if (a == "--pruefen") {
            args.check = true;
        }
    }
    if (args.check && args.replay.empty()) {
        args.error = "--pruefen gilt nur mit --wiedergabe DATEI.";
    }
    return args;
}

int RunProgram(int argc, char* argv[], const std::function<void()>& windowsAhead) {
    const ProgramArgs args = ReadProgramArgs(argc, argv);
    // The port access first of all (data/port_start.h): the interface of the ini file, its
    // ports granted, and every right of the process given up, before a thread is started or
    // anything reads the environment or loads a library (the application object and its
    // plugins). A replay and the check of a recording take no port.
    const bool noPorts = !args.error.empty() || args.check || !args.replay.empty();
    if (!noPorts) {
        ProgrammPfad = ProgramFolder();
    }
    const std::unique_ptr<TPortStart> ports =
        noPorts ? std::make_unique<TPortStart>()
                : std::make_unique<TPortStart>(ReadPortSettings(IniReadPath(), SystemIoports()));
    if (!args.error.empty()) {
        std::cerr << args.error << "\n";
        return 2;
    }
    if (args.check) {
        // The maintainer's check: no window, no port, nothing of the user's written.
        return ReplayHeadless(args.replay, std::cout, std::cerr);
    }
    // A replay in the windows runs in a folder of its own: the user's ini, layout files and
    // recordings are neither read nor written.
    std::filesystem::path replayFolder;
    std::unique_ptr<TFlightReplay> replay;
    if (!args.replay.empty()) {
        try {
            replay = std::make_unique<TFlightReplay>(ReadWholeFile(args.replay));
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
        std::error_code ec;
        replayFolder = std::filesystem::temp_directory_path(ec) /
                       ("Tolvane0-Wiedergabe-" + std::to_string(::getpid()));
        std::filesystem::create_directories(replayFolder, ec);
        if (ec) {
            std::cerr << "Wiedergabe: Der Ordner " << replayFolder.string()
                      << " kann nicht angelegt werden ("
                      << ErrorCause(ec.value(), FileAccess::Write) << ").\n";
            return 2;
        }
        ProgrammPfadVorgabe = replayFolder.string() + "/";
        std::filesystem::current_path(replayFolder, ec);
    }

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
    // The interface card as the start took it: by direct port access where the system allowed
    // it, or, as the configuration chooses ("Portzugriff"), through the kernel's driver at a
    // parallel port's device; without either the hardware component falls back to simulation.
    // A replay touches no port: its backend is the simulation whatever the recording's ini
    // chooses.
    SetPortIo(&ports->Backend());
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
        std::unique_ptr<TfWiedergabe> player;
        if (replay) {
            AufzeichnungEin = false; // the replay is not recorded again
            try {
                player = std::make_unique<TfWiedergabe>(static_cast<TfTolvane&>(*tolvane),
                                                        std::move(replay));
                windows->KeepClearOfMain(*player);
                player->show();
            } catch (const std::exception& e) {
                GetPrompter().ShowMessage(e.what());
                rc = 2;
            }
        } else {
            static_cast<TfTolvane&>(*tolvane).OfferRecordingLeftBehind();
        }
        if (rc == 0) {
            rc = app.exec();
        }
    }
    if (!replayFolder.empty()) {
        std::error_code ec;
        std::filesystem::current_path(replayFolder.parent_path(), ec);
        std::filesystem::remove_all(replayFolder, ec);
    }
    SetPortIo(nullptr);
    SetSoundPlayer(nullptr);
    SetPrompter(nullptr);
    return rc;
}

} // namespace varex
