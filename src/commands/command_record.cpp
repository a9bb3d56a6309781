#include "commands/command_record.h"

#include <algorithm>
#include <vector>

namespace varex {

namespace {

// Added and taken out on the GUI thread, where the processor reports.
std::vector<CommandRecorder*> recorders;

} // namespace

const char* ReleaseEndName(ReleaseEnd end) {
    switch (end) {
    case ReleaseEnd::Abbrechen:
        return "Abbrechen";
    case ReleaseEnd::ZeileGeaendert:
        return "Zeile geändert";
    case ReleaseEnd::Verarbeiten:
        return "Verarbeiten";
    case ReleaseEnd::Tastenpaar:
        return "Tastenpaar";
    case ReleaseEnd::Zustand:
        return "Zustand geändert";
    }
    return "?";
}

void AddCommandRecorder(CommandRecorder* recorder) {
    if (std::find(recorders.begin(), recorders.end(), recorder) == recorders.end()) {
        recorders.push_back(recorder);
    }
}

void RemoveCommandRecorder(CommandRecorder* recorder) {
    recorders.erase(std::remove(recorders.begin(), recorders.end(), recorder), recorders.end());
}

std::string RecordCommand(const CommandEvent& event) {
    std::string reason;
    for (CommandRecorder* r : std::vector<CommandRecorder*>(recorders)) {
        std::string why = r->Record(event);
        if (reason.empty()) {
            reason = std::move(why);
        }
    }
    return reason;
}

std::optional<std::string> ReleaseEndedBy(ProgramEvent event) {
    switch (event) {
    case ProgramEvent::OperationOn:
        return "Betrieb eingeschaltet";
    case ProgramEvent::OperationOff:
        return "Betrieb ausgeschaltet";
    case ProgramEvent::LayoutLoaded:
        return "Anlage geladen";
    case ProgramEvent::StateLoaded:
        return "Betriebsdaten geladen";
    case ProgramEvent::TrainRunsLoaded:
        return "Zugläufe geladen";
    case ProgramEvent::TimetableLoaded:
        return "Bildfahrplan geladen";
    case ProgramEvent::RouteTableLoaded:
        return "Autorouten geladen";
    case ProgramEvent::LayoutClosed:
        return "Alles geschlossen";
    case ProgramEvent::BasicPosition:
        return "Grundstellung";
    case ProgramEvent::ElementStored:
        return "Element geändert";
    case ProgramEvent::ElementDeleted:
        return "Element gelöscht";
    case ProgramEvent::ProgramStart:
    case ProgramEvent::ProgramEnd:
    case ProgramEvent::Saved:
    case ProgramEvent::Fault:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace varex
