// The program's start of its ports (data/port_start.h) on the kernel and the parallel-port
// driver as Linux gives them (support/fake_kernel.h, support/fake_ppdev.h), the interface from
// the ini file as the program reads it: exactly the interface's ports granted, once, and every
// right of the process given up after it (capget shows none); threads started later reach the
// ports of the start without a grant of their own, and nothing else. A device is neither opened
// nor claimed at the start, and never while the ISA card is chosen. Two programs on one card:
// the second asks for nothing and is told which program drives it; once that one has crashed,
// the card is free again.
#include "data/port_start.h"
#include "data/simulation_cause.h"
#include "data/varexhard.h"
#include "support/emulated_board.h"
#include "support/fake_kernel.h"
#include "support/fake_port_start.h"
#include "support/fake_ppdev.h"
#include "support/other_program.h"
#include "support/temp_folder.h"
#include "test_hard_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace varex::test {
namespace {

using Grants = std::vector<std::pair<unsigned long, unsigned long>>;

class PortStartTest : public ::testing::Test {
protected:
    PortStartTest() : prompter_(notices) {}
    std::string Ini(const std::string& text) {
        const std::string path = dir_.Path("Tolvane0.ini");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    std::string LockFile() const { return dir_.Path("varex-rudova.ports"); }
    std::unique_ptr<TPortStart> Start(const std::string& ini) {
        return std::make_unique<TPortStart>(ReadPortSettings(Ini(ini), kPcIoports),
                                            FakePortSystem(LockFile()));
    }
    static Grants GrantsAsked() {
        Grants grants;
        for (const FakeKernel::IopermCall& c : FakeKernel::Get().IopermCalls()) {
            grants.emplace_back(c.from, c.num);
        }
        return grants;
    }

    TempFolder dir_{"port_start"};
    NoticePrompter notices;
    KernelReset kernel_;
    PpdevReset driver_;

private:
    ScopedPrompter prompter_;
};

// Each interface the ini file can name: what the start asks of the kernel and the driver, which
// ports a thread started afterwards reaches, and which port is refused as not asked for at the
// start; every right is given up in each.
TEST_F(PortStartTest, EachInterfaceIsTakenOnceAndEveryRightGivenUp) {
    struct Case {
        const char* what;
        const char* ini;
        Grants grants;         // what ioperm was asked for, in order
        std::uint16_t reached; // a port the later thread reaches (0: none)
        std::uint16_t refused; // a port refused: not asked for at the start
        PortDenial denial;     // its denial
    };
    const std::vector<Case> cases{
        {"ISA card", "", {{0x300, 32}, {0x330, 4}}, 0x303, 0x278, PortDenial::AfterStart},
        {"adapter at a PCIe card's base",
         "[Ports]\nLPT=1\nBasis=$E000\n",
         {{0xE000, 3}},
         0xE002,
         0x303,
         PortDenial::AfterStart},
        {"adapter at the PCI configuration's ports: the default taken instead",
         "[Ports]\nLPT=1\nBasis=$CF7\n",
         {{0x278, 3}},
         0x27A,
         0xCF9,
         PortDenial::AfterStart},
        {"adapter at the timer's ports: the default taken instead",
         "[Ports]\nLPT=1\nBasis=$40\n",
         {{0x278, 3}},
         0x278,
         0x43,
         PortDenial::AfterStart},
        {"adapter through the device",
         "[Ports]\nLPT=1\nBasis=$378\nPortzugriff=/dev/parport0\n",
         {},
         0,
         0x303,
         PortDenial::NotThroughDevice},
        {"ISA card with the device chosen",
         "[Ports]\nLPT=0\nPortzugriff=/dev/parport0\n",
         {},
         0,
         0x303,
         PortDenial::NotThroughDevice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKernel::Get().Reset();
        FakePpdev::Get().Reset();
        EmulatedBoard board;
        FakeKernel::Get().Attach(&board);
        FakePpdev::Get().AddPort(0, &board, 0x378);
        auto start = Start(c.ini);
        EXPECT_EQ(GrantsAsked(), c.grants);
        EXPECT_TRUE(start->RightsGivenUp());
        EXPECT_FALSE(FakeKernel::Get().RightsLeft()) << "capget would show a right";
        EXPECT_EQ(FakeKernel::Get().Drops(), 1);
        EXPECT_TRUE(FakePpdev::Get().Calls().empty()) << "nothing of the device at the start";
        PortIo& io = start->Backend();
        std::thread later([&] {
            if (c.reached != 0) {
                EXPECT_NO_THROW(io.Out(c.reached, 0));
            }
            const PortRefusal refusal = RefusalAt(io, c.refused);
            EXPECT_EQ(refusal.denial, c.denial);
        });
        later.join();
        // Asked again for every port, as the component asks (OpenPorts): nothing more of the
        // kernel.
        for (unsigned p = 0x300; p <= 0x333; ++p) {
            io.EnablePorts(static_cast<std::uint16_t>(p), static_cast<std::uint16_t>(p));
        }
        EXPECT_EQ(GrantsAsked(), c.grants);
        EXPECT_TRUE(FakeKernel::Get().Faults().empty()) << FakeKernel::Get().Faults()[0];
        EXPECT_FALSE(FakeKernel::Get().RightInEffect());
    }
}

// The device is opened and claimed when the component asks for the adapter's registers, and not
// while the ISA card is chosen; the card is found through it either way the ini chooses.
TEST_F(PortStartTest, TheDeviceIsClaimedOnlyForTheAdapter) {
    EmulatedBoard board;
    board.UseAdapter(0x378);
    FakePpdev::Get().AddPort(0, &board, 0x378);
    {
        auto start = Start("[Ports]\nLPT=0\nPortzugriff=/dev/parport0\n");
        TvarexHard hard(&start->Backend());
        hard.OpenPorts();
        hard.InitHardware();
        EXPECT_EQ(hard.Cause(), SimulationCause::NotThroughDevice);
        EXPECT_TRUE(FakePpdev::Get().Calls().empty()) << FakePpdev::Get().Calls()[0];
        EXPECT_FALSE(FakePpdev::Get().Claimed(0));
    }
    notices.notices.clear();
    auto start = Start("[Ports]\nLPT=1\nBasis=$378\nPortzugriff=/dev/parport0\n");
    TvarexHard hard(&start->Backend());
    hard.LptModus = 1;
    hard.SetLptBasis(0x378);
    hard.OpenPorts();
    hard.InitHardware();
    EXPECT_TRUE(notices.notices.empty()) << notices.notices[0];
    EXPECT_EQ(hard.PortSimulation(), 0);
    EXPECT_TRUE(FakePpdev::Get().Claimed(0));
    EXPECT_EQ(board.ModeWord(1), 0x89);
    EXPECT_TRUE(GrantsAsked().empty());
}

// A kernel that refuses the grant: the refusal is the cause of every access later, from any
// thread, and the rights are given up all the same.
TEST_F(PortStartTest, ARefusedGrantStaysTheCause) {
    FakeKernel::Get().SetRight(0);
    auto start = Start("[Ports]\nLPT=1\nBasis=$E000\n");
    EXPECT_FALSE(FakeKernel::Get().RightsLeft());
    std::thread([&] {
        const PortRefusal refusal = RefusalAt(start->Backend(), 0xE000);
        EXPECT_EQ(refusal.denial, PortDenial::NoRight);
        EXPECT_EQ(refusal.first, 0xE000);
        EXPECT_EQ(refusal.last, 0xE002);
    }).join();
}

// Two programs on one card: the second asks the kernel for nothing, opens no device, and is told
// which program drives the card; another card of the same machine is its own. Once the first
// program has crashed, the card is free again.
TEST_F(PortStartTest, TwoProgramsOnOneCard) {
    struct Case {
        const char* what;
        const char* first;  // the ini of the program that holds the card
        const char* second; // the ini of the one started after it
        std::string told;   // what is named in the cause
    };
    const std::vector<Case> cases{
        {"the adapter's ports", "[Ports]\nLPT=1\nBasis=$378\n", "[Ports]\nLPT=1\nBasis=$37A\n",
         "die Ports $037A bis $037C"},
        {"the ISA card's ports", "[Ports]\nLPT=1\nBasis=$330\n", "", "die Ports $0300 bis $031F"},
        {"the device", "[Ports]\nLPT=1\nBasis=$378\nPortzugriff=/dev/parport0\n",
         "[Ports]\nLPT=1\nBasis=$E000\nPortzugriff=/dev/parport0\n", "das Gerät /dev/parport0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKernel::Get().Reset();
        FakePpdev::Get().Reset();
        notices.notices.clear();
        const std::string firstIni = Ini(c.first);
        OtherProgram first([&] {
            auto* held =
                new TPortStart(ReadPortSettings(firstIni, kPcIoports), FakePortSystem(LockFile()));
            return held->RightsGivenUp();
        });
        ASSERT_TRUE(first.Took());
        const pid_t holder = first.Pid();
        {
            auto second = Start(c.second);
            EXPECT_TRUE(GrantsAsked().empty()) << "the second program asked for ports";
            EXPECT_TRUE(FakePpdev::Get().Calls().empty());
            EXPECT_FALSE(FakeKernel::Get().RightsLeft());
            TvarexHard hard(&second->Backend());
            hard.OpenPorts();
            hard.InitHardware();
            EXPECT_EQ(hard.Cause(), SimulationCause::Held);
            ASSERT_EQ(notices.notices.size(), 1u);
            EXPECT_EQ(notices.notices[0],
                      std::string(kNoPortDriverText) +
                          "\nUrsache: das Programm mit der Prozessnummer " +
                          std::to_string(holder) + " steuert schon " + c.told +
                          " (eine Karte steuert nur ein Programm). Abhilfe: das andere Programm "
                          "beenden und dieses neu starten.");
            EXPECT_TRUE(FakePpdev::Get().Calls().empty());
        }
        // Another card of the machine: free.
        {
            auto other = Start("[Ports]\nLPT=1\nBasis=$E000\n");
            EXPECT_EQ(GrantsAsked(), (Grants{{0xE000, 3}}));
        }
        // The first program crashed: its lock went with it.
        first.Crash();
        FakeKernel::Get().Reset();
        auto after = Start(c.second);
        const bool device = std::string(c.second).find("/dev/") != std::string::npos;
        EXPECT_EQ(RefusalAt(after->Backend(), 0xFFF0).denial,
                  device ? PortDenial::NotThroughDevice : PortDenial::AfterStart);
        EXPECT_EQ(GrantsAsked().empty(), device);
    }
}

// A start without ports (a replay, the check of a recording) gives up every right too.
TEST_F(PortStartTest, AStartWithoutPortsGivesUpEveryRight) {
    TPortStart none(FakePortSystem(LockFile()));
    EXPECT_TRUE(none.RightsGivenUp());
    EXPECT_FALSE(FakeKernel::Get().RightsLeft());
    EXPECT_TRUE(GrantsAsked().empty());
    EXPECT_EQ(RefusalAt(none.Backend(), 0x303).denial, PortDenial::NotOffered);
    EXPECT_TRUE(none.Backend().ForReplay()) << "its simulation is not told as a fault";
}

} // namespace
} // namespace varex::test
