/*
 * Hands each command event to the registered recorders in turn and combines their answers into one
 * reason. It also puts into words why a waiting release ended and which program events end one.
 * The recorders are registered by pointer, so each must be taken out before it is destroyed.
 */
#include "commands/command_record.h"

#include "platform/listeners.h"

namespace varex {

namespace {

Listeners<CommandRecorder> recorders;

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
    recorders.Add(recorder);
}

void RemoveCommandRecorder(CommandRecorder* recorder) {
    recorders.Remove(recorder);
}

std::string RecordCommand(const CommandEvent& event) {
    std::string reason;
    // A failing recorder does not stop the round: the others still get the event, but only the
    // first reason is returned.
    for (CommandRecorder* r : recorders.Now()) {
        std::string why = r->Record(event);
        if (reason.empty()) {
            reason = std::move(why);
        }
    }
    return reason;
}

// An empty result means the release goes on waiting. The switch has no default, so a compiler can
// point out an event added without a decision here.
std::optional<std::string> ReleaseEndedBy(ProgramEvent event) {
    switch (event) {
    case ProgramEvent::OperationOn:
        return "Betrieb eingeschaltet";
    case ProgramEvent::OperationOff:
        return "Betrieb ausgeschaltet";
    case ProgramEvent::LayoutClosed:
        return "Alles geschlossen";
    case ProgramEvent::ElementStored:
        return "Element geändert";
    case ProgramEvent::LayoutLoaded:
    case ProgramEvent::StateLoaded:
    case ProgramEvent::TrainRunsLoaded:
    case ProgramEvent::TimetableLoaded:
    case ProgramEvent::RouteTableLoaded:
    case ProgramEvent::BasicPosition:
    case ProgramEvent::ElementDeleted:
        // The loads, the basic position and a deletion end it under their own names.
        return ProgramEventName(event);
    case ProgramEvent::ProgramStart:
    case ProgramEvent::ProgramEnd:
    case ProgramEvent::Saved:
    case ProgramEvent::Fault:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace varex
