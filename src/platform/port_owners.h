#pragma once
// Whom the ports of a range belong to, so that the program never asks for a port that the system
// uses itself: the PC's fixed ranges ($000 to $0FF: DMA, interrupt controllers, timer, keyboard,
// CMOS clock, ...; $CF8 to $CFF: the PCI configuration and the reset register $CF9), and every
// range that the system's list of ports (/proc/ioports) gives to a driver other than the
// parallel port's (parport). A range of a PCI device without a driver, a bus's window and the
// parallel ports are nobody's.
//
// /proc/ioports shows the addresses only to a process with CAP_SYS_ADMIN; to anyone else every
// range reads 0000-0000, and the list then tells nothing (the fixed ranges still hold).
#include <cstdint>
#include <optional>
#include <string>

namespace varex {

// Who holds ports of a range: the part of the range held, and the holder as the user is told it.
struct PortOwner {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    bool fixed = false; // one of the PC's fixed ranges; otherwise a driver of /proc/ioports
    std::string name;   // the driver's name as the list gives it ("e1000"); for a fixed range,
                        // what lies there
};

// The first holder of a port of first .. last (inclusive), from the fixed ranges and the list
// (the text of /proc/ioports); none when every port of the range is free to the program.
std::optional<PortOwner> SystemPortOwner(std::uint32_t first, std::uint32_t last,
                                         const std::string& ioports);

// The owner as a message names it: "die Ports $0CF8 bis $0CF9 gehören der PCI-Konfiguration des
// PC (mit dem Rücksetzregister $0CF9)", "der Port $0060 gehört den Bausteinen des PC (...)",
// "die Ports $E000 bis $E002 gehören dem Treiber „e1000“ (/proc/ioports)".
std::string PortOwnerText(const PortOwner& owner);

// The system's list of ports now: the text of /proc/ioports, or of the source a test installed;
// "" when it cannot be read.
std::string SystemIoports();
// Puts a source of the list in the system's place (nullptr: the system's again).
void SetIoportsSource(std::string (*source)());

} // namespace varex
