// The parallel port through the kernel's driver (PpdevPortIo) on the fake driver: the device it
// opens and how it claims the port, each refusal with its cause, nothing left open or claimed
// after a failure or at the end, the adapter's register writes as the driver's calls, what stands
// at the device's name looked at before it is opened, and the settings of the port access.
#include "platform/port_choice.h"
#include "platform/ppdev_port.h"
#include "support/emulated_board.h"
#include "support/fake_ppdev.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::FakePpdev;

constexpr std::uint16_t kBase = 0x378;

class PpdevPort : public ::testing::Test {
protected:
    PpdevPort() { board.UseAdapter(kBase); }
    std::unique_ptr<PpdevPortIo> Backend(const std::string& device = "/dev/parport0") {
        auto io = std::make_unique<PpdevPortIo>(device, FakePpdev::System());
        io->AdapterAt(kBase);
        return io;
    }
    FakePpdev& Driver() { return FakePpdev::Get(); }

    test::EmulatedBoard board;
    test::PpdevReset reset;
};

TEST(PpdevPath, OnlyAParallelPortsDeviceIsOpened) {
    for (const char* path :
         {"/dev/parport0", "/dev/parport1", "/dev/parport15", "/dev/parport99"}) {
        EXPECT_TRUE(PpdevPortIo::IsDevicePath(path)) << path;
    }
    for (const char* path : {"", "direkt", "/dev/parport", "/dev/parport007", "/dev/parport01",
                             "/dev/parport100", "/dev/parport0/../sda", "/dev/sda", "/dev/lp0",
                             "dev/parport0", "/dev/parport0 ", "/dev/parportx", "/tmp/parport0"}) {
        EXPECT_FALSE(PpdevPortIo::IsDevicePath(path)) << path;
    }
}

// The claim: the device opened, the port asked for alone and claimed, its lines set as the
// adapter's transfers leave them; at the end released and closed.
TEST_F(PpdevPort, ClaimsThePortAloneAndGivesItBackAtTheEnd) {
    Driver().AddPort(0, &board, kBase);
    Driver().LogRegisterCalls(true);
    {
        auto io = Backend();
        EXPECT_FALSE(io->Claimed());
        EXPECT_TRUE(io->EnablePorts(kBase, kBase));
        EXPECT_TRUE(io->EnablePorts(kBase + 2, kBase + 2));
        EXPECT_TRUE(io->Claimed());
        EXPECT_TRUE(Driver().Claimed(0));
        EXPECT_EQ(Driver().OpenFiles(), 1);
        EXPECT_EQ(io->Kind(), "Portzugriff über /dev/parport0 (ppdev)");
        EXPECT_EQ(io->Device(), "/dev/parport0");
        // The claim raised SELECT IN (the driver's lines for a new user); the backend let
        // them down again.
        EXPECT_EQ(board.AdapterControl(), 0x00);
    }
    EXPECT_EQ(
        Driver().Calls(),
        (std::vector<std::string>{"lstat /dev/parport0", "open /dev/parport0", "PPEXCL", "PPCLAIM",
                                  "PPDATADIR 00", "PPWCONTROL 00", "PPRELEASE", "close"}));
    EXPECT_FALSE(Driver().Claimed(0));
    EXPECT_EQ(Driver().OpenFiles(), 0);
    EXPECT_TRUE(Driver().Faults().empty());
}

// A register read through the adapter: the direction turns to input before the lines change
// and back to output after them, each through its own call; the data come from the card.
TEST_F(PpdevPort, DirectionGoesThroughItsOwnCall) {
    Driver().AddPort(0, &board, kBase);
    auto io = Backend();
    ASSERT_TRUE(io->EnablePorts(kBase, kBase + 2));
    Driver().LogRegisterCalls(true);
    const std::size_t before = Driver().Calls().size();
    io->Out(kBase, 0xFA);     // address byte of 0x302
    io->Out(kBase + 2, 0x08); // address strobe
    io->Out(kBase + 2, 0x2A); // data lines in, read strobe
    const std::uint8_t value = io->In(kBase);
    EXPECT_EQ(io->In(kBase + 2), 0x2A);
    io->Out(kBase + 2, 0x00);
    char read[16];
    std::snprintf(read, sizeof read, "PPRDATA %02X", static_cast<unsigned>(value));
    const std::vector<std::string> calls = Driver().Calls();
    EXPECT_EQ(
        std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()),
        (std::vector<std::string>{"PPWDATA FA", "PPWCONTROL 08", "PPDATADIR 01", "PPWCONTROL 0A",
                                  read, "PPRCONTROL 0A", "PPWCONTROL 00", "PPDATADIR 00"}));
    EXPECT_TRUE(Driver().Faults().empty());
    EXPECT_EQ(board.AdapterControl(), 0x00);
}

