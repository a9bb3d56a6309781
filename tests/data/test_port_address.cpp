// The interface at any port address the configuration takes, end to end: the hardware
// component on the direct port backend, on the kernel stand-in that grants and refuses as
// today's Linux does (support/fake_kernel.h), with the emulated board behind it reached through
// the parallel-port adapter at that address. The grant, the chips' set-up, the hardware test and
// the adapter's traffic (inputs, a coil, LEDs, block outputs), from the thread that asked for
// the ports and from another one; the cause and its message when the kernel refuses the range,
// when the file's right does not reach the process, and when the port is not bidirectional.
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "platform/portio.h"
#include "support/fake_kernel.h"
#include "test_hard_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace varex::test {
namespace {

constexpr const char* kFirstLine = "Kein Porttreiber installiert, Programm läuft als Simulation!";

// A test's kernel, board and prompter. The backend and the component are made by each test once
// it has set the kernel up: the kernel keeps the grants the backend remembers.
class PortAddress : public ::testing::Test {
protected:
    PortAddress() : prompter_(notices) { FakeKernel::Get().Attach(&board); }

    // The component on the adapter at base, small chains, ports asked for and chips set up.
    static void Adapter(TvarexHard& hard, EmulatedBoard& board, std::uint16_t base) {
        board.UseAdapter(base);
        hard.LptModus = 1;
        hard.SetLptBasis(base);
        hard.BlockAnzahl = 2;
        hard.HBlockAnzahl = 4;
        hard.MelderAnzahl = 8;
        hard.WeichenAnzahl = 8;
        hard.SignalAnzahl = 16;
        hard.Led1Anzahl = 32;
        hard.EinDatenBytes = 8;
        hard.OpenPorts();
        hard.InitHardware();
    }

