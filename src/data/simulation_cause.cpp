/*
 * Turns the reason why the interface card is not driven into the German texts shown to the user. A
 * PortDenial from the port layer is first mapped to a SimulationCause; CauseLine then builds one
 * line of cause and remedy from that value and the details in PortRefusal, handing the device
 * causes and the right that is not passed on to the helpers above it. SimulationMessage puts the
 * fixed start text before that line, while the two TvarexHard readers check PortSimulation before
 * they interpret Cause. An empty cause line means there is nothing to explain, and callers then
 * leave out the line break too.
 */
#include "data/simulation_cause.h"

#include "data/varexhard.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace varex {

namespace {

// Puts the separator before each part except while the text is still empty, so one part comes back
// unchanged and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const char* between) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : between) + part;
    }
    return text;
}

// The right of the program file that does not reach the process: what keeps it from it, as
// far as it can be seen, and what to do about each.
std::string RightNotGivenLine(const PortRefusal& refusal, const std::string& error) {
    // Each test below adds one entry to both lists, so the remedies come out in the order of the
    // reasons. The tests are independent and several may apply: with nosuidMount and noNewPrivs
    // set, the line names both reasons joined by "; " and both remedies joined by " bzw. ". Keep
    // the pairs together when adding a test.
    const RightView& v = refusal.view;
    std::vector<std::string> why;
    std::vector<std::string> remedy;
    if (v.nosuidMount) {
        why.push_back("das Dateisystem des Programms ist mit nosuid eingehängt");
        remedy.push_back("das Programm auf ein Dateisystem ohne nosuid legen");
    }
    if (v.noNewPrivs) {
        why.push_back("das Programm läuft mit no_new_privs (NoNewPrivs: 1 in /proc/self/status, "
                      "z. B. in einer Sandbox)");
        remedy.push_back("es ohne diese Sperre starten");
    }
    if (v.boundingLacks) {
        why.push_back("cap_sys_rawio fehlt in der Grenzmenge der Rechte (CapBnd in "
                      "/proc/self/status, z. B. in einem Container)");
        remedy.push_back("den Container mit dem Recht starten (--cap-add SYS_RAWIO)");
    }
    if (v.userNamespace) {
        why.push_back("das Programm läuft in einem Container mit eigenem Benutzer-Namensraum, "
                      "dessen Rechte für die Ports nicht zählen");
        remedy.push_back("das Programm außerhalb des Containers starten");
    }
    // With nothing recognised, both lists still get one entry; otherwise the sentence would end in
    // an empty reason and an empty remedy.
    if (why.empty()) {
        why.push_back("warum, ist nicht zu sehen");
        remedy.push_back("siehe README, Abschnitt „Portzugriff ohne root“");
    }
    // The file is said to hold the right only when that was seen; otherwise the wording claims no
    // more than that the process lacks it.
    const std::string head =
        v.fileHasRight
            ? "Ursache: die Programmdatei hat das Recht cap_sys_rawio, das System gibt es dem "
              "Programm aber nicht"
            : "Ursache: das System gibt dem Programm das Recht cap_sys_rawio nicht";
    return head + error + ": " + Joined(why, "; ") + ". Abhilfe: " + Joined(remedy, " bzw. ") + ".";
}

