// Closing the main window, which ends the program: refused while operation runs, the save
// question, the wait while the tidy-up after operation may still run, the window's placement
// and the current file in section "Aktuell" of the ini file, and the views back home.
#include "data/config.h"
#include "data/program_events.h"
#include "engine/command_list.h"
#include "gui/screen_place.h"
#include "panel/monitor2.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/errors.h"
#include "platform/flag_guard.h"
#include "platform/inifile.h"
#include "platform/prompter.h"

#include <QAction>
#include <QLabel>
#include <QPointer>

#include <exception>
#include <string>

namespace varex {

namespace {

constexpr const char* kBetriebAktiv =
    "Solange der Zugbetrieb aktiv ist, kann das Programm nicht beendet werden!";

} // namespace

bool TfTolvane::FormClose() {
    // A second close while this one waits or asks changes nothing.
    if (closing_) {
        return false;
    }
    FlagGuard guard(closing_);
    if (RunCount.load() > 0) {
        GetPrompter().ShowMessage(kBetriebAktiv);
        return false;
    }

    // Only a change of what a save writes asks: opening a window or switching operation on does
    // not, nor does anything while no layout is loaded (there is nothing a save could write).
    BetriebGeaendert = DatenGeaendert() ? 1 : 0;
    if (BetriebGeaendert != 0) {
        const MsgResult answer = GetPrompter().MessageDlg(
            "Sollen die Daten gesichert werden?", MsgKind::Warning, MsgButtons::YesNoCancel);
        if (answer == MsgResult::Cancel) {
            return false;
        }
        // "&Alles sichern". A save that does not happen (its dialog cancelled) or fails keeps
        // the program open, so that nothing is lost.
        if (answer == MsgResult::Yes) {
            try {
                mnuSaveAllClick();
            } catch (const std::exception& e) {
                TellFault(e.what());
                return false;
            }
            if (BetriebGeaendert != 0) {
                return false;
            }
        }
    }

    // Operation has just been switched off: its tidy-up runs while these texts show.
    if (lUmlauf->text() != "AUS") {
        QPointer<TfTolvane> alive(this);
        const auto show = [this](const char* text) {
            ChangeCommandLine([text](const std::string&) { return std::string(text); },
                              CommandSource::Programm);
        };
        for (int i = 0; i < 11; ++i) {
            show(" Programm wird beendet ...");
            Wait.SleepMs(500);
            if (alive.isNull()) {
                return false;
            }
            show(" Bitte warten ...");
            Wait.SleepMs(500);
            if (alive.isNull()) {
                return false;
            }
        }
        // Operation switched on again while the texts showed.
        if (RunCount.load() > 0) {
            GetPrompter().ShowMessage(kBetriebAktiv);
            return false;
        }
    }

    // Section "Aktuell": the placement to come back to and the current file.
    try {
        // Maximised only to fit a small screen: kept as the size asked for.
        const bool fitted = MaximisedToFit(*this);
        const bool maximised = isMaximized() && !fitted;
        // The place of the frame (as the next start places the window), the window's size.
        const QRect place = fitted      ? QRect(normalGeometry().topLeft(), wantedSize_)
                            : maximised ? normalGeometry()
                                        : QRect(pos(), SizeToKeep());
        TIniFile ini(IniPath());
        WriteAktuell(
            ini, DatenDatei,
            WindowPlacement{maximised, place.x(), place.y(), place.width(), place.height()});
        ini.UpdateFile();
    } catch (const VarexError& e) {
        // The placement is lost, nothing else: the program ends all the same.
        TellFault(e.what());
    }

    showMinimized();
    // The views back in the main window, also the one on the second monitor, which closes.
    Lupe2Clear();
    AnsichtMonitor2 = 0;
    if (fMonitor2 != nullptr) {
        fMonitor2->close();
    }
    return true;
}

} // namespace varex
