#pragma once
// Who wrote the command line that the command processor takes: the operator on the keyboard or
// through a symbol, a push-button pair or the keypad of the desk, a train run or the timetable,
// or the program itself (its closing texts).

namespace varex {

enum class CommandSource {
    Tastatur,   // typed on the keyboard
    Symbol,     // a symbol's click or menu item
    Tastenpaar, // a push-button pair on the desk
    Stellpult,  // the desk's keypad
    Zuglauf,    // a train run's request
    Fahrplan,   // the timetable's request
    Programm,   // the program's own text
};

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
    }
    return "?";
}

} // namespace varex
