// The hardware component through the kernel's parallel-port driver (a device /dev/parportN) on
// the fake driver, against the direct backend on the fake kernel: the same transfers give the
// same board, byte for byte; every way the device fails is told with its cause and remedy and
// leaves nothing open or claimed; what the info dialog names.
#include "data/simulation_cause.h"
#include "support/fake_kernel.h"
#include "support/fake_ppdev.h"
#include "test_hard_fixture.h"

#include <cerrno>
#include <functional>
#include <sstream>

namespace varex::test {
namespace {

constexpr const char* kFirstLine = "Kein Porttreiber installiert, Programm läuft als Simulation!";
constexpr std::uint16_t kBase = 0x378;

// The component's images as text (what the inputs gave, what the outputs hold).
std::string Images(const TvarexHard& hard) {
    std::ostringstream text;
    for (int i = 1; i <= 512; ++i) {
        text << int(hard.EinDat[i]) << ",";
    }
    for (int i = 1; i <= 200; ++i) {
        text << int(hard.BlockMel[i]) << int(hard.BlockKZ[i]) << int(hard.BlockDat[i]);
    }
    for (int i = 0; i <= 512; ++i) {
        text << int(hard.MelderBelegt[i]);
    }
    for (int i = 1; i <= 1536; ++i) {
        text << int(hard.TasterEin[i]);
    }
    return text.str() + " pulse " + std::to_string(hard.PulsPos()) + " cause " +
           std::to_string(static_cast<int>(hard.Cause()));
}

// Chooses the port as the configuration page does (mode, base address, open) and, unless told
// otherwise, starts the interface on it.
void ChoosePort(TvarexHard& hard, int lptModus = 1, bool start = true) {
    hard.LptModus = lptModus;
    hard.SetLptBasis(kBase);
    hard.OpenPorts();
    if (start) {
        hard.InitHardware();
    }
}

// Every kind of transfer, with inputs on the board.
void RunTransfers(TvarexHard& hard, EmulatedBoard& board) {
    SetMaximumCounts(hard);
    hard.InitHardware();
    ASSERT_EQ(hard.PortSimulation(), 0);
    board.SetDetector(3);
    board.SetBlockOccupied(7);
    board.SetAuxOccupied(9);
    board.SetBlockShort(2);
    board.SetChainButton(1005);
    board.SetChainButton(2017);
    board.SetBlockCardButton(3);
    RunMixedSequence(hard);
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    hard.ScanOccupancy(a, b, c, d);
    hard.ScanButtons(a, b, c, d);
    hard.ScanShortCircuits();
    ASSERT_TRUE(hard.TestCard());
    hard.LedNurAenderung = 1;
    hard.SetLed(12, 1);
    hard.WriteLeds();
    hard.WriteLeds();
    hard.StartSignalPulse(5);
    hard.StartTurnoutPulse(4, 1); // ends the signal pulse first
    hard.EndTurnoutPulse();
}

// The same adapter traffic through the device as through the ports themselves: the boards end in
// the same state and the component reads the same inputs; the driver gave the port back at the
// end, and saw nothing it would refuse.
TEST(HardPpdev, SameTransfersGiveTheSameBoard) {
    ManualClock clock;
    ScopedClock scoped(clock);
    NoticePrompter notices;
    ScopedPrompter prompter(notices);
    EmulatedBoard direct;
    EmulatedBoard device;
    direct.UseAdapter(kBase);
    device.UseAdapter(kBase);
    const KernelReset kernel;
    const PpdevReset driver;
    FakeKernel::Get().Attach(&direct);
    FakePpdev::Get().AddPort(0, &device, kBase);
    std::string directImages;
    std::string deviceImages;
    {
        DirectPortIo io(FakeKernel::System());
        TvarexHard hard(&io);
        ChoosePort(hard, 1, false);
        RunTransfers(hard, direct);
        directImages = Images(hard);
    }
    {
        PpdevPortIo io("/dev/parport0", FakePpdev::System());
        TvarexHard hard(&io);
        ChoosePort(hard, 1, false);
        EXPECT_TRUE(io.Claimed());
        RunTransfers(hard, device);
        deviceImages = Images(hard);
        EXPECT_EQ(PortAccessInfo(hard),
                  "Portzugriff über /dev/parport0 (ppdev), Adapter am Parallelport:\nHardware "
                  "gefunden.");
    }
    EXPECT_GT(direct.RegisterLog().size(), 10000u);
    EXPECT_EQ(device.Snapshot(), direct.Snapshot());
    EXPECT_EQ(deviceImages, directImages);
    EXPECT_NE(directImages.find("16,"), std::string::npos) << "the detector was read";
    EXPECT_TRUE(direct.Faults().empty());
    EXPECT_TRUE(notices.notices.empty()) << notices.notices[0];
    EXPECT_TRUE(FakePpdev::Get().Faults().empty()) << FakePpdev::Get().Faults()[0];
    EXPECT_TRUE(FakeKernel::Get().Faults().empty());
    EXPECT_FALSE(FakePpdev::Get().Claimed(0));
    EXPECT_EQ(FakePpdev::Get().OpenFiles(), 0);
}

// Each way the device fails, as the start tells it: the fixed first line and the cause with its
// remedy; the component runs as a simulation, and the device is neither open nor claimed.
TEST(HardPpdev, EachFailureIsToldWithItsCauseAndRemedy) {
    struct Case {
        const char* name;
        bool port0; // parallel port 0 there, the card behind it
        std::function<void(FakePpdev&)> system;
        const char* device;
        bool isa;
        SimulationCause cause;
        std::string line;
    };
    const std::vector<Case> cases{
        {"ppdev not loaded", true, [](FakePpdev& d) { d.SetPpdevLoaded(false); }, "/dev/parport0",
         false, SimulationCause::DeviceMissing,
         "Ursache: das Gerät /dev/parport0 gibt es nicht (ENOENT): das Modul ppdev ist nicht "
         "geladen, oder das System kennt keinen Parallelport mit dieser Nummer. Abhilfe: sudo "
         "modprobe ppdev; ls /dev/parport* zeigt die Ports (Seite „Config“, „Portzugriff“)."},
        {"not in group lp", true, [](FakePpdev& d) { d.SetInGroupLp(false); }, "/dev/parport0",
         false, SimulationCause::DeviceNoRight,
         "Ursache: keine Rechte für /dev/parport0 (EACCES): der Benutzer ist nicht in der Gruppe "
         "lp. Abhilfe: sudo adduser $USER lp, dann ab- und wieder anmelden (id zeigt dann lp)."},
        {"a sandbox", true, [](FakePpdev& d) { d.SetDeviceFilter(true); }, "/dev/parport0", false,
         SimulationCause::DeviceRefused,
         "Ursache: das System verweigert /dev/parport0 (EPERM), z. B. in einer Sandbox oder einem "
         "Container ohne das Gerät. Abhilfe: das Programm außerhalb starten bzw. dem Container "
         "das Gerät geben (--device /dev/parport0)."},
        {"a static node without ppdev", true,
         [](FakePpdev& d) {
             d.AddStaticNode(0);
             d.SetPpdevLoaded(false);
         },
         "/dev/parport0", false, SimulationCause::DriverMissing,
         "Ursache: hinter /dev/parport0 steht kein Treiber (ENXIO): das Modul ppdev ist nicht "
         "geladen. Abhilfe: sudo modprobe ppdev."},
        {"no port behind the node", false, [](FakePpdev& d) { d.AddStaticNode(1); },
         "/dev/parport1", false, SimulationCause::PortMissing,
         "Ursache: zu /dev/parport1 gibt es keinen Parallelport (ENXIO): der Treiber parport_pc "
         "ist nicht geladen oder hat den Port nicht erkannt. Abhilfe: sudo modprobe parport_pc; "
         "ls /dev/parport* zeigt die Ports."},
        {"lp holds the port", true, [](FakePpdev& d) { d.SetOtherUser(0, true); }, "/dev/parport0",
         false, SimulationCause::DeviceBusy,
         "Ursache: der Port /dev/parport0 ist belegt (ENXIO): ein anderer Treiber (lp) oder ein "
         "anderes Programm hält ihn. Abhilfe: sudo modprobe -r lp bzw. das andere Programm "
         "beenden."},
        {"another device's node", true, [](FakePpdev& d) { d.AddStaticNode(2, 6); },
         "/dev/parport2", false, SimulationCause::NotADevice,
         "Ursache: „/dev/parport2“ ist kein Parallelport-Gerät (ppdev). Abhilfe: auf der Seite "
         "„Config“ unter „Portzugriff“ „direkt“ oder ein Gerät /dev/parport0, /dev/parport1, … "
         "wählen."},
        {"the ISA card", true, [](FakePpdev&) {}, "/dev/parport0", true,
         SimulationCause::NotThroughDevice,
         "Ursache: über /dev/parport0 ist nur der Adapter am Parallelport erreichbar, nicht die "
         "ISA-Karte. Abhilfe: auf der Seite „Config“ unter „Portzugriff“ „direkt“ wählen "
         "(ISA-Karte) oder „LPT“ (Adapter)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PpdevReset driver;
        EmulatedBoard board;
        board.UseAdapter(kBase);
        if (c.port0) {
            FakePpdev::Get().AddPort(0, &board, kBase);
        }
        c.system(FakePpdev::Get());
        NoticePrompter notices;
        ScopedPrompter prompter(notices);
        PpdevPortIo io(c.device, FakePpdev::System());
        TvarexHard hard(&io);
        ChoosePort(hard, c.isa ? 0 : 1);
        EXPECT_EQ(hard.PortSimulation(), 1);
        EXPECT_EQ(hard.Cause(), c.cause);
        EXPECT_EQ(notices.notices,
                  std::vector<std::string>{std::string(kFirstLine) + "\n" + c.line});
        EXPECT_EQ(HardwareTestText(hard), "kein Portzugriff");
        EXPECT_EQ(PortAccessInfo(hard),
                  "Kein Portzugriff: Programm läuft als Simulation.\n" + c.line);
        EXPECT_FALSE(hard.TestCard());
        if (!c.isa) {
            EXPECT_EQ(FakePpdev::Get().OpenFiles(), 0);
            EXPECT_FALSE(FakePpdev::Get().Claimed(0));
        }
        EXPECT_TRUE(FakePpdev::Get().Faults().empty()) << FakePpdev::Get().Faults()[0];
        EXPECT_TRUE(board.Faults().empty()) << board.Faults()[0];
    }
}

// A refusal that is mended while the program runs (lp unloaded, the user's new group): the next
// choice of the port on the configuration page (OpenPorts, InitHardware) finds the card.
TEST(HardPpdev, AMendedRefusalIsFoundAtTheNextChoice) {
    const PpdevReset driver;
    EmulatedBoard board;
    board.UseAdapter(kBase);
    FakePpdev::Get().AddPort(0, &board, kBase);
    FakePpdev::Get().SetOtherUser(0, true);
    NoticePrompter notices;
    ScopedPrompter prompter(notices);
    PpdevPortIo io("/dev/parport0", FakePpdev::System());
    TvarexHard hard(&io);
    ChoosePort(hard);
    ASSERT_EQ(hard.Cause(), SimulationCause::DeviceBusy);
    FakePpdev::Get().SetOtherUser(0, false);
    hard.OpenPorts();
    hard.InitHardware();
    EXPECT_EQ(hard.PortSimulation(), 0);
    EXPECT_TRUE(hard.TestCard());
    EXPECT_EQ(HardwareTestText(hard), "Hardware gefunden");
    EXPECT_EQ(board.ModeWord(1), 0x89);
    EXPECT_EQ(FakePpdev::Get().OpenFiles(), 1);
}

// A port in its plain output mode behind the device: the driver does not turn the data lines,
// and the hardware test tells the port, as through the ports themselves.
TEST(HardPpdev, APortThatIsNotBidirectionalIsTold) {
    const PpdevReset driver;
    EmulatedBoard board;
    board.UseAdapter(kBase);
    board.SetBidirectional(false);
    FakePpdev::Get().AddPort(0, &board, kBase, false);
    NoticePrompter notices;
    ScopedPrompter prompter(notices);
    PpdevPortIo io("/dev/parport0", FakePpdev::System());
    TvarexHard hard(&io);
    ChoosePort(hard);
    EXPECT_FALSE(hard.TestCard());
    EXPECT_EQ(hard.Cause(), SimulationCause::NotBidirectional);
    EXPECT_EQ(HardwareTestText(hard), "Port nicht bidirektional");
    EXPECT_EQ(board.AdapterControl() & 0x20, 0) << "the driver never set the direction";
}

// A call the driver refuses in the middle of operation: the port is given back at once, the
// transfer raises the failure with its cause, and the next start of the interface tells it.
TEST(HardPpdev, AFailureInOperationGivesThePortBack) {
    const PpdevReset driver;
    EmulatedBoard board;
    board.UseAdapter(kBase);
    FakePpdev::Get().AddPort(0, &board, kBase);
    NoticePrompter notices;
    ScopedPrompter prompter(notices);
    PpdevPortIo io("/dev/parport0", FakePpdev::System());
    TvarexHard hard(&io);
    ChoosePort(hard);
    ASSERT_EQ(hard.PortSimulation(), 0);
    FakePpdev::Get().FailCalls(EIO);
    try {
        hard.WriteBlocks();
        FAIL() << "the refused call was not raised";
    } catch (const PortError& e) {
        EXPECT_EQ(e.Denial(), PortDenial::DeviceFailed);
    }
    EXPECT_FALSE(FakePpdev::Get().Claimed(0));
    EXPECT_EQ(FakePpdev::Get().OpenFiles(), 0);
    hard.InitHardware();
    EXPECT_EQ(hard.Cause(), SimulationCause::DeviceFailed);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0],
              std::string(kFirstLine) +
                  "\nUrsache: der Treiber hat den Zugriff über /dev/parport0 abgelehnt (EIO). "
                  "Abhilfe: den Port prüfen (sudo dmesg zeigt die Meldungen des Treibers), dann "
                  "das Programm neu starten.");
}

} // namespace
} // namespace varex::test
