#include "data/simulation_cause.h"

#include "data/varexhard.h"

#include <cstdio>
#include <cstring>

namespace varex {

SimulationCause CauseOf(PortDenial denial) {
    switch (denial) {
    case PortDenial::NoRight:
        return SimulationCause::NoRight;
    case PortDenial::Locked:
        return SimulationCause::Locked;
    case PortDenial::NotOffered:
        return SimulationCause::NotOffered;
    case PortDenial::Unknown:
        break;
    }
    return SimulationCause::Unknown;
}

std::string ErrorName(int systemError) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    if (const char* name = ::strerrorname_np(systemError)) {
        return name;
    }
#endif
    return "Fehler " + std::to_string(systemError);
}

std::string CauseLine(SimulationCause cause, int systemError) {
    const std::string error = systemError != 0 ? " (" + ErrorName(systemError) + ")" : "";
    switch (cause) {
    case SimulationCause::NoRight:
        return "Ursache: keine Rechte für die Ports" + error +
               ". Abhilfe: dem Programm das Recht cap_sys_rawio geben (setcap), siehe README, "
               "Abschnitt „Portzugriff ohne root“.";
    case SimulationCause::Locked:
        return "Ursache: der Kernel sperrt die Ports" + error +
               ", z. B. bei Secure Boot (Lockdown). Abhilfe: Secure Boot bzw. den Lockdown "
               "abschalten.";
    case SimulationCause::NotOffered:
        return "Ursache: das System bietet keinen Portzugriff" + error +
               ": Kernel ohne ioperm, virtuelle Maschine oder kein x86-PC. Abhilfe: auf dem PC "
               "mit der Karte starten.";
    case SimulationCause::NoCard:
        return "Ursache: die Ports antworten, aber keine Karte wurde gefunden. Abhilfe: Karte, "
               "Kabel und Adresse (Seite „Config“, „Interface“) prüfen.";
    case SimulationCause::Unknown:
        return "Ursache: kein Zugriff auf die Ports" + error +
               ". Abhilfe: siehe README, Abschnitt „Portzugriff ohne root“.";
    case SimulationCause::None:
        break;
    }
    return "";
}

std::string SimulationMessage(SimulationCause cause, int systemError) {
    const std::string line = CauseLine(cause, systemError);
    return line.empty() ? std::string(kNoPortDriverText)
                        : std::string(kNoPortDriverText) + "\n" + line;
}

std::string PortAccessInfo(const TvarexHard& hard) {
    const SimulationCause cause = hard.Cause();
    if (hard.PortSimulation() != 0) {
        const std::string line = CauseLine(cause, hard.CauseError());
        return "Kein Portzugriff: Programm läuft als Simulation." +
               (line.empty() ? std::string() : "\n" + line);
    }
    char where[64];
    if (hard.LptModus.load() != 0) {
        std::snprintf(where, sizeof where, "Adapter am Parallelport $%X",
                      static_cast<unsigned>(hard.LptDatenPort.load()));
    } else {
        std::snprintf(where, sizeof where, "ISA-Karte an $%X", static_cast<unsigned>(kRegPortA1));
    }
    const std::string found = cause == SimulationCause::NoCard
                                  ? "keine Hardware gefunden, Programm läuft als Simulation."
                                  : "Hardware gefunden.";
    return hard.PortKind() + ", " + where + ":\n" + found;
}

} // namespace varex
