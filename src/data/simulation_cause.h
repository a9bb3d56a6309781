#pragma once
// Why the program runs without its interface card, as the user is told it: the system refused
// the ports (the program lacks the right, the right of its file does not reach the process,
// the kernel is locked down, a filter of system calls refuses them, the system offers no port
// access at all, or it does not grant the range asked for), or the parallel port's device of the
// kernel's driver could not be had (missing, no right, busy, no port behind it), or another
// program drives the same ports or device, or ports were not asked for at the start (the
// program asks only then), or the ports answered but no card was found, or the parallel port
// only gave back what the program wrote (it is not bidirectional). The start's message, the
// configuration page's hardware label and the info dialog's text.
#include "platform/portio.h"

#include <cstdint>
#include <string>

namespace varex {

class TvarexHard;

enum class SimulationCause : std::uint8_t {
    None,             // the ports are reached, and the card answered (or has not been tested)
    NoRight,          // the system refused the ports: the program lacks the right (EPERM)
    Locked,           // refused although the program held the right: a locked-down kernel
    NotOffered,       // the system offers no port access (kernel, virtual machine, no x86 PC)
    NoCard,           // the ports answered, but the hardware test found no card
    Unknown,          // the ports were refused without a reason
    RightNotGiven,    // the program file has the right, the process does not get it
    RangeRefused,     // the system does not grant the range of ports asked for
    NotBidirectional, // the parallel port reads back what was written: not bidirectional
    Filtered,         // refused with the right held, no lockdown: a filter of system calls
    // The parallel port through the kernel's driver (a device /dev/parportN):
    DeviceMissing,    // the device file does not exist: no ppdev, or no such port
    DeviceNoRight,    // the user may not open it: not in group lp
    DeviceRefused,    // the system refuses to open it (EPERM): a sandbox, a container
    DriverMissing,    // no driver behind the device file: no ppdev
    PortMissing,      // no parallel port has the device's number
    DeviceBusy,       // another driver (lp) or program holds the port
    NotADevice,       // the setting names no parallel port's device
    NotThroughDevice, // the ISA card chosen, which the device does not reach
    DeviceFailed,     // the driver refused an access
    // The program's own:
    AfterStart, // ports not asked for at the start (the program asks only then)
    Held,       // another program drives the same ports or device
    LockFailed, // the lock of the ports or the device could not be taken
};

// The cause of a refused port access.
SimulationCause CauseOf(PortDenial denial);
// The system's name of an error number ("EPERM"), or the number when it has none.
std::string ErrorName(int systemError);
// A range of ports as the messages name it: "die Ports $E000 bis $E002", "den Port $0300"
// (Akkusativ), "die Ports" when the range is not known.
std::string PortRangeText(const PortRefusal& refusal);

// The second line of the message: the cause, with the system's error where there is one, and
// what to do; for a refused grant, with the range refused and what was seen of the right.
std::string CauseLine(SimulationCause cause, const PortRefusal& refusal);
std::string CauseLine(SimulationCause cause, int systemError);
// The message of a start without the card: "Kein Porttreiber installiert, Programm läuft als
// Simulation!" and, on a second line, CauseLine.
std::string SimulationMessage(SimulationCause cause, const PortRefusal& refusal);
std::string SimulationMessage(SimulationCause cause, int systemError);

// What the hardware test found, as the configuration page shows it: "Hardware gefunden",
// "kein Portzugriff" (no ports), "keine Hardware gefunden" (the ports answered, no card) or
// "Port nicht bidirektional".
std::string HardwareTestText(const TvarexHard& hard);

// What the program uses on this system, for the info dialog: how it reaches the ports and
// which interface at which address, and whether the card answered; without ports, that it
// runs as a simulation and why.
std::string PortAccessInfo(const TvarexHard& hard);

} // namespace varex