// The causes of the kernel's parallel-port driver, for the device named.
std::string DeviceCauseLine(SimulationCause cause, const std::string& device,
                            const std::string& error) {
    // The error text is either empty or starts with its own space, such as " (EPERM)", so it is
    // appended directly to a word and the punctuation follows it.
    switch (cause) {
    case SimulationCause::DeviceMissing:
        return "Ursache: das Gerät " + device + " gibt es nicht" + error +
               ": das Modul ppdev ist nicht geladen, oder das System kennt keinen Parallelport "
               "mit dieser Nummer. Abhilfe: sudo modprobe ppdev; ls /dev/parport* zeigt die "
               "Ports (Seite „Config“, „Portzugriff“).";
    case SimulationCause::DeviceNoRight:
        return "Ursache: keine Rechte für " + device + error +
               ": der Benutzer ist nicht in der Gruppe lp. Abhilfe: sudo adduser $USER lp, dann "
               "ab- und wieder anmelden (id zeigt dann lp).";
    case SimulationCause::DeviceRefused:
        return "Ursache: das System verweigert " + device + error +
               ", z. B. in einer Sandbox oder einem Container ohne das Gerät. Abhilfe: das "
               "Programm außerhalb starten bzw. dem Container das Gerät geben (--device " +
               device + ").";
    case SimulationCause::DriverMissing:
        return "Ursache: hinter " + device + " steht kein Treiber" + error +
               ": das Modul ppdev ist nicht geladen. Abhilfe: sudo modprobe ppdev.";
    case SimulationCause::PortMissing:
        return "Ursache: zu " + device + " gibt es keinen Parallelport" + error +
               ": der Treiber parport_pc ist nicht geladen oder hat den Port nicht erkannt. "
               "Abhilfe: sudo modprobe parport_pc; ls /dev/parport* zeigt die Ports.";
    case SimulationCause::DeviceBusy:
        return "Ursache: der Port " + device + " ist belegt" + error +
               ": ein anderer Treiber (lp) oder ein anderes Programm hält ihn. Abhilfe: sudo "
               "modprobe -r lp bzw. das andere Programm beenden.";
    // This case and NotThroughDevice leave out the error text, because the configured choice is
    // the cause and the remedy is another setting.
    case SimulationCause::NotADevice:
        return "Ursache: „" + device +
               "“ ist kein Parallelport-Gerät (ppdev). Abhilfe: auf der Seite „Config“ unter "
               "„Portzugriff“ „direkt“ oder ein Gerät /dev/parport0, /dev/parport1, … wählen.";
    case SimulationCause::NotThroughDevice:
        return "Ursache: über " + device +
               " ist nur der Adapter am Parallelport erreichbar, nicht die ISA-Karte. Abhilfe: "
               "auf der Seite „Config“ unter „Portzugriff“ „direkt“ wählen (ISA-Karte) oder "
               "„LPT“ (Adapter).";
    case SimulationCause::DeviceFailed:
        return "Ursache: der Treiber hat den Zugriff über " + device + " abgelehnt" + error +
               ". Abhilfe: den Port prüfen (sudo dmesg zeigt die Meldungen des Treibers), dann "
               "das Programm neu starten.";
    // Any cause that is not about a device gives an empty string, which SimulationMessage treats
    // as having no second line.
    default:
        return "";
    }
}

} // namespace

SimulationCause CauseOf(PortDenial denial) {
    // There is no default label, so a compiler that checks switches over enumerations can report a
    // PortDenial value without a case. None, NoCard and NotBidirectional are not produced here,
    // since they do not describe a refusal.
    switch (denial) {
    case PortDenial::NoRight:
        return SimulationCause::NoRight;
    case PortDenial::RightNotGiven:
        return SimulationCause::RightNotGiven;
    case PortDenial::Locked:
        return SimulationCause::Locked;
    case PortDenial::NotOffered:
        return SimulationCause::NotOffered;
    case PortDenial::RangeRefused:
        return SimulationCause::RangeRefused;
    case PortDenial::Filtered:
        return SimulationCause::Filtered;
    case PortDenial::DeviceMissing:
        return SimulationCause::DeviceMissing;
    case PortDenial::DeviceNoRight:
        return SimulationCause::DeviceNoRight;
    case PortDenial::DeviceRefused:
        return SimulationCause::DeviceRefused;
    case PortDenial::DriverMissing:
        return SimulationCause::DriverMissing;
    case PortDenial::PortMissing:
        return SimulationCause::PortMissing;
    case PortDenial::DeviceBusy:
        return SimulationCause::DeviceBusy;
    case PortDenial::NotADevice:
        return SimulationCause::NotADevice;
    case PortDenial::NotThroughDevice:
        return SimulationCause::NotThroughDevice;
    case PortDenial::DeviceFailed:
        return SimulationCause::DeviceFailed;
    case PortDenial::AfterStart:
        return SimulationCause::AfterStart;
    case PortDenial::Held:
        return SimulationCause::Held;
    case PortDenial::LockFailed:
        return SimulationCause::LockFailed;
    // Shares the return after the switch, so a value outside the listed cases also ends up as
    // Unknown.
    case PortDenial::Unknown:
        break;
    }
    return SimulationCause::Unknown;
}

std::string ErrorName(int systemError) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // strerrorname_np is a GNU extension available from glibc 2.32 and returns null for a number
    // it does not know; such numbers, and builds with another C library, use the numeric form
    // below. On Linux, error 1 thus reads "EPERM" here and "Fehler 1" there.
    if (const char* name = ::strerrorname_np(systemError)) {
        return name;
    }
