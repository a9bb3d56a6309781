// The main window: the flight recorder's minutes saved as one file ("Aufzeichnung sichern ..."),
// offered once after an error of the control thread, and once at the first start after a run
// whose program ended without tidying up (killed, crashed, the machine switched off). The
// recording itself runs with the control thread (tolvane_betrieb.cpp, commands/flight_link.h).
#include "commands/flight_link.h"
#include "data/config.h"
#include "panel/tolvane.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"

#include <QTimer>

#include <exception>
#include <string>

namespace varex {

void TfTolvane::mnuAufzeichnungClick() {
    const std::string folder = AufzeichnungOrdner();
    const std::string latest =
        Recording() != nullptr ? Recording()->Recorder().Store()->Session() : LatestSession(folder);
    if (latest.empty()) {
        GetPrompter().ShowMessage("Es gibt keine Aufzeichnung zu sichern.");
        return;
    }
    FileDialogOptions options;
    options.title = "Aufzeichnung sichern";
    options.filter = "Aufzeichnungen (*.vaz)|*.vaz";
    options.defaultExt = "vaz";
    options.fileName = "Aufzeichnung-" + latest + ".vaz";
    std::string path;
    if (!GetPrompter().SaveFileName(options, path)) {
        return;
    }
    try {
        // What the control thread has noted up to now goes to the disk first (operation may
        // have gone on while the name was asked for); its run is saved with the others kept.
        std::string running;
        if (TFlightRecording* recording = Recording()) {
            recording->Recorder().Flush();
            running = recording->Recorder().Store()->Session();
        }
        const std::string summary = SaveRecordingFile(folder, path, VAREX_FILE_VERSION, running);
        GetPrompter().ShowMessage("Aufzeichnung gesichert: " + path + "\n" + summary);
    } catch (const std::exception& e) {
        GetPrompter().ShowMessage(e.what());
    }
}

void TfTolvane::OfferRecordingAfterError() {
    if (recordingOffered_ || Recording() == nullptr) {
        return;
    }
    recordingOffered_ = true;
    // Asked after the report is shown, outside the engine's queue of effects.
    QTimer::singleShot(0, this, [this] {
        if (GetPrompter().MessageDlgDefault(
                "Im Steuerungsablauf ist ein Fehler aufgetreten. Die Aufzeichnung der letzten "
                "Minuten kann für die Fehlersuche gesichert werden. Aufzeichnung sichern?",
                MsgKind::Confirmation, MsgButtons::YesNo, MsgResult::No) == MsgResult::Yes) {
            mnuAufzeichnungClick();
        }
    });
}

void TfTolvane::OfferRecordingLeftBehind() {
    const std::string folder = AufzeichnungOrdner();
    const bool left = !LeftSessions(folder).empty();
    // Offered once: the marks of the runs left behind go, whatever the answer.
    ForgetLeftSessions(folder);
    if (!left) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (GetPrompter().MessageDlgDefault(
                "Das Programm wurde beim letzten Mal während des Betriebs nicht ordnungsgemäß "
                "beendet. Die Aufzeichnung der letzten Minuten kann für die Fehlersuche gesichert "
                "werden. Aufzeichnung sichern?",
                MsgKind::Confirmation, MsgButtons::YesNo, MsgResult::No) == MsgResult::Yes) {
            mnuAufzeichnungClick();
        }
    });
}

} // namespace varex