    KernelReset kernel_;
    NoticePrompter notices;
    EmulatedBoard board;

private:
    ScopedPrompter prompter_;
};

TEST_F(PortAddress, AdapterWorksAtEveryBase) {
    for (const std::uint16_t base : {0x278, 0x378, 0x3BC, 0xD010, 0xE000, 0xFFFD}) {
        SCOPED_TRACE(base);
        FakeKernel::Get().Reset();
        EmulatedBoard card;
        FakeKernel::Get().Attach(&card);
        notices.notices.clear();
        DirectPortIo io(FakeKernel::System());
        TvarexHard hard(&io);
        Adapter(hard, card, base);
        ASSERT_EQ(hard.PortSimulation(), 0) << (notices.notices.empty() ? "" : notices.notices[0]);
        EXPECT_TRUE(notices.notices.empty());
        EXPECT_EQ(card.ModeWord(1), 0x89);
        EXPECT_EQ(card.ModeWord(2), 0x82);
        EXPECT_TRUE(hard.TestCard());
        EXPECT_EQ(hard.Cause(), SimulationCause::None);

        // Inputs: detector 3 and block 2 occupied.
        card.SetDetector(3);
        card.SetBlockOccupied(2);
        std::int32_t b = 0, h = 0, m = 0, kz = 0;
        hard.ScanOccupancy(b, h, m, kz);
        EXPECT_EQ(hard.MelderBelegt[3], 1);
        EXPECT_EQ(hard.MelderBelegt[4], 0);
        EXPECT_EQ(hard.BlockMel[2], 1);
        EXPECT_EQ(hard.BlockMel[1], 0);
        // A coil: turnout 3, coil 2 is output 6 of the turnout chain.
        hard.StartTurnoutPulse(3, 2);
        EXPECT_EQ(card.PoweredCoils(), (std::vector<CoilEvent>{{CoilEvent::Turnout, 6}}));
        hard.EndTurnoutPulse();
        EXPECT_TRUE(card.PoweredCoils().empty());
        // An LED and a block's output byte.
        hard.SetLed(5, 1);
        hard.WriteLeds();
        EXPECT_TRUE(card.Led(1, 5));
        EXPECT_EQ(card.LedsOn(1), 1);
        hard.SetBlockDrive(2, true, 1, 9);
        hard.WriteBlocks();
        EXPECT_EQ(card.BlockOutput(2), hard.BlockDat[2].load());
        hard.SetLed(5, 0);
        hard.SetBlockDrive(2, false, 0, 0);

        // The control thread: its grants on its first access, the same traffic.
        card.ClearInputs();
        card.SetDetector(7);
        std::thread control([&] {
            std::int32_t b2 = 0, h2 = 0, m2 = 0, kz2 = 0;
            hard.ScanOccupancy(b2, h2, m2, kz2);
            hard.WriteLeds();
        });
        control.join();
        EXPECT_EQ(hard.MelderBelegt[7], 1);
        EXPECT_EQ(hard.MelderBelegt[3], 0);
        EXPECT_FALSE(card.Led(1, 5));

        EXPECT_TRUE(card.Faults().empty()) << card.Faults()[0];
        EXPECT_TRUE(FakeKernel::Get().Faults().empty()) << FakeKernel::Get().Faults()[0];
        EXPECT_FALSE(FakeKernel::Get().RightInEffect());
    }
}

// A kernel that does not reach the card's address: the range is named, and the ISA card on the
// same kernel still works.
TEST_F(PortAddress, RangeTheKernelDoesNotGrantIsNamed) {
    FakeKernel::Get().SetPortSpace(0x400);
    DirectPortIo io(FakeKernel::System());
    TvarexHard hard(&io);
    Adapter(hard, board, 0xE000);
    EXPECT_EQ(hard.PortSimulation(), 1);
    EXPECT_EQ(hard.Cause(), SimulationCause::RangeRefused);
    EXPECT_EQ(notices.notices,
              std::vector<std::string>{
                  std::string(kFirstLine) +
                  "\nUrsache: das System gibt die Ports $E000 bis $E002 nicht frei (EINVAL). "
                  "Abhilfe: die Adresse prüfen (Seite „Config“, „Interface“; die Adressen der "
                  "Ports nennt /proc/ioports)."});
    board.UseIsa();
    hard.LptModus = 0;
    hard.InitHardware();
    EXPECT_EQ(hard.PortSimulation(), 0);
    EXPECT_EQ(hard.Cause(), SimulationCause::None);
}

// The right of the program file that the process does not get: what can be seen is said, with
// what to do about it; nothing of setcap, which would change nothing.
TEST_F(PortAddress, RightOfTheFileThatDoesNotReachTheProcess) {
    struct Case {
        RightView view;
        std::string line;
    };
    RightView nosuid;
    nosuid.fileHasRight = true;
    nosuid.nosuidMount = true;
    RightView nnp;
    nnp.fileHasRight = true;
    nnp.noNewPrivs = true;
    RightView bounding;
    bounding.fileHasRight = true;
    bounding.boundingLacks = true;
    RightView unseen;
    unseen.fileHasRight = true;
    const std::string head = "Ursache: die Programmdatei hat das Recht cap_sys_rawio, das System "
                             "gibt es dem Programm aber nicht (EPERM): ";
    const std::vector<Case> cases{
        {nosuid, head + "das Dateisystem des Programms ist mit nosuid eingehängt. Abhilfe: das "
                        "Programm auf ein Dateisystem ohne nosuid legen."},
        {nnp, head +
                  "das Programm läuft mit no_new_privs (NoNewPrivs: 1 in /proc/self/status, z. B. "
                  "in einer Sandbox). Abhilfe: es ohne diese Sperre starten."},
        {bounding, head +
                       "cap_sys_rawio fehlt in der Grenzmenge der Rechte (CapBnd in "
                       "/proc/self/status, z. B. in einem Container). Abhilfe: den Container mit "
                       "dem Recht starten (--cap-add SYS_RAWIO)."},
        {unseen, head + "warum, ist nicht zu sehen. Abhilfe: siehe README, Abschnitt "
                        "„Portzugriff ohne root“."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FakeKernel::Get().Reset();
        FakeKernel::Get().Attach(&board);
        FakeKernel::Get().SetRight(0);
        FakeKernel::Get().SetView(c.view);
        notices.notices.clear();
        DirectPortIo direct(FakeKernel::System());
        TvarexHard refused(&direct);
        refused.InitHardware();
        EXPECT_EQ(refused.Cause(), SimulationCause::RightNotGiven);
        EXPECT_EQ(notices.notices,
                  std::vector<std::string>{std::string(kFirstLine) + "\n" + c.line});
    }
    // Two causes seen at once: both said, and both remedies.
    RightView both = nosuid;
    both.noNewPrivs = true;
    PortRefusal refusal;
    refusal.systemError = EPERM;
    refusal.view = both;
    EXPECT_EQ(CauseLine(SimulationCause::RightNotGiven, refusal),
              head + "das Dateisystem des Programms ist mit nosuid eingehängt; das Programm läuft "
                     "mit no_new_privs (NoNewPrivs: 1 in /proc/self/status, z. B. in einer "
                     "Sandbox). Abhilfe: das Programm auf ein Dateisystem ohne nosuid legen bzw. "
                     "es ohne diese Sperre starten.");
}

// A parallel port in its plain mode gives back the address byte of every register read: the
// test tells it apart from no card (open lines, 255) and from a card whose inputs all read as
// that byte on a port that does answer.
TEST_F(PortAddress, PortThatIsNotBidirectional) {
    board.SetBidirectional(false);
    DirectPortIo io(FakeKernel::System());
    TvarexHard hard(&io);
    Adapter(hard, board, 0xE000);
    ASSERT_EQ(hard.PortSimulation(), 0);
    EXPECT_FALSE(hard.TestCard());
    EXPECT_EQ(hard.Cause(), SimulationCause::NotBidirectional);
    EXPECT_EQ(HardwareTestText(hard), "Port nicht bidirektional");
    EXPECT_EQ(SimulationMessage(SimulationCause::NotBidirectional, 0),
              std::string(kFirstLine) +
                  "\nUrsache: der Parallelport liest nur zurück, was das Programm geschrieben hat: "
                  "er ist nicht bidirektional. Abhilfe: den Port im BIOS/UEFI bzw. in der "
                  "Einrichtung der Karte auf PS/2, EPP oder ECP stellen.");
    EXPECT_EQ(PortAccessInfo(hard),
              "Direkter Portzugriff (ioperm), Adapter am Parallelport $E000:\nPort nicht "
              "bidirektional, Programm läuft als Simulation.\n" +
                  CauseLine(SimulationCause::NotBidirectional, 0));

    // Set to a bidirectional mode: without the card, open lines.
    board.SetBidirectional(true);
    for (int i = 1; i <= 8; ++i) {
        board.SetRawInput(i, 0xFF);
    }
    EXPECT_FALSE(hard.TestCard());
    EXPECT_EQ(hard.Cause(), SimulationCause::NoCard);
    EXPECT_EQ(HardwareTestText(hard), "keine Hardware gefunden");
    // With a card whose every input reads as the address byte: found.
    for (int i = 1; i <= 8; ++i) {
        board.SetRawInput(i, AdapterAddress(kRegPortC1));
    }
    EXPECT_TRUE(hard.TestCard());
    EXPECT_EQ(HardwareTestText(hard), "Hardware gefunden");
    // Without ports: no port access, whatever the test would have found.
    SimulatedPortIo none;
    TvarexHard simulated(&none);
    simulated.InitHardware();
    EXPECT_FALSE(simulated.TestCard());
    EXPECT_EQ(HardwareTestText(simulated), "kein Portzugriff");
}

} // namespace
} // namespace varex::test