#endif
    return "Fehler " + std::to_string(systemError);
}

std::string PortRangeText(const PortRefusal& refusal) {
    // A first port above the last one marks an unknown range, so no numbers are printed.
    if (refusal.first > refusal.last) {
        return "die Ports";
    }
    // A range of one port needs the singular: 0x300 to 0x300 gives "den Port $0300", not a range
    // with the same number twice.
    if (refusal.first == refusal.last) {
        return "den Port " + PortText(refusal.first);
    }
    return "die Ports " + PortText(refusal.first) + " bis " + PortText(refusal.last);
}

std::string CauseLine(SimulationCause cause, const PortRefusal& refusal) {
    const int systemError = refusal.systemError;
    // Zero means that no system error was recorded and yields an empty string; the leading space
    // belongs to the text so that sentences without an error get no stray blank.
    const std::string error = systemError != 0 ? " (" + ErrorName(systemError) + ")" : "";
    switch (cause) {
    case SimulationCause::NoRight:
        return "Ursache: keine Rechte für die Ports" + error +
               ". Abhilfe: dem Programm das Recht cap_sys_rawio geben (setcap), siehe README, "
               "Abschnitt „Portzugriff ohne root“.";
    case SimulationCause::RightNotGiven:
        return RightNotGivenLine(refusal, error);
    case SimulationCause::Locked:
        return "Ursache: der Kernel sperrt die Ports" + error +
               ", z. B. bei Secure Boot (Lockdown). Abhilfe: Secure Boot bzw. den Lockdown "
               "abschalten.";
    case SimulationCause::NotOffered:
        return "Ursache: das System bietet keinen Portzugriff" + error +
               ": Kernel ohne ioperm, virtuelle Maschine oder kein x86-PC. Abhilfe: auf dem PC "
               "mit der Karte starten.";
    // For ports 0xE000 to 0xE002 the sentence reads "das System gibt die Ports $E000 bis $E002
    // nicht frei", followed by the error in brackets if there is one.
    case SimulationCause::RangeRefused:
        return "Ursache: das System gibt " + PortRangeText(refusal) + " nicht frei" + error +
               ". Abhilfe: die Adresse prüfen (Seite „Config“, „Interface“; die Adressen der "
               "Ports nennt /proc/ioports).";
    case SimulationCause::NoCard:
        return "Ursache: die Ports antworten, aber keine Karte wurde gefunden. Abhilfe: Karte, "
               "Kabel und Adresse (Seite „Config“, „Interface“) prüfen.";
    case SimulationCause::NotBidirectional:
        return "Ursache: der Parallelport liest nur zurück, was das Programm geschrieben hat: er "
               "ist nicht bidirektional. Abhilfe: den Port im BIOS/UEFI bzw. in der Einrichtung "
               "der Karte auf PS/2, EPP oder ECP stellen.";
    case SimulationCause::Filtered:
        return "Ursache: das System verweigert die Ports, obwohl das Programm das Recht "
               "cap_sys_rawio hat und der Kernel nicht gesperrt ist" +
               error +
               ": ein Filter der Systemaufrufe (seccomp) lässt ioperm nicht zu, z. B. in einer "
               "Sandbox (Flatpak, Snap, firejail), einem Container oder einem Dienst mit "
               "SystemCallFilter=. Abhilfe: das Programm außerhalb der Sandbox starten, siehe "
               "README, Abschnitt „Portzugriff ohne root“.";
    case SimulationCause::Unknown:
        return "Ursache: kein Zugriff auf die Ports" + error +
               ". Abhilfe: siehe README, Abschnitt „Portzugriff ohne root“.";
    // The range is the object of this sentence although it stands first, so the accusative from
    // PortRangeText fits both the singular and the plural form.
    case SimulationCause::AfterStart:
        return "Ursache: " + PortRangeText(refusal) +
               " hat das Programm bei seinem Start nicht angefordert; es fordert Ports nur beim "
               "Start an. Abhilfe: die Schnittstelle auf der Seite „Config“ sichern und das "
               "Programm neu starten.";
    // A recorded device takes precedence over the port range, and a holder that could not be named
    // becomes "ein anderes Programm".
    case SimulationCause::Held:
        return "Ursache: " +
               (refusal.holder.empty() ? std::string("ein anderes Programm") : refusal.holder) +
               " steuert schon " +
               (refusal.device.empty() ? PortRangeText(refusal) : "das Gerät " + refusal.device) +
               " (eine Karte steuert nur ein Programm). Abhilfe: das andere Programm beenden und "
               "dieses neu starten.";
    // Here holder is printed as the lock that could not be taken, and the remedy speaks of it as a
    // file; in the Held case the same field names the program.
    case SimulationCause::LockFailed:
        return "Ursache: die Sperre der Karte (" + refusal.holder + ") lässt sich nicht nehmen" +
               error +
               ", so ist nicht sicher, dass kein anderes Programm die Karte steuert. Abhilfe: die "
               "Datei prüfen (jeder Benutzer muss sie lesen können), dann das Programm neu "
               "starten.";
    case SimulationCause::None:
        break;
    // The remaining causes go to the device texts. A new SimulationCause handled in neither switch
    // compiles but produces an empty line, so it needs a case in one of them.
    default:
        return DeviceCauseLine(cause, refusal.device.empty() ? "das Gerät" : refusal.device, error);
    }
    return "";
}

