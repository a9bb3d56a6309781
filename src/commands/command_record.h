#pragma once
// What the command processor decides, for those who keep a record of it (the operator's journal,
// the flight recorder), and what ends a command release that waits for "KF1" or "KF2".
//
// The processor reports every command line it decides, every step of a release and every end
// of one, on the GUI thread with the layout lock held (the check of a release with counting
// without it, so that the control thread never waits for a recorder's disk). The route requests
// of train runs and the timetable come as decided command lines too (source Zuglauf, Fahrplan),
// passed on by the main window from the control thread's sink. A recorder keeps what it needs; for
// the check of a release with counting it must have kept the event durably before it returns, and
// when it cannot, it says why: the release is then refused and "ZW" does not count.
#include "data/program_events.h"
#include "engine/command_source.h"

#include <optional>
#include <string>

namespace varex {

// How a release that waited for "KF1" or "KF2" ended without being carried out.
enum class ReleaseEnd {
    Abbrechen,      // "Abbrechen"
    ZeileGeaendert, // the command line was changed
    Verarbeiten,    // "Verarbeiten" took the line as a new command
    Tastenpaar,     // a push-button pair's command ran without release
    Zustand,        // the state the check read changed (operation, a load, ...)
};

// The cause as the operator reads it: "Abbrechen", "Zeile geändert", ...
const char* ReleaseEndName(ReleaseEnd end);

struct CommandEvent {
    enum class Kind {
        Executed,  // carried out: without release, by "KF2", or a push button's run
        Refused,   // refused by its check or its execution
        Checked,   // passed its check: the release begins, "KF1" awaited
        Kf1,       // "KF1" pressed: "KF2" awaited
        Cancelled, // a release that waited ended without being carried out
        // A writer changed the command line (a key, a symbol, a push button, the keypad, the
        // program's closing text): `line` is its new text, `source` the writer.
        LineChanged,
    };
    Kind kind = Kind::Executed;
    CommandSource source = CommandSource::Tastatur;
    // The command as checked or carried out.
    std::string line{};
    // The reply line as it reads after the event.
    std::string reply{};
    // The command went through (or began) "KF1"/"KF2", and whether with counting.
    bool release = false;
    bool counted = false;
    // Checked with counting: "ZW" before and after the count (0 .. 9999).
    int counterBefore = -1;
    int counterAfter = -1;
    // Cancelled: by what; for a change of state, the event.
    ReleaseEnd end = ReleaseEnd::Abbrechen;
    std::optional<ProgramEvent> change{};
};

class CommandRecorder {
public:
    virtual ~CommandRecorder() = default;
    // One event of the processor. Returns empty when it is kept; otherwise the German reason it
    // could not be kept (only a check with counting is refused for it).
    virtual std::string Record(const CommandEvent& event) = 0;
};

// A recorder is added once and taken out before it goes (both on the GUI thread).
void AddCommandRecorder(CommandRecorder* recorder);
void RemoveCommandRecorder(CommandRecorder* recorder);

// The event to every recorder, each in turn; the first reason one gave (empty: all kept it).
std::string RecordCommand(const CommandEvent& event);

// Whether a change of the program's state ends a release that waits for "KF1" or "KF2": its
// check holds only for the state it was made in. The reason shown on the reply line
// ("Betrieb ausgeschaltet"), or nothing when the event leaves the state the check read as it was
// (a save, a fault told, the program's start).
std::optional<std::string> ReleaseEndedBy(ProgramEvent event);

} // namespace varex
