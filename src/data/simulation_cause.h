#pragma once
// Why the program runs without its interface card, as the user is told it: the system refused
// the ports (the program lacks the right, the kernel is locked down, or the system offers no
// port access at all), or the ports answered but no card was found. The start's message and
// the info dialog's text.
#include "platform/portio.h"

#include <cstdint>
#include <string>

namespace varex {

class TvarexHard;

enum class SimulationCause : std::uint8_t {
    None,       // the ports are reached, and the card answered (or has not been tested yet)
    NoRight,    // the system refused the ports: the program lacks the right (EPERM)
    Locked,     // refused although the program held the right: a locked-down kernel
    NotOffered, // the system offers no port access (kernel, virtual machine, no x86 PC)
    NoCard,     // the ports answered, but the hardware test found no card
    Unknown,    // the ports were refused without a reason
};

// The cause of a refused port access.
SimulationCause CauseOf(PortDenial denial);
// The system's name of an error number ("EPERM"), or the number when it has none.
std::string ErrorName(int systemError);

// The second line of the message: the cause, with the system's error where there is one, and
// what to do.
std::string CauseLine(SimulationCause cause, int systemError);
// The message of a start without the card: "Kein Porttreiber installiert, Programm läuft als
// Simulation!" and, on a second line, CauseLine.
std::string SimulationMessage(SimulationCause cause, int systemError);

// What the program uses on this system, for the info dialog: how it reaches the ports and
// which interface at which address, and whether the card answered; without ports, that it
// runs as a simulation and why.
std::string PortAccessInfo(const TvarexHard& hard);

} // namespace varex
