/*
 * Finds who holds ports of a range and words the answer in German. SystemPortOwner tries the fixed
 * table first, then takes the list text line by line through ReadLine and IsNobodys, and returns
 * the first overlap, cut down to the range asked for. It reads no file itself: the list text comes
 * in as an argument, which SystemIoports can supply from an installed source or from
 * /proc/ioports. PortOwnerText builds the message from that result.
 */
#include "platform/port_owners.h"

#include "platform/portio.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <sstream>

namespace varex {

namespace {

// Null means that SystemIoports reads the system's own list.
std::atomic<std::string (*)()> installedSource{nullptr};

struct FixedRange {
    std::uint16_t first;
    std::uint16_t last;
    const char* name;
};
// The names are in the dative with their article, because PortOwnerText puts them straight after
// "gehört" or "gehören".
constexpr FixedRange kFixedRanges[] = {
    {0x000, 0x0FF,
     "den Bausteinen des PC (DMA, Interrupt-Steuerung, Zeitgeber, Tastatur, CMOS-Uhr)"},
    {0xCF8, 0xCFF, "der PCI-Konfiguration des PC (mit dem Rücksetzregister $0CF9)"},
};

// A PCI device's name as the list gives its ranges ("0000:03:00.0"): the device, not a driver.
bool IsPciAddress(const std::string& name) {
    const std::size_t colon = name.find(':');
    const std::size_t dot = name.rfind('.');
    // Exactly one character must follow the last dot: in "0000:03:00.0" the dot is at 10 and the
    // size is 12.
    if (colon == std::string::npos || dot == std::string::npos || dot < colon ||
        dot + 2 != name.size()) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
    });
}

// Whether a range of the list belongs to nobody the program must keep away from: a bus's
// window, a PCI device without a driver, a parallel port.
bool IsNobodys(const std::string& name) {
    // rfind with position 0 matches only at the start of the name, so it is a prefix test.
    return name.rfind("PCI Bus", 0) == 0 || name.rfind("parport", 0) == 0 || IsPciAddress(name);
}

std::string Trimmed(const std::string& text) {
    const std::size_t from = text.find_first_not_of(" \t");
    const std::size_t to = text.find_last_not_of(" \t\r");
    return from == std::string::npos ? std::string() : text.substr(from, to - from + 1);
}

// One line of the list: "  e000-e01f : e1000"; false for a line that is none.
bool ReadLine(const std::string& line, std::uint32_t& from, std::uint32_t& to, std::string& name) {
    const std::size_t dash = line.find('-');
    // The blanks belong to the separator: a PCI address in the name has colons too, but without
    // blanks around them.
    const std::size_t colon = line.find(" : ");
    if (dash == std::string::npos || colon == std::string::npos || colon < dash) {
        return false;
    }
    try {
        std::size_t used = 0;
        const std::string start = Trimmed(line.substr(0, dash));
        const std::string end = Trimmed(line.substr(dash + 1, colon - dash - 1));
        from = static_cast<std::uint32_t>(std::stoul(start, &used, 16));
        // stoul stops at the first character that is no hex digit, so a number counts only if it
        // used up the whole text.
        if (used != start.size() || start.empty()) {
            return false;
        }
        to = static_cast<std::uint32_t>(std::stoul(end, &used, 16));
        if (used != end.size() || end.empty() || to < from) {
            return false;
        }
    } catch (const std::exception&) {
        // stoul throws on text without digits and on overflow; such a line is skipped like any
        // other that does not parse.
        return false;
    }
    name = Trimmed(line.substr(colon + 3));
    return !name.empty();
}

} // namespace

std::optional<PortOwner> SystemPortOwner(std::uint32_t first, std::uint32_t last,
                                         const std::string& ioports) {
    for (const FixedRange& r : kFixedRanges) {
        // Two inclusive ranges overlap when each starts no later than the other ends: $0CF9 to
        // $0D00 meets $0CF8 to $0CFF and is reported as $0CF9 to $0CFF.
        if (first <= r.last && last >= r.first) {
            return PortOwner{static_cast<std::uint16_t>(std::max<std::uint32_t>(first, r.first)),
                             static_cast<std::uint16_t>(std::min<std::uint32_t>(last, r.last)),
                             true, r.name};
        }
    }
    std::istringstream lines(ioports);
    std::string line;
    while (std::getline(lines, line)) {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        std::string name;
        // A range of 0000-0000: the list hides the addresses from this process.
        if (!ReadLine(line, from, to, name) || to == 0 || IsNobodys(name)) {
            // Skipping a bus's window goes on to the later lines, so a driver listed inside that
            // window is still found.
            continue;
        }
        if (first <= to && last >= from) {
            return PortOwner{static_cast<std::uint16_t>(std::max(first, from)),
                             static_cast<std::uint16_t>(std::min(last, to)), false, name};
        }
    }
    return std::nullopt;
}

std::string PortOwnerText(const PortOwner& owner) {
    const std::string ports =
        owner.first == owner.last
            ? "der Port " + PortText(owner.first) + " gehört "
            : "die Ports " + PortText(owner.first) + " bis " + PortText(owner.last) + " gehören ";
    return ports + (owner.fixed ? owner.name : "dem Treiber „" + owner.name + "“ (/proc/ioports)");
}

std::string SystemIoports() {
    if (auto* source = installedSource.load()) {
        return source();
    }
    std::ifstream in("/proc/ioports");
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open leaves the stream false and gives "", with which SystemPortOwner can still
    // report the fixed ranges.
    return in ? text.str() : std::string();
}

void SetIoportsSource(std::string (*source)()) {
    installedSource.store(source);
}

} // namespace varex
