#include "data/program_events.h"

#include "platform/listeners.h"
#include "platform/prompter.h"

namespace varex {

namespace {

Listeners<ProgramEventListener> listeners;

} // namespace

const char* ProgramEventName(ProgramEvent event) {
    switch (event) {
    case ProgramEvent::ProgramStart:
        return "Programmstart";
    case ProgramEvent::ProgramEnd:
        return "Programmende";
    case ProgramEvent::OperationOn:
        return "Varex ein";
    case ProgramEvent::OperationOff:
        return "Varex aus";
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
    case ProgramEvent::Saved:
        return "gesichert";
    case ProgramEvent::LayoutClosed:
        return "Alles schliessen";
    case ProgramEvent::BasicPosition:
        return "Grundstellung";
    case ProgramEvent::ElementStored:
        return "Element übernommen";
    case ProgramEvent::ElementDeleted:
        return "Element gelöscht";
    case ProgramEvent::Fault:
        return "Störung";
    }
    return "?";
}

void NoteProgramEvent(ProgramEvent event, const std::string& detail) {
    const ProgramNote note{event, detail};
    for (ProgramEventListener* l : listeners.Now()) {
        l->ProgramEventNoted(note);
    }
}

void TellFault(const std::string& text) {
    // Noted when it happens, before the message waits for the operator.
    NoteProgramEvent(ProgramEvent::Fault, text);
    GetPrompter().ShowMessage(text);
}

void AddProgramEventListener(ProgramEventListener* listener) {
    listeners.Add(listener);
}

void RemoveProgramEventListener(ProgramEventListener* listener) {
    listeners.Remove(listener);
}

} // namespace varex