std::string CauseLine(SimulationCause cause, int systemError) {
    // Only the error number is known here; the other fields keep the defaults of PortRefusal, so
    // causes that print a range, a device or a holder say more through the other overload.
    PortRefusal refusal;
    refusal.systemError = systemError;
    return CauseLine(cause, refusal);
}

std::string SimulationMessage(SimulationCause cause, const PortRefusal& refusal) {
    const std::string line = CauseLine(cause, refusal);
    // The line break is added only together with a cause line, so the message never ends in an
    // empty second line.
    return line.empty() ? std::string(kNoPortDriverText)
                        : std::string(kNoPortDriverText) + "\n" + line;
}

std::string SimulationMessage(SimulationCause cause, int systemError) {
    PortRefusal refusal;
    refusal.systemError = systemError;
    return SimulationMessage(cause, refusal);
}

std::string HardwareTestText(const TvarexHard& hard) {
    // Must come first: without port access, Cause holds the reason for the refusal, which the
    // switch below would report as "Hardware gefunden" through its default.
    if (hard.PortSimulation() != 0) {
        return "kein Portzugriff";
    }
    switch (hard.Cause()) {
    case SimulationCause::NoCard:
        return "keine Hardware gefunden";
    case SimulationCause::NotBidirectional:
        return "Port nicht bidirektional";
    default:
        return "Hardware gefunden";
    }
}

std::string PortAccessInfo(const TvarexHard& hard) {
    const SimulationCause cause = hard.Cause();
    if (hard.PortSimulation() != 0) {
        const std::string line = CauseLine(cause, hard.Refusal());
        return "Kein Portzugriff: Programm läuft als Simulation." +
               (line.empty() ? std::string() : "\n" + line);
    }
    // The longest text is the adapter with an address: 25 characters, up to 8 hex digits and the
    // terminator, 34 bytes in all. snprintf would cut a longer one off.
    char where[64];
    // With a device set, the adapter is named without an address; only direct access prints the
    // data port, for example "$378" for 0x378.
    if (hard.LptModus.load() != 0 && !hard.PortDevice().empty()) {
        std::snprintf(where, sizeof where, "Adapter am Parallelport");
    } else if (hard.LptModus.load() != 0) {
        std::snprintf(where, sizeof where, "Adapter am Parallelport $%X",
                      static_cast<unsigned>(hard.LptDatenPort.load()));
    } else {
        std::snprintf(where, sizeof where, "ISA-Karte an $%X", static_cast<unsigned>(kRegPortA1));
    }
    std::string found = "Hardware gefunden.";
    if (cause == SimulationCause::NoCard) {
        found = "keine Hardware gefunden, Programm läuft als Simulation.";
    } else if (cause == SimulationCause::NotBidirectional) {
        // Only this result brings its cause line along; for NoCard the short sentence stands
        // alone.
        found = "Port nicht bidirektional, Programm läuft als Simulation.\n" +
                CauseLine(cause, hard.Refusal());
    }
    // PortKind supplies the start of the first line, the interface follows after a comma, and the
    // test result begins on a new line.
    return hard.PortKind() + ", " + where + ":\n" + found;
}

} // namespace varex
