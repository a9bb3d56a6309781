#pragma once
// The program's own events: what changes the state of the layout as a whole, or the program's,
// outside the control cycle (operation switched on or off, a load, "Alles schliessen", the basic
// position, an element stored or deleted in the editor), what keeps it (a save), the program's
// start and end, and every fault the operator is told of. The code that does the thing notes it
// here once, where it has succeeded; those who must know (the command processor, which ends a
// release checked in the state before; the operator's journal; the flight recorder) listen.
//
// Events are noted on the GUI thread, where the windows run; a listener runs at once, in the
// order the listeners were added. Texts are UTF-8.
#include <string>

namespace varex {

enum class ProgramEvent {
    ProgramStart, // detail: the program's version
    ProgramEnd,
    OperationOn,      // "Varex ein"
    OperationOff,     // "Varex aus"
    LayoutLoaded,     // detail: the layout file
    StateLoaded,      // detail: the operating-state file
    TrainRunsLoaded,  // detail: the train-run file
    TimetableLoaded,  // detail: the graphical timetable's file
    RouteTableLoaded, // detail: the automatic route table's file
    Saved,            // detail: the file written
    LayoutClosed,     // "Alles schliessen"
    BasicPosition,    // "Grundstellung"
    ElementStored,    // the editor's "Übernehmen"; detail: the element
    ElementDeleted,   // an element deleted in the editor; detail: the element
    Fault,            // detail: the text the operator was told
};

// The event's name for a report: "Betrieb ein", "Anlage geladen", ...
const char* ProgramEventName(ProgramEvent event);

struct ProgramNote {
    ProgramEvent event;
    std::string detail;
};

class ProgramEventListener {
public:
    virtual ~ProgramEventListener() = default;
    virtual void ProgramEventNoted(const ProgramNote& note) = 0;
};

// Tells every listener.
void NoteProgramEvent(ProgramEvent event, const std::string& detail = {});

// A fault the operator is told of: the event Fault noted with its text, then the message shown
// (platform/prompter.h), so that the fault is noted at the time it happened and not when the
// operator answered the message.
void TellFault(const std::string& text);

// A listener is added once and taken out before it goes.
void AddProgramEventListener(ProgramEventListener* listener);
void RemoveProgramEventListener(ProgramEventListener* listener);

} // namespace varex
