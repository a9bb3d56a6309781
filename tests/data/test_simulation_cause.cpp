// Why the program runs without its card, as the user is told it: the message's second line for
// each way the ports fail (a port backend failing that way, put in through PortIo), for ports
// that answer without a card (the hardware test), and what the info dialog names.
#include "data/simulation_cause.h"
#include "test_hard_fixture.h"

#include <cerrno>

namespace varex::test {
namespace {

constexpr const char* kFirstLine = "Kein Porttreiber installiert, Programm läuft als Simulation!";

// A port backend whose every grant and access the system refuses, with the given reason.
class FailingPort : public PortIo {
public:
    FailingPort(PortDenial denial, int error) : denial_(denial), error_(error) {}
    bool EnablePorts(std::uint16_t, std::uint16_t) override { return false; }
    std::uint8_t In(std::uint16_t port) override { throw PortError(port, denial_, error_); }
    void Out(std::uint16_t port, std::uint8_t) override { throw PortError(port, denial_, error_); }
    std::string Kind() const override { return "Direkter Portzugriff (ioperm)"; }

private:
    PortDenial denial_;
    int error_;
};

// The direct backend on a system that grants every port and whose lines nothing drives: a
// read gives `in`.
std::uint8_t inValue = 0;
DirectPortIo::System OpenSystem() {
    return {[](unsigned long, unsigned long, int) { return 0; },
            [](std::uint16_t) { return inValue; }, [](std::uint8_t, std::uint16_t) {}};
}

class SimulationCauseTest : public ::testing::Test {
protected:
    SimulationCauseTest() : scoped_(notices) {}
    NoticePrompter notices;

private:
    ScopedPrompter scoped_;
};

TEST_F(SimulationCauseTest, SecondLineForEachWayThePortsFail) {
    struct Case {
        PortDenial denial;
        int error;
        SimulationCause cause;
        std::string line;
    };
    const std::vector<Case> cases{
        {PortDenial::NoRight, EPERM, SimulationCause::NoRight,
         "Ursache: keine Rechte für die Ports (EPERM). Abhilfe: dem Programm das Recht "
         "cap_sys_rawio geben (setcap), siehe README, Abschnitt „Portzugriff ohne root“."},
        {PortDenial::NoRight, EACCES, SimulationCause::NoRight,
         "Ursache: keine Rechte für die Ports (EACCES). Abhilfe: dem Programm das Recht "
         "cap_sys_rawio geben (setcap), siehe README, Abschnitt „Portzugriff ohne root“."},
        {PortDenial::Locked, EPERM, SimulationCause::Locked,
         "Ursache: der Kernel sperrt die Ports (EPERM), z. B. bei Secure Boot (Lockdown). "
         "Abhilfe: Secure Boot bzw. den Lockdown abschalten."},
        {PortDenial::NotOffered, ENOSYS, SimulationCause::NotOffered,
         "Ursache: das System bietet keinen Portzugriff (ENOSYS): Kernel ohne ioperm, virtuelle "
         "Maschine oder kein x86-PC. Abhilfe: auf dem PC mit der Karte starten."},
        {PortDenial::NotOffered, ENODEV, SimulationCause::NotOffered,
         "Ursache: das System bietet keinen Portzugriff (ENODEV): Kernel ohne ioperm, virtuelle "
         "Maschine oder kein x86-PC. Abhilfe: auf dem PC mit der Karte starten."},
        // A range the system does not grant is no system without port access.
        {PortDenial::RangeRefused, EINVAL, SimulationCause::RangeRefused,
         "Ursache: das System gibt die Ports nicht frei (EINVAL). Abhilfe: die Adresse prüfen "
         "(Seite „Config“, „Interface“; die Adressen der Ports nennt /proc/ioports)."},
        // Held, and refused by a kernel that is not locked down: a sandbox's filter.
        {PortDenial::Filtered, EPERM, SimulationCause::Filtered,
         "Ursache: das System verweigert die Ports, obwohl das Programm das Recht cap_sys_rawio "
         "hat und der Kernel nicht gesperrt ist (EPERM): ein Filter der Systemaufrufe (seccomp) "
         "lässt ioperm nicht zu, z. B. in einer Sandbox (Flatpak, Snap, firejail), einem "
         "Container oder einem Dienst mit SystemCallFilter=. Abhilfe: das Programm außerhalb der "
         "Sandbox starten, siehe README, Abschnitt „Portzugriff ohne root“."},
        {PortDenial::Unknown, 0, SimulationCause::Unknown,
         "Ursache: kein Zugriff auf die Ports. Abhilfe: siehe README, Abschnitt „Portzugriff "
         "ohne root“."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        notices.notices.clear();
        FailingPort port(c.denial, c.error);
        TvarexHard hard(&port);
        hard.InitHardware();
        EXPECT_EQ(hard.PortSimulation(), 1);
        EXPECT_EQ(hard.Cause(), c.cause);
        EXPECT_EQ(notices.notices,
                  std::vector<std::string>{std::string(kFirstLine) + "\n" + c.line});
        // No card is looked for without ports, and the cause stays the refusal.
        EXPECT_FALSE(hard.TestCard());
        EXPECT_EQ(hard.Cause(), c.cause);
    }
}

// The program's own stand-in where the system has no direct port access (no x86 PC).
TEST_F(SimulationCauseTest, NoDirectBackendIsNoPortAccessOffered) {
    SimulatedPortIo port;
    TvarexHard hard(&port);
    hard.InitHardware();
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0],
              std::string(kFirstLine) +
                  "\nUrsache: das System bietet keinen Portzugriff (ENOSYS): Kernel ohne ioperm, "
                  "virtuelle Maschine oder kein x86-PC. Abhilfe: auf dem PC mit der Karte "
                  "starten.");
}

// The ports answer: the hardware test decides. More than four of the input bytes at 255 (lines
// that nothing drives) is no card; the message a start shows for it has its own second line.
TEST_F(SimulationCauseTest, PortsThatAnswerWithoutACard) {
    for (const int open : {4, 5, 8}) {
        SCOPED_TRACE(open);
        EmulatedBoard board;
        TvarexHard hard(&board);
        hard.EinDatenBytes = 8;
        hard.InitHardware();
        ASSERT_EQ(hard.PortSimulation(), 0);
        for (int i = 1; i <= open; ++i) {
            board.SetRawInput(i, 0xFF);
        }
        const bool found = hard.TestCard();
        EXPECT_EQ(found, open <= 4);
        EXPECT_EQ(hard.Cause(), found ? SimulationCause::None : SimulationCause::NoCard);
    }
    EXPECT_TRUE(notices.notices.empty()) << "the ports answered";
    EXPECT_EQ(SimulationMessage(SimulationCause::NoCard, 0),
              std::string(kFirstLine) +
                  "\nUrsache: die Ports antworten, aber keine Karte wurde gefunden. Abhilfe: "
                  "Karte, Kabel und Adresse (Seite „Config“, „Interface“) prüfen.");
}

TEST_F(SimulationCauseTest, InfoNamesWhatTheProgramUses) {
    {
        inValue = 0x00;
        DirectPortIo direct(OpenSystem());
        TvarexHard hard(&direct);
        hard.InitHardware();
        ASSERT_TRUE(hard.TestCard());
        EXPECT_EQ(PortAccessInfo(hard),
                  "Direkter Portzugriff (ioperm), ISA-Karte an $300:\nHardware gefunden.");
        inValue = 0xFF;
        hard.LptModus = 1;
        hard.SetLptBasis(0x378);
        hard.OpenPorts();
        hard.InitHardware();
        ASSERT_FALSE(hard.TestCard());
        EXPECT_EQ(PortAccessInfo(hard),
                  "Direkter Portzugriff (ioperm), Adapter am Parallelport $378:\nkeine Hardware "
                  "gefunden, Programm läuft als Simulation.");
    }
    FailingPort refused(PortDenial::NoRight, EPERM);
    TvarexHard hard(&refused);
    hard.InitHardware();
    EXPECT_EQ(PortAccessInfo(hard),
              "Kein Portzugriff: Programm läuft als Simulation.\nUrsache: keine Rechte für die "
              "Ports (EPERM). Abhilfe: dem Programm das Recht cap_sys_rawio geben (setcap), siehe "
              "README, Abschnitt „Portzugriff ohne root“.");
}

} // namespace
} // namespace varex::test
