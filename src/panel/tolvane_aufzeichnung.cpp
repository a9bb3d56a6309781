// The main window: the flight recorder's minutes saved as one file ("Aufzeichnung sichern ..."),
// and offered once after an error of the control thread. The recording itself runs with the
// control thread (tolvane_betrieb.cpp, commands/flight_link.h).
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
    std::string session = recordingSession_;
    if (TFlightRecording* recording = Recording()) {
        // What the control thread has noted so far goes to the disk first.
        recording->Recorder().Flush();
        session = recording->Recorder().Store()->Session();
    } else if (session.empty()) {
        session = LatestSession(folder);
    }
    if (session.empty()) {
        GetPrompter().ShowMessage("Es gibt keine Aufzeichnung zu sichern.");
        return;
    }
    FileDialogOptions options;
    options.title = "Aufzeichnung sichern";
    options.filter = "Aufzeichnungen (*.vaz)|*.vaz";
    options.defaultExt = "vaz";
    options.fileName = "Aufzeichnung-" + session + ".vaz";
    std::string path;
    if (!GetPrompter().SaveFileName(options, path)) {
        return;
    }
    try {
        const std::string summary = SaveRecordingFile(folder, path, VAREX_FILE_VERSION,
                                                      Recording() != nullptr ? session : "");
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

} // namespace varex
