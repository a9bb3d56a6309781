#pragma once
// Who wrote the command line that the command processor takes: the operator on the keyboard or
// through a symbol, a push-button pair or the keypad of the desk, a train run or the timetable,
// or the program itself (its closing texts); and who asked for a route the control thread
// queues on its own: a train run (the train's own or the one the automatic route table gave
// it), the timetable, or the layout's automatics (a signal's automatic route, a block's
// automatic exit route).

namespace varex {

enum class CommandSource {
    Tastatur,   // typed on the keyboard
    Symbol,     // a symbol's click or menu item
    Tastenpaar, // a push-button pair on the desk
    Stellpult,  // the desk's keypad
    Zuglauf,    // a train run's request
    Fahrplan,   // the timetable's request
    Programm,   // the program's own text
    Automatik,  // a route the layout's automatics request (signal, block exit)
};

// The last source (for readers of recorded sources).
inline constexpr CommandSource kLastCommandSource = CommandSource::Automatik;

// Whether the source asks for routes on its own, outside the command line's steps.
constexpr bool IsRouteRequestSource(CommandSource source) {
    return source == CommandSource::Zuglauf || source == CommandSource::Fahrplan ||
           source == CommandSource::Automatik;
}

// The source as the operator reads it: "Tastatur", "Symbol", "Tastenpaar", ...
constexpr const char* CommandSourceName(CommandSource source) {
    switch (source) {
    case CommandSource::Tastatur:
        return "Tastatur";
    case CommandSource::Symbol:
        return "Symbol";
    case CommandSource::Tastenpaar:
        return "Tastenpaar";
    case CommandSource::Stellpult:
        return "Stellpult";
    case CommandSource::Zuglauf:
        return "Zuglauf";
    case CommandSource::Fahrplan:
        return "Fahrplan";
    case CommandSource::Programm:
        return "Programm";
    case CommandSource::Automatik:
        return "Automatik";
    }
    return "?";
}

} // namespace varex