// Only the port's three registers: the ISA card's ports are out of reach, and the base given
// last counts.
TEST_F(PpdevPort, OnlyTheThreeRegistersOfTheBase) {
    Driver().AddPort(0, &board, kBase);
    auto io = Backend();
    EXPECT_FALSE(io->EnablePorts(0x300, 0x300));
    EXPECT_FALSE(io->Claimed()) << "the ISA card's ports claim nothing";
    EXPECT_TRUE(io->EnablePorts(kBase, kBase + 2));
    try {
        io->Out(0x303, 0x89);
        FAIL() << "the ISA card's register was reached";
    } catch (const PortError& e) {
        EXPECT_EQ(e.Denial(), PortDenial::NotThroughDevice);
        EXPECT_EQ(e.Refusal().device, "/dev/parport0");
    }
    EXPECT_THROW(io->In(kBase + 3), PortError);
    io->AdapterAt(0x278);
    EXPECT_THROW(io->Out(kBase, 0), PortError);
    io->Out(0x278, 0xF9);
    EXPECT_EQ(board.AdapterControl(), 0x00);
    EXPECT_TRUE(io->Claimed()) << "a new base keeps the port";
}

// Every refusal: its cause, the system's error, and nothing left open or claimed; an access
// afterwards raises the refusal without a further call.
TEST_F(PpdevPort, EachRefusalHasItsCauseAndLeavesNothingOpen) {
    struct Case {
        const char* name;
        std::function<void(FakePpdev&, test::EmulatedBoard&)> system;
        const char* device;
        PortDenial denial;
        int error;
    };
    const std::vector<Case> cases{
        {"ppdev not loaded",
         [](FakePpdev& d, auto& b) {
             d.AddPort(0, &b, kBase);
             d.SetPpdevLoaded(false);
         },
         "/dev/parport0", PortDenial::DeviceMissing, ENOENT},
        {"no such port", [](FakePpdev& d, auto& b) { d.AddPort(0, &b, kBase); }, "/dev/parport1",
         PortDenial::DeviceMissing, ENOENT},
        {"not in group lp",
         [](FakePpdev& d, auto& b) {
             d.AddPort(0, &b, kBase);
             d.SetInGroupLp(false);
         },
         "/dev/parport0", PortDenial::DeviceNoRight, EACCES},
        {"sandbox",
         [](FakePpdev& d, auto& b) {
             d.AddPort(0, &b, kBase);
             d.SetDeviceFilter(true);
         },
         "/dev/parport0", PortDenial::DeviceRefused, EPERM},
        {"static node without ppdev",
         [](FakePpdev& d, auto& b) {
             d.AddPort(0, &b, kBase);
             d.AddStaticNode(0);
             d.SetPpdevLoaded(false);
         },
         "/dev/parport0", PortDenial::DriverMissing, ENXIO},
        {"static node without port", [](FakePpdev& d, auto&) { d.AddStaticNode(2); },
         "/dev/parport2", PortDenial::PortMissing, ENXIO},
        {"lp holds the port",
         [](FakePpdev& d, auto& b) {
             d.AddPort(0, &b, kBase);
             d.SetOtherUser(0, true);
         },
         "/dev/parport0", PortDenial::DeviceBusy, ENXIO},
        {"another device's node",
         [](FakePpdev& d, auto& b) {
             d.AddPort(0, &b, kBase);
             d.AddStaticNode(3, 6);
         },
         "/dev/parport3", PortDenial::NotADevice, 0},
        {"not a device path", [](FakePpdev& d, auto& b) { d.AddPort(0, &b, kBase); }, "/dev/sda",
         PortDenial::NotADevice, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver().Reset();
        c.system(Driver(), board);
        auto io = Backend(c.device);
        EXPECT_FALSE(io->EnablePorts(kBase, kBase));
        EXPECT_FALSE(io->Claimed());
        EXPECT_EQ(Driver().OpenFiles(), 0);
        EXPECT_FALSE(Driver().Claimed(0));
        const std::int64_t calls = Driver().CallCount();
        try {
            io->Out(kBase, 0xF8);
            FAIL() << "an access without the port";
        } catch (const PortError& e) {
            EXPECT_EQ(e.Denial(), c.denial);
            EXPECT_EQ(e.SystemError(), c.error);
            EXPECT_EQ(e.Refusal().device, c.device);
        }
        EXPECT_EQ(Driver().CallCount(), calls);
        EXPECT_TRUE(Driver().Faults().empty()) << Driver().Faults()[0];
        if (std::string(c.device) == "/dev/sda") {
            EXPECT_TRUE(Driver().Calls().empty()) << "a path that is no device is never opened";
        }
    }
}

// What stands at the device's name is looked at before it is opened: a symbolic link, or another
// device's file, is never opened; a device put at the name between the look and the open is
// closed again without a call of the driver. Nothing is claimed, and the refusal names the path.
TEST_F(PpdevPort, TheDeviceIsLookedAtBeforeItIsOpened) {
    struct Case {
        const char* name;
        std::function<void(FakePpdev&)> plant;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"a symbolic link at the name",
         [](FakePpdev& d) { d.AddLink(0); },
         {"lstat /dev/parport0"}},
        {"another device's file at the name",
         [](FakePpdev& d) { d.AddStaticNode(0, 8); },
         {"lstat /dev/parport0"}},
        {"another device put there after the look",
         [](FakePpdev& d) { d.ReplaceAfterLstat(0); },
         {"lstat /dev/parport0", "open /dev/parport0", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver().Reset();
        Driver().AddPort(0, &board, kBase);
        c.plant(Driver());
        auto io = Backend();
        EXPECT_FALSE(io->EnablePorts(kBase, kBase + 2));
        EXPECT_EQ(Driver().Calls(), c.calls);
        EXPECT_FALSE(Driver().Claimed(0));
        EXPECT_EQ(Driver().OpenFiles(), 0);
        try {
            io->Out(kBase, 0xF8);
            ADD_FAILURE() << "an access without the port";
        } catch (const PortError& e) {
            EXPECT_EQ(e.Denial(), PortDenial::NotADevice);
            EXPECT_EQ(e.Refusal().device, "/dev/parport0");
        }
        EXPECT_TRUE(Driver().Faults().empty()) << Driver().Faults()[0];
    }
}

// A second program (or a second backend) while the first holds the port: busy; the first
// keeps it. Once the first has gone, the second gets it.
TEST_F(PpdevPort, APortHeldIsBusyForAnother) {
    Driver().AddPort(0, &board, kBase);
    auto first = Backend();
    ASSERT_TRUE(first->EnablePorts(kBase, kBase + 2));
    auto second = Backend();
    EXPECT_FALSE(second->EnablePorts(kBase, kBase + 2));
    EXPECT_THROW(
        {
            try {
                second->In(kBase);
            } catch (const PortError& e) {
                EXPECT_EQ(e.Denial(), PortDenial::DeviceBusy);
                throw;
            }
        },
        PortError);
    EXPECT_TRUE(first->Claimed());
    EXPECT_EQ(Driver().OpenFiles(), 1);
    first.reset();
    EXPECT_TRUE(second->EnablePorts(kBase, kBase + 2));
    EXPECT_TRUE(Driver().Faults().empty());
}

// A call that the driver refuses while the port is held: the port is released and the device
// closed at once, the failure raised with the system's error, and every later access raises it.
TEST_F(PpdevPort, AFailedCallGivesThePortBack) {
    Driver().AddPort(0, &board, kBase);
    auto io = Backend();
    ASSERT_TRUE(io->EnablePorts(kBase, kBase + 2));
    Driver().FailCalls(EIO);
    try {
        io->Out(kBase + 2, 0x08);
        FAIL() << "the failed call was not raised";
    } catch (const PortError& e) {
        EXPECT_EQ(e.Denial(), PortDenial::DeviceFailed);
        EXPECT_EQ(e.SystemError(), EIO);
    }
    EXPECT_FALSE(io->Claimed());
    EXPECT_FALSE(Driver().Claimed(0));
    EXPECT_EQ(Driver().OpenFiles(), 0);
    EXPECT_THROW(io->In(kBase), PortError);
    // Asked again (a new choice of the port on the configuration page), it claims anew.
    Driver().FailCalls(0);
    EXPECT_TRUE(io->EnablePorts(kBase, kBase + 2));
    EXPECT_TRUE(Driver().Faults().empty());
}

// ---- the choice ----------------------------------------------------------------------------

TEST(PortChoice, SettingsAreDirectOrADevice) {
    EXPECT_TRUE(IsPortAccessSetting("direkt"));
    EXPECT_TRUE(IsPortAccessSetting("Direkt"));
    EXPECT_EQ(PortAccessSetting("DIREKT"), "direkt");
    EXPECT_TRUE(IsPortAccessSetting("/dev/parport1"));
    EXPECT_EQ(PortAccessSetting("/dev/parport1"), "/dev/parport1");
    for (const char* text : {"", "ppdev", "/dev/sda", "direkt ", "/dev/parport"}) {
        EXPECT_FALSE(IsPortAccessSetting(text)) << text;
    }
}

} // namespace
} // namespace varex
